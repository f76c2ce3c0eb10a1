// qfm unrender and qfm roundtrip: prefixes, line ends and the count of lines, the report
// of a line no source gives (its column read in either direction), --logical, the
// encodings and their errors, roundtrip's report of a planted collision, and random
// renderings that come back in both directions of writing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/Command.h"
#include "tests/engine/RandomDescriptions.h"
#include "tests/support/Files.h"
#include "tests/support/QfmRun.h"

namespace {

// b: isolate B, final C, initial D, medial E; c shows B alone too, so it collides with b.
const char kLetters[] = "\\qfm 02\r\n\\ch 98 > { 66, 67, 68, 69 }\r\n\\End-of-file\r\n";
const char kLettersRightToLeft[] =
    "\\qfm 02\r\n\\rtl\r\n\\ch 98 > { 66, 67, 68, 69 }\r\n\\End-of-file\r\n";
const char kCollision[] =
    "\\qfm 02\r\n\\ch 98 > { 66, 67, 68, 69 }\r\n\\ch 99 > { 66, 71, 72, 73 }\r\n\\End-of-file\r\n";
// b and m with four forms each, and a kashida (_) that shows one glyph (-) in all four.
const char kKashida[] =
    "\\qfm 02\r\n\\ch 98 > { 66, 67, 68, 69 }\r\n\\ch 109 > { 77, 78, 79, 80 }\r\n"
    "\\ch 95 > { 45, 45, 45, 45 }\r\n\\End-of-file\r\n";
// Code page bytes: beh (0xC8) shows B; 0xAA, which cp1253 leaves undefined, shows C.
const char kCodePage[] = "\\qfm 02\r\n\\ch 200 > 66\r\n\\ch 170 > 67\r\n\\End-of-file\r\n";

struct Case {
    const char* what;
    const char* description;
    CommandArgs options;
    const char* input;
    int status;
    const char* out;
    const char* err;  // "IN" stands for the input's name
};

class QfmUnrender : public ::testing::Test {
protected:
    QfmResult run(const std::string& command, const char* description, const std::string& input,
                  const CommandArgs& options) {
        const std::string def = folder.file("d.qfm", description);
        inputPath = folder.file("in.txt", input);
        CommandArgs args{command, def, inputPath};
        args.insert(args.end(), options.begin(), options.end());
        QfmResult result = runQfmCaptured(args, folder);
        for (std::size_t at; (at = result.err.find(inputPath)) != std::string::npos;)
            result.err.replace(at, inputPath.size(), "IN");
        for (std::size_t at; (at = result.out.find(inputPath)) != std::string::npos;)
            result.out.replace(at, inputPath.size(), "IN");
        return result;
    }
    void expectCases(const std::string& command, const Case* begin, const Case* end) {
        for (const Case* c = begin; c != end; ++c) {
            SCOPED_TRACE(c->what);
            QfmResult result = run(command, c->description, c->input, c->options);
            EXPECT_EQ(result.status, c->status);
            EXPECT_EQ(result.out, c->out);
            EXPECT_EQ(result.err, c->err);
        }
    }
    ScratchFolder folder;
    std::string inputPath;
};

#ifdef _WIN32
#define EOL "\r\n"
#else
#define EOL "\n"
#endif

TEST_F(QfmUnrender, TurnsEachLineBackIntoItsSource) {
    const Case cases[] = {
        {"a word", kLetters, {}, "DEC\n", 0, "bbb" EOL, ""},
        {"indent and words kept, N lines in N out, CR dropped", kLetters, {},
         "  DC B\r\n\n\tB", 0, "  bb b" EOL EOL "\tb" EOL, ""},
        {"only the prefixed lines", kLetters, {"--prefix", ">"}, ">DEC\nDEC\n> B\n", 0,
         ">bbb" EOL "DEC" EOL "> b" EOL, ""},
        {"right to left: read reversed", kLettersRightToLeft, {}, "CED\n", 0, "bbb" EOL, ""},
        {"--logical reads the engine's order", kLettersRightToLeft, {"--logical"}, "DEC\n", 0,
         "bbb" EOL, ""},
        // Undefined bytes show themselves, but b is always a definition: no source shows b.
        {"no source: written as well as can be, reported", kLetters, {}, "B\nxxbB\n", 1,
         "b" EOL "xxbb" EOL, "IN:2:3: no source renders to this\n"},
        {"no source, right to left: the column as read", kLettersRightToLeft, {}, "Bbxx\n", 1,
         "xxbb" EOL, "IN:1:2: no source renders to this\n"},
        {"no source after a prefix", kLetters, {"--prefix", "> "}, "> xbx\n", 1, "> xbx" EOL,
         "IN:1:4: no source renders to this\n"},
        // N is a byte no definition matches, so it could stand for itself; m's final form
        // explains it, as the kashida before it joins on.
        {"after a one-glyph kashida, the letter it joins", kKashida, {}, "D-N\nD-P-N\nO-\n", 0,
         "b_m" EOL "b_m_m" EOL "m_" EOL, ""},
        {"a source in UTF-8", kCodePage, {"--encoding", "cp1256"}, "B\n", 0, "\xD8\xA8" EOL, ""},
        {"a source the code page cannot say", kCodePage, {"--encoding", "cp1253"}, "C\n", 1,
         "\xAA" EOL, "IN:1:1: byte 0xAA (170) is not defined in cp1253\n"},
    };
    expectCases("unrender", std::begin(cases), std::end(cases));

    QfmResult unknown = run("unrender", kLetters, "B\n", {"--encoding", "no-such-page"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no-such-page"), std::string::npos);
}

TEST_F(QfmUnrender, RoundtripReportsWhatComesBackDifferent) {
    const Case cases[] = {
        {"every line comes back", kLetters, {}, "bbb\n  b b\n", 0, "2 passed, 0 failed\n", ""},
        // c shows B alone, as b does; joined, its forms are its own.
        {"a planted collision", kCollision, {}, "bb\n c\nbcb\n", 1,
         "IN:2:2: \"c\" comes back as \"b\"\n2 passed, 1 failed\n", ""},
        {"UTF-8 text", kCodePage, {"--encoding", "cp1256"}, "\xD8\xA8\n", 0,
         "1 passed, 0 failed\n", ""},
        {"UTF-8 the code page cannot hold", kCodePage, {"--encoding", "cp1256"}, "\xC3\xB8\n", 1,
         "0 passed, 1 failed\n", "IN:1:1: U+00F8 is not in cp1256\n"},
    };
    expectCases("roundtrip", std::begin(cases), std::end(cases));
}

}  // namespace

// Whatever qfm render writes, qfm unrender turns into lines that render to it again, byte
// for byte, in both directions of writing: random descriptions, random lines.
TEST_F(QfmUnrender, RenderOfTheUnrenderedIsTheRendering) {
    RandomDescriptions random(20261214);
    for (int round = 0; round < 60; ++round) {
        for (bool rightToLeft : {false, true}) {
            std::string description = random.description();
            if (rightToLeft) description.insert(description.find('\n') + 1, "\\rtl\n");
            std::string text;
            for (int line = 0; line < 8; ++line) text += random.text(0, 30) + "\n";
            const std::string def = folder.file("d.qfm", description);
            const std::string textPath = folder.file("text.txt", text);
            const std::string rendered = folder.file("rendered.txt", "");
            const std::string back = folder.file("back.txt", "");
            const std::string again = folder.file("again.txt", "");
            ASSERT_EQ(runQfmCaptured({"render", def, textPath, rendered}, folder).status, 0);
            QfmResult unrendered = runQfmCaptured({"unrender", def, rendered, back}, folder);
            // Descriptions this wild may take the search past its bounds; every line must
            // still come back, and only such lines may be reported.
            std::istringstream reports(unrendered.err);
            for (std::string report; std::getline(reports, report);)
                EXPECT_NE(report.find(": the search gave up before the rule could choose"), std::string::npos)
                    << report << "\n" << description;
            ASSERT_EQ(unrendered.status, unrendered.err.empty() ? 0 : 1);
            ASSERT_EQ(runQfmCaptured({"render", def, back, again}, folder).status, 0);
            ASSERT_EQ(readBytes(again), readBytes(rendered)) << "round " << round << "\n" << description;
        }
    }
}
