// qfm test --cases: the case file's escapes and skipped lines, the report of a failing
// case, the exit statuses, and --visual on a right-to-left description.
#include <gtest/gtest.h>

#include <string>

#include "cli/Command.h"
#include "tests/support/Files.h"
#include "tests/support/QfmRun.h"

namespace {

// b: isolate B, final C, initial D, medial E; everything else is undefined.
const char kLeftToRight[] = "\\qfm 02\r\n\\ch 98 > { 66, 67, 68, 69 }\r\n\\End-of-file\r\n";
// The same single definition as kLeftToRight under \rtl, so the logical and visual orders of its
// output differ.
const char kRightToLeft[] =
    "\\qfm 02\r\n\\rtl\r\n\\ch 98 > { 66, 67, 68, 69 }\r\n\\End-of-file\r\n";

struct Case {
    const char* what;
    const char* cases;   // the file's bytes
    int status;
    const char* out;     // "CASES" stands for the file's name
    const char* err;
};

class QfmCases : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    // Writes the description and the cases into scratch files, runs "test DEF --cases CASES"
    // followed by options, and replaces the cases path with "CASES" in both streams so that
    // expectations do not depend on the scratch folder.
    Result run(const char* description, const std::string& cases, CommandArgs options = {}) {
        const std::string def = folder.file("d.qfm", description);
        const std::string casesPath = folder.file("cases.txt", cases);
        CommandArgs args{"test", def, "--cases", casesPath};
        args.insert(args.end(), options.begin(), options.end());
        const QfmResult result = runQfmCaptured(args, folder);
        return {result.status, named(result.out, casesPath), named(result.err, casesPath)};
    }
    static std::string named(std::string text, const std::string& path) {
        for (std::size_t at; (at = text.find(path)) != std::string::npos;)
            text.replace(at, path.size(), "CASES");
        return text;
    }
    ScratchFolder folder;
};

// Status 0 means every case passed and 1 means some failed. Status 2 means a line could not be
// read; no tally is printed then, and each bad line is reported on stderr. "bbb" gives initial D,
// medial E and final C, while "b.b" gives B.B because the undefined '.' stands between two
// isolated letters.
TEST_F(QfmCases, ChecksEachCaseOfTheFile) {
    const Case cases[] = {
        {"plain bytes", "bbb\tDEC\nb.b\tB.B\n", 0, "2 passed, 0 failed\n", ""},
        {"escapes", "\\x62\\x62b\tD\\x45\\x43\na\\\\b\ta\\\\B\n\\x7e\t~\n", 0,
         "3 passed, 0 failed\n", ""},
        {"skipped lines and CR LF", "# bb\tno\r\n\r\n\nbb\tDC\r\n#\n", 0,
         "1 passed, 0 failed\n", ""},
        {"an empty input", "\t\n", 0, "1 passed, 0 failed\n", ""},
        {"failing cases by line", "b\tX\n# note\nbb\tDC\n\\xC8\\\\\tq\n", 1,
         "CASES:1: expected \"X\" got \"B\"\n"
         "CASES:4: expected \"q\" got \"\\xC8\\\\\"\n"
         "1 passed, 2 failed\n",
         ""},
        {"a tab in the expected output", "b\tB\\x09\n", 1,
         "CASES:1: expected \"B\\x09\" got \"B\"\n0 passed, 1 failed\n", ""},
        {"no tab", "bb\tDC\nbb DC\n\nb\n", 2, "",
         "CASES:2: no tab between input and expected output\n"
         "CASES:4: no tab between input and expected output\n"},
        {"a bad escape", "\\q\tx\n\\x4\tx\nb\t\\x00\n", 2, "",
         "CASES:1: a backslash begins neither \\xHH nor \\\\\n"
         "CASES:2: a backslash begins neither \\xHH nor \\\\\n"
         "CASES:3: \\x00 cannot be part of a text\n"},
        {"no cases", "# nothing\n", 0, "0 passed, 0 failed\n", ""},
    };
    // Every case rewrites the same two scratch files, so each run sees only its own case file.
    for (const Case& c : cases) {
        Result result = run(kLeftToRight, c.cases);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.out, c.out) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
    }
}

// With --visual the expected output is compared after reversal: logically "bbb" is DEC and
// visually CED, and "bb." goes from DC. to .CD. A left-to-right description is unchanged by
// --visual.
TEST_F(QfmCases, VisualComparesAfterTheRightToLeftReversal) {
    struct Order {
        const char* description;
        CommandArgs options;
        const char* cases;
    };
    const Order orders[] = {
        {kRightToLeft, {}, "bbb\tDEC\nbb.\tDC.\n"},
        {kRightToLeft, {"--visual"}, "bbb\tCED\nbb.\t.CD\n"},
        {kLeftToRight, {"--visual"}, "bbb\tDEC\nbb.\tDC.\n"},
    };
    for (const Order& order : orders) {
        Result result = run(order.description, order.cases, order.options);
        EXPECT_EQ(result.status, 0) << order.cases;
        EXPECT_EQ(result.out, "2 passed, 0 failed\n") << order.cases;
    }
    // An expected output in logical order fails under --visual, and the report shows the reversed
    // rendering.
    Result logicalAsVisual = run(kRightToLeft, "bb\tDC\n", {"--visual"});
    EXPECT_EQ(logicalAsVisual.status, 1);
    EXPECT_EQ(logicalAsVisual.out, "CASES:1: expected \"DC\" got \"CD\"\n0 passed, 1 failed\n");
}

// Each unusable invocation must exit with 2, print nothing on stdout and start stderr with
// errStart; rfind(prefix, 0) == 0 is the prefix test.
TEST_F(QfmCases, UnusableFilesAndArguments) {
    const std::string def = folder.file("d.qfm", kLeftToRight);
    const std::string missing = folder.file("missing.txt");
    struct Bad {
        CommandArgs args;
        const char* errStart;
    };
    const Bad bads[] = {
        {{"test", def, "--cases", missing}, "qfm: cannot read "},
        {{"test", missing, "--cases", def}, "qfm: cannot read "},
        {{"test", def, "--cases"}, "qfm test: option --cases needs a value\n"},
        {{"test", def, "bb", "--cases", def}, "qfm test: expects DEF.qfm alone with --cases\n"},
        {{"test", def, "bb", "--visual"}, "qfm test: --visual goes with --cases\n"},
    };
    for (const Bad& bad : bads) {
        const QfmResult result = runQfmCaptured(bad.args, folder);
        EXPECT_EQ(result.status, 2) << bad.errStart;
        EXPECT_EQ(result.out, "") << bad.errStart;
        EXPECT_EQ(result.err.rfind(bad.errStart, 0), 0u) << result.err;
    }
}

}  // namespace
