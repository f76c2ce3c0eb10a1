/*
 * Checks the writer byte for byte against CR LF text, both through writtenBytes on documents built
 * in memory and through definitionLines for single records. Other tests check that fields lost
 * through a save stay lost, and that the qfm fmt path writes what a stable sort by precedes would
 * give. writeDocument is checked for sorting the table in place, recording the name, replacing
 * files and reporting failures to create one. replaceFile must leave the old file when the write
 * callback fails.
 */
#include "format/Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/GeneratedDefinitions.h"
#include "format/DefinitionLine.h"
#include "format/FileReplacement.h"
#include "model/Collation.h"
#include "tests/support/Documents.h"
#include "tests/support/RecordingDiagnostics.h"
#include "tests/support/Records.h"

namespace {

// Joins lines with the CR LF that the writer puts after every line.
std::string crlf(std::initializer_list<const char*> lines) {
    std::string text;
    // Every line gets CR LF, the last one included, so crlf({"a", "b"}) gives "a\r\nb\r\n".
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

CharDef record(const char* source, int type, std::initializer_list<const char*> forms,
               const char* description = "") {
    // Forms are copied into slots 0, 1, 2 and so on in the order given, and each must fit its
    // slot; slots that are not given keep what makeRecord put there.
    CharDef result = makeRecord(source, "", "", description);
    result.type = type;
    int index = 0;
    for (const char* form : forms) std::strcpy(result.form(static_cast<FormIndex>(index++)), form);
    return result;
}

class Writer : public ::testing::Test {
protected:
    // buildCollation sets ordering that all writes share, so it is rebuilt before every test;
    // otherwise a collation built from another test's ABC text would still be in force.
    void SetUp() override { buildCollation(std::nullopt); }
    std::string write() { return writtenBytes(document, folder); }

    ScratchFolder folder;
    ScriptDocument document;
};

// The expected text shows the property lines in a fixed order (id, version, rtl, font, sfont, abc,
// diacritics), then a blank line, then the records sorted rather than in append order. The sizes
// 33 and 18 are never set here and come from the defaults. Alef's third and fourth given forms
// come out swapped, its empty form is written as 0, and the code 7 comes out as "07".
TEST_F(Writer, TheExampleFile) {
    ScriptProperties& p = document.properties;
    p.description = "Test script";
    p.rightToLeft = 1;
    std::strcpy(p.targetFontFace, "Target Face");
    std::strcpy(p.sourceFontFace, "Source Face");
    p.abc = "abcdef";
    p.predefinedDiacritics = "~";
    buildCollation(p.abc);
    DefinitionTable& table = document.table;
    table.appendRecord(record("`", 1, {"\xF0"}));
    CharDef b = record("B", 2, {"\xC8", "\xC9"});
    std::strcpy(b.followedBy, "\x07");
    table.appendRecord(b);
    CharDef alef = record("A", 3, {"\xC1", "\xC2", "\xC4", "\xC3", "\xC5", "\xC6", "", "\xC7"},
                          "alef");
    alef.connectsNext = 1;
    table.appendRecord(alef);
    table.appendRecord(record(",", 0, {"\xA1"}));
    CharDef ligature = record("ab", 0, {"\xD2"}, "ligature");
    std::strcpy(ligature.precededBy, "A");
    table.appendRecord(ligature);
    table.padToMinimum();

    EXPECT_EQ(write(), crlf({"\\id Test script", "\\qfm 02", "\\rtl", "\\font Target Face, 33",
                             "\\sfont Source Face, 18", "\\abc abcdef", "\\define_diacr ~", "",
                             "\\ch 97 98 > 210 / 65 _ | ligature", "\\ch 44 > 161",
                             "\\ch 65 > { 193, 194, 195, 196 } ( 197, 198, 0, 199 ) | alef",
                             "\\ch 66 > { 200, 201 } / _ 07", "\\ch 96 > { 240 }",
                             "\\End-of-file"}));
}

// With nothing set the version is 01, and the file is only the blank line and the end line.
TEST_F(Writer, PlainDocumentWithoutDefinitions) {
    document.table.padToMinimum();
    EXPECT_EQ(write(), crlf({"\\qfm 01", "", "\\End-of-file"}));
}

// Empty description and ABC texts write no line, the negative size is written as it is, and char2
// comes before char4 whatever order they were assigned in.
TEST_F(Writer, PropertyLinesInOrder) {
    ScriptProperties& p = document.properties;
    p.description = "";  // empty: no line
    std::strcpy(p.sourceFontFace, "S");
    p.sourceFontSize = -12;
    p.predefinedConnectors = "4";
    p.predefinedNonConnectors = "2";
    p.abc = "";
    EXPECT_EQ(write(), crlf({"\\qfm 02", "\\sfont S, -12", "\\define_char2 2", "\\define_char4 4",
                             "", "\\End-of-file"}));
}

// An empty list that is present writes no line of its own but still raises the version to 02;
// reading that back finds no list, so the next write falls to 01.
TEST_F(Writer, EmptyListMakesVersionTwoOnlyUntilReadBack) {
    document.properties.predefinedNonConnectors = "";
    EXPECT_EQ(write(), crlf({"\\qfm 02", "", "\\End-of-file"}));
    IgnoreDiagnostics ignore;
    ScriptDocument reread = readBytesAsDocument(write(), folder, ignore);
    EXPECT_FALSE(reread.properties.predefinedNonConnectors);
    EXPECT_EQ(writtenBytes(reread, folder), crlf({"\\qfm 01", "", "\\End-of-file"}));
}

TEST_F(Writer, DefinitionLines) {
    struct DefinitionCase {
        CharDef record;
        const char* line;
    };
    // Type 0 writes only its first form; "unused" in slot 1 must not appear, while the 'w' in slot
    // 7 makes the bracketed group appear, with a colon after its second form.
    CharDef special = record("a", 0, {"b", "unused", "", "", "", "", "", "w"});
    CharDef followed = record("a", 0, {"b"});
    std::strcpy(followed.followedBy, "K");
    CharDef preceded = record("a", 0, {""}, "  two blanks");
    std::strcpy(preceded.precededBy, "K");
    const DefinitionCase cases[] = {
        {record("\x07\x0A\x63\x64\x69\xFF", 0, {""}), "\\ch 07 10 99 100 105 255 > 0"},
        {record("B", 2, {"B"}), "\\ch 66 > { 66, 0 }"},
        {record("a", 0, {"b", "c", "d", "e"}), "\\ch 97 > 98"},
        {record("a", 1, {"b", "c", "d", "e"}), "\\ch 97 > { 98 }"},
        {record("a", 3, {"", "", "", ""}), "\\ch 97 > { 0, 0, 0, 0 }"},
        {special, "\\ch 97 > 98 ( 0, 0: 0, 119 )"},
        {followed, "\\ch 97 > 98 / _ 75"},
        {preceded, "\\ch 97 > 0 / 75 _ |   two blanks"},
        {record("12345678", 0, {"12345678"}),
         "\\ch 49 50 51 52 53 54 55 56 > 49 50 51 52 53 54 55 56"},
    };
    for (const DefinitionCase& c : cases) {
        ScriptDocument single;
        single.table.appendRecord(c.record);
        // Blank records are never written, so the trailing blank adds no line.
        single.table.appendBlank();
        // definitionLines yields only the \ch lines, each ended by LF instead of the file's CR LF.
        EXPECT_EQ(definitionLines(writtenBytes(single, folder)), std::string(c.line) + "\n");
    }
}

// A table that takes many output blocks: every record with a source is written once, in
// table order, and blank ones are not written.
TEST_F(Writer, LargeTableLineForLine) {
    // 70000 is below 26^4 = 456976, so four letters give every record a distinct source that rises
    // with its index.
    constexpr int kRecords = 70000;
    std::string expected = "\\qfm 01\r\n\r\n";
    for (int index = 0; index < kRecords; ++index) {
        std::string source;
        // Base-26 digits go in from the front, most significant first: 27 = 1*26 + 1 gives "aabb".
        for (int rest = index, digit = 0; digit < 4; ++digit, rest /= 26)
            source.insert(source.begin(), static_cast<char>('a' + rest % 26));
        document.table.appendRecord(record(source.c_str(), 0, {"A"}, std::to_string(index).c_str()));
        expected += "\\ch";
        for (char byte : source) expected += " " + std::to_string(byte);
        expected += " > 65 | " + std::to_string(index) + "\r\n";
        // After records 0, 1000, ... 69000 comes a blank record, 70 of them in all, and none of
        // them may show in the output.
        if (index % 1000 == 0) document.table.appendBlank();
    }
    expected += "\\End-of-file\r\n";
    EXPECT_EQ(write(), expected);
}

// qfm fmt on a small file of every shape the benchmark times: the file reads without a
// report and fmt writes the bytes of its definitions, taken line by line in file order,
// stable-sorted by precedes. Equal keys are common in the few-sources shape, where only
// stability keeps their order.
TEST_F(Writer, FmtWritesEveryBenchmarkShapeAsAStableSortWould) {
    // For each shape, every generated line goes into the file and is also parsed on its own, so
    // inFileOrder holds the records in file order. The same diagnostics collect reports from both
    // reads, so the empty check covers them both.
    for (const DefinitionShapeName& shape : kDefinitionShapes) {
        SCOPED_TRACE(shape.name);
        GeneratedDefinitions generated(3, shape.shape);
        std::string bytes = generated.header();
        RecordingDiagnostics diagnostics;
        DefinitionTable inFileOrder;
        // Enough lines for two threads in reading, sorting and writing.
        for (int index = 0; index < 70000; ++index) {
            std::string line = generated.line();
            bytes += line;
            // readDefinitionLine takes a line without its terminator; its line number is index + 1
            // because the header comes first in the file.
            line.resize(line.size() - 2);  // without its CR LF
            readDefinitionLine(line.c_str(), index + 1, "shape.qfm", inFileOrder, diagnostics);
        }
        bytes += "\\End-of-file\r\n";
        std::string path = folder.file("shape.qfm", bytes);
        LineTable lines;
        ScriptDocument fmtRead = readDocument(path.c_str(), diagnostics, lines);
        EXPECT_TRUE(diagnostics.reports.empty());
        ASSERT_EQ(inFileOrder.size(), 70000u);

        // Under the collation of the file's ABC text, which reading it built.
        std::vector<CharDef> records;
        for (std::size_t index = 0; index < inFileOrder.size(); ++index)
            records.push_back(inFileOrder.at(index));
        std::stable_sort(records.begin(), records.end(),
                         [](const CharDef& a, const CharDef& b) { return precedes(a, b); });
        ScriptDocument sorted;
        // Copying fmtRead's properties makes both writes start with the same property lines, so
        // only the order of the definitions can differ.
        sorted.properties = fmtRead.properties;
        for (const CharDef& record : records) sorted.table.appendRecord(record);
        std::string expected = writtenBytes(sorted, folder);

        std::string written = writtenBytes(fmtRead, lines, folder);
        // Passing both ends handles outputs of different length; the offset only helps the failure
        // message.
        auto difference =
            std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
        EXPECT_TRUE(written == expected)
            << "first difference at byte " << difference.first - written.begin();
    }
}

// Each code is written after a space, an empty list writes " 0", codes below 10 get two digits, at
// most eight codes are written (the ninth byte, '9', is dropped), and no line end follows.
TEST_F(Writer, WriteCodeList) {
    std::string path = folder.file("list.txt");
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    writeCodeList("", stream);
    writeCodeList("\x07\x0A\x63\x64\x69\xFF", stream);
    writeCodeList("123456789", stream);  // never more than eight
    std::fclose(stream);
    EXPECT_EQ(readBytes(path), " 0 07 10 99 100 105 255 49 50 51 52 53 54 55 56");
}

// Type 0 keeps only its first form and type 1 keeps only its first form too, so "c", "c", "d" and
// "e" are gone after the save; the reader also drops the blanks at the start of "  padded".
TEST_F(Writer, UnusedFormsAndLeadingBlanksAreLostThroughASave) {
    document.table.appendRecord(record("a", 0, {"b", "c"}, "  padded"));
    document.table.appendRecord(record("b", 1, {"b", "c", "d", "e"}));
    IgnoreDiagnostics ignore;
    ScriptDocument reread = readBytesAsDocument(write(), folder, ignore);
    EXPECT_STREQ(reread.table.at(0).finalForm, "");
    EXPECT_STREQ(reread.table.at(0).description, "padded");
    EXPECT_STREQ(reread.table.at(1).finalForm, "");
    EXPECT_STREQ(reread.table.at(1).medialForm, "");
    EXPECT_STREQ(reread.table.at(1).initialForm, "");
}

// The reader ends the face at the comma and then finds no number in " Face, 40", so the size stays
// at its default.
TEST_F(Writer, FaceWithCommaIsCutWhenReadBack) {
    std::strcpy(document.properties.targetFontFace, "Odd, Face");
    document.properties.targetFontSize = 40;
    IgnoreDiagnostics ignore;
    ScriptDocument reread = readBytesAsDocument(write(), folder, ignore);
    EXPECT_STREQ(reread.properties.targetFontFace, "Odd");
    // " Face, 40" is no number, so the size is not read at all.
    EXPECT_EQ(reread.properties.targetFontSize, kDefaultTargetFontSize);
}

// Given a name, writeDocument records it in fileName and sorts the table in place, which puts "a"
// at index 0. The second call passes nullptr, writes to the recorded name and must give the same
// bytes, and no other file may be left in the folder.
TEST_F(Writer, WriteDocumentSortsSavesAndSavesAgainIdentically) {
    document.table.appendRecord(record("b", 0, {"x"}));
    document.table.appendRecord(record("a", 0, {"y"}));
    document.table.padToMinimum();
    RecordingDiagnostics diagnostics;
    std::string target = folder.file("doc.qfm");
    ASSERT_TRUE(writeDocument(document, target.c_str(), diagnostics));
    EXPECT_EQ(document.fileName, target);
    EXPECT_STREQ(document.table.at(0).source, "a");
    std::string first = readBytes(target);
    EXPECT_EQ(definitionLines(first), "\\ch 97 > 121\n\\ch 98 > 120\n");
    ASSERT_TRUE(writeDocument(document, nullptr, diagnostics));
    EXPECT_EQ(readBytes(target), first);
    EXPECT_TRUE(diagnostics.reports.empty());
    EXPECT_EQ(folder.listing(), std::vector<std::string>{"doc.qfm"});
}

// The old contents are longer than the new ones, so an exact match shows that none of their tail
// is left.
TEST_F(Writer, ReplacesAnExistingFile) {
    std::string target = folder.file("doc.qfm", "old contents that are longer than the new ones\n");
    RecordingDiagnostics diagnostics;
    ASSERT_TRUE(writeDocument(document, target.c_str(), diagnostics));
    EXPECT_EQ(readBytes(target), crlf({"\\qfm 01", "", "\\End-of-file"}));
    EXPECT_EQ(folder.listing(), std::vector<std::string>{"doc.qfm"});
}

// Both a file in a folder that does not exist and the folder itself must fail with one Stop report
// captioned with the target. fileName takes the target even though the write failed, and nothing
// gets created.
TEST_F(Writer, UnableToCreateFile) {
    const std::string targets[] = {folder.file("missing/doc.qfm"), folder.path().string()};
    for (const std::string& target : targets) {
        RecordingDiagnostics diagnostics;
        document.fileName = "before.qfm";
        EXPECT_FALSE(writeDocument(document, target.c_str(), diagnostics));
        EXPECT_EQ(document.fileName, target);
        ASSERT_EQ(diagnostics.reports.size(), 1u);
        const Report& report = diagnostics.reports[0];
        EXPECT_EQ(report.kind, ReportKind::CreateFailure);
        EXPECT_EQ(report.text, "Unable to create file");
        EXPECT_EQ(report.caption, target);
        EXPECT_EQ(report.icon, ReportIcon::Stop);
    }
    EXPECT_TRUE(folder.listing().empty());
}

// With nullptr and a fresh document there is no name to write to, and this too counts as a failure
// to create.
TEST_F(Writer, NoNameAtAllCannotBeCreated) {
    RecordingDiagnostics diagnostics;
    EXPECT_FALSE(writeDocument(document, nullptr, diagnostics));
    ASSERT_EQ(diagnostics.reports.size(), 1u);
    EXPECT_EQ(diagnostics.reports[0].kind, ReportKind::CreateFailure);
}

// The callback writes part of its content and then returns false, so the result is Failed, the old
// bytes stay and no other file is left.
TEST(FileReplacement, AFailedWriteLeavesTheOldFile) {
    ScratchFolder folder;
    std::string target = folder.file("doc.qfm", "precious");
    ReplaceResult result = replaceFile(target, [](std::FILE* stream) {
        std::fputs("half", stream);
        return false;
    });
    EXPECT_EQ(result, ReplaceResult::Failed);
    EXPECT_EQ(readBytes(target), "precious");
    EXPECT_EQ(folder.listing(), std::vector<std::string>{"doc.qfm"});
}

TEST(FileReplacement, WritesANewFile) {
    ScratchFolder folder;
    std::string target = folder.file("new.qfm");
    // fputs gives a non-negative value on success, so the callback reports success only when the
    // write worked.
    ReplaceResult result = replaceFile(target, [](std::FILE* stream) {
        return std::fputs("fresh", stream) >= 0;
    });
    EXPECT_EQ(result, ReplaceResult::Replaced);
    EXPECT_EQ(readBytes(target), "fresh");
    EXPECT_EQ(folder.listing(), std::vector<std::string>{"new.qfm"});
}

}  // namespace
