/*
 * Converts an office package: the zip archive is opened, its kind is told from a mimetype entry or
 * from [Content_Types].xml, and the matching converter runs over a PackageConversion. That
 * conversion reads and parses parts, opens charsets and line translators, counts pieces and
 * gathers line reports into one DocumentOutcome. finish then writes a new archive in which
 * replaced parts take their new bytes and the others are copied. Each failure sets a status and a
 * detail, usually the part's name, and stops the conversion; running out of memory anywhere in it
 * becomes TooLarge.
 */
#include "convert/document/Document.h"

#include <cstring>
#include <new>

#include "convert/document/PackageConversion.h"

namespace {

constexpr char kContentTypes[] = "[Content_Types].xml";
constexpr char kOdtMimeType[] = "application/vnd.oasis.opendocument.text";
// The content types of a Word document's main part: document, template, with macros.
constexpr const char* kWordMainTypes[] = {
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
    "application/vnd.ms-word.document.macroEnabled.main+xml",
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
};

// Several zip failures collapse into one document status: a file that is no zip at all reports as
// Damaged, like a broken one. The return after the switch covers values outside the listed
// enumerators.
DocumentStatus statusOf(ZipStatus status) {
    switch (status) {
    case ZipStatus::Done: return DocumentStatus::Converted;
    case ZipStatus::NotZip:
    case ZipStatus::Damaged: return DocumentStatus::Damaged;
    case ZipStatus::Encrypted: return DocumentStatus::Encrypted;
    case ZipStatus::Zip64: return DocumentStatus::Zip64;
    case ZipStatus::Unsupported: return DocumentStatus::Unsupported;
    case ZipStatus::TooLarge: return DocumentStatus::TooLarge;
    }
    return DocumentStatus::Damaged;
}

// An outcome with only a status and a detail and no package, for the points where conversion stops
// before anything is written.
DocumentOutcome failed(DocumentStatus status, std::string detail) {
    DocumentOutcome outcome;
    outcome.status = status;
    outcome.detail = std::move(detail);
    return outcome;
}

// The main part that [Content_Types].xml names, without its leading slash; empty when
// it names none.
std::string wordMainPart(const XmlPart& types) {
    // Only direct children of the root are looked at, and the first Override whose ContentType
    // matches one of the four types wins; a PartName of "/word/document.xml" gives
    // "word/document.xml", and a matching Override without a PartName gives empty, the same as
    // none found.
    for (const XmlNode* node = firstChild(types.root()); node; node = nextSibling(node)) {
        if (!isNamed(node, "Override")) continue;
        const std::string type = attributeText(node, "ContentType");
        for (const char* main : kWordMainTypes) {
            if (type != main) continue;
            std::string name = attributeText(node, "PartName");
            return !name.empty() && name[0] == '/' ? name.substr(1) : name;
        }
    }
    return {};
}

}  // namespace

// Needs at least four bytes: the two-letter mark followed by one of two byte pairs.
bool looksLikeZip(std::string_view head) {
    return head.size() >= 4 && head[0] == 'P' && head[1] == 'K' &&
           ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
}

// True only when the head holds eight bytes or more and they equal the fixed signature.
bool looksLikeCompoundFile(std::string_view head) {
    return head.size() >= 8 && std::memcmp(head.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0;
}

namespace {

DocumentOutcome convertPackage(std::string package, const RenderEngine& engine, const DocumentSettings& settings) {
    ZipArchive archive;
    if (ZipStatus status = archive.open(std::move(package)); status != ZipStatus::Done)
        return failed(statusOf(status), "");
    DocumentOutcome outcome;
    PackageConversion conversion(archive, engine, settings, outcome);
    // The mimetype entry is tried first. When it names another type, the package still gets the
    // [Content_Types].xml check, so only OpenDocument text goes to convertOdt. A failed read or
    // parse returns outcome as the conversion left it, with its status already set.
    if (archive.find("mimetype") != nullptr) {
        std::string type;
        if (!conversion.read("mimetype", type)) return outcome;
        if (type == kOdtMimeType) {
            if (!convertOdt(conversion)) return outcome;
            conversion.finish();
            return outcome;
        }
    }
    if (archive.find(kContentTypes) != nullptr) {
        XmlPart types;
        if (!conversion.parse(kContentTypes, types)) return outcome;
        const std::string main = wordMainPart(types);
        // No recognised main type gives NotDocument, while a named part missing from the archive
        // gives MissingMainPart, with the part's name as the detail.
        if (main.empty()) return failed(DocumentStatus::NotDocument, "no main document part");
        if (!conversion.has(main)) return failed(DocumentStatus::MissingMainPart, main);
        // finish runs only after the converter succeeds, so a failed conversion returns no
        // package.
        if (!convertDocx(conversion, main)) return outcome;
        conversion.finish();
        return outcome;
    }
    return failed(DocumentStatus::NotDocument, "");
}

}  // namespace

DocumentOutcome convertDocument(std::string package, const RenderEngine& engine,
                                const DocumentSettings& settings) {
    // A package can ask for more memory than there is, most of all in a 32-bit process:
    // refused, not a crash. The large allocations are made on this thread.
    try {
        return convertPackage(std::move(package), engine, settings);
    } catch (const std::bad_alloc&) {
        return failed(DocumentStatus::TooLarge, "not enough memory");
    }
}

bool PackageConversion::read(const std::string& name, std::string& bytes) {
    // Reads with a progress callback that does nothing, then drops the final byte of what was
    // read.
    if (!read(name, bytes, [](std::size_t) {})) return false;
    bytes.pop_back();
    return true;
}

bool PackageConversion::read(const std::string& name, std::string& bytes,
                             const std::function<void(std::size_t)>& ready) {
    const ZipEntry* entry = archive_.find(name);
    // Any absent part is reported as MissingMainPart, whatever its role.
    if (entry == nullptr) {
        outcome_.status = DocumentStatus::MissingMainPart;
        outcome_.detail = name;
        return false;
    }
    if (ZipStatus status = archive_.read(*entry, bytes, ready); status != ZipStatus::Done) {
        outcome_.status = statusOf(status);
        outcome_.detail = name;
        return false;
    }
    return true;
}

bool PackageConversion::parse(const std::string& name, XmlPart& part) {
    std::string bytes;
    if (!read(name, bytes)) return false;
    // damaged always returns false, so a parse failure records Damaged and still yields false; a
    // read failure keeps the status that read set.
    return part.parse(std::move(bytes)) || damaged(name);
}

bool PackageConversion::damaged(const std::string& name) {
    outcome_.status = DocumentStatus::Damaged;
    outcome_.detail = name + " is not well-formed XML, or nests elements too deeply";
    return false;
}

void PackageConversion::noteFont(const std::string& face) {
    // fontsUsed is rebuilt from the set only when the face is new, so each face appears in it
    // once.
    if (fonts_.insert(face).second) outcome_.fontsUsed.assign(fonts_.begin(), fonts_.end());
}

bool PackageConversion::openCharsets(const FontCharset& font, const FontCharset& toFont) {
    // A charset given in the settings overrides the font's charset for reading; the write side
    // always takes toFont. The first charset that cannot be opened is named in the detail.
    read_ = settings_.charset.value_or(font);
    write_ = toFont;
    for (const FontCharset* charset : {&read_, &write_}) {
        if (openCharset(*charset, settings_.openCodePage) == nullptr) {
            outcome_.status = DocumentStatus::UnknownCharset;
            outcome_.detail = charset->name;
            return false;
        }
    }
    return true;
}

std::unique_ptr<LineTranslator> PackageConversion::translator() {
    // With --encoding the source side is Unicode: read or written through its code page.
    const bool unicode = !settings_.encoding.empty();
    auto encoding = [&] { return settings_.openCodePage(settings_.encoding); };
    // With an encoding set, rendering reads through it and unrendering writes through it; the
    // other side, and both sides without an encoding, use read_ and write_ as openCharsets left
    // them.
    std::unique_ptr<CodePage> read = unicode && settings_.render ? encoding()
                                                                 : openCharset(read_, settings_.openCodePage);
    std::unique_ptr<CodePage> write = unicode && !settings_.render
                                          ? encoding()
                                          : openCharset(write_, settings_.openCodePage);
    if (!read || !write) return nullptr;
    return std::make_unique<LineTranslator>(engine_, LineDirection{settings_.render, settings_.reversed},
                                            std::move(read), std::move(write));
}

void PackageConversion::translate(const std::string& partName, const PartLines& lines,
                                  std::vector<PieceResult>& results) {
    // Results are sized and pieces counted before any check, so even a part with no lines gets one
    // empty result per piece.
    results.assign(lines.pieces(), PieceResult{});
    outcome_.pieces += lines.pieces();
    if (lines.lines.empty()) return;
    // Both translators come from the same settings; only the first is required, and the second
    // goes to translateLines as a pointer that may be null.
    std::unique_ptr<LineTranslator> first = translator(), second = translator();
    if (!first) {
        outcome_.status = DocumentStatus::UnknownCharset;
        outcome_.detail = settings_.encoding;
        return;
    }
    std::vector<LineReport> reports;
    translateLines(lines, results, reports, *first, second.get());
    // Each report is tagged with the part's name, which keeps the reports of different parts apart
    // in one outcome.
    for (LineReport& report : reports)
        outcome_.reports.push_back({partName, report.paragraph, report.column, std::move(report.problem)});
}

void PackageConversion::finish() {
    // Entries are written in the archive's order. A part in replaced_ takes precedence over one in
    // deflated_, and any other entry is copied unchanged.
    ZipWriter writer(archive_);
    for (const ZipEntry& entry : archive_.entries()) {
        const auto changed = replaced_.find(entry.name);
        const auto deflated = deflated_.find(entry.name);
        if (changed != replaced_.end())
            writer.replace(entry, changed->second);
        else if (deflated != deflated_.end())
            writer.replaceDeflated(entry, deflated->second);
        else
            writer.copy(entry);
    }
    outcome_.package = writer.finish();
    // pieces sums translate's counts over every part, so a document with no pieces gets
    // NoRunsInFont in place of whatever status stood before.
    if (outcome_.pieces == 0) outcome_.status = DocumentStatus::NoRunsInFont;
}
