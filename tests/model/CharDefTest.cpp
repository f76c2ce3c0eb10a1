/*
 * Checks the character definition record CharDef: the letters of its types, the blank record, and
 * the CharFields view it reads through fields() and writes through setFields, compared by
 * sameFields. Further tests cover truncation to field capacity, treating null texts as empty, the
 * column search findText and the sentinel source. Records come from blankCharDef or from
 * makeRecord, and sameRecord compares whole records.
 */
#include "model/CharDef.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Records.h"

namespace {

// Types 0 to 3 map to '*', '~', 'A', 'B' and back. Outside that range typeLetter gives '?' and
// typeFromLetter gives -1.
TEST(CharType, LettersAndBack) {
    const char letters[] = {'*', '~', 'A', 'B'};
    for (int type = 0; type < 4; ++type) {
        EXPECT_EQ(typeLetter(type), letters[type]);
        EXPECT_EQ(typeFromLetter(letters[type]), type);
    }
    EXPECT_EQ(typeLetter(4), '?');
    EXPECT_EQ(typeLetter(-1), '?');
    EXPECT_EQ(typeFromLetter('C'), -1);
    EXPECT_EQ(typeFromLetter('\0'), -1);
}

TEST(CharDef, BlankRecord) {
    CharDef blank = blankCharDef();
    const CharFields fields = blank.fields();
    EXPECT_STREQ(fields.description, "");
    EXPECT_STREQ(fields.source, "");
    EXPECT_EQ(blank.type, 0);
    EXPECT_EQ(blank.connectsNext, 0);
    for (int form = 0; form < kFormCount; ++form)
        EXPECT_STREQ(blank.form(static_cast<FormIndex>(form)), "");
    EXPECT_FALSE(blank.hasSpecialForms());
    EXPECT_FALSE(blank.hasContext());
}

// Fourteen distinct values; each field gets a text of its own so a mix-up shows.
struct SampleValues {
    std::string texts[12] = {"desc", "src", "iso", "fin", "med", "ini",
                             "alone", "winit", "wfc", "wfn", "pre", "fol"};
    // CharFields order: description, source, type, the eight forms from isolate to wfn,
    // connectsNext, precededBy, followedBy. The pointers point into texts, so each result is valid
    // only while its strings are unchanged; callers call fields() again after each edit.
    CharFields fields() const {
        return CharFields{texts[0].c_str(), texts[1].c_str(), 3,
                          texts[2].c_str(), texts[3].c_str(), texts[4].c_str(),
                          texts[5].c_str(), texts[6].c_str(), texts[7].c_str(),
                          texts[8].c_str(), texts[9].c_str(), 1,
                          texts[10].c_str(), texts[11].c_str()};
    }
};

// setFields returns true when it changed something. Afterwards sameFields holds for the same
// values, and the sample's non-empty special forms and context make both predicates true.
TEST(CharDef, SetFieldsStoresEveryFieldInOrder) {
    SampleValues sample;
    CharDef record = blankCharDef();
    EXPECT_TRUE(record.setFields(sample.fields()));
    EXPECT_STREQ(record.description, "desc");
    EXPECT_STREQ(record.source, "src");
    EXPECT_EQ(record.type, 3);
    const char* forms[kFormCount] = {"iso", "fin", "med", "ini", "alone", "winit", "wfc", "wfn"};
    for (int form = 0; form < kFormCount; ++form)
        EXPECT_STREQ(record.form(static_cast<FormIndex>(form)), forms[form]);
    EXPECT_EQ(record.connectsNext, 1);
    EXPECT_STREQ(record.precededBy, "pre");
    EXPECT_STREQ(record.followedBy, "fol");
    EXPECT_TRUE(record.sameFields(sample.fields()));
    EXPECT_TRUE(record.hasSpecialForms());
    EXPECT_TRUE(record.hasContext());
}

// Storing identical values again returns false and leaves the record identical to its copy.
// Changing connectsNext alone returns true and leaves the texts as they were.
TEST(CharDef, SetFieldsReportsOnlyRealChanges) {
    SampleValues sample;
    CharDef record = blankCharDef();
    record.setFields(sample.fields());
    const CharDef before = record;
    EXPECT_FALSE(record.setFields(sample.fields()));
    EXPECT_TRUE(sameRecord(record, before));

    CharFields changed = sample.fields();
    changed.connectsNext = 0;
    EXPECT_TRUE(record.setFields(changed));
    EXPECT_EQ(record.connectsNext, 0);
    EXPECT_STREQ(record.isolateForm, "iso");
}

// Texts are cut rather than refused: the final form keeps at most 8 bytes ("123456789" becomes
// "12345678"), the description 30 of 31.
TEST(CharDef, SetFieldsCutsToCapacity) {
    CharDef record = blankCharDef();
    CharFields values = record.fields();
    values.finalForm = "123456789";
    values.description = "abcdefghijklmnopqrstuvwxyz01234";  // 31 bytes
    EXPECT_TRUE(record.setFields(values));
    EXPECT_STREQ(record.finalForm, "12345678");
    EXPECT_STREQ(record.description, "abcdefghijklmnopqrstuvwxyz0123");
}

// A value-initialised CharFields has null texts and zero numbers. Null reads as "", so a blank
// record sees no change.
TEST(CharDef, NullTextCountsAsEmpty) {
    CharDef record = blankCharDef();
    CharFields values{};
    EXPECT_FALSE(record.setFields(values));
    EXPECT_TRUE(record.sameFields(values));
}

TEST(CharDef, SameFieldsNoticesEachField) {
    SampleValues sample;
    CharDef record = blankCharDef();
    record.setFields(sample.fields());
    // Each of the twelve texts in turn gets an "x" and is restored with pop_back before the next,
    // so exactly one field differs at a time.
    for (std::string& text : sample.texts) {
        text += "x";
        EXPECT_FALSE(record.sameFields(sample.fields())) << text;
        text.pop_back();
    }
    CharFields values = sample.fields();
    values.type = 2;
    EXPECT_FALSE(record.sameFields(values));
    values = sample.fields();
    values.connectsNext = 0;
    EXPECT_FALSE(record.sameFields(values));
}

// Bytes at or above 0x80 must pass through unchanged in the source and in the description
// (makeRecord's fourth argument).
TEST(CharDef, BytesAboveAsciiAreKept) {
    CharDef record = makeRecord("\x80\xFF\x01", "", "", "caf\xE9");
    EXPECT_STREQ(record.source, "\x80\xFF\x01");
    EXPECT_STREQ(record.description, "caf\xE9");
}

// expected is the column findText returns, 0 when nothing matches.
struct FindCase {
    const char* text;
    int group;
    int firstColumn;
    int expected;
};

TEST(CharDef, FindText) {
    CharDef record = blankCharDef();
    CharFields values = record.fields();
    values.description = "alpha a";
    values.source = "sa";
    values.isolateForm = "xa";
    values.medialForm = "ya";
    values.wordAloneForm = "zz";
    values.precededBy = "zz";
    record.setFields(values);

    // In group 3, "a" lies in the isolate form (column 3) and the medial form (column 5), so
    // starting at 3 gives 3 and starting at 4 gives 5. In groups 1 and 2, a start equal to the
    // matching column already counts as passed.
    const FindCase cases[] = {
        {"a", 3, 4, 5},   // the isolate column lies left of the first column
        {"a", 3, 3, 3},
        {"a", 3, 0, 3},
        {"a", 3, 6, 0},
        {"a", 1, 0, 1},
        {"a", 1, 1, 0},  // description column already passed
        {"a", 2, 1, 2},
        {"a", 2, 2, 0},
        {"zz", 3, 0, 0},  // special forms and context are never searched
        {"q", 1, 0, 0},
        {"", 2, 0, 0},  // special case: is the source empty?
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(record.findText(c.text, c.group, c.firstColumn), c.expected)
            << c.text << " group " << c.group << " from " << c.firstColumn;

    // An empty text in group 2 asks about the source instead. The blank record answers 1 while
    // firstColumn is below 2; the record with source "sa" answers 0.
    CharDef blank = blankCharDef();
    EXPECT_EQ(blank.findText("", 2, 0), 1);
    EXPECT_EQ(blank.findText("", 2, 1), 1);
    EXPECT_EQ(blank.findText("", 2, 2), 0);
}

TEST(CharDef, FindTextIsCaseSensitive) {
    CharDef record = makeRecord("A");
    EXPECT_EQ(record.findText("a", 2, 0), 0);
    EXPECT_EQ(record.findText("A", 2, 0), 2);
}

// The sentinel is exactly eight 0xFF bytes; seven, nine, an empty string or null are not.
TEST(CharDef, Sentinel) {
    EXPECT_EQ(std::string(kSentinelSource), std::string(8, '\xFF'));
    EXPECT_TRUE(isSentinel(kSentinelSource));
    EXPECT_FALSE(isSentinel(std::string(7, '\xFF').c_str()));
    EXPECT_FALSE(isSentinel(std::string(9, '\xFF').c_str()));
    EXPECT_FALSE(isSentinel(""));
    EXPECT_FALSE(isSentinel(nullptr));
}

}  // namespace
