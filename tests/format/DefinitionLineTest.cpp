// One \ch line at a time: the reports it gives and the record it loads, shown as the
// writer's canonical line.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Documents.h"
#include "tests/support/RecordingDiagnostics.h"

namespace {

// Report texts are compared verbatim, so punctuation and line breaks must match byte for byte.
// Every format but kZero takes the position and then the line; kZero takes only the line. Texts
// ending "Line skipped." come with no loaded record, and the "Loading" ones with a record.
const char kZero[] = "Left side of change cannot be zero, line %d\n.Line skipped.";
const char kGreater[] = "'>' expected at position %d, line %d\n.Line skipped.";
const char kDigitOrBrace[] = "Expecting digit or '{' at position %d, line %d.\nLine skipped.";
const char kCommaOrBrace[] = "Expecting ',' or '}' at position %d, line %d.\nLine skipped.";
const char kBraceCommaColon[] =
    "Expecting '}' or ',' or ':' at position %d, line %d.\nLine skipped.";
const char kComma[] = "Expecting ',' at position %d, line %d.\nLine skipped.";
const char kBrace[] = "Expecting '}' at position %d, line %d.\nLoading line anyway.";
const char kCommaOrColon[] = "Expecting ',' or ':' at position %d, line %d.\nLoading anyway.";
const char kParenthesis[] = "Expecting ')' at position %d, line %d.\nLoading anyway.";
const char kEndOrBar[] =
    "Expecting end of line or '|' at position %d, line %d.\nLoading line anyway.";
const char kTruncation[] = "String limited to 8 characters, position %d, line %d";

// One expected report of a line on line 1; position -1 for the one text without it.
struct Expected {
    const char* format;
    // The zero-based column of the report; -1 only with kZero, whose text has no position.
    int position;
};

std::string expectedSummary(std::initializer_list<Expected> reports) {
    std::string text;
    for (const Expected& report : reports) {
        char buffer[200];
        if (report.position < 0)
            std::snprintf(buffer, sizeof buffer, report.format, 1);
        else
            std::snprintf(buffer, sizeof buffer, report.format, report.position, 1);
        text += "1:" + std::to_string(report.position) + ": " + buffer + "|";
    }
    return text;
}

struct LineCase {
    const char* line;
    std::initializer_list<Expected> reports;
    const char* loaded;  // the written record, "" when the line is skipped
};

// Positions are zero-based columns. In "\\ch 65", the '>' is expected at 6, which is the line's
// length. In "\\ch 1 2 ... 9 > 65", the ninth number starts at 20, so truncation and the missing
// '>' both report there. The accepted variants show several rules: 300 is stored modulo 256 as 44,
// and a 0 ends a code list while later numbers are still read. The older "{ a, b : c, d }" form is
// rewritten into the grouped notation. A description is stripped in front, keeps its trailing
// spaces, and is cut to 30 bytes.
const LineCase kLineCases[] = {
    // Skipped lines.
    {"\\ch 65", {{kGreater, 6}}, ""},
    {"\\ch 65 >", {{kDigitOrBrace, 8}}, ""},
    {"\\ch 0 > 65", {{kZero, -1}}, ""},
    {"\\ch 256 > 65", {{kZero, -1}}, ""},
    {"\\character", {{kZero, -1}}, ""},
    {"\\ch 1 2 3 4 5 6 7 8 9 > 65", {{kTruncation, 20}, {kGreater, 20}}, ""},
    {"\\ch 65 > { 66 x", {{kCommaOrBrace, 14}}, ""},
    {"\\ch 65 > { 66, 67 x", {{kBraceCommaColon, 18}}, ""},
    {"\\ch 65 > { 66, 67, 68 }", {{kComma, 22}}, ""},
    {"\\ch 65 > 66 ( 67 )", {{kComma, 17}}, ""},
    // Loaded anyway.
    {"\\ch 65 > 1 2 3 4 5 6 7 8 9",
     {{kTruncation, 25}, {kEndOrBar, 25}},
     "\\ch 65 > 01 02 03 04 05 06 07 08"},
    {"\\ch 65 > { 66, 67, 68, 69 ( 70, 71: 72, 73 )",
     {{kBrace, 26}},
     "\\ch 65 > { 66, 67, 68, 69 } ( 70, 71: 72, 73 )"},
    {"\\ch 65 > 66 ( 67, 68 )", {{kCommaOrColon, 21}}, "\\ch 65 > 66 ( 67, 68: 0, 0 )"},
    {"\\ch 65 > 66 ( 67, 68, 69 x",
     {{kParenthesis, 25}, {kEndOrBar, 25}},
     "\\ch 65 > 66 ( 67, 68, 69, 0 )"},
    {"\\ch 65 > 66 _ 67", {{kEndOrBar, 12}}, "\\ch 65 > 66"},
    // "6 7" is one list of two numbers, so the separator is missing before the ')'.
    {"\\ch 65 > { 1, 2, 3, 4 ( 5, 6 7 ) x",
     {{kBrace, 22}, {kCommaOrColon, 31}, {kEndOrBar, 33}},
     "\\ch 65 > { 01, 02, 03, 04 } ( 05, 06 07: 0, 0 )"},
    // Accepted variants.
    {"\\ch65>66", {}, "\\ch 65 > 66"},
    {"\\ch\t65\t>\t{\t66\t}", {}, "\\ch 65 > { 66 }"},
    {"\\ch 65 > { 1, 2 : 3, 4 }", {}, "\\ch 65 > { 03, 04 } ( 0, 0: 02, 01 )"},
    {"\\ch 65 > { 1, 2 : 3, 4 } ( 5, 6, 7, 8 )", {}, "\\ch 65 > { 03, 04 } ( 05, 06, 02, 01 )"},
    {"\\ch 65 > 66 < 67, 68, 69, 70 >", {}, "\\ch 65 > 66 ( 67, 68, 69, 70 )"},
    {"\\ch 65 > 66 < 67 , 68 : 69 > / 70 _ 71 |x", {}, "\\ch 65 > 66 ( 67, 68: 69, 0 ) / 70 _ 71 | x"},
    {"\\ch 65 > 66 / _ 75", {}, "\\ch 65 > 66 / _ 75"},
    {"\\ch 65 > 66 / 67", {}, "\\ch 65 > 66 / 67 _"},
    {"\\ch 65 > 66 /", {}, "\\ch 65 > 66"},  // an empty context is no context
    {"\\ch 65 > 300", {}, "\\ch 65 > 44"},
    {"\\ch 65 > 0", {}, "\\ch 65 > 0"},
    {"\\ch 65 0 66 > 67 0 68", {}, "\\ch 65 > 67"},
    {"\\ch 65 > 66 |   desc  ", {}, "\\ch 65 > 66 | desc  "},
    {"\\ch 65 > 66 | 0123456789012345678901234567890123456789", {},
     "\\ch 65 > 66 | 012345678901234567890123456789"},
    {"\\ch 255 01 > { 255, 1, 2, 3 }", {}, "\\ch 255 01 > { 255, 01, 02, 03 }"},
};

// The scratch folder holds the file each case is read from and written to.
class DefinitionLine : public ::testing::Test {
protected:
    ScratchFolder folder;
};

// Each line is read as a one-line document with CRLF, its reports are compared, and then the
// document is written. The definition lines of that output must be the canonical form, or nothing
// for a skipped line.
TEST_F(DefinitionLine, ReportsAndRecords) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.line);
        RecordingDiagnostics diagnostics;
        ScriptDocument document = readBytesAsDocument(std::string(c.line) + "\r\n", folder,
                                                      diagnostics);
        EXPECT_EQ(diagnostics.summary(), expectedSummary(c.reports));
        std::string expected = *c.loaded ? std::string(c.loaded) + "\n" : "";
        EXPECT_EQ(definitionLines(writtenBytes(document, folder)), expected);
    }
}

TEST_F(DefinitionLine, ReportsCarryCaptionKindAndLine) {
    RecordingDiagnostics diagnostics;
    readBytesAsDocument("\n\n\\ch 1 2 3 4 5 6 7 8 9 > 65\n", folder, diagnostics, "x.qfm");
    ASSERT_EQ(diagnostics.reports.size(), 2u);
    const Report& truncation = diagnostics.reports[0];
    EXPECT_EQ(truncation.kind, ReportKind::Truncation);
    // The truncation report has a fixed caption, while the skipped-line report is captioned with
    // the file's path.
    EXPECT_EQ(truncation.caption, "Truncation warning");
    EXPECT_EQ(truncation.line, 3);
    EXPECT_EQ(truncation.text, "String limited to 8 characters, position 20, line 3");
    const Report& skipped = diagnostics.reports[1];
    EXPECT_EQ(skipped.kind, ReportKind::DefinitionLine);
    EXPECT_EQ(skipped.caption, folder.file("x.qfm"));
    EXPECT_EQ(skipped.icon, ReportIcon::Information);
    EXPECT_EQ(skipped.text, "'>' expected at position 20, line 3\n.Line skipped.");
}

TEST_F(DefinitionLine, OlderNotationReadsIntoTheRightFields) {
    IgnoreDiagnostics ignore;
    // In the two-pair notation, the pair after the colon becomes the isolate and final forms. The
    // pair before the colon becomes the word-final forms, with the second number as the connected
    // one.
    ScriptDocument document = readBytesAsDocument("\\ch 65 > { 1, 2 : 3, 4 }\n", folder, ignore);
    const CharDef& record = document.table.at(0);
    EXPECT_EQ(record.type, kNonConnector);
    EXPECT_STREQ(record.isolateForm, "\x03");
    EXPECT_STREQ(record.finalForm, "\x04");
    EXPECT_STREQ(record.initialForm, "");
    EXPECT_STREQ(record.medialForm, "");
    EXPECT_STREQ(record.wordFinalConnectedForm, "\x02");
    EXPECT_STREQ(record.wordFinalNonConnectedForm, "\x01");
    // A group with a colon loads as a non-connector that does not link to the next letter.
    EXPECT_EQ(record.connectsNext, 0);
}

TEST_F(DefinitionLine, FourFormGroupListsInitialBeforeMedial) {
    IgnoreDiagnostics ignore;
    ScriptDocument document =
        readBytesAsDocument("\\ch 65 > { 1, 2, 3, 4 } ( 5, 6, 7, 8 )\n", folder, ignore);
    const CharDef& record = document.table.at(0);
    EXPECT_EQ(record.type, kConnector);
    EXPECT_STREQ(record.initialForm, "\x03");
    EXPECT_STREQ(record.medialForm, "\x04");
    EXPECT_EQ(record.connectsNext, 1);
}

}  // namespace
