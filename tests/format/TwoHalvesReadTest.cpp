// A large file is read in two halves at once; the document and the reports must be those
// of one pass over the file, wherever the halves meet.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "format/Reader.h"
#include "tests/support/Documents.h"
#include "tests/support/RecordingDiagnostics.h"

namespace {

// Lines of every kind the reader treats differently, errors and cut lines included.
const char* const kLines[] = {
    "\\ch 65 > 97",
    "\\ch 66 67 > { 98, 99 } | two forms",
    "\\ch 200 > { 128, 129, 130, 131 } ( 1, 2, 3, 4 ) / 65 _ 66 | context",
    "\\ch 200 > { 132, 133, 134, 135 } | same source, later",
    "\\ch 201 > { 1, 2 : 3, 4 }",
    "\\ch 65 66 > 1 2 3 4 5 6 7 8 9",
    "\\ch 0 > 1",
    "\\ch 70 71",
    "\\ch 72 > { 1, 2",
    "\\ch 72 > { 1, 2 } loaded with a report",
    "\\ch 72 > { 3, 4 } | loaded without a report",
    "\\chX 73 > 74",
    "\\msg a message in the middle",
    "\\id later description",
    "\\abc zyxwvu",
    "\\font Face, 40",
    "\\rtl",
    "\\qfm 07",
    "\\define_diacr AB",
    "# a comment",
    "",
};

// Lengths run from 505 to 524, so 7 of the 20 choices fit in one line and the other 13 are longer
// than 511 bytes and get cut; resize pads the "\ch 90 > 91 | " prefix with 'x' bytes, so a length
// of 520 gives 506 of them.
std::string longLine(std::mt19937& random) {
    // 511 bytes is exactly the longest line; longer ones are cut into several.
    std::size_t length = 505 + random() % 20;
    std::string line = "\\ch 90 > 91 | ";
    line.resize(length, 'x');
    return line;
}

// Seeding the generator makes the file depend only on the seed, so both readings in a test see the
// same bytes; the file holds the version line and then 20 to 419 lines, about one in 40 of them a
// long line and about one in five ended by CR LF instead of LF.
std::string generatedFile(unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes = "\\qfm 02\n";
    std::size_t lines = 20 + random() % 400;
    for (std::size_t index = 0; index < lines; ++index) {
        bool cut = random() % 40 == 0;
        // The cut test draws first, and then either longLine or the pick from the 21 entries of
        // kLines draws; the line end is drawn last.
        bytes += cut ? longLine(random) : kLines[random() % (sizeof kLines / sizeof *kLines)];
        bytes += random() % 5 == 0 ? "\r\n" : "\n";
    }
    return bytes;
}

// The reports are kept beside the document they came from, so one reading can be compared with
// another as a whole.
struct Reading {
    ScriptDocument document;
    RecordingDiagnostics diagnostics;
};

// The callers pass SIZE_MAX for the one-pass reading and 1 for the halves; the setting goes back
// to 0 as soon as the read returns, so it never reaches the next reading.
void readWithHalvesFrom(std::size_t bytes, const std::string& path, Reading& reading) {
    setTwoHalvesBytes(bytes);
    reading.document = readDocument(path.c_str(), reading.diagnostics);
    setTwoHalvesBytes(0);
}

void expectSameReports(const RecordingDiagnostics& expected, const RecordingDiagnostics& actual) {
    // The counts are asserted first, so the loop below can index both lists; each field is then
    // checked with EXPECT, so every differing field of a report gets shown.
    ASSERT_EQ(actual.reports.size(), expected.reports.size());
    for (std::size_t index = 0; index < expected.reports.size(); ++index) {
        const Report& want = expected.reports[index];
        const Report& got = actual.reports[index];
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.caption, want.caption);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.line, want.line);
        EXPECT_EQ(got.position, want.position);
    }
}

// Only these properties are compared; the records are compared byte for byte, so both reads must
// also fill the bytes after each text's terminating zero in the same way.
void expectSameReading(const Reading& expected, const Reading& actual) {
    const ScriptProperties& want = expected.document.properties;
    const ScriptProperties& got = actual.document.properties;
    EXPECT_EQ(got.description, want.description);
    EXPECT_EQ(got.abc, want.abc);
    EXPECT_EQ(got.predefinedDiacritics, want.predefinedDiacritics);
    EXPECT_EQ(got.rightToLeft, want.rightToLeft);
    EXPECT_STREQ(got.targetFontFace, want.targetFontFace);
    EXPECT_EQ(got.targetFontSize, want.targetFontSize);

    // Asserting the sizes keeps at(index) in range for both tables in the loop below.
    ASSERT_EQ(actual.document.table.size(), expected.document.table.size());
    for (std::size_t index = 0; index < expected.document.table.size(); ++index)
        ASSERT_EQ(std::memcmp(&actual.document.table.at(index), &expected.document.table.at(index),
                              sizeof(CharDef)),
                  0)
            << "record " << index;

    expectSameReports(expected.diagnostics, actual.diagnostics);
}

// Each of the 60 seeded files is read once in one pass and once in halves, and SCOPED_TRACE tags
// any failure with its seed.
TEST(TwoHalvesRead, GivesTheDocumentAndReportsOfOnePass) {
    ScratchFolder folder;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string path = folder.file("input.qfm", generatedFile(seed));
        Reading onePass, halves;
        readWithHalvesFrom(SIZE_MAX, path, onePass);
        readWithHalvesFrom(1, path, halves);
        expectSameReading(onePass, halves);
    }
}

// qfm fmt keeps only each definition's line and key: read in two halves, the lines and
// reports are those of the table read in one pass.
TEST(TwoHalvesRead, KeepsTheLinesOfTheTableReadInOnePass) {
    ScratchFolder folder;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string path = folder.file("input.qfm", generatedFile(seed));
        Reading onePass;
        readWithHalvesFrom(SIZE_MAX, path, onePass);
        RecordingDiagnostics diagnostics;
        LineTable lines;
        // Only this read goes through the halves; the one-pass reading above gives the reports and
        // the document to compare against.
        setTwoHalvesBytes(1);
        ScriptDocument document = readDocument(path.c_str(), diagnostics, lines);
        setTwoHalvesBytes(0);
        expectSameReports(onePass.diagnostics, diagnostics);
        // Written with its line table, the document read in halves must give the same bytes as the
        // plain write of the document read in one pass.
        EXPECT_EQ(writtenBytes(document, lines, folder), writtenBytes(onePass.document, folder));
    }
}

// Counts calls to openOnlyOnce; the test sets it back to 0 before installing the opener.
int opened = 0;

// The first open succeeds, every later one finds no handles left.
std::FILE* openOnlyOnce(const char* fileName) {
    if (opened++ == 0) return std::fopen(fileName, "rb");
    // EMFILE is the errno for a process that has too many files open.
    errno = EMFILE;
    return nullptr;
}

// The second open is refused, so the reading in halves must still end with the result of the
// one-pass reading.
TEST(TwoHalvesRead, ReadsInOnePassWhenTheFileCannotBeOpenedTwice) {
    ScratchFolder folder;
    std::string path = folder.file("input.qfm", generatedFile(7));
    Reading onePass, halves;
    readWithHalvesFrom(SIZE_MAX, path, onePass);
    opened = 0;
    setInputOpener(openOnlyOnce);
    readWithHalvesFrom(1, path, halves);
    // The opener is cleared before any check, so a failed check cannot leave it in place for later
    // reads.
    setInputOpener(nullptr);
    // Two calls show that the reader tried the second open exactly once and still got the one-pass
    // result after it failed.
    EXPECT_EQ(opened, 2);
    expectSameReading(onePass, halves);
}

}  // namespace
