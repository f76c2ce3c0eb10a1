// The Render line loop, with a stand-in encoder (upper case; fails on "!") so that the
// cases show the loop's own work: prefixes, blanks, line ends, long lines, direction.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "convert/RenderLoop.h"
#include "tests/support/Files.h"

namespace {

bool upperCase(const char* input, char* output, std::size_t outputSize) {
    if (std::strchr(input, '!') != nullptr || std::strlen(input) >= outputSize) return false;
    std::size_t i = 0;
    for (; input[i] != '\0'; ++i) output[i] = static_cast<char>(std::toupper(input[i]));
    output[i] = '\0';
    return true;
}

struct LoopRun {
    RenderOutcome outcome;
    std::string output;
};

LoopRun runLoop(const std::string& input, const RenderLoopSettings& settings) {
    ScratchStream inStream, outStream;
    std::FILE* in = inStream.get();
    std::FILE* out = outStream.get();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    LoopRun run{renderLines(in, out, settings, upperCase), {}};
    std::rewind(out);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0) run.output.append(buffer, got);
    return run;
}

RenderLoopSettings settings(const std::string& prefix, bool rightToLeft = false) {
    RenderLoopSettings s;
    s.prefix = prefix;
    s.rightToLeft = rightToLeft;
    s.lineEnd = "\n";
    return s;
}

TEST(RenderLoop, LinesAreRenderedAfterThePrefixOrCopied) {
    struct Case {
        const char* prefix;
        bool rightToLeft;
        const char* input;
        const char* output;
    } const cases[] = {
        {"\\ks", false, "\\ks\tabc\n", "\\ks\tABC\n"},
        {"\\ks", false, "\\kx abc\n\\k\n", "\\kx abc\n\\k\n"},  // copied unchanged
        {"\\ks", false, "\\ks\n\\ks  \n", "\\ks\n\\ks  \n"},    // an empty text is rendered
        {"\\ks", false, "\\ksabc\n", "\\ksABC\n"},
        {"", false, " \t abc\n", " \t ABC\n"},
        {"", true, "abc\n", "CBA\n"},
        {"\\ks", true, "\\ks abc\nxyz\n", "\\ks CBA\nxyz\n"},  // prefix and copies never reversed
        {"", false, "ab\r\ncd\r\n", "AB\nCD\n"},               // CR before a line break dropped
        {"", false, "a\rb\n", "A\rB\n"},
        {"", false, "a\nb\n", "A\nB\n"},                       // no extra empty last line
        {"", false, "a\nb", "A\nB\n"},
        {"", false, "a\n\n", "A\n\n"},
        {"", false, "\n", "\n"},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        LoopRun run = runLoop(c.input, settings(c.prefix, c.rightToLeft));
        EXPECT_EQ(run.outcome.status, RenderStatus::Done) << c.input;
        EXPECT_EQ(run.output, c.output) << c.input;
    }
}

TEST(RenderLoop, ALongLineIsCutAndItsRestIsTheNextLine) {
    const std::string limit(kRenderLineBytes, 'a');
    const std::string upper(kRenderLineBytes, 'A');
    EXPECT_EQ(runLoop(limit + "bcd\n", settings("")).output, upper + "\nBCD\n");
    // A line of exactly the limit keeps its own line break, with or without a CR.
    EXPECT_EQ(runLoop(limit + "\nb\n", settings("")).output, upper + "\nB\n");
    EXPECT_EQ(runLoop(limit + "\r\nb\n", settings("")).output, upper + "\nB\n");
    EXPECT_EQ(runLoop(limit, settings("")).output, upper + "\n");
}

TEST(RenderLoop, AFailingLineStopsTheLoopAfterTheLinesBeforeIt) {
    LoopRun run = runLoop("ab\n\\ks x!\ncd\n", settings(""));
    EXPECT_EQ(run.outcome.status, RenderStatus::EncodeFailed);
    EXPECT_EQ(run.outcome.line, 2);
    EXPECT_EQ(run.output, "AB\n");
    // A copied line never reaches the engine.
    EXPECT_EQ(runLoop("x!\n\\ks y\n", settings("\\ks")).output, "x!\n\\ks Y\n");
}

TEST(RenderLoop, EveryLineEndsWithTheGivenLineEnd) {
    RenderLoopSettings crlf = settings("\\ks");
    crlf.lineEnd = "\r\n";
    EXPECT_EQ(runLoop("\\ks a\nb\r\n", crlf).output, "\\ks A\r\nb\r\n");
}

TEST(RenderLoop, ManyLinesComeOutWholeAndInOrder) {
    // Far more output than the loop keeps before writing, with lines up to the limit;
    // then the same with a failing line near the end: every line before it is written.
    std::string input, expected;
    for (int i = 0; i < 3000; ++i) {
        std::string text(static_cast<std::size_t>(i * 977) % (kRenderLineBytes - 3), 'a' + i % 26);
        input += (i % 7 == 0 ? "\\kx " : "") + text + (i % 3 == 0 ? "\r\n" : "\n");
        std::string upper = text;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        expected += (i % 7 == 0 ? "\\KX " : "") + upper + "\n";
    }
    LoopRun run = runLoop(input, settings(""));
    EXPECT_EQ(run.outcome.status, RenderStatus::Done);
    EXPECT_TRUE(run.output == expected) << run.output.size() << " bytes, expected " << expected.size();

    LoopRun failed = runLoop(input + "x!\nmore\n", settings(""));
    EXPECT_EQ(failed.outcome.status, RenderStatus::EncodeFailed);
    EXPECT_EQ(failed.outcome.line, 3001);
    EXPECT_TRUE(failed.output == expected) << failed.output.size() << " bytes";
}

}  // namespace
