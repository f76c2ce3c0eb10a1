// qfm new --source CP --glyphs LAYOUT: a complete description drafted from Unicode's data.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/InputFile.h"
#include "cli/ReportPrinter.h"
#include "cli/draft/Draft.h"
#include "cli/draft/MappingTable.h"
#include "model/Collation.h"

namespace {

// Declared ahead so that the command table below can name it before its body.
int runNew(const CommandArgs& args, CommandIo& io);

}  // namespace

extern const Command newCommand = {
    "new",
    "--source CP --glyphs LAYOUT [-o FILE] [--id TEXT] [--font F] [--sfont F]",
    "draft a complete description from a code page, a glyph layout and Unicode's data",
    "Drafts a description of the characters of code page CP (any name --encoding takes) for\n"
    "a display font whose glyph codes LAYOUT gives, and writes it as qfm fmt writes, to\n"
    "standard output or FILE. LAYOUT is a mapping table when it names a file, lines such as\n"
    "  0xC8<TAB>0xFE91<TAB># ARABIC LETTER BEH INITIAL FORM\n"
    "(a glyph code of one or more bytes, the character it shows), and otherwise a code page\n"
    "that holds presentation forms, such as cp864.\n"
    "\n"
    "Each joining character of CP becomes a definition of its joining type in Unicode's\n"
    "ArabicShaping.txt: dual-joining four forms, right-joining two, tatweel and ZWJ four\n"
    "alike, marks and other transparent characters a diacritic, non-joining letters such as\n"
    "hamza one form. Each form is the presentation form that UnicodeData.txt gives, looked\n"
    "up in LAYOUT. Lam followed by an alef becomes its ligature where LAYOUT has it. Other\n"
    "characters are mapped where LAYOUT has them under another code, and otherwise pass\n"
    "through. A form LAYOUT lacks falls back: medial to initial, final and initial to\n"
    "isolated, isolated to the letter's own character, and then to the first form the letter\n"
    "has. Each fallback, each mark written as nothing and each glyph that a byte passing\n"
    "through undefined also writes is written as a comment above its definition and\n"
    "reported on standard error, where each letter left out and each character left\n"
    "undefined is reported too. Multi-byte glyph codes are stored reversed in a\n"
    "right-to-left draft.\n"
    "\n"
    "  --id TEXT   the \\id line (default: CP to the glyphs of LAYOUT)\n"
    "  --font F    the display font of the forms, as FACE or FACE,SIZE\n"
    "  --sfont F   the font of the source bytes, as FACE or FACE,SIZE\n"
    "\n"
    "Exit status: 0 drafted (also with reports), 2 an unknown code page, a mapping table\n"
    "line that does not read (reported as LAYOUT:LINE: TEXT), unusable arguments, or output\n"
    "that cannot be written; nothing is written then.\n",
    runNew,
};

namespace {

// "Face" or "Face, 36" (blanks around the comma allowed); the size stays default without one.
bool parseFont(const std::string& text, std::int32_t defaultSize, FontChoice& font,
               std::string& problem) {
    // With no comma, find gives npos and substr takes the whole text as the face; "Amiri , 36"
    // gives the face "Amiri" once the blank before the comma is trimmed.
    const std::size_t comma = text.find(',');
    font.face = text.substr(0, comma);
    while (!font.face.empty() && font.face.back() == ' ') font.face.pop_back();
    // Set before the comma is looked for, so text without a size keeps the default.
    font.size = defaultSize;
    if (comma != std::string::npos) {
        std::string size = text.substr(comma + 1);
        // An all-blank size makes find_first_not_of return npos, and erase then empties the
        // string, which the check below refuses.
        size.erase(0, size.find_first_not_of(' '));
        while (!size.empty() && size.back() == ' ') size.pop_back();
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(size.c_str(), &end, 10);
        // Refused: no digits, trailing characters ("36pt" stops strtol at 'p'), an out-of-range
        // long (errno set), or a value outside 1 to 999.
        if (size.empty() || *end != '\0' || errno != 0 || value < 1 || value > 999) {
            problem = "font size '" + size + "' is not a number from 1 to 999";
            return false;
        }
        font.size = static_cast<std::int32_t>(value);
    }
    // Checked after the size, so a bad size is reported first; only trailing blanks are trimmed
    // from the face, and ",36" fails here for an empty face.
    if (font.face.empty() || font.face.size() > kFaceCapacity) {
        problem = "a font face takes 1 to " + std::to_string(kFaceCapacity) + " characters";
        return false;
    }
    return true;
}

bool takeFont(const ParsedArguments& parsed, const char* option, std::int32_t defaultSize,
              std::optional<FontChoice>& font, std::string& problem) {
    const auto value = parsed.values.find(option);
    if (value == parsed.values.end()) return true;
    // Present options are emplaced before parsing; on failure the option name leads the problem,
    // as in "--font: font size 'x' is not a number from 1 to 999".
    font.emplace();
    if (parseFont(value->second, defaultSize, *font, problem)) return true;
    problem = std::string(option) + ": " + problem;
    return false;
}

// The layout --glyphs names: a mapping table file, else a code page. Null after the
// message on io.err.
std::unique_ptr<GlyphLayout> openLayout(const std::string& name, CommandIo& io) {
    // The error_code overload does not throw; when existence cannot be determined it returns false
    // and the name is then tried as a code page.
    std::error_code error;
    if (!std::filesystem::exists(name, error)) {
        std::unique_ptr<TextEncoding> encoding = TextEncoding::open(name);
        if (!encoding) {
            usageError(newCommand, "--glyphs: no file or code page named '" + name + "'", io);
            return nullptr;
        }
        return std::make_unique<GlyphLayout>(codePageLayout(*encoding));
    }
    std::FILE* file = std::fopen(name.c_str(), "rb");
    std::string text;
    if (file != nullptr) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, got);
    }
    // errno is that of the failed fopen or of the read that set the error flag.
    if (file == nullptr || std::ferror(file)) {
        failure("cannot read " + name + ": " + std::strerror(errno), io);
        if (file != nullptr) std::fclose(file);
        return nullptr;
    }
    std::fclose(file);
    const MappingTable table = parseMappingTable(text);
    // Every problem is printed before the table is refused, so all bad lines show in one run.
    for (const MappingProblem& problem : table.problems)
        std::fprintf(io.err, "%s:%ld: %s\n", name.c_str(), problem.line, problem.text.c_str());
    if (!table.problems.empty()) return nullptr;
    // The draft names the table by its file name: the folder it was in is no part of it.
    return std::make_unique<GlyphLayout>(
        tableLayout(table, std::filesystem::path(name).filename().string()));
}

int writeDraft(Draft& draft, const ParsedArguments& parsed, CommandIo& io) {
    // The \abc order is built before writing, so the definitions come out sorted as qfm fmt and
    // the editor sort them.
    buildCollation(draft.document.properties.abc);  // the order qfm fmt and the editor sort in
    const auto target = parsed.values.find("-o");
    if (target == parsed.values.end()) {
        useBinaryMode(io.out);  // the writer writes its own CR LF
        if (!writeDocumentTo(draft.document, io.out, draft.comments))
            return failure("cannot write standard output", io);
        return kExitClean;
    }
    // The printer is named after the target, so the writer's own message about creating the file
    // names it.
    ReportPrinter printer(target->second, io.err);
    if (writeDocument(draft.document, target->second.c_str(), printer, draft.comments))
        return kExitClean;
    // Prints only when the writer said nothing, so a failure is not reported twice.
    if (printer.count() == 0) failure("cannot write " + target->second, io);
    return kExitFailure;
}

int runNew(const CommandArgs& args, CommandIo& io) {
    // Six options take a value; none is a flag.
    ParsedArguments parsed =
        parseArguments(args, {"--source", "--glyphs", "-o", "--id", "--font", "--sfont"}, {});
    if (parsed.help) return printHelp(newCommand, io);
    if (!parsed.error.empty()) return usageError(newCommand, parsed.error, io);
    if (!parsed.files.empty())
        return usageError(newCommand, "takes no FILE: the draft goes to standard output or -o FILE",
                          io);
    // Both are checked before any font is parsed or file opened; the first one missing is
    // reported.
    for (const char* required : {"--source", "--glyphs"})
        if (!parsed.values.count(required))
            return usageError(newCommand, std::string("expects ") + required, io);

    DraftOptions options;
    options.sourceName = parsed.values["--source"];
    if (parsed.values.count("--id")) options.id = parsed.values["--id"];
    std::string problem;
    // The second font is parsed only when the first succeeds, so problem holds a single message.
    if (!takeFont(parsed, "--font", kDefaultTargetFontSize, options.targetFont, problem) ||
        !takeFont(parsed, "--sfont", kDefaultSourceFontSize, options.sourceFont, problem))
        return usageError(newCommand, problem, io);

    // The source code page is opened before the layout, so an unknown source is reported before
    // any layout file is read.
    std::unique_ptr<TextEncoding> source = TextEncoding::open(options.sourceName);
    if (!source)
        return usageError(newCommand, "--source: unknown code page '" + options.sourceName + "'",
                          io);
    std::unique_ptr<GlyphLayout> layout = openLayout(parsed.values["--glyphs"], io);
    if (!layout) return kExitFailure;

    // Reports are printed before the draft is written, and the exit status does not depend on
    // them.
    Draft draft = draftDescription(byteCharacters(*source), *layout, options);
    for (const std::string& report : draft.reports)
        std::fprintf(io.err, "qfm new: %s\n", report.c_str());
    return writeDraft(draft, parsed, io);
}

}  // namespace
