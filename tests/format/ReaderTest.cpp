/*
 * Checks how a script file becomes a ScriptDocument: opening and open failures, default
 * properties, padding to seven records, and sorting by collation. It also covers property, font,
 * version and message lines, line splitting and byte handling, plus the readCodeList helper. Two
 * pieces of global state are involved: the input opener set by setInputOpener, which must be reset
 * to null, and the program collation, which reading rebuilds. The fixture's read clears earlier
 * reports so each check sees only one read's reports.
 */
#include "format/Reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "model/Collation.h"
#include "tests/support/Documents.h"
#include "tests/support/RecordingDiagnostics.h"

namespace {

const char kNewerVersion[] =
    "This quillform file appears to have been created with a newer version of Vorlix.  "
    "Some information may be lost in the conversion.";

class Reader : public ::testing::Test {
protected:
    // Reports are cleared first, so each call's reports stand alone; the bytes are read from the
    // folder's "input.qfm", the caption VersionLines expects.
    ScriptDocument read(const std::string& bytes) {
        diagnostics.reports.clear();
        return readBytesAsDocument(bytes, folder, diagnostics);
    }
    // Records are listed in table order, padding records included as empty strings.
    static std::vector<std::string> sources(const ScriptDocument& document) {
        std::vector<std::string> result;
        for (std::size_t index = 0; index < document.table.size(); ++index)
            result.push_back(document.table.at(index).source);
        return result;
    }

    ScratchFolder folder;
    RecordingDiagnostics diagnostics;
};

// These are the values of a document with no properties set: target size 33 and source size 18.
void expectDefaults(const ScriptProperties& properties) {
    EXPECT_FALSE(properties.description);
    EXPECT_FALSE(properties.abc);
    EXPECT_FALSE(properties.predefinedDiacritics);
    EXPECT_FALSE(properties.predefinedNonConnectors);
    EXPECT_FALSE(properties.predefinedConnectors);
    EXPECT_STREQ(properties.targetFontFace, "");
    EXPECT_EQ(properties.targetFontSize, 33);
    EXPECT_STREQ(properties.sourceFontFace, "");
    EXPECT_EQ(properties.sourceFontSize, 18);
    EXPECT_EQ(properties.rightToLeft, 0);
}

// The collation built from "zyx" just before is replaced; afterwards 'x' ranks as its own byte
// value.
TEST_F(Reader, NoNameGivesANewDocument) {
    buildCollation(std::string("zyx"));
    ScriptDocument document = readDocument(nullptr, diagnostics);
    EXPECT_FALSE(document.fileName);
    expectDefaults(document.properties);
    EXPECT_EQ(sources(document), std::vector<std::string>(7, ""));
    EXPECT_EQ(programCollation().rank['x'], 'x');
    EXPECT_TRUE(diagnostics.reports.empty());
}

// Neither a missing file nor a missing folder produces a report; the document keeps the name and
// is padded to seven records.
TEST_F(Reader, MissingFileIsAnEmptyDocumentWithItsName) {
    std::string name = folder.file("missing.qfm");
    ScriptDocument document = readDocument(name.c_str(), diagnostics);
    EXPECT_EQ(document.fileName, name);
    EXPECT_EQ(document.recordCount(), 7u);
    EXPECT_TRUE(diagnostics.reports.empty());
    std::string inMissingFolder = folder.file("nowhere/missing.qfm");
    readDocument(inMissingFolder.c_str(), diagnostics);
    EXPECT_TRUE(diagnostics.reports.empty());
}

// This opener fails with EMFILE, which the reader reports.
std::FILE* failToSetUp(const char*) {
    errno = EMFILE;
    return nullptr;
}

// This opener fails with EACCES, which the reader treats like a missing file, without a report.
std::FILE* denyAccess(const char*) {
    errno = EACCES;
    return nullptr;
}

TEST_F(Reader, InputThatCannotBeSetUpIsReportedAndStillPadded) {
    std::string name = folder.file("present.qfm", "\\ch 65 > 66\n");
    // The opener is reset before any ASSERT can return early, so a failure here cannot leave the
    // hook set for later tests.
    setInputOpener(failToSetUp);
    ScriptDocument failed = readDocument(name.c_str(), diagnostics);
    setInputOpener(denyAccess);
    ScriptDocument denied = readDocument(name.c_str(), diagnostics);
    setInputOpener(nullptr);

    EXPECT_EQ(failed.fileName, name);
    EXPECT_EQ(sources(failed), std::vector<std::string>(7, ""));
    // The single report comes from the EMFILE read.
    ASSERT_EQ(diagnostics.reports.size(), 1u);
    const Report& report = diagnostics.reports[0];
    EXPECT_EQ(report.kind, ReportKind::OpenFailure);
    EXPECT_EQ(report.text, "Error opening file");
    EXPECT_EQ(report.caption, name);
    EXPECT_EQ(report.line, 0);
    EXPECT_EQ(report.position, -1);
    EXPECT_EQ(sources(denied), std::vector<std::string>(7, ""));
}

TEST_F(Reader, SortsAndPads) {
    std::string ten;
    for (char source = 'j'; source >= 'a'; --source)
        ten += "\\ch " + std::to_string(static_cast<int>(source)) + " > 66\n";
    ScriptDocument document = read(ten);
    // Ten records need no padding, and the reversed input comes out ascending.
    EXPECT_EQ(sources(document), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h",
                                                            "i", "j"}));
    document = read("\\ch 99 > 1\n\\ch 97 98 > 2\n\\ch 97 > 3\n");
    // "ab" sorts ahead of its prefix "a", and the three records are padded to seven with empty
    // sources.
    EXPECT_EQ(sources(document), (std::vector<std::string>{"ab", "a", "c", "", "", "", ""}));
}

TEST_F(Reader, AbcOrdersTheTableAndStaysTheProgramCollation) {
    ScriptDocument document = read("\\ch 97 > 1\n\\ch 98 > 2\n\\ch 99 > 3\n\\abc cb\n");
    // \abc cb ranks c before b, with a after both, and the abc string then stays as the program
    // collation.
    EXPECT_EQ(sources(document), (std::vector<std::string>{"c", "b", "a", "", "", "", ""}));
    EXPECT_EQ(programCollation().rank['c'], 1);
}

TEST_F(Reader, PropertyLines) {
    // Several rules show here: the last \id wins, and \rtl0 sets rightToLeft to 1 despite its
    // digit. \sfont without a size keeps 18, and an empty \define_char2 counts as present.
    // Keywords match case-sensitively and only at the line start, and an unknown keyword is
    // silently ignored.
    ScriptDocument document = read(
        "\\id First\n\\id Second one\n\\qfm 02\n\\rtl0\n\\font Arial, 12\n\\sfont Courier\n"
        "\\abc \xE9" "ab\n\\define_diacr ~\n\\define_char2 \n\\define_char4 xy\n"
        "\\ID ignored\n \\abc not at the start\n\\unknown\n");
    const ScriptProperties& p = document.properties;
    EXPECT_EQ(p.description, "Second one");
    EXPECT_EQ(p.rightToLeft, 1);
    EXPECT_STREQ(p.targetFontFace, "Arial");
    EXPECT_EQ(p.targetFontSize, 12);
    EXPECT_STREQ(p.sourceFontFace, "Courier");
    EXPECT_EQ(p.sourceFontSize, 18);
    EXPECT_EQ(p.abc, "\xE9" "ab");
    EXPECT_EQ(p.predefinedDiacritics, "~");
    EXPECT_EQ(p.predefinedNonConnectors, "");  // present but empty
    EXPECT_EQ(p.predefinedConnectors, "xy");
    EXPECT_TRUE(diagnostics.reports.empty());
}

struct FontCase {
    std::string line;
    std::string face;
    int size;
};

TEST_F(Reader, FontLines) {
    const std::string longFace(78, 'F');
    // The face ends at the first comma and the size is read after it. A missing, zero or
    // non-numeric size gives 33, as "A,B, 20" shows. A sign and leading tab are accepted, trailing
    // junk is ignored, and an overflowing size gives 2147483647. A face is cut to 79 bytes, so 78
    // F's plus "GH" keeps 78 F's plus "G".
    const FontCase cases[] = {
        {"\\font Arial, 12", "Arial", 12},
        {"\\font Arial", "Arial", 33},
        {"\\font Arial, 0", "Arial", 33},
        {"\\font , 20", "", 20},
        {"\\font A,B, 20", "A", 33},
        {"\\font A, -7x", "A", -7},
        {"\\font A,\t+9", "A", 9},
        {"\\font A, 99999999999", "A", 2147483647},
        // A face is cut to 79 bytes; the size after it is still read.
        {"\\font " + longFace + ", 12", longFace, 12},
        {"\\font " + longFace + "GH, 12", longFace + "G", 12},
        {"\\font", "", 33},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptDocument document = read(c.line + "\n");
        EXPECT_EQ(document.properties.targetFontFace, c.face);
        EXPECT_EQ(document.properties.targetFontSize, c.size);
    }
    ScriptDocument document = read("\\sfont Src, 21\n");
    EXPECT_STREQ(document.properties.sourceFontFace, "Src");
    EXPECT_EQ(document.properties.sourceFontSize, 21);
}

TEST_F(Reader, VersionLines) {
    struct VersionCase {
        const char* line;
        bool warns;
    };
    // Only the listed values are accepted silently. A bare "\qfm" and "\qfm02" do not warn, while
    // "2", an empty value and "03" do.
    const VersionCase cases[] = {
        {"\\qfm 02", false}, {"\\qfm 01", false}, {"\\qfm 00", false}, {"\\qfm 0", false},
        {"\\qfm 03", true},  {"\\qfm 10", true},  {"\\qfm 2", true},   {"\\qfm ", true},
        {"\\qfm", false},    {"\\qfm02", false},  {"\\qfm 0\xE9", true},
    };
    for (const VersionCase& c : cases) {
        read(std::string("\n") + c.line + "\n");
        if (!c.warns) {
            EXPECT_TRUE(diagnostics.reports.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(diagnostics.reports.size(), 1u) << c.line;
        const Report& report = diagnostics.reports[0];
        EXPECT_EQ(report.kind, ReportKind::NewerVersion);
        EXPECT_EQ(report.text, kNewerVersion);
        EXPECT_EQ(report.caption, folder.file("input.qfm"));
        EXPECT_EQ(report.line, 2);
    }
}

TEST_F(Reader, MessageLinesAreReportedNotKept) {
    // Only "\msg " followed by text is reported, with its trailing space kept; "\msg" and "\msgx"
    // give nothing.
    ScriptDocument document = read("\\msg Hello there \n\\msg\n\\msgx\n");
    ASSERT_EQ(diagnostics.reports.size(), 1u);
    EXPECT_EQ(diagnostics.reports[0].kind, ReportKind::FileMessage);
    EXPECT_EQ(diagnostics.reports[0].text, "Hello there ");
    EXPECT_EQ(diagnostics.reports[0].line, 1);
    EXPECT_EQ(diagnostics.reports[0].icon, ReportIcon::Information);
    EXPECT_EQ(writtenBytes(document, folder).find("Hello"), std::string::npos);
}

TEST_F(Reader, LinesAfterTheEndMarkerStillCount) {
    // Reading continues past \End-of-file, so the definition after it is loaded.
    ScriptDocument document = read("\\End-of-file\n\\ch 65 > 66\n");
    EXPECT_STREQ(document.table.at(0).source, "A");
}

// Line ends and the 511-byte cut, seen through the line numbers of reports.
TEST_F(Reader, LineSplitting) {
    struct SplitCase {
        std::string bytes;
        std::string summary;
    };
    const std::string bad = "\\ch 65";  // reports "'>' expected at position 6"
    const std::string report = ": '>' expected at position 6, line ";
    const SplitCase cases[] = {
        {bad + "\r\n" + bad + "\n" + bad, "1:6" + report + "1\n.Line skipped.|2:6" + report +
                                              "2\n.Line skipped.|3:6" + report +
                                              "3\n.Line skipped.|"},
        // A 600-byte line is a line of 511 bytes and one of 89.
        {std::string(600, 'x') + "\n" + bad + "\n", "3:6" + report + "3\n.Line skipped.|"},
        // Exactly 511 bytes: its line end becomes an empty line of its own.
        {std::string(511, 'x') + "\r\n" + bad + "\n", "3:6" + report + "3\n.Line skipped.|"},
        {std::string(510, 'x') + "\r\n" + bad + "\n", "2:6" + report + "2\n.Line skipped.|"},
        // The part after the cut is a line of its own and may be a definition.
        {std::string(511, 'x') + bad + "\n", "2:6" + report + "2\n.Line skipped.|"},
        // A CR not followed by LF is data.
        {"\\ch 65\r > 66\n", "1:6: '>' expected at position 6, line 1\n.Line skipped.|"},
        {"\r\n\n\r\n" + bad, "4:6" + report + "4\n.Line skipped.|"},
    };
    for (const SplitCase& c : cases) {
        read(c.bytes);
        EXPECT_EQ(diagnostics.summary(), c.summary) << c.bytes.substr(0, 20);
    }
}

TEST_F(Reader, EveryByteExceptZeroIsData) {
    std::string all;
    for (int value = 1; value < 256; ++value)
        if (value != '\n' && value != '\r') all += static_cast<char>(value);
    // Every byte from 1 to 255 except LF and CR is kept, including a lone CR and 0x1A in the
    // middle of a line.
    ScriptDocument document = read("\\abc " + all + "\n\\id a\rb\x1A" "c\n");
    EXPECT_EQ(document.properties.abc, all);
    EXPECT_EQ(document.properties.description, "a\rb\x1A" "c");
}

TEST_F(Reader, ZeroByteEndsTheLineText) {
    // Text after a zero byte up to the LF is dropped, and the next line is read normally.
    const char bytes[] = "\\id ab\0cd\n\\ch 65 > 66\n";
    ScriptDocument document = read(std::string(bytes, sizeof bytes - 1));
    EXPECT_EQ(document.properties.description, "ab");
    EXPECT_STREQ(document.table.at(0).source, "A");
}

TEST(ReadCodeList, StopsAtTheFirstNonDigit) {
    RecordingDiagnostics diagnostics;
    struct CodeListCase {
        const char* line;
        int start;
        const char* bytes;
        int end;
    };
    // Numbers are read as decimal up to the first character that is not a digit or blank, and
    // position ends there. Values wrap modulo 256, and "0300" is read as decimal 300. A 0 writes
    // the terminator, yet later numbers are still consumed: "x 0 65" gives "" and ends at 6. Eight
    // numbers fill the nine-byte buffer.
    const CodeListCase cases[] = {
        {"x 65 66", 2, "AB", 7},
        {"x 65\t 66  ,", 2, "AB", 10},
        {"x ,65", 2, "", 2},
        {"x 0 65", 2, "", 6},
        {"x 511 256 0300", 2, "\xFF", 14},  // modulo 256: 255, 0, 44
        {"x 1 2 3 4 5 6 7 8", 2, "\x01\x02\x03\x04\x05\x06\x07\x08", 17},
    };
    for (const CodeListCase& c : cases) {
        // The buffer is filled with "garbage" so that a missing terminator would show.
        char bytes[9] = "garbage";
        int position = c.start;
        readCodeList(c.line, position, bytes, 1, diagnostics);
        EXPECT_STREQ(bytes, c.bytes) << c.line;
        EXPECT_EQ(position, c.end) << c.line;
    }
    EXPECT_TRUE(diagnostics.reports.empty());
}

TEST(ReadCodeList, NinthNumberIsLeftUnread) {
    RecordingDiagnostics diagnostics;
    char bytes[9];
    int position = 0;
    // The ninth number, "8", starts at column 16; it is reported and left unread, and the leading
    // 0 leaves the bytes empty. The fourth argument, 12, is the line number the report carries.
    readCodeList("0 1 2 3 4 5 6 7 8 9", position, bytes, 12, diagnostics);
    EXPECT_STREQ(bytes, "");
    EXPECT_EQ(position, 16);
    EXPECT_EQ(diagnostics.summary(),
              "12:16: String limited to 8 characters, position 16, line 12|");
}

}  // namespace
