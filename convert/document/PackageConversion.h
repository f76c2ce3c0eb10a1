// What the DOCX and ODT conversions share: reading parts of the package, converting a
// part's lines on both threads, and writing the package with the changed parts.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "convert/document/Document.h"
#include "convert/document/DocumentLines.h"
#include "convert/document/XmlPart.h"
#include "convert/document/Zip.h"

class PackageConversion {
public:
    PackageConversion(const ZipArchive& archive, const RenderEngine& engine,
                      const DocumentSettings& settings, DocumentOutcome& outcome)
        : archive_(archive), engine_(engine), settings_(settings), outcome_(outcome) {}

    const DocumentSettings& settings() const { return settings_; }
    DocumentOutcome& outcome() { return outcome_; }

    // The part's bytes; false, with the outcome's status set, when it cannot be read.
    bool read(const std::string& name, std::string& bytes);
    // The same as ZipArchive's read with ready: bytes keeps one byte more than the part.
    bool read(const std::string& name, std::string& bytes, const std::function<void(std::size_t)>& ready);
    // The part parsed; false when it cannot be read or is not XML.
    bool parse(const std::string& name, XmlPart& part);
    // Notes that the part is not XML that can be read; false.
    bool damaged(const std::string& name);
    bool has(const std::string& name) const { return archive_.find(name) != nullptr; }
    // The part's size once inflated; 0 when the package lacks it.
    std::size_t size(const std::string& name) const {
        const ZipEntry* entry = archive_.find(name);
        return entry != nullptr ? entry->size : 0;
    }

    // Notes a font that the document's text is in, for the report of a wrong --font.
    void noteFont(const std::string& face);

    // The character sets of the runs read and written; false when one is not known.
    bool openCharsets(const FontCharset& font, const FontCharset& toFont);
    // Converts the part's lines; results gets a place for each piece.
    void translate(const std::string& partName, const PartLines& lines,
                   std::vector<PieceResult>& results);

    void replace(const std::string& name, std::string bytes) { replaced_[name] = std::move(bytes); }
    // A deflated part's new contents, deflated already a piece at a time by the threads
    // that wrote them.
    void replace(const std::string& name, std::vector<DeflatedPiece> pieces) { deflated_[name] = std::move(pieces); }
    bool deflated(const std::string& name) const {
        const ZipEntry* entry = archive_.find(name);
        return entry != nullptr && entry->method == kZipDeflated;
    }
    // The package with the replaced parts, into the outcome.
    void finish();

private:
    std::unique_ptr<LineTranslator> translator();

    const ZipArchive& archive_;
    const RenderEngine& engine_;
    const DocumentSettings& settings_;
    DocumentOutcome& outcome_;
    std::set<std::string> fonts_;
    FontCharset read_, write_;
    std::map<std::string, std::string> replaced_;
    std::map<std::string, std::vector<DeflatedPiece>> deflated_;
};

// The conversions of the two formats; false with the outcome's status set.
bool convertDocx(PackageConversion& conversion, const std::string& mainPart);
bool convertOdt(PackageConversion& conversion);
