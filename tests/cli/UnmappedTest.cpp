// qfm render --unmapped: which bytes it reports, where and in what order, and that the
// rendering itself stays as it is without the option.
#include <gtest/gtest.h>

#include <string>

#include "cli/Command.h"
#include "convert/RenderLoop.h"
#include "tests/support/Files.h"
#include "tests/support/QfmRun.h"

namespace {

// "a" starts a source only as the first of two bytes; "b" only ends one, so it is
// reported; "~", "r" and "d" are held by the three lists; "x" renders as eight bytes.
const char kDescription[] =
    "\\qfm 02\r\n\\define_diacr ~\r\n\\define_char2 r\r\n\\define_char4 d\r\n"
    "\\ch 97 98 > 65\r\n\\ch 99 > { 66, 67, 68, 69 }\r\n\\ch 120 > 49 50 51 52 53 54 55 56\r\n"
    "\\End-of-file\r\n";

class QfmUnmapped : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string output;
        std::string err;
    };
    Result render(const std::string& input, CommandArgs options) {
        const std::string in = folder.file("in.txt", input), out = folder.file("out.txt");
        CommandArgs args{"render", description, in, out};
        args.insert(args.end(), options.begin(), options.end());
        const QfmResult result = runQfmCaptured(args, folder);
        const int status = result.status;
        std::string err = result.err;
        // Only the lines after the input's name matter here.
        for (std::size_t at; (at = err.find(in)) != std::string::npos;)
            err.replace(at, in.size(), "IN");
        return {status, readBytes(out), err};
    }
    ScratchFolder folder;
    std::string description = folder.file("d.qfm", kDescription);
};

TEST_F(QfmUnmapped, ReportsCountsFirstPlacesAndOrder) {
    struct Case {
        const char* input;
        CommandArgs options;
        const char* report;
    };
    const Case cases[] = {
        {"a c~rd\n", {}, ""},
        {"b", {}, "IN:1:1: byte 0x62 (98) not mapped, 1 time\n"},
        // Most frequent first, ties by byte value; the first place of each.
        {"cz;\nzz;y\n", {},
         "IN:1:2: byte 0x7A (122) not mapped, 3 times\n"
         "IN:1:3: byte 0x3B (59) not mapped, 2 times\n"
         "IN:2:4: byte 0x79 (121) not mapped, 1 time\n"},
        {"\xff\x80\n\x80\xff", {},
         "IN:1:2: byte 0x80 (128) not mapped, 2 times\n"
         "IN:1:1: byte 0xFF (255) not mapped, 2 times\n"},
        // Blanks and line ends, also CR LF ones, count as columns but are never reported.
        {" \t \r\n\r\n\t\t.", {}, "IN:3:3: byte 0x2E (46) not mapped, 1 time\n"},
        // Lines the prefix leaves unrendered count as well, and so does the prefix.
        {"#ac\nqq\n#!\n", {"--prefix", "#"},
         "IN:1:1: byte 0x23 (35) not mapped, 2 times\n"
         "IN:2:1: byte 0x71 (113) not mapped, 2 times\n"
         "IN:3:2: byte 0x21 (33) not mapped, 1 time\n"},
    };
    for (const Case& c : cases) {
        CommandArgs options = c.options;
        options.push_back("--unmapped");
        Result result = render(c.input, options);
        EXPECT_EQ(result.status, 0) << c.input;
        EXPECT_EQ(result.err, c.report) << c.input;
    }
}

TEST_F(QfmUnmapped, LeavesTheOutputAndTheExitStatusAsTheyAre) {
    const std::string tooLong = "ab\n" + std::string(2000, 'x') + "\nb\n";
    for (const std::string& input : {std::string("cc b;c\nc\n"), tooLong}) {
        Result plain = render(input, {});
        Result reported = render(input, {"--unmapped"});
        EXPECT_EQ(reported.status, plain.status);
        EXPECT_EQ(reported.output, plain.output);
        EXPECT_NE(reported.err.find("byte 0x62 (98) not mapped"), std::string::npos);
    }
    EXPECT_EQ(render(tooLong, {"--unmapped"}).status, 1);
    EXPECT_EQ(render("cc b", {"--unmapped"}).output, std::string("DC b") + kPlatformLineEnd);
}

}  // namespace
