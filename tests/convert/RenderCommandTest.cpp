// qfm render and qfm test, run in-process from the samples folder: the Arabic sample end
// to end against its checked rendering, the refusals, and a line that does not fit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "convert/RenderLoop.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/QfmRun.h"

namespace {

// The platform's line ends written as LF, to compare with a file kept with LF.
std::string withLf(std::string text) {
    const std::string lineEnd = kPlatformLineEnd;
    for (std::size_t at = 0; (at = text.find(lineEnd, at)) != std::string::npos; ++at)
        text.replace(at, lineEnd.size(), "\n");
    return text;
}

QfmResult qfm(const CommandArgs& args) {
    ScratchFolder folder;
    return runQfmCaptured(args, folder);
}

TEST(RenderCommand, ArabicSampleGivesItsCheckedRendering) {
    const std::string expected = readBytes("arabic-sample.rendered");
    ASSERT_FALSE(expected.empty());
    ScratchFolder scratch;
    const std::string output = scratch.file("rendered.txt");
    QfmResult toFile = qfm({"render", "arabic.qfm", "arabic-sample.txt", output});
    EXPECT_EQ(toFile.status, kExitClean) << toFile.err;
    EXPECT_EQ(withLf(readBytes(output)), expected);
    QfmResult toStandardOutput = qfm({"render", "arabic.qfm", "arabic-sample.txt"});
    EXPECT_EQ(withLf(toStandardOutput.out), expected);
}

TEST(RenderCommand, TestPrintsOneTextInDisplayOrder) {
    // lam-alef, space, alef with hamza below + lam + heh; right-to-left, so reversed.
    QfmResult run = qfm({"test", "arabic.qfm", "\xe1\xc7 \xc5\xe1\xe5"});
    EXPECT_EQ(run.status, kExitClean);
    EXPECT_EQ(withLf(run.out), "\xd9\xcd\xf0 D\n");
}

TEST(RenderCommand, OutputNamingTheInputOrTheDescriptionIsRefused) {
    ScratchFolder scratch;
    const std::string input = scratch.file("input.txt", "line\n");
    const std::string description = scratch.file("description.qfm", "\\ch 108 > 76\n");
    const std::string respelled = scratch.path().string() + "/./input.txt";
    for (const std::string& output : {input, respelled}) {
        QfmResult run = qfm({"render", description, input, output});
        EXPECT_EQ(run.status, kExitFailure) << output;
        EXPECT_NE(run.err.find("same file"), std::string::npos) << run.err;
    }
    QfmResult run = qfm({"render", description, input, description});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(readBytes(input), "line\n");
    EXPECT_EQ(readBytes(description), "\\ch 108 > 76\n");
}

TEST(RenderCommand, ALineThatDoesNotFitStopsWithItsNumber) {
    ScratchFolder scratch;
    const std::string description =
        scratch.file("description.qfm", "\\ch 97 > 49 50 51 52 53 54 55 56\n");  // a: eight bytes
    // Large files are rendered in batches whose halves two threads take: the line may be in
    // either half, or in a later batch; the lines before it are written all the same.
    for (long tooLong : {2L, 3000L, 10000L, 20000L}) {
        std::string text;
        for (long line = 1; line <= 30000; ++line)
            text += line == tooLong ? std::string(1100, 'a') + "\n" : "a\n";
        const std::string input = scratch.file("input.txt", text);
        const std::string output = scratch.file("output.txt");
        QfmResult run = qfm({"render", description, input, output});
        EXPECT_EQ(run.status, kExitReports) << tooLong;
        EXPECT_NE(run.err.find(":" + std::to_string(tooLong) +
                               ": the rendered line does not fit in 8184 bytes"),
                  std::string::npos)
            << run.err;
        std::string before;
        for (long line = 1; line < tooLong; ++line) before += "12345678\n";
        EXPECT_EQ(withLf(readBytes(output)), before) << tooLong;
    }
}

TEST(RenderCommand, UnusableArgumentsAreRefused) {
    EXPECT_EQ(qfm({"render"}).status, kExitFailure);
    EXPECT_EQ(qfm({"render", "arabic.qfm", "a", "b", "c"}).status, kExitFailure);
    EXPECT_EQ(qfm({"render", "arabic.qfm", "--prefix", std::string(21, 'p')}).status, kExitFailure);
    EXPECT_EQ(qfm({"render", "no-such.qfm", "arabic-sample.txt"}).status, kExitFailure);
    EXPECT_EQ(qfm({"test", "arabic.qfm"}).status, kExitFailure);
    EXPECT_EQ(qfm({"render", "--help"}).status, kExitClean);
}

}  // namespace
