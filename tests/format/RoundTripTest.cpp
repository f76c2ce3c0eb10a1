// Once a file has been written, reading it back and writing it again gives the same
// bytes; the first write after reading a damaged file differs only in its version line
// when a list was present but empty.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "model/Collation.h"
#include "tests/support/Documents.h"
#include "tests/support/WrittenForm.h"

namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    ScriptDocument document() {
        ScriptDocument document;
        ScriptProperties& p = document.properties;
        if (chance(2)) p.description = text(1, 200);
        if (chance(2)) p.abc = text(1, 255);
        if (chance(3)) p.predefinedDiacritics = text(1, 20);
        if (chance(3)) p.predefinedNonConnectors = text(1, 20);
        if (chance(3)) p.predefinedConnectors = text(1, 20);
        if (chance(2)) face(p.targetFontFace, p.targetFontSize);
        if (chance(2)) face(p.sourceFontFace, p.sourceFontSize);
        p.rightToLeft = chance(2);
        std::size_t count = number(0, 60);
        for (std::size_t index = 0; index < count; ++index) document.table.appendRecord(record());
        document.table.padToMinimum();
        return document;
    }

    // Flips, inserts and deletes bytes, line ends and digits included.
    std::string damage(std::string bytes) {
        const char interesting[] = "\r\n 0123456789{},:()<>/_|\\";
        int edits = static_cast<int>(number(1, 8));
        for (int edit = 0; edit < edits && !bytes.empty(); ++edit) {
            std::size_t at = number(0, bytes.size() - 1);
            char byte = chance(2) ? interesting[number(0, sizeof interesting - 2)]
                                  : static_cast<char>(number(0, 255));
            switch (number(0, 2)) {
            case 0: bytes[at] = byte; break;
            case 1: bytes.insert(at, 1, byte); break;
            default: bytes.erase(at, number(1, 40)); break;
            }
        }
        return bytes;
    }

private:
    bool chance(unsigned oneIn) { return random_() % oneIn == 0; }
    std::size_t number(std::size_t low, std::size_t high) {
        return low + random_() % (high - low + 1);
    }
    char byte() { return static_cast<char>(number(1, 255)); }
    char byteExcept(const char* excluded) {
        char result;
        do result = byte();
        while (std::strchr(excluded, result) != nullptr);
        return result;
    }
    // Any bytes that can stand in a line: all but LF (and the zero that ends a text).
    std::string text(std::size_t low, std::size_t high) {
        std::string result;
        for (std::size_t count = number(low, high); count > 0; --count) result += byteExcept("\n");
        return result;
    }
    void field(char* into, std::size_t low, std::size_t high) {
        std::strcpy(into, text(low, high).c_str());
    }
    // A face never holds a comma: the reader ends the face there.
    void face(char* into, std::int32_t& size) {
        std::size_t length = number(1, kFaceCapacity);
        for (std::size_t index = 0; index < length; ++index) into[index] = byteExcept("\n\r,");
        into[length] = '\0';
        size = static_cast<std::int32_t>(random_()) | 1;  // never 0, which the reader ignores
    }

    CharDef record() {
        CharDef record = blankCharDef();
        field(record.source, 1, 8);
        record.type = static_cast<std::int32_t>(number(0, 3));
        const int usedForms[] = {1, 1, 2, 4};
        for (int form = 0; form < usedForms[record.type]; ++form)
            if (!chance(4)) field(record.form(static_cast<FormIndex>(form)), 0, 8);
        if (chance(3)) {
            for (int form = kWordAlone; form < kFormCount; ++form)
                field(record.form(static_cast<FormIndex>(form)), 0, 8);
            record.form(kWordAlone)[0] = 'w';  // so the group is written
            record.connectsNext = chance(2);
        }
        if (chance(3)) field(record.precededBy, 0, 8);
        if (chance(3)) field(record.followedBy, 0, 8);
        if (chance(2)) {
            field(record.description, 1, kDescriptionCapacity);
            if (record.description[0] == ' ' || record.description[0] == '\t')
                record.description[0] = 'd';  // the reader skips blanks after the bar
        }
        return record;
    }

    std::mt19937 random_;
};

class RoundTrip : public ::testing::Test {
protected:
    // Reads bytes, writes the document, and returns what was written.
    std::string rewrite(const std::string& bytes) {
        IgnoreDiagnostics ignore;
        ScriptDocument document = readBytesAsDocument(bytes, folder, ignore);
        return writtenBytes(document, folder);
    }

    ScratchFolder folder;
};

TEST_F(RoundTrip, GeneratedDocumentsReadBackAsWritten) {
    for (unsigned seed = 1; seed <= 80; ++seed) {
        Generator generator(seed);
        ScriptDocument document = generator.document();
        buildCollation(document.properties.abc);
        std::string first = writtenBytes(document, folder);
        std::string second = rewrite(first);
        ASSERT_EQ(second, first) << "seed " << seed;
    }
}

TEST_F(RoundTrip, DamagedFilesSettleAfterOneWrite) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Generator generator(seed);
        ScriptDocument document = generator.document();
        buildCollation(document.properties.abc);
        std::string damaged = generator.damage(writtenBytes(document, folder));
        std::string first = rewrite(damaged);
        std::string second = rewrite(first);
        ASSERT_EQ(rewrite(second), second) << "seed " << seed;
        ASSERT_TRUE(sameAfterRereading(first, second)) << "seed " << seed;
    }
}

}  // namespace
