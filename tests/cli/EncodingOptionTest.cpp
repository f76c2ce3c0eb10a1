// qfm render and qfm test with --encoding: UTF-8 text in, converted to the code page
// before the engine sees it, glyph codes out as they are; what cannot be converted is
// reported at its line and column, and a line that cannot be rendered goes out unchanged.
#include <gtest/gtest.h>

#include <string>

#include "cli/Command.h"
#include "convert/RenderLoop.h"
#include "tests/support/Files.h"
#include "tests/support/QfmRun.h"

namespace {

// Right to left. Kaf (cp1256 223): isolate K, final k, initial L, medial l; alef (199):
// isolate 0xE9, final a. So "كا" renders as "La", printed "aL".
const char kDescription[] =
    "\\qfm 02\r\n\\rtl\r\n\\ch 223 > { 75, 107, 76, 108 } | kaf\r\n"
    "\\ch 199 > { 233, 97 } | alef\r\n\\End-of-file\r\n";

class QfmEncoding : public ::testing::Test {
protected:
    // What qfm printed, with the scratch files' names as IN and CASES.
    QfmResult run(const CommandArgs& args) {
        QfmResult result = runQfmCaptured(args, folder);
        const std::pair<std::string, std::string> names[] = {{in, "IN"}, {cases, "CASES"}};
        for (const auto& [path, name] : names)
            for (std::size_t at; (at = result.err.find(path)) != std::string::npos;)
                result.err.replace(at, path.size(), name);
        return result;
    }
    // The rendered file, each line ended by "|" instead of the platform's line end.
    std::string rendered() {
        std::string text = readBytes(out);
        const std::string lineEnd = kPlatformLineEnd;
        for (std::size_t at; (at = text.find(lineEnd)) != std::string::npos;)
            text.replace(at, lineEnd.size(), "|");
        return text;
    }

    ScratchFolder folder;
    std::string description = folder.file("d.qfm", kDescription);
    std::string in = folder.file("in.txt"), out = folder.file("out.txt");
    std::string cases = folder.file("cases.txt");
};

TEST_F(QfmEncoding, RenderConvertsTheRenderedLinesOnly) {
    struct Case {
        const char* what;
        const char* input;
        CommandArgs options;
        const char* output;
        int status;
        const char* err;
    };
    const Case renders[] = {
        {"every line", "كا\n\tا ك\r\n\n", {}, "aL|\tK \xE9||", 0, ""},
        // Lines without the prefix are the user's own text, copied byte for byte.
        {"the prefix", "# كا\nكا ø\n", {"--prefix", "#"}, "# aL|كا ø|", 0, ""},
        // A line that cannot be converted goes out as it came in, not reversed, and the
        // lines around it are rendered; COLUMN counts the bytes before it on the line.
        {"a character the code page lacks", "كا\nكøا\n  ا\xFF\nا\n", {},
         "aL|كøا|  ا\xFF|\xE9|", 1,
         "IN:2:3: U+00F8 is not in cp1256\nIN:3:5: not valid UTF-8: byte 0xFF (255)\n"},
        {"a column after the prefix", "#\tكø\n", {"--prefix", "#"}, "#\tكø|", 1,
         "IN:1:5: U+00F8 is not in cp1256\n"},
    };
    for (const Case& c : renders) {
        SCOPED_TRACE(c.what);
        writeBytes(in, c.input);
        CommandArgs args{"render", description, in, out, "--encoding", "cp1256"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const QfmResult result = run(args);
        EXPECT_EQ(rendered(), c.output);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
    }
}

TEST_F(QfmEncoding, TestRendersTextAsItsCodePageBytes) {
    struct Case {
        CommandArgs text;  // after DEF.qfm
        const char* out;
        int status;
        const char* err;
    };
    const Case tests[] = {
        {{"كا", "--encoding", "cp1256"}, "aL\n", 0, ""},
        {{"--encoding", "WINDOWS-1256", "ا ك"}, "K \xE9\n", 0, ""},
        {{"كا ø", "--encoding", "cp1256"}, "", 1, "TEXT:1:6: U+00F8 is not in cp1256\n"},
        {{"\xC3", "--encoding", "cp1256"}, "", 1, "TEXT:1:1: not valid UTF-8: byte 0xC3 (195)\n"},
    };
    for (const Case& c : tests) {
        CommandArgs args{"test", description};
        args.insert(args.end(), c.text.begin(), c.text.end());
        const QfmResult result = run(args);
        EXPECT_EQ(result.out, c.out) << c.err;
        EXPECT_EQ(result.status, c.status) << c.err;
        EXPECT_EQ(result.err, c.err);
    }
}

// The trace is that of the code page's bytes, as if they had been given.
TEST_F(QfmEncoding, TraceShowsTheConvertedText) {
    const QfmResult converted = run({"test", description, "كا", "--trace", "--encoding", "cp1256"});
    const QfmResult bytes = run({"test", description, "\xDF\xC7", "--trace"});
    EXPECT_EQ(converted.status, 0);
    EXPECT_EQ(converted.out, bytes.out);
    EXPECT_NE(converted.out.find("\"\\xDF\""), std::string::npos);
}

// The input is UTF-8 converted before its escapes are read; the expected output is glyph
// bytes, here a raw 0xE9 that is no UTF-8.
TEST_F(QfmEncoding, CasesConvertTheirInputOnly) {
    writeBytes(cases,
               "كا\tLa\n"
               "\\xDF\\xC7\tLa\n"
               "ا\t\xE9\n"
               "# ø in a comment is never read\n"
               "كøا\tLa\n"
               "ا\\xFF\t\\xE9\\xFF\n");
    const QfmResult result =
        run({"test", description, "--cases", cases, "--encoding", "cp1256"});
    EXPECT_EQ(result.out, "4 passed, 1 failed\n");
    EXPECT_EQ(result.err, "CASES:5:3: U+00F8 is not in cp1256\n");
    EXPECT_EQ(result.status, 1);
}

TEST_F(QfmEncoding, UnusableNamesAndOptions) {
    writeBytes(in, "كا\n");
    writeBytes(cases, "كا\tLa\n");
    struct Bad {
        CommandArgs args;
        const char* err;
    };
    const Bad bads[] = {
        {{"render", description, in, out, "--encoding", "cp-none"},
         "qfm render: unknown encoding 'cp-none'\n"},
        {{"test", description, "--encoding", "cp1256//TRANSLIT", "x"},
         "qfm test: unknown encoding 'cp1256//TRANSLIT'\n"},
        {{"test", description, "--cases", cases, "--encoding", ""}, "qfm test: unknown encoding ''\n"},
        {{"render", description, in, out, "--encoding", "cp1256", "--unmapped"},
         "qfm render: --unmapped goes without --encoding\n"},
        {{"test", description, "x", "--encoding"}, "qfm test: option --encoding needs a value\n"},
    };
    for (const Bad& bad : bads) {
        const QfmResult result = run(bad.args);
        EXPECT_EQ(result.status, 2) << bad.err;
        EXPECT_EQ(result.out, "") << bad.err;
        EXPECT_EQ(result.err.rfind(bad.err, 0), 0u) << result.err;
    }
}

}  // namespace
