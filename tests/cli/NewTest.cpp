// qfm new: a small layout that gives each kind of letter the forms its case needs, the
// definitions and comments drafted from it, multi-byte glyph codes in both directions, and
// what stops a draft before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "tests/support/Files.h"
#include "tests/support/QfmRun.h"

namespace {

// Glyph codes from 0xA1 on; each letter has just the forms its case below needs.
const char kLayout[] =
    "# a font of a few glyphs\r\n"
    "0xA1\t0xFE8F\t# BEH ISOLATED FORM\r\n"
    "0xA2\t0xFE90\r\n"
    "0xA3\t0xFE91\r\n"
    "0xa4 0xfe92\r\n"
    "\r\n"
    "0xA5\t0xFEAD\t# REH\n"
    "0xA6\t0xFEAE\n"
    "0xA7\t0x064E\t# FATHA\n"
    "0xA8\t0x0640\t# TATWEEL\n"
    "0xA9\t0xFE80\t# HAMZA ISOLATED FORM\n"
    "0xAA\t0xFE95\t# TEH ISOLATED FORM\n"
    "0xAB\t0xFE97\t# TEH INITIAL FORM\n"
    "0xAC\t0xFE9D\t# JEEM ISOLATED FORM\n"
    "0xAD\t0x062D\t# HAH itself\n"
    "0xAE\t0xFEA8\t# KHAH MEDIAL FORM\n"
    "0xAF\t0xFEFB\t# LAM-ALEF ISOLATED FORM\n"
    "0xB0\t0x060C\t# ARABIC COMMA\n"
    "0xB1\t\t#UNDEFINED\n"
    "0x2E\t0x002E\t# FULL STOP, at its own byte\n";

// One expected draft entry from kLayout: the exact definition line it must contain, and the notes
// that must appear both as "# " comments right above that line and as reports on standard error.
struct DraftCase {
    const char* what;
    const char* definition;           // the \ch line (code page 1256 sources)
    std::vector<const char*> notes;   // the comments above it, but for glyphs passing through
};

// Glyph numbers are kLayout's glyph codes in decimal, so 0xA1 becomes 161. Beh has all four forms
// at 0xA1 to 0xA4, giving { 161, 162, 163, 164 }; the lower-case, space-separated 0xa4 line still
// gives 164. Teh has only 0xAA (isolated, 170) and 0xAB (initial, 171), so its final form repeats
// 170, its medial form repeats 171, and a note explains each substitution.
const DraftCase kCases[] = {
    {"dual-joining, every form", "\\ch 200 > { 161, 162, 163, 164 } | beh", {}},
    {"right-joining", "\\ch 209 > { 165, 166 } | reh", {}},
    {"a transparent mark", "\\ch 243 > { 167 } | fatha", {}},
    {"a mark without a glyph", "\\ch 246 > { 0 } | kasra", {"not in the layout, written as nothing"}},
    {"join-causing", "\\ch 220 > { 168, 168, 168, 168 } | tatweel", {}},
    {"non-joining", "\\ch 193 > 169 | hamza", {}},
    {"a non-joining format character", "\\ch 157 > 0 | zero width non-joiner",
     {"not in the layout, written as nothing"}},
    {"a join-causing format character", "\\ch 158 > { 0, 0, 0, 0 } | zero width joiner",
     {"not in the layout, written as nothing"}},
    {"a transparent format character", "\\ch 253 > { 0 } | left-to-right mark",
     {"not in the layout, written as nothing"}},
    {"no final or medial form", "\\ch 202 > { 170, 170, 171, 171 } | teh",
     {"final form not in the layout, isolated used", "medial form not in the layout, initial used"}},
    {"the isolated form only", "\\ch 204 > { 172, 172, 172, 172 } | jeem",
     {"final form not in the layout, isolated used", "initial form not in the layout, isolated used",
      "medial form not in the layout, isolated used"}},
    {"the letter's own character only", "\\ch 205 > { 173, 173, 173, 173 } | hah",
     {"isolated form not in the layout, its own character used",
      "final form not in the layout, its own character used",
      "initial form not in the layout, its own character used",
      "medial form not in the layout, its own character used"}},
    {"the medial form only", "\\ch 206 > { 174, 174, 174, 174 } | khah",
     {"isolated form not in the layout, medial used", "final form not in the layout, medial used",
      "initial form not in the layout, medial used"}},
    {"a lam-alef ligature", "\\ch 225 199 > { 175, 175 } | lam-alef",
     {"final form not in the layout, isolated used"}},
    {"another character at another code", "\\ch 161 > 176 | arabic comma", {}},
};

// A written description's lines.
std::vector<std::string> linesOf(const std::string& text) { return splitLines(text, "\r\n"); }

// The comment lines right above the definition line, "# " left off.
std::vector<std::string> notesAbove(const std::vector<std::string>& lines, const std::string& definition) {
    // Only the first line equal to the definition is used. A definition with nothing above it
    // gives an empty list.
    std::vector<std::string> notes;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at] != definition) continue;
        // Climbs upward while the line above starts with "# ", stopping at the file's first line.
        // Inserting at the front keeps the notes in file order.
        for (std::size_t above = at; above > 0 && lines[above - 1].rfind("# ", 0) == 0; --above)
            notes.insert(notes.begin(), lines[above - 1].substr(2));
        return notes;
    }
    // The failure is nonfatal and an empty list is returned, so the caller's own comparison fails
    // as well and names the case.
    ADD_FAILURE() << "no line " << definition;
    return notes;
}

// Notes starting "glyph " are the pass-through warnings, which are checked on their own after the
// loop. Beh's case would otherwise carry three extra notes.
bool passingNote(const std::string& note) { return note.rfind("glyph ", 0) == 0; }

class QfmNew : public ::testing::Test {
protected:
    // Rewrites layout.txt in the scratch folder on each call. Extra arguments go after the fixed
    // --source and --glyphs pair.
    QfmResult draft(const std::string& layout, CommandArgs more = {}) {
        CommandArgs args = {"new", "--source", "cp1256", "--glyphs", folder.file("layout.txt", layout)};
        args.insert(args.end(), more.begin(), more.end());
        return runQfmCaptured(args, folder);
    }
    ScratchFolder folder;
};

TEST_F(QfmNew, EachKindOfCharacterAndItsFallbacks) {
    const QfmResult result = draft(kLayout);
    // Stops the test with standard error shown, since nothing below means anything without a
    // draft.
    ASSERT_EQ(result.status, kExitClean) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    for (const DraftCase& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> notes = notesAbove(lines, c.definition);
        // Erase-remove drops the pass-through notes but keeps the others in order.
        notes.erase(std::remove_if(notes.begin(), notes.end(), passingNote), notes.end());
        EXPECT_EQ(notes, std::vector<std::string>(c.notes.begin(), c.notes.end()));
        // Each note is reported too, after the definition's description.
        const std::string description = std::string(c.definition).substr(std::string(c.definition).find("| ") + 2);
        // A case without notes expects no report here.
        for (const char* note : c.notes)
            EXPECT_NE(result.err.find("qfm new: " + description + ": " + note + "\n"), std::string::npos);
    }
    // Glyphs 162 to 164 are also bytes of code page 1256 that the layout lacks.
    EXPECT_EQ(notesAbove(lines, kCases[0].definition),
              (std::vector<std::string>{
                  "glyph 162 is also byte 162 (cent sign), which passes through undefined",
                  "glyph 163 is also byte 163 (pound sign), which passes through undefined",
                  "glyph 164 is also byte 164 (currency sign), which passes through undefined"}));

    // The header comment names the code page and the layout file by its base name, not the full
    // scratch path.
    EXPECT_EQ(lines[0], "# Drafted by qfm new from code page cp1256 and the glyph layout layout.txt,");
    // std::find compares whole lines, so each property must stand alone on its own line of the
    // draft.
    for (const char* property :
         {"\\id cp1256 to the glyphs of layout.txt", "\\qfm 01", "\\rtl",
          "\\abc \xC1\xC8\xCA\xCC\xCD\xCE\xD1\xDC"})  // hamza to tatweel, in Unicode's order
        EXPECT_NE(std::find(lines.begin(), lines.end(), property), lines.end()) << property;
    // A letter with no form in the layout is left out entirely and reported. A character with no
    // glyph is reported with its code point and byte and left undefined.
    for (const char* report :
         {"qfm new: theh: no form in the layout; left out\n",
          "qfm new: exclamation mark (U+0021, byte 33): not in the layout, left undefined\n"})
        EXPECT_NE(result.err.find(report), std::string::npos) << report;
    // Control characters are no text to report; the full stop passes through at its own code.
    EXPECT_EQ(result.err.find("U+0009"), std::string::npos);
    // The trailing space keeps this from matching longer sources that merely begin with 46.
    EXPECT_EQ(result.out.find("\\ch 46 "), std::string::npos);
}

// The draft reads back clean, and qfm fmt writes it again without its comments only.
TEST_F(QfmNew, TheDraftIsWhatFmtWrites) {
    // With -o the draft goes to the file, so standard output must stay empty.
    const QfmResult drafted = draft(kLayout, {"-o", folder.file("draft.qfm"), "--id", "Test",
                                              "--font", "Glyphs 8, 36", "--sfont", "Source"});
    ASSERT_EQ(drafted.status, kExitClean);
    EXPECT_EQ(drafted.out, "");
    const std::string text = readBytes(folder.file("draft.qfm"));
    // Keeps the "\r\n" ending and drops only lines starting "# ", which is exactly what fmt is
    // expected to print.
    std::string uncommented;
    for (const std::string& line : linesOf(text))
        if (line.rfind("# ", 0) != 0) uncommented += line + "\r\n";
    // --font keeps its given "8, 36", while --sfont given only a face comes out with size 18.
    EXPECT_NE(text.find("\\id Test\r\n\\qfm 01\r\n\\rtl\r\n\\font Glyphs 8, 36\r\n\\sfont Source, 18\r\n"),
              std::string::npos);

    // The draft must pass check before fmt's output is compared.
    const QfmResult check = runQfmCaptured({"check", folder.file("draft.qfm")}, folder);
    EXPECT_EQ(check.status, kExitClean) << check.out;
    const QfmResult fmt = runQfmCaptured({"fmt", folder.file("draft.qfm")}, folder);
    EXPECT_EQ(fmt.out, uncommented);
}

// The tools read a draft as any description: a word traced, and what lint finds standing
// where a comment explains it.
TEST_F(QfmNew, TheToolsUseTheDraft) {
    ASSERT_EQ(draft(kLayout, {"-o", folder.file("draft.qfm")}).status, kExitClean);
    const std::string path = folder.file("draft.qfm");
    // The word is bytes 200, 202, 200, the sources of beh, teh and beh in kCases. Teh in the
    // middle gets medial 171, the initial glyph the draft put in place of its missing medial form.
    const QfmResult trace = runQfmCaptured({"test", path, "\xC8\xCA\xC8", "--trace"}, folder);
    EXPECT_EQ(trace.status, kExitClean);
    for (const char* row : {"D      first  next   initial  163", "D      inner  both   medial   171",
                            "D      last   prev   final    162"})
        EXPECT_NE(trace.out.find(row), std::string::npos) << row << "\n" << trace.out;
    // The rendering is the first line of output: 162 171 163 is final, medial, initial, the rows'
    // forms in reverse.
    EXPECT_EQ(trace.out.rfind("\xA2\xAB\xA3\n", 0), 0u);  // reversed: the draft is right to left

    const QfmResult lint = runQfmCaptured({"lint", path, "--pass-through"}, folder);
    // Pass-through findings are expected here because the layout puts glyphs on code page bytes
    // that no definition takes.
    EXPECT_EQ(lint.status, kExitReports);
    const std::vector<std::string> lines = linesOf(readBytes(path));
    // Each finding starts with the path and a colon, so the line number begins right after them,
    // and stoul stops at the next colon.
    for (const std::string& finding : splitLines(lint.out)) {
        // "FILE:LINE: the final form 162 is also what byte 162 writes ..."
        const std::size_t line = std::stoul(finding.substr(path.size() + 1));
        // The glyph is the text between " form " and " is also", such as "162", which gives the
        // prefix "glyph 162 ".
        const std::size_t form = finding.find(" form ") + 6;
        const std::string glyph = "glyph " + finding.substr(form, finding.find(" is also") - form) + " ";
        // The reported line is looked up by its own text, and some note above it must explain that
        // glyph.
        const std::vector<std::string> notes = notesAbove(lines, lines.at(line - 1));
        EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                                [&](const std::string& note) { return note.rfind(glyph, 0) == 0; }))
            << finding;
    }
}

// A glyph code of several bytes shows them in the table's order in the rendered line:
// stored reversed in a right-to-left draft, as they are in a left-to-right one.
TEST_F(QfmNew, MultiByteGlyphCodes) {
    // The isolated glyph is 0xC8C9 and the final glyph is 0xCACB. Each is stored with its bytes
    // reversed, as 201 200 and 203 202, and initial and medial fall back to the isolated form.
    const QfmResult rtl = draft("0xC8C9\t0xFE8F\n0xCACB\t0xFE90\n", {"-o", folder.file("rtl.qfm")});
    ASSERT_EQ(rtl.status, kExitClean);
    EXPECT_NE(readBytes(folder.file("rtl.qfm")).find("\\ch 200 > { 201 200, 203 202, 201 200, 201 200 } | beh"),
              std::string::npos);
    const QfmResult word = runQfmCaptured({"test", folder.file("rtl.qfm"), "\xC8\xC8"}, folder);
    // Two behs take the initial then the final form. Reversing the right-to-left line undoes the
    // stored reversal, so each glyph's bytes come out in table order.
    EXPECT_EQ(word.out, "\xCA\xCB\xC8\xC9\n");  // the final form, then the initial one

    // A cp1252 draft has no \rtl, so 0x4142 is stored as 65 66, in table order.
    const QfmResult ltr = runQfmCaptured({"new", "--source", "cp1252", "--glyphs",
                                          folder.file("latin.txt", "0x4142\t0x0041\n")},
                                         folder);
    EXPECT_EQ(ltr.status, kExitClean);
    EXPECT_EQ(ltr.out.find("\\rtl"), std::string::npos);
    EXPECT_NE(ltr.out.find("\\ch 65 > 65 66 | latin capital letter a\r\n"), std::string::npos);
}

// Each bad table must fail with exactly one report, prefixed by the layout path and line number,
// and must leave the -o path nonexistent.
TEST_F(QfmNew, MappingTableErrorsStopTheDraft) {
    struct BadTable {
        const char* text;
        const char* report;  // after "LAYOUT:"
    };
    // Line numbers count comment and blank lines. A repeated glyph code is caught regardless of
    // letter case, as with 0xc8 against 0xC8. An overlong character is rejected, not wrapped.
    const BadTable cases[] = {
        {"C8\t0xFE91\n", "1: expected a glyph code such as 0xC8"},
        {"0x\t0xFE91\n", "1: expected a glyph code such as 0xC8"},
        {"0xC\t0xFE91\n", "1: glyph code 0xC is not whole bytes (two hex digits each)"},
        {"0x112233445566778899\t0x41\n", "1: glyph code 0x112233445566778899 is longer than 8 bytes"},
        {"0xC8:0xFE91\n", "1: expected a blank after the glyph code"},
        {"0xC8\tFE91\n", "1: expected a character such as 0xFE91 after the glyph code"},
        {"0xC8\t0x110000\n", "1: 0x110000 is not a Unicode character"},
        {"0xC8\t0xD800\n", "1: 0xD800 is not a Unicode character"},
        {"0xC8\t0x1000000000000000041\n", "1: 0x1000000000000000041 is not a Unicode character"},
        {"0xC8\t0x0644+0x0627\n",
         "1: expected a comment (#) or the end of the line after the character: one character a line"},
        {"# two\n0xC8\t0xFE91\n\n0xc8\t0xFE92\n", "4: glyph code 0xC8 is also on line 2"},
    };
    for (const BadTable& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string output = folder.file("out.qfm");
        const QfmResult result = draft(c.text, {"-o", output});
        EXPECT_EQ(result.status, kExitFailure);
        EXPECT_EQ(result.err, folder.file("layout.txt") + ":" + c.report + "\n");
        EXPECT_FALSE(std::ifstream(output).good());
    }
    // Every bad line is reported, in order.
    const QfmResult several = draft("0xC8\n0xZZ\n0xC9\t0xQ\n");
    EXPECT_EQ(several.err, folder.file("layout.txt") + ":2: expected a glyph code such as 0xC8\n" +
                               folder.file("layout.txt") +
                               ":3: expected a character such as 0xFE91 after the glyph code\n");
}

// Every argument error goes to standard error as "qfm new: " and the problem, followed by the
// usage line, with nothing on standard output. --glyphs takes either a file or a code page name.
TEST_F(QfmNew, BadArguments) {
    const std::string usage =
        "usage: qfm new --source CP --glyphs LAYOUT [-o FILE] [--id TEXT] [--font F] [--sfont F]\n";
    const std::string layout = folder.file("layout.txt", kLayout);
    const struct {
        CommandArgs args;
        const char* problem;
    } cases[] = {
        {{"new", "--glyphs", layout}, "expects --source"},
        {{"new", "--source", "cp1256"}, "expects --glyphs"},
        {{"new", "--source", "cp1256", "--glyphs", layout, "x.qfm"},
         "takes no FILE: the draft goes to standard output or -o FILE"},
        {{"new", "--source", "no-such-page", "--glyphs", layout}, "--source: unknown code page 'no-such-page'"},
        {{"new", "--source", "cp1256", "--glyphs", "no-such-page"},
         "--glyphs: no file or code page named 'no-such-page'"},
        {{"new", "--source", "cp1256", "--glyphs", layout, "--font", "Face, big"},
         "--font: font size 'big' is not a number from 1 to 999"},
        {{"new", "--source", "cp1256", "--glyphs", layout, "--sfont", ", 12"},
         "--sfont: a font face takes 1 to 79 characters"},
    };
    for (const auto& c : cases) {
        const QfmResult result = runQfmCaptured(c.args, folder);
        EXPECT_EQ(result.status, kExitFailure);
        EXPECT_EQ(result.err, std::string("qfm new: ") + c.problem + "\n" + usage);
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
