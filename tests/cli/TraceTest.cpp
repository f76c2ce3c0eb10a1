// qfm test --trace: the table's rows for a small description written out of the engine's
// order, the --help example against what the tool prints, a real Arabic word from the
// sample, and the refusal of --trace with --cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Command.h"
#include "tests/support/Files.h"
#include "tests/support/QfmRun.h"

namespace {

// Line numbers matter: the rows name definitions by them. The file is not in the
// engine's order, and line 7 repeats line 6's source, so only line 6 ever matches.
const char kDescription[] =
    "\\qfm 02\n"                                          // 1
    "\\define_diacr ^\n"                                  // 2
    "\\define_char2 r\n"                                  // 3
    "\\define_char4 d\n"                                  // 4
    "\\ch 97 > { 65, 70 } | a\n"                          // 5
    "\\ch 98 > { 66, 67, 68, 69 } | b\n"                  // 6
    "\\ch 98 > { 80, 81, 82, 83 } | b again\n"            // 7
    "\\ch 98 > { 88, 0, 89, 0 } / 100 | b after d\n"      // 8: empty final and medial
    "\\ch 97 98 > { 76, 77 } | ab\n"                      // 9
    "\\ch 119 > { 87, 87, 87, 87 } ( 49, 50: 51, 52 ) | w\n"  // 10
    "\\ch 92 > 0 | backslash\n";                          // 11: writes nothing

// A table line as its cells, which the table keeps two or more spaces apart.
std::string cellsOf(const std::string& line) {
    std::string cells;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t gap = line.find("  ", at);
        if (gap == std::string::npos) gap = line.size();
        cells += (cells.empty() ? "" : " | ") + line.substr(at, gap - at);
        at = line.find_first_not_of(' ', gap);
        if (at == std::string::npos) break;
    }
    return cells;
}

class QfmTrace : public ::testing::Test {
protected:
    // The rendered text and the table's rows as cells, header left out.
    std::vector<std::string> trace(const std::string& description, const std::string& text) {
        const QfmResult result =
            runQfmCaptured({"test", folder.file("d.qfm", description), text, "--trace"}, folder);
        EXPECT_EQ(result.status, kExitClean) << result.err;
        std::vector<std::string> lines = splitLines(result.out);
        std::vector<std::string> rows;
        if (lines.size() < 2) return rows;
        rows.push_back(lines[0]);
        for (std::size_t k = 2; k < lines.size(); ++k) rows.push_back(cellsOf(lines[k]));
        return rows;
    }

    ScratchFolder folder;
};

TEST_F(QfmTrace, NamesEachTokensDefinitionClassPlaceLinksAndForm) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;  // the rendering, then a row per token
    };
    const Case cases[] = {
        {"bb", {"DC",
                "1 | 98 | \"b\" | line 6 \"b\" | D | first | next | initial | 68",
                "2 | 98 | \"b\" | line 6 \"b\" | D | last | prev | final | 67"}},
        // The longest source wins, and its token covers both bytes.
        {"bab", {"DM",
                 "1 | 98 | \"b\" | line 6 \"b\" | D | first | next | initial | 68",
                 "2 | 97 98 | \"ab\" | line 9 \"ab\" | R | last | prev | final | 77"}},
        // A context definition, its empty final form replaced by the isolate form.
        {"db", {"dX",
                "1 | 100 | \"d\" | predefined connector, line 4 | D | first | next | unchanged | 100",
                "2 | 98 | \"b\" | line 8 \"b after d\" | D | last | prev | isolate (final empty) | 88"}},
        {"w^", {"1^",
                "1 | 119 | \"w\" | line 10 \"w\" | D | alone | none | word alone | 49",
                "2 | 94 | \"^\" | predefined diacritic, line 2 | T | alone | none | unchanged | 94"}},
        {"bw", {"D3",
                "1 | 98 | \"b\" | line 6 \"b\" | D | first | next | initial | 68",
                "2 | 119 | \"w\" | line 10 \"w\" | D | last | prev | word final connected | 51"}},
        {"wb", {"2B",
                "1 | 119 | \"w\" | line 10 \"w\" | D | first | none | word initial | 50",
                "2 | 98 | \"b\" | line 6 \"b\" | D | last | none | isolate | 66"}},
        {"aw", {"A4",
                "1 | 97 | \"a\" | line 5 \"a\" | R | first | none | isolate | 65",
                "2 | 119 | \"w\" | line 10 \"w\" | D | last | none | word final non-connected | 52"}},
        // Bytes that are not printable ASCII, a backslash, and a form that writes nothing.
        {"r\\\x01", {"r\x01",
                     "1 | 114 | \"r\" | predefined non-connector, line 3 | R | alone | none | unchanged | 114",
                     "2 | 92 | \"\\\\\" | line 11 \"backslash\" | U | - | - | isolate | nothing",
                     "3 | 01 | \"\\x01\" | undefined | U | - | - | unchanged | 01"}},
    };
    for (const Case& c : cases) EXPECT_EQ(trace(kDescription, c.text), c.lines) << c.text;
}

TEST_F(QfmTrace, HelpShowsWhatTheToolPrints) {
    const std::string help = runQfmCaptured({"test", "--help"}, folder).out;
    const std::string description =
        "# b and a\n\\ch 98 > { 66, 67, 68, 69 } | b\n\\ch 97 > { 65, 70 } | a\n";
    const QfmResult result =
        runQfmCaptured({"test", folder.file("DEF.qfm", description), "ba b", "--trace"}, folder);
    ASSERT_EQ(result.status, kExitClean);
    std::string example = "    $ qfm test DEF.qfm 'ba b' --trace\n";
    for (const std::string& line : splitLines(result.out)) example += "    " + line + "\n";
    EXPECT_NE(help.find(example), std::string::npos) << "help:\n" << help << "\nprinted:\n" << example;
}

// The sample is right-to-left: the rendering is printed reversed, the rows in input order.
TEST_F(QfmTrace, ExplainsEveryByteOfAnArabicWord) {
    const std::string sample = readBytes(std::string(VORLIX_SAMPLES) + "/arabic.qfm");
    // alef, lam, seen, lam-alef, meem
    const std::vector<std::string> expected = {
        "\xcf\x45\xa1\xcd\xea",
        "1 | 199 | \"\\xC7\" | line 47 \"alef\" | R | first | none | isolate | 234",
        "2 | 225 | \"\\xE1\" | line 39 \"lam\" | D | inner | next | initial | 205",
        "3 | 211 | \"\\xD3\" | line 28 \"seen\" | D | inner | both | medial | 161",
        "4 | 225 199 | \"\\xE1\\xC7\" | line 58 \"lam-alef\" | R | inner | prev | final | 69",
        "6 | 227 | \"\\xE3\" | line 40 \"meem\" | D | last | none | isolate | 207",
    };
    EXPECT_EQ(trace(sample, "\xc7\xe1\xd3\xe1\xc7\xe3"), expected);
}

TEST_F(QfmTrace, GoesWithTextOnly) {
    const QfmResult result = runQfmCaptured(
        {"test", folder.file("d.qfm", kDescription), "--cases", "c.txt", "--trace"}, folder);
    EXPECT_EQ(result.status, kExitFailure);
    EXPECT_EQ(result.err.rfind("qfm test: --trace goes with TEXT, not --cases\n", 0), 0u);
}

}  // namespace
