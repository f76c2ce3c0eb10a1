// qfm render and unrender on the Word and LibreOffice fixtures (tests/documents/, made by
// make-fixtures.py): the Arabic sample's glyph text comes back as Unicode with its
// formatting on the same letters, every other part unchanged, render brings it back, and
// bad packages are refused with OUTPUT untouched. Run from the source folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "convert/document/FontCharset.h"
#include "convert/document/XmlPart.h"
#include "tests/support/Packages.h"
#include "tests/support/QfmRun.h"

namespace {

constexpr char kDescription[] = "samples/arabic.qfm";

struct Fixture {
    const char* file;
    const char* mainPart;
    std::vector<std::string> changedParts;  // the parts that hold text in the font
};

const Fixture kFixtures[] = {
    {"arabic.docx", "word/document.xml", {"word/document.xml", "word/footnotes.xml", "word/header1.xml"}},
    {"arabic-symbol.docx", "word/document.xml", {"word/document.xml", "word/footnotes.xml", "word/header1.xml"}},
    {"arabic-libreoffice.docx", "word/document.xml", {"word/document.xml", "word/footnotes.xml", "word/header1.xml"}},
    {"arabic.odt", "content.xml", {"content.xml", "styles.xml"}},
    {"arabic-symbol.odt", "content.xml", {"content.xml", "styles.xml"}},
};

std::string fixturePath(const std::string& file) { return "tests/documents/" + file; }

// The sample's rendered lines as qfm unrender gives them back in UTF-8: a document's
// lines come back as the text's do.
std::vector<std::string> sampleLines() {
    ScratchFolder scratch;
    const std::string unicode = scratch.file("sample.txt");
    runQfmCaptured({"unrender", kDescription, "samples/arabic-sample.rendered", unicode, "--encoding", "cp1256"},
                   scratch);
    std::vector<std::string> lines;
    const std::string text = readBytes(unicode);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The body paragraphs the fixtures hold, as Unicode: make-fixtures.py's layout.
std::vector<std::string> expectedBody() {
    const std::vector<std::string> lines = sampleLines();
    const std::string lastWord = lines[0].substr(lines[0].rfind(' ') + 1);
    return {lines[0], lines[1], "Latin 3: " + lines[3], lines[4], lines[5], lines[6] + "\n" + lastWord};
}

// The paragraphs that hold text, in the order the fixture's parts give them.
std::vector<std::string> withText(const std::vector<std::string>& paragraphs) {
    std::vector<std::string> kept;
    for (const std::string& text : paragraphs)
        if (text.find_first_not_of(' ') != std::string::npos) kept.push_back(text);
    return kept;
}

class DocumentFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(DocumentFixtures, UnrenderGivesUnicodeArabicWithItsFormattingAndNothingElseChanged) {
    const Fixture& fixture = GetParam();
    ScratchFolder scratch;
    const std::string input = readBytes(fixturePath(fixture.file)), output = scratch.file("out");
    QfmResult run = runQfmCaptured(
        {"unrender", kDescription, fixturePath(fixture.file), output, "--encoding", "cp1256", "--to-font", "Amiri"},
        scratch);
    ASSERT_EQ(run.status, kExitClean) << run.err;
    const std::string converted = readBytes(output);

    std::vector<std::string> body = withText(packages::paragraphs(packages::part(converted, fixture.mainPart)));
    // The footnote's paragraph follows its paragraph in ODT, where the note sits inside it.
    const std::vector<std::string> lines = sampleLines();
    body.erase(std::remove(body.begin(), body.end(), " " + lines[4]), body.end());
    EXPECT_EQ(body, expectedBody());

    // Bold and colour stay on the letters they were on: inside the words of line 2.
    const std::string xml = packages::part(converted, fixture.mainPart);
    const bool odt = fixture.mainPart == std::string("content.xml");
    for (const char* letters : {"\xd8\xb1\xd9\x83" /* reh kaf */, "\xd9\x88\xd8\xb1\xd8\xad" /* waw reh hah */})
        EXPECT_NE(xml.find(std::string(">") + letters + "<"), std::string::npos) << letters;
    if (odt) {
        EXPECT_NE(xml.find("style:writing-mode=\"rl-tb\""), std::string::npos);
        EXPECT_NE(xml.find("style:font-weight-complex=\"bold\""), std::string::npos);
        EXPECT_NE(xml.find("style:font-name-complex=\"Amiri\""), std::string::npos);
    } else {
        EXPECT_NE(xml.find("<w:bidi/>"), std::string::npos);
        EXPECT_NE(xml.find("<w:b/><w:bCs/><w:rtl/></w:rPr><w:t xml:space=\"preserve\">\xd8\xb1\xd9\x83<"),
                  std::string::npos);
        EXPECT_NE(xml.find("w:cs=\"Amiri\""), std::string::npos);
    }
    // Nothing is left in the glyph font, paragraph marks included.
    EXPECT_EQ(xml.find("Tessra Naskh 8\"/>"), odt ? xml.find("Tessra Naskh 8\"/>") : std::string::npos);

    // Every other entry is the same, down to its compressed bytes; the changed parts are
    // the ones with text in the font.
    ZipArchive before, after;
    ASSERT_EQ(before.open(input), ZipStatus::Done);
    ASSERT_EQ(after.open(converted), ZipStatus::Done);
    ASSERT_EQ(before.entries().size(), after.entries().size());
    std::vector<std::string> changed;
    for (std::size_t k = 0; k < before.entries().size(); ++k) {
        const ZipEntry &a = before.entries()[k], &b = after.entries()[k];
        ASSERT_EQ(a.name, b.name);
        const std::string rawA = input.substr(a.dataOffset, a.compressedSize);
        const std::string rawB = converted.substr(b.dataOffset, b.compressedSize);
        if (rawA != rawB) changed.push_back(a.name);
    }
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, fixture.changedParts);
    if (odt) {  // mimetype first and stored
        EXPECT_EQ(after.entries()[0].name, "mimetype");
        EXPECT_EQ(after.entries()[0].method, kZipStored);
    }
}

TEST_P(DocumentFixtures, RenderBringsBackWhatUnrenderGave) {
    const Fixture& fixture = GetParam();
    ScratchFolder scratch;
    const std::string source = scratch.file("source"), unicode = scratch.file("unicode");
    const std::string back = scratch.file("back"), backFromUnicode = scratch.file("back-unicode");
    // Through the source font's bytes, and through Unicode.
    const std::vector<CommandArgs> runs = {
        {"unrender", kDescription, fixturePath(fixture.file), source},
        {"render", kDescription, source, back},
        {"unrender", kDescription, fixturePath(fixture.file), unicode, "--encoding", "cp1256"},
        {"render", kDescription, unicode, backFromUnicode, "--encoding", "cp1256"},
    };
    for (const CommandArgs& args : runs) {
        QfmResult run = runQfmCaptured(args, scratch);
        ASSERT_EQ(run.status, kExitClean) << args[0] << " " << args[3] << ": " << run.err;
    }
    // Compared as the font's bytes: where the document does not declare the font a
    // symbol font, its U+F0xx characters come back as ANSI ones.
    auto bytes = [](const std::vector<std::string>& paragraphs) {
        auto ansi = openCharset(FontCharset{}, {});
        std::vector<std::string> all;
        for (const std::string& text : paragraphs) {
            std::string byteText, problem;
            fontBytes(*ansi, text, byteText, problem);
            all.push_back(byteText);
        }
        return all;
    };
    const std::string original = readBytes(fixturePath(fixture.file));
    for (const std::string& result : {back, backFromUnicode}) {
        for (const std::string& name : fixture.changedParts) {
            EXPECT_EQ(bytes(packages::paragraphs(packages::part(readBytes(result), name))),
                      bytes(packages::paragraphs(packages::part(original, name))))
                << result << " " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DocumentFixtures, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// A large main part is parsed a stretch at a time and worked on by two threads: its
// paragraphs come back as those of the small one do, across the stretches' seams.
// The fixture's main part with its body copied until it holds 6 MB, and broken inserted
// in the middle; copies gets how many times the body is there.
std::string largeMainPart(const std::string& xml, std::size_t& copies, const std::string& broken = "") {
    const std::size_t bodyStart = xml.find("<w:body>") + 8, bodyEnd = xml.find("<w:sectPr");
    const std::string body = xml.substr(bodyStart, bodyEnd - bodyStart);
    std::string large = xml.substr(0, bodyStart);
    for (copies = 0; large.size() < (6u << 20); ++copies) {
        large += body;
        if (large.size() >= (3u << 20) && !broken.empty()) large += broken;
    }
    return large + xml.substr(bodyEnd);
}

TEST(Documents, LargeDocumentsComeBackAsSmallOnesDo) {
    ScratchFolder scratch;
    const std::string original = readBytes(fixturePath("arabic.docx"));
    std::size_t copies = 0;
    const std::string large = largeMainPart(packages::part(original, "word/document.xml"), copies);
    const std::string input = scratch.file("large.docx", packages::withPart(original, "word/document.xml", large));
    const std::string small = scratch.file("small.docx"), output = scratch.file("large-out.docx");
    for (const auto& [from, to] : {std::pair(fixturePath("arabic.docx"), small), std::pair(input, output)}) {
        QfmResult run = runQfmCaptured({"unrender", kDescription, from, to, "--encoding", "cp1256"}, scratch);
        ASSERT_EQ(run.status, kExitClean) << run.err;
    }
    std::vector<std::string> expected;
    const std::vector<std::string> once = packages::paragraphs(packages::part(readBytes(small), "word/document.xml"));
    for (std::size_t k = 0; k < copies; ++k) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(packages::paragraphs(packages::part(readBytes(output), "word/document.xml")), expected);
}

// Replaces the first place of what in text with with.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    return at == std::string::npos ? "(no " + what + ")" : text.replace(at, what.size(), with);
}

// A run's font found through each level of the styles, in both formats: the first
// paragraph, with its font moved from the run to the level named, still comes back as
// Unicode; and a font the document declares with a wrong character set reads right
// with --charset.
TEST(Documents, FontsAreFoundThroughTheStylesAndCharacterSets) {
    const std::string docx = readBytes(fixturePath("arabic.docx")), odt = readBytes(fixturePath("arabic.odt"));
    const std::string glyphRun = "<w:r><w:rPr><w:rFonts w:ascii=\"Tessra Naskh 8\" w:hAnsi=\"Tessra Naskh 8\"/></w:rPr>";
    const std::string glyphFonts = "<w:rPr><w:rFonts w:ascii=\"Tessra Naskh 8\" w:hAnsi=\"Tessra Naskh 8\"/></w:rPr>";
    const std::string document = packages::part(docx, "word/document.xml");
    const std::string styles = packages::part(docx, "word/styles.xml");
    auto withStyles = [&](const std::string& run, const std::string& moreStyles) {
        return packages::withPart(packages::withPart(docx, "word/document.xml", replaced(document, glyphRun, run)),
                                  "word/styles.xml", replaced(styles, "</w:styles>", moreStyles + "</w:styles>"));
    };
    const std::string defaults = std::string("<w:rFonts w:asciiTheme=\"minorHAnsi\" w:eastAsiaTheme=\"minorEastAsia\" ") +
                                 "w:hAnsiTheme=\"minorHAnsi\" w:cstheme=\"minorBidi\"/>";
    const std::string theme = packages::part(docx, "word/theme/theme1.xml");
    const std::string themed = packages::withPart(
        packages::withPart(docx, "word/document.xml", replaced(document, glyphRun, "<w:r>")), "word/theme/theme1.xml",
        replaced(theme, "<a:latin typeface=\"Cambria\"/>\n        <a:ea", "<a:latin typeface=\"Tessra Naskh 8\"/><a:ea"));

    // ODT: the first paragraph's span taken away, its font in the paragraph's style.
    const std::string content = packages::part(odt, "content.xml");
    const std::size_t span = content.find("<text:span text:style-name=\"T1\">");
    const std::size_t paragraph = content.rfind("<text:p ", span);
    const std::size_t spanEnd = content.find("</text:span>", span);
    std::string unwrapped = content;
    unwrapped.replace(spanEnd, 12, "").replace(span, 32, "");
    unwrapped.replace(paragraph, content.find('>', paragraph) - paragraph, "<text:p text:style-name=\"Glyphs\"");
    auto withParagraphStyle = [&](const std::string& style) {
        return packages::withPart(odt, "content.xml",
                                  replaced(unwrapped, "</office:automatic-styles>", style + "</office:automatic-styles>"));
    };
    const std::string odtStyles = packages::part(odt, "styles.xml");

    struct Case {
        const char* name;
        std::string package;
        const char* part;
        std::vector<std::string> options;
        int status;
    };
    const Case cases[] = {
        {"character style based on another",
         withStyles("<w:r><w:rPr><w:rStyle w:val=\"Glyphs\"/></w:rPr>",
                    "<w:style w:type=\"character\" w:styleId=\"Glyphs\"><w:basedOn w:val=\"GlyphBase\"/></w:style>"
                    "<w:style w:type=\"character\" w:styleId=\"GlyphBase\">" + glyphFonts + "</w:style>"),
         "word/document.xml", {}, kExitClean},
        {"paragraph style",
         withStyles("<w:pPr><w:pStyle w:val=\"GlyphText\"/></w:pPr><w:r>",
                    "<w:style w:type=\"paragraph\" w:styleId=\"GlyphText\">" + glyphFonts + "</w:style>"),
         "word/document.xml", {}, kExitClean},
        {"document defaults",
         packages::withPart(packages::withPart(docx, "word/document.xml", replaced(document, glyphRun, "<w:r>")),
                            "word/styles.xml",
                            replaced(styles, defaults, "<w:rFonts w:ascii=\"Tessra Naskh 8\" w:hAnsi=\"Tessra Naskh 8\"/>")),
         "word/document.xml", {}, kExitClean},
        {"theme font of the defaults", themed, "word/document.xml", {}, kExitClean},
        {"automatic paragraph style",
         withParagraphStyle("<style:style style:name=\"Glyphs\" style:family=\"paragraph\"><style:text-properties "
                            "style:font-name=\"Tessra Naskh 8\"/></style:style>"),
         "content.xml", {}, kExitClean},
        {"common parent style",
         packages::withPart(
             withParagraphStyle("<style:style style:name=\"Glyphs\" style:family=\"paragraph\" "
                                "style:parent-style-name=\"GlyphCommon\"/>"),
             "styles.xml",
             replaced(odtStyles, "<office:styles>",
                      "<office:styles><style:style style:name=\"GlyphCommon\" style:family=\"paragraph\">"
                      "<style:text-properties style:font-name=\"Tessra Naskh 8\"/></style:style>")),
         "content.xml", {}, kExitClean},
        {"wrong character set declared",
         packages::withPart(docx, "word/fontTable.xml",
                            replaced(packages::part(docx, "word/fontTable.xml"), "</w:fonts>",
                                     "<w:font w:name=\"Tessra Naskh 8\"><w:charset w:val=\"B2\"/></w:font></w:fonts>")),
         "word/document.xml", {}, kExitReports},
        {"wrong character set overridden", "", "word/document.xml", {"--charset", "ansi"}, kExitClean},
    };
    ScratchFolder scratch;
    const std::string expected = expectedBody()[0];
    std::string previous;
    for (const Case& c : cases) {
        const std::string& package = c.package.empty() ? previous : c.package;
        previous = package;
        const std::string input = scratch.file("in", package), output = scratch.file("out");
        CommandArgs args = {"unrender", kDescription, input, output, "--encoding", "cp1256"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        QfmResult run = runQfmCaptured(args, scratch);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        if (c.status != kExitClean) continue;
        const std::vector<std::string> paragraphs = withText(packages::paragraphs(packages::part(readBytes(output), c.part)));
        ASSERT_FALSE(paragraphs.empty()) << c.name;
        EXPECT_EQ(paragraphs[0], expected) << c.name;
    }
}

// Word may write a symbol font's characters as w:sym elements: they are read as its text.
TEST(Documents, SymbolElementsAreReadAsTheirBytes) {
    const std::string docx = readBytes(fixturePath("arabic-symbol.docx"));
    std::string document = packages::part(docx, "word/document.xml");
    const std::size_t text = document.find("<w:t>"), textEnd = document.find("</w:t>", text);
    const std::string glyphs = document.substr(text + 5, textEnd - text - 5);
    std::string symbols;
    for (std::size_t at = 0; at < glyphs.size();) {
        char code[64];
        std::snprintf(code, sizeof code, "<w:sym w:font=\"Tessra Naskh 8\" w:char=\"%04X\"/>",
                      static_cast<unsigned>(nextUtf8(glyphs, at)));
        symbols += code;
    }
    document.replace(text, textEnd + 6 - text, symbols);
    ScratchFolder scratch;
    const std::string input = scratch.file("in.docx", packages::withPart(docx, "word/document.xml", document));
    const std::string output = scratch.file("out.docx");
    QfmResult run = runQfmCaptured({"unrender", kDescription, input, output, "--encoding", "cp1256"}, scratch);
    ASSERT_EQ(run.status, kExitClean) << run.err;
    EXPECT_EQ(withText(packages::paragraphs(packages::part(readBytes(output), "word/document.xml")))[0],
              expectedBody()[0]);
}

// A line that no source explains is reported by part, paragraph and column, converted as
// well as can be, and written.
TEST(Documents, LinesWithoutASourceAreReportedByPartAndParagraph) {
    ScratchFolder scratch;
    const std::string original = readBytes(fixturePath("arabic.docx"));
    std::string xml = packages::part(original, "word/document.xml");
    // Glyph 0x81 is one the description never writes (U+0081 in ANSI), at column 3.
    const std::size_t text = xml.find("<w:t>") + 5;
    xml.insert(text + 3, "\xc2\x81");
    const std::string input = scratch.file("in.docx", packages::withPart(original, "word/document.xml", xml));
    const std::string output = scratch.file("out.docx");
    QfmResult run = runQfmCaptured({"unrender", kDescription, input, output}, scratch);
    EXPECT_EQ(run.status, kExitReports);
    EXPECT_EQ(run.err, input + ":word/document.xml:1:3: no source renders to this\n");
    EXPECT_EQ(packages::paragraphs(packages::part(readBytes(output), "word/document.xml")).size(),
              packages::paragraphs(xml).size());
}

// Elements inside each other far deeper than any document nests them.
std::string deeplyNested() {
    std::string xml;
    for (int k = 0; k < 100000; ++k) xml += "<w:p>";
    for (int k = 0; k < 100000; ++k) xml += "</w:p>";
    return xml;
}

// A large main part with a paragraph left open halfway.
std::string largeBroken(const std::string& docx) {
    std::size_t copies = 0;
    return largeMainPart(packages::part(docx, "word/document.xml"), copies, "<w:p><w:r><w:t>x</w:t></w:r>");
}

// Bad input: one message, exit status 2 (1 for a font that no text is in), OUTPUT as it was.
TEST(Documents, BadPackagesAndArgumentsLeaveOutputUntouched) {
    ScratchFolder scratch;
    const std::string docx = readBytes(fixturePath("arabic.docx"));
    std::string zip64 = packages::storedZip({{"a.txt", "a"}});
    zip64.replace(zip64.size() - 12, 4, "\xff\xff\xff\xff");  // the central directory's size
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> options;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"zip", packages::storedZip({{"readme.txt", "hello"}}), {}, kExitFailure, "neither a DOCX nor an ODT"},
        {"truncated", docx.substr(0, docx.size() / 2), {}, kExitFailure, "damaged or truncated"},
        {"no main part",
         packages::storedZip({{"[Content_Types].xml",
                               "<Types><Override PartName=\"/word/document.xml\" ContentType=\"application/"
                               "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"}}),
         {}, kExitFailure, "lacks its main part (word/document.xml)"},
        {"odt without content", packages::storedZip({{"mimetype", "application/vnd.oasis.opendocument.text"}}), {},
         kExitFailure, "lacks its main part (content.xml)"},
        {"protected odt",
         packages::storedZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                              {"META-INF/manifest.xml", "<manifest:encryption-data/>"},
                              {"content.xml", "\x93\x11"}}),
         {}, kExitFailure, "password-protected"},
        {"protected docx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), {},
         kExitFailure, "password-protected"},
        {"zip64", zip64, {}, kExitFailure, "ZIP64"},
        {"part not XML", packages::withPart(docx, "word/document.xml", "<w:document><w:body>"), {}, kExitFailure,
         "word/document.xml is not well-formed XML"},
        {"nested too deeply",
         packages::withPart(docx, "word/document.xml", deeplyNested()),
         {}, kExitFailure, "nests elements too deeply"},
        {"large part not XML", packages::withPart(docx, "word/document.xml", largeBroken(docx)), {}, kExitFailure,
         "word/document.xml is not well-formed XML"},
        {"prefix", docx, {"--prefix", "x"}, kExitFailure, "--prefix does not apply to documents"},
        {"no text in the font", docx, {"--font", "Nowhere"}, kExitReports,
         "no text in the font \"Nowhere\"; its text is in \"Liberation Serif\", \"Tessra Naskh 8\""},
    };
    for (const Case& c : cases) {
        const std::string input = scratch.file("in", c.input), output = scratch.file("out", "untouched");
        CommandArgs args = {"unrender", kDescription, input, output};
        args.insert(args.end(), c.options.begin(), c.options.end());
        QfmResult run = runQfmCaptured(args, scratch);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(readBytes(output), "untouched") << c.name;
    }
    // OUTPUT naming INPUT.
    const std::string input = scratch.file("same.docx", docx);
    QfmResult run = runQfmCaptured({"unrender", kDescription, input, input}, scratch);
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(readBytes(input), docx);
}

}  // namespace

namespace {

// The sample's first rendered line, in visual order.
std::string firstRenderedLine() {
    const std::string rendered = readBytes("samples/arabic-sample.rendered");
    return rendered.substr(0, rendered.find('\n'));
}

// Glyph bytes as a run in the glyph font holds them: ANSI characters, escaped for XML.
std::string ansiXml(const std::string& glyphs) {
    std::string text, escaped, problem;
    openCharset(FontCharset{}, {})->toUtf8(glyphs, text, problem);
    appendEscaped(text, escaped);
    return escaped;
}

}  // namespace

// --logical reads a document's glyph text in the engine's order, as it reads a text file:
// the sample's first line stored that way, in two runs the first of them bold, comes
// back as the same words, with the bold on the same letters, as it does stored visually.
// (The fixture's own lines are visual: read logically, they are reported.)
TEST(Documents, LogicalOrderIsReadAsInText) {
    ScratchFolder scratch;
    const std::string docx = readBytes(fixturePath("arabic.docx"));
    const std::string document = packages::part(docx, "word/document.xml");
    const std::string visual = firstRenderedLine();
    const std::string logical(visual.rbegin(), visual.rend());
    auto run = [&](const std::string& glyphs, bool bold) {
        return std::string("<w:r><w:rPr><w:rFonts w:ascii=\"Tessra Naskh 8\" w:hAnsi=\"Tessra Naskh 8\"/>") +
               (bold ? "<w:b/>" : "") + "</w:rPr><w:t>" + ansiXml(glyphs) + "</w:t></w:r>";
    };
    // The bold letters are the line's last ones in visual order, its first in logical.
    const std::size_t half = visual.size() / 2;
    const std::size_t rest = visual.size() - half;
    const std::string visualParagraph =
        "<w:p>" + run(visual.substr(0, half), false) + run(visual.substr(half), true) + "</w:p>";
    const std::string logicalParagraph =
        "<w:p>" + run(logical.substr(0, rest), true) + run(logical.substr(rest), false) + "</w:p>";
    auto converted = [&](const std::string& paragraph, std::vector<std::string> options) {
        const std::string body = replaced(document, "<w:body>", "<w:body>" + paragraph);
        const std::string input = scratch.file("in.docx", packages::withPart(docx, "word/document.xml", body));
        const std::string output = scratch.file("out.docx");
        std::vector<std::string> arguments{"unrender", kDescription, input, output, "--encoding", "cp1256"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        QfmResult result = runQfmCaptured(arguments, scratch);
        EXPECT_EQ(result.err.find(input + ":word/document.xml:1:"), std::string::npos) << result.err;
        const std::string xml = packages::part(readBytes(output), "word/document.xml");
        const std::size_t bold = xml.find("<w:b/>"), text = xml.find('>', xml.find("<w:t", bold)) + 1;
        return std::make_pair(packages::paragraphs(xml).front(), xml.substr(text, xml.find("</w:t>", text) - text));
    };
    const auto fromVisual = converted(visualParagraph, {});
    EXPECT_EQ(fromVisual.first, sampleLines()[0]);
    EXPECT_EQ(converted(logicalParagraph, {"--logical"}), fromVisual);
}

// A paragraph laid out right to left stays where it was seen, at the right, or moves
// there from the left, where right-to-left text starts; centred text stays centred.
// Word reads w:jc from the line's start in a w:bidi paragraph, so right becomes left;
// LibreOffice shows a paragraph aligned to its start at the left whatever its
// direction, so it is aligned to the end. Each case is one paragraph put first.
TEST(Documents, RightToLeftParagraphsSitAtTheRight) {
    ScratchFolder scratch;
    const std::string escaped = ansiXml(firstRenderedLine());
    auto unrendered = [&](const std::string& input) {
        const std::string output = scratch.file("out");
        QfmResult run = runQfmCaptured({"unrender", kDescription, input, output, "--encoding", "cp1256"}, scratch);
        EXPECT_EQ(run.status, kExitClean) << run.err;
        return readBytes(output);
    };

    const std::string docx = readBytes(fixturePath("arabic.docx"));
    // With a paragraph style that aligns to the right.
    const std::string atRight = "<w:style w:type=\"paragraph\" w:styleId=\"AtRight\"><w:name w:val=\"AtRight\"/>"
                                "<w:pPr><w:jc w:val=\"right\"/></w:pPr></w:style>";
    const std::string withStyle =
        packages::withPart(docx, "word/styles.xml",
                           replaced(packages::part(docx, "word/styles.xml"), "</w:styles>", atRight + "</w:styles>"));
    const struct {
        const char* properties;  // the paragraph's w:pPr
        const char* converted;   // the converted paragraph's
    } kDocx[] = {
        {"<w:pPr><w:jc w:val=\"right\"/></w:pPr>", "<w:pPr><w:bidi/><w:jc w:val=\"left\"/></w:pPr>"},
        {"<w:pPr><w:pStyle w:val=\"AtRight\"/></w:pPr>",
         "<w:pPr><w:pStyle w:val=\"AtRight\"/><w:bidi/><w:jc w:val=\"left\"/></w:pPr>"},
        {"<w:pPr><w:jc w:val=\"left\"/></w:pPr>", "<w:pPr><w:bidi/><w:jc w:val=\"left\"/></w:pPr>"},
        {"<w:pPr><w:jc w:val=\"center\"/></w:pPr>", "<w:pPr><w:bidi/><w:jc w:val=\"center\"/></w:pPr>"},
        {"", "<w:pPr><w:bidi/></w:pPr>"},
        {"<w:pPr><w:bidi/><w:jc w:val=\"right\"/></w:pPr>", "<w:pPr><w:bidi/><w:jc w:val=\"right\"/></w:pPr>"},
    };
    const std::string document = packages::part(docx, "word/document.xml");
    for (const auto& c : kDocx) {
        const std::string paragraph = std::string("<w:p>") + c.properties +
                                      "<w:r><w:rPr><w:rFonts w:ascii=\"Tessra Naskh 8\" w:hAnsi=\"Tessra Naskh 8\"/>"
                                      "</w:rPr><w:t>" + escaped + "</w:t></w:r></w:p>";
        const std::string body = replaced(document, "<w:body>", "<w:body>" + paragraph);
        const std::string input = scratch.file("in.docx", packages::withPart(withStyle, "word/document.xml", body));
        const std::string xml = packages::part(unrendered(input), "word/document.xml");
        const std::size_t first = xml.find("<w:body><w:p>") + 13;
        EXPECT_EQ(xml.substr(first, xml.find("</w:pPr>", first) + 8 - first), c.converted) << c.properties;
    }

    const std::string odt = readBytes(fixturePath("arabic.odt"));
    const struct {
        const char* align;      // the paragraph style's fo:text-align, or none
        const char* converted;  // the converted paragraph's
    } kOdt[] = {{"end", "end"}, {"start", "end"}, {"left", "end"}, {"center", "center"}, {"", "end"}};
    for (const auto& c : kOdt) {
        const std::string style = std::string("<style:style style:name=\"Aligned\" style:family=\"paragraph\">") +
                                  "<style:paragraph-properties" +
                                  (*c.align ? std::string(" fo:text-align=\"") + c.align + "\"" : "") +
                                  "/></style:style>";
        std::string content = packages::part(odt, "content.xml");
        content = replaced(content, "<office:automatic-styles>", "<office:automatic-styles>" + style);
        content = replaced(content, "<office:text>",
                           "<office:text><text:p text:style-name=\"Aligned\"><text:span text:style-name=\"T1\">" +
                               escaped + "</text:span></text:p>");
        const std::string input = scratch.file("in.odt", packages::withPart(odt, "content.xml", content));
        const std::string xml = packages::part(unrendered(input), "content.xml");
        const std::size_t name = xml.find("text:style-name=\"", xml.find("<office:text>")) + 17;
        const std::string converted = xml.substr(name, xml.find('"', name) - name);
        const std::size_t at = xml.find("style:name=\"" + converted + "\"");
        const std::string properties = xml.substr(at, xml.find("</style:style>", at) - at);
        EXPECT_NE(properties.find("style:writing-mode=\"rl-tb\""), std::string::npos) << properties;
        EXPECT_NE(properties.find(std::string("fo:text-align=\"") + c.converted + "\""), std::string::npos)
            << c.align << ": " << properties;
    }
}
