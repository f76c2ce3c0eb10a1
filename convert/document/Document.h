// Word (DOCX) and LibreOffice (ODT) documents converted in place: the text of the runs in
// one font goes through the engine, each piece keeps its formatting, the runs take the
// other font, and every other byte of the package stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/document/FontCharset.h"
#include "render/engine/RenderEngine.h"

struct DocumentSettings {
    bool render = true;       // source text to glyph codes; else glyph codes back
    bool reversed = false;    // a right-to-left description's lines, in visual order
    std::string font;         // the runs to convert
    std::string toFont;       // the font they get
    std::optional<FontCharset> charset;  // overrides what the document declares for font
    std::string encoding;     // the source side is Unicode through this code page
    bool markRightToLeft = false;  // the converted runs are right-to-left Unicode text
    CodePageOpener openCodePage;
};

enum class DocumentStatus {
    Converted,
    NoRunsInFont,     // nothing in the font: fontsUsed says what there is
    NotDocument,      // a ZIP package that is neither DOCX nor ODT
    Damaged,          // a damaged or truncated package, or a part that is not XML
    Encrypted,        // a password-protected document
    Zip64,
    Unsupported,      // a ZIP feature that office packages do not use
    TooLarge,         // a part past the inflate limit
    MissingMainPart,  // the package names a main part that it lacks
    UnknownCharset,   // a character set that the system cannot convert
};

struct DocumentReport {
    std::string part;
    std::uint32_t paragraph;
    std::size_t column;
    std::string problem;
};

struct DocumentOutcome {
    DocumentStatus status = DocumentStatus::Converted;
    std::string detail;      // what went wrong, for the message
    std::string package;     // the converted document, when converted
    std::vector<DocumentReport> reports;
    std::vector<std::string> fontsUsed;  // every font the text is in, sorted
    std::size_t pieces = 0;  // stretches of text converted
};

// Whether bytes start as a ZIP package does, or as the compound file that a
// password-protected Word document is.
bool looksLikeZip(std::string_view head);
bool looksLikeCompoundFile(std::string_view head);

DocumentOutcome convertDocument(std::string package, const RenderEngine& engine,
                                const DocumentSettings& settings);
