// qfm's commands run in-process with their output captured in files, so the same tests
// also run under Wine.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "Version.h"
#include "cli/Command.h"
#include "cli/ReportPrinter.h"
#include "format/Reader.h"
#include "tests/support/Files.h"
#include "tests/support/QfmRun.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Runs qfm in-process through runQfmCaptured with a fresh ScratchFolder per test, so files written
// by one test never reach another.
class Qfm : public ::testing::Test {
protected:
    Result run(const CommandArgs& args) {
        const QfmResult result = runQfmCaptured(args, folder);
        return Result{result.status, result.out, result.err};
    }

    ScratchFolder folder;
};

// The canonical form that fmt writes: the header, a blank line, the definitions in order of their
// left side, CR LF line ends and the end marker.
const char kSorted[] = "\\qfm 01\r\n\r\n\\ch 97 > 98\r\n\\ch 99 > 100\r\n\\End-of-file\r\n";

TEST_F(Qfm, UsageAndHelp) {
    Result none = run({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("usage: qfm COMMAND"), std::string::npos);

    Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("  check FILE "), std::string::npos);
    EXPECT_NE(help.out.find("  fmt FILE [-o OUT | -i] "), std::string::npos);

    // The version comes from the project's one version, as the packages' names do.
    Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("qfm ") + VORLIX_VERSION + "\n");
    // The help text must also list --version.
    EXPECT_NE(help.out.find("  --version "), std::string::npos);

    Result unknown = run({"frob"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err.rfind("qfm: unknown command 'frob'\nusage: qfm COMMAND", 0), 0u);

    // --help after a FILE that does not exist still succeeds with the command's usage on stdout,
    // so help is answered without reading the file.
    for (const char* name : {"check", "fmt"}) {
        Result commandHelp = run({name, "x.qfm", "--help"});
        EXPECT_EQ(commandHelp.status, 0);
        EXPECT_EQ(commandHelp.out.rfind(std::string("usage: qfm ") + name + " FILE", 0), 0u);
        EXPECT_EQ(commandHelp.err, "");
    }
}

// Each argument error exits with 2 and prints the problem and that command's usage line on stderr,
// with nothing on stdout.
TEST_F(Qfm, BadArguments) {
    struct BadCase {
        CommandArgs args;
        const char* problem;
    };
    const BadCase cases[] = {
        {{"check"}, "qfm check: expects one FILE\nusage: qfm check FILE\n"},
        {{"check", "a", "b"}, "qfm check: expects one FILE\nusage: qfm check FILE\n"},
        {{"check", "-i", "a"}, "qfm check: unknown option -i\nusage: qfm check FILE\n"},
        {{"fmt", "a", "-x"}, "qfm fmt: unknown option -x\nusage: qfm fmt FILE [-o OUT | -i]\n"},
        {{"fmt", "a", "-o"},
         "qfm fmt: option -o needs a value\nusage: qfm fmt FILE [-o OUT | -i]\n"},
        {{"fmt", "-i", "a", "-o", "b"},
         "qfm fmt: -o and -i exclude each other\nusage: qfm fmt FILE [-o OUT | -i]\n"},
    };
    for (const BadCase& c : cases) {
        Result result = run(c.args);
        EXPECT_EQ(result.status, 2) << c.problem;
        EXPECT_EQ(result.err, c.problem);
        EXPECT_EQ(result.out, "");
    }
}

// formatReport writes "file:line:column: message" and turns each newline into one space, so
// "a\n\nb" becomes "a  b". A report given no column prints only the line, an explicit column 0 is
// still printed, and an OpenFailure prints no position at all.
TEST(ReportFormat, FileLinePositionText) {
    struct FormatCase {
        Report report;
        const char* line;
    };
    const FormatCase cases[] = {
        {{ReportKind::DefinitionLine, "cap", "'>' expected at position 6, line 3\n.Line skipped.", 3, 6},
         "f.qfm:3:6: '>' expected at position 6, line 3 .Line skipped."},
        {{ReportKind::DefinitionLine, "cap", "Left side of change cannot be zero, line 2\n.Line skipped.", 2},
         "f.qfm:2: Left side of change cannot be zero, line 2 .Line skipped."},
        {{ReportKind::OpenFailure, "cap", "Error opening file"}, "f.qfm: Error opening file"},
        {{ReportKind::FileMessage, "cap", "a\n\nb", 1, 0}, "f.qfm:1:0: a  b"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(formatReport("f.qfm", c.report), c.line);
}

// check prints nothing and exits with 0 for a clean file. Otherwise it writes every report to
// stdout in file order and exits with 1, leaving stderr empty.
TEST_F(Qfm, CheckPrintsEveryReportInOrder) {
    std::string clean = folder.file("clean.qfm", kSorted);
    Result ok = run({"check", clean});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(ok.err, "");

    std::string bad = folder.file("bad.qfm", "\\qfm 03\r\n\\ch 65\r\n\\ch 1 2 3 4 5 6 7 8 9 > 65\n");
    Result reports = run({"check", bad});
    EXPECT_EQ(reports.status, 1);
    EXPECT_EQ(reports.out,
              bad + ":1: This quillform file appears to have been created with a newer version of "
                    "Vorlix.  Some information may be lost in the conversion.\n" +
                  bad + ":2:6: '>' expected at position 6, line 2 .Line skipped.\n" + bad +
                  ":3:20: String limited to 8 characters, position 20, line 3\n" + bad +
                  ":3:20: '>' expected at position 20, line 3 .Line skipped.\n");
    EXPECT_EQ(reports.err, "");
}

// Both commands exit with 2 for a path that does not exist and for a directory; a missing file's
// message adds a reason after "cannot read PATH: ".
TEST_F(Qfm, UnreadableInput) {
    for (const char* command : {"check", "fmt"}) {
        std::string missing = folder.file("missing.qfm");
        Result result = run({command, missing});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("qfm: cannot read " + missing + ": ", 0), 0u) << result.err;

        Result folderInput = run({command, folder.path().string()});
        EXPECT_EQ(folderInput.status, 2);
        EXPECT_NE(folderInput.err.find("qfm: cannot read"), std::string::npos);
    }
}

// An input opener that always fails, with errno set to EMFILE.
std::FILE* failToSetUp(const char*) {
    errno = EMFILE;
    return nullptr;
}

// The default opener is restored with nullptr before any expectation runs, so later tests read
// files normally even when these checks fail. check then prints the open failure as a report on
// stdout and a reasonless "cannot read" line on stderr.
TEST_F(Qfm, InputThatCannotBeSetUp) {
    std::string input = folder.file("in.qfm", kSorted);
    setInputOpener(failToSetUp);
    Result check = run({"check", input});
    Result fmt = run({"fmt", input});
    setInputOpener(nullptr);
    EXPECT_EQ(check.status, 2);
    EXPECT_EQ(check.out, input + ": Error opening file\n");
    EXPECT_EQ(check.err, "qfm: cannot read " + input + "\n");
    EXPECT_EQ(fmt.status, 2);
    EXPECT_EQ(fmt.out, "");
}

// The input is out of order and has one line without '>'. fmt drops that line, reports it on
// stderr and writes the remaining definitions in canonical form.
TEST_F(Qfm, FmtWritesTheCanonicalFormToStandardOutput) {
    std::string input = folder.file("in.qfm", "\\ch 99>100\n\\ch 65\n\\ch 97 > 98\n");
    Result result = run({"fmt", input});
    EXPECT_EQ(result.status, 0);  // reports alone do not make fmt fail
    EXPECT_EQ(result.out, kSorted);
    EXPECT_EQ(result.err, input + ":2:6: '>' expected at position 6, line 2 .Line skipped.\n");
}

// -o must leave the input untouched, while -i rewrites the input itself into the canonical form.
TEST_F(Qfm, FmtToAFileAndInPlace) {
    const std::string original = "\\ch 99 > 100\n\\ch 97 > 98\n";
    std::string input = folder.file("in.qfm", original);
    std::string output = folder.file("out.qfm");
    Result toFile = run({"fmt", input, "-o", output});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(readBytes(output), kSorted);
    EXPECT_EQ(readBytes(input), original);

    Result inPlace = run({"fmt", "-i", input});
    EXPECT_EQ(inPlace.status, 0);
    EXPECT_EQ(inPlace.out, "");
    EXPECT_EQ(readBytes(input), kSorted);
}

// The output's folder does not exist, so creating the file fails and fmt exits with 2.
TEST_F(Qfm, FmtCannotCreateTheOutput) {
    std::string input = folder.file("in.qfm", kSorted);
    std::string output = folder.file("missing/out.qfm");
    Result result = run({"fmt", input, "-o", output});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, output + ": Unable to create file\n");
}

}  // namespace
