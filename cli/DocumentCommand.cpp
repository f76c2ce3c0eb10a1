/*
 * Converts a DOCX or ODT package as a whole rather than line by line. The options and files are
 * checked, the description's engine is loaded, the fonts, direction and character set are gathered
 * into DocumentSettings, and the whole INPUT is read into memory for convertDocument, which
 * returns the new package, reports and a status. Failing statuses become messages with exit status
 * 2, reports go to io.err one per line, and OUTPUT is replaced only after a conversion succeeds.
 */
#include "cli/DocumentCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cli/InputFile.h"
#include "cli/TextEncoding.h"
#include "convert/document/Document.h"
#include "format/FileReplacement.h"

// --encoding is absent because text input takes it too; refuseDocumentOptions checks these three
// for a text INPUT.
const char* const kDocumentOptions[3] = {"--font", "--to-font", "--charset"};


namespace {

// The converter of --encoding, as the documents' code pages.
class EncodingCodePage : public CodePage {
public:
    explicit EncodingCodePage(std::unique_ptr<TextEncoding> encoding) : encoding_(std::move(encoding)) {}

    bool toUtf8(std::string_view bytes, std::string& out, std::string& problem) override {
        return take(encoding_->toUtf8(bytes), out, problem);
    }
    bool fromUtf8(std::string_view utf8, std::string& out, std::string& problem) override {
        return take(encoding_->fromUtf8(utf8), out, problem);
    }

private:
    // Appends rather than assigns, so out keeps what the caller already had; on failure out is
    // untouched and problem gets the encoding's message.
    static bool take(Conversion conversion, std::string& out, std::string& problem) {
        if (!conversion.converted) {
            problem = conversion.problem;
            return false;
        }
        out += conversion.bytes;
        return true;
    }

    std::unique_ptr<TextEncoding> encoding_;
};

std::unique_ptr<CodePage> openCodePage(const std::string& name) {
    std::unique_ptr<TextEncoding> encoding = TextEncoding::open(name);
    if (!encoding) return nullptr;
    return std::make_unique<EncodingCodePage>(std::move(encoding));
}

// fallback is used only when the option is absent; an option given with an empty value stays
// empty.
std::string option(const ParsedArguments& parsed, const char* name, const std::string& fallback) {
    const auto value = parsed.values.find(name);
    return value != parsed.values.end() ? value->second : fallback;
}

// Reads in 64 KiB blocks until fread returns 0; ferror then tells a read failure apart from the
// end of the file.
bool readWhole(const std::string& name, std::string& bytes) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return false;
    char block[1 << 16];
    std::size_t length;
    while ((length = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, length);
    const bool read = !std::ferror(file);
    std::fclose(file);
    return read;
}

const char* problemText(DocumentStatus status) {
    switch (status) {
    case DocumentStatus::NotDocument: return "is a ZIP package but neither a DOCX nor an ODT document";
    case DocumentStatus::Damaged: return "is a damaged or truncated document";
    case DocumentStatus::Encrypted: return "is password-protected: save it without a password first";
    case DocumentStatus::Zip64: return "is a ZIP64 package, which qfm does not read";
    case DocumentStatus::Unsupported: return "uses a ZIP feature that documents do not use";
    case DocumentStatus::TooLarge: return "has a part too large to convert (past 512 MB, or past the memory there is)";
    case DocumentStatus::MissingMainPart: return "lacks its main part";
    case DocumentStatus::UnknownCharset: return "declares a character set that cannot be converted";
    case DocumentStatus::Converted:
    case DocumentStatus::NoRunsInFont: break;
    }
    return "cannot be converted";
}

}  // namespace

bool isDocumentInput(const std::string& input) {
    if (isStandardStream(input)) return false;
    std::ifstream file(input, std::ios::binary);
    // gcount limits the view to the bytes actually read, so a short or unopenable file is judged
    // on fewer than 8 bytes.
    char head[8] = {};
    file.read(head, sizeof head);
    const std::string_view bytes(head, static_cast<std::size_t>(file.gcount()));
    return looksLikeZip(bytes) || looksLikeCompoundFile(bytes);
}

int refuseDocumentOptions(const Command& command, const ParsedArguments& parsed, CommandIo& io) {
    for (const char* name : kDocumentOptions)
        if (parsed.values.count(name))
            return usageError(command, std::string(name) + " goes with a document only", io);
    return kExitClean;
}

int convertDocumentCommand(const Command& command, const ParsedArguments& parsed,
                           const LineFilterFiles& files, bool render, CommandIo& io) {
    // takeLineFilterFiles has read --prefix, empty when not given.
    if (!option(parsed, "--prefix", "").empty()) return usageError(command, "--prefix does not apply to documents", io);
    if (parsed.flags.count("--unmapped")) return usageError(command, "--unmapped does not apply to documents", io);
    // The document is written through replaceFile under a name, so standard output is refused
    // before the engine is loaded.
    if (isStandardStream(files.output)) return usageError(command, "a document needs OUTPUT, a file", io);
    std::unique_ptr<RenderEngine> engine = loadEngine(files.description, io);
    if (!engine) return kExitFailure;

    const ScriptProperties& properties = engine->properties();
    const std::string glyphFont = properties.targetFontFace, sourceFont = properties.sourceFontFace;
    DocumentSettings settings;
    settings.render = render;
    // The defaults swap with direction: with no options, render converts runs in sourceFontFace
    // into targetFontFace, and unrender does the reverse.
    settings.font = option(parsed, "--font", render ? sourceFont : glyphFont);
    settings.toFont = option(parsed, "--to-font", render ? glyphFont : sourceFont);
    settings.encoding = option(parsed, "--encoding", "");
    // Render always reverses for a right-to-left description; unrender does so unless --logical is
    // given.
    settings.reversed = engine->rightToLeft() && (render || parsed.flags.count("--logical") == 0);
    // Set only when unrendering a right-to-left description into Unicode text through --encoding.
    settings.markRightToLeft = !render && engine->rightToLeft() && !settings.encoding.empty();
    settings.openCodePage = openCodePage;
    // Opening the charset now makes an unknown name a usage error before INPUT is read.
    if (parsed.values.count("--charset")) {
        settings.charset = charsetFromOption(parsed.values.at("--charset"));
        if (!openCharset(*settings.charset, openCodePage))
            return usageError(command, "unknown character set '" + parsed.values.at("--charset") + "'", io);
    }
    if (settings.font.empty()) return usageError(command, "no font to convert: give --font NAME", io);
    if (settings.toFont.empty()) return usageError(command, "no font to convert to: give --to-font NAME", io);

    std::string package;
    if (!readWhole(files.input, package))
        return failure("cannot read " + files.input + ": " + std::strerror(errno), io);
    // Word keeps a password-protected document in a compound file, as it kept .doc files.
    if (looksLikeCompoundFile(package))
        return failure(files.input + " is a compound file: a password-protected document (save it without a "
                                     "password first) or an old binary .doc, which qfm does not read",
                       io);
    DocumentOutcome outcome = convertDocument(std::move(package), *engine, settings);
    // Lists the fonts the document does use, quoted and comma separated, e.g. "Arial", "Times", so
    // a suitable --font can be picked; OUTPUT stays unwritten and the status is 1.
    if (outcome.status == DocumentStatus::NoRunsInFont) {
        std::string used;
        for (const std::string& font : outcome.fontsUsed) used += (used.empty() ? "" : ", ") + ("\"" + font + "\"");
        std::fprintf(io.err, "qfm: %s: no text in the font \"%s\"; its text is in %s; %s not written\n",
                     files.input.c_str(), settings.font.c_str(), used.empty() ? "no font" : used.c_str(),
                     files.output.c_str());
        return kExitReports;
    }
    if (outcome.status != DocumentStatus::Converted)
        return failure(files.input + " " + problemText(outcome.status) +
                           (outcome.detail.empty() ? "" : " (" + outcome.detail + ")"),
                       io);
    for (const DocumentReport& report : outcome.reports)
        std::fprintf(io.err, "%s:%s:%u:%zu: %s\n", files.input.c_str(), report.part.c_str(), report.paragraph,
                     report.column, report.problem.c_str());
    // The lambda returns false on a short fwrite; anything but Replaced is a write failure.
    const ReplaceResult written = replaceFile(files.output, [&](std::FILE* out) {
        return std::fwrite(outcome.package.data(), 1, outcome.package.size(), out) == outcome.package.size();
    });
    if (written != ReplaceResult::Replaced) return failure("cannot write " + files.output, io);
    // Reports do not stop the write: the converted document is still written and the status is 1.
    return outcome.reports.empty() ? kExitClean : kExitReports;
}
