/*
 * Exercises DefinitionTable, a growing sequence of CharDef records. The tests cover appending
 * through setFields or whole records, padding to kMinimumRecords, lookup by equal fields, sorting
 * under the program's or a given collation, and removal. The fixture resets the shared program
 * collation to identity before each test and compares whole orders through the list of sources.
 */
#include "model/DefinitionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Collation.h"
#include "tests/support/Records.h"

namespace {

class Table : public ::testing::Test {
protected:
    void SetUp() override { buildCollation(std::nullopt); }

    void fill(const std::vector<std::string>& sources) {
        for (const std::string& source : sources) table.appendRecord(makeRecord(source));
    }
    std::vector<std::string> sources() const {
        std::vector<std::string> result;
        for (std::size_t index = 0; index < table.size(); ++index)
            result.push_back(table.at(index).source);
        return result;
    }

    DefinitionTable table;
};

// append goes through setFields, so the 9-byte source is cut to 8 while the other fields are kept.
TEST_F(Table, AppendFillsARecordThroughSetFields) {
    CharDef model = makeRecord("123456789", "p", "f", "d");
    CharFields values = model.fields();
    values.source = "123456789";
    values.type = 2;
    table.append(values);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_STREQ(table.at(0).source, "12345678");
    EXPECT_EQ(table.at(0).type, 2);
    EXPECT_STREQ(table.at(0).followedBy, "f");
}

// The first record's address is unchanged after 1000 appends, so growth never moves existing
// records and references to them stay valid.
TEST_F(Table, AppendKeepsExistingRecordsInPlace) {
    fill({"a"});
    const CharDef* first = &table.at(0);
    for (int count = 0; count < 1000; ++count) table.appendBlank();
    EXPECT_EQ(first, &table.at(0));
    EXPECT_STREQ(first->source, "a");
}

// Padding an empty table yields kMinimumRecords blank records; removeLast on an empty table does
// nothing.
TEST_F(Table, PadAndRemoveLast) {
    table.padToMinimum();
    EXPECT_EQ(table.size(), kMinimumRecords);
    for (std::size_t index = 0; index < table.size(); ++index)
        EXPECT_TRUE(sameRecord(table.at(index), blankCharDef()));
    table.removeLast();
    EXPECT_EQ(table.size(), kMinimumRecords - 1);
    DefinitionTable empty;
    empty.removeLast();
    EXPECT_EQ(empty.size(), 0u);
}

// All fields take part in the comparison: two equal records resolve to the lower index, and record
// 2, which differs only in type, is found at 2.
TEST_F(Table, IndexOfFindsTheFirstEqualRecord) {
    fill({"a", "b", "b"});
    table.at(2).type = 1;
    EXPECT_EQ(table.indexOf(makeRecord("b").fields()), 1u);
    EXPECT_EQ(table.indexOf(table.at(2).fields()), 2u);
    EXPECT_EQ(table.indexOf(makeRecord("c").fields()), std::nullopt);
}

// Under identity, "ab" precedes "a" precedes "b", with the empty source last. Under "ba", 'b'
// comes first.
TEST_F(Table, SortUsesTheProgramOrOwnCollation) {
    fill({"", "b", "a", "ab"});
    table.sort();
    EXPECT_EQ(sources(), (std::vector<std::string>{"ab", "a", "b", ""}));
    table.sort(makeCollation("ba"));
    EXPECT_EQ(sources(), (std::vector<std::string>{"b", "ab", "a", ""}));
}

struct RemoveCase {
    std::vector<std::string> before;
    std::size_t index;
    std::vector<std::string> after;
};

TEST_F(Table, RemoveAt) {
    const std::string mark = kSentinelSource;
    // removeAt also leaves the rest sorted and padded: taking "h" from ten unsorted records gives
    // the other nine in order, and an index past the end changes nothing. A user record carrying
    // the sentinel sorts last and stays unless it is the one chosen.
    const RemoveCase cases[] = {
        {{"a", "b", "c", "", "", "", ""}, 1, {"a", "c", "", "", "", "", ""}},
        {{"j", "c", "a", "h", "b", "i", "d", "g", "e", "f"},
         3,
         {"a", "b", "c", "d", "e", "f", "g", "i", "j"}},
        {{"a", "b", "c", "d", "e", "f", "g"}, 7, {"a", "b", "c", "d", "e", "f", "g"}},
        // A user record that carries the removal mark is removed only when chosen.
        {{mark, "b", "a", "c", "d", "e", "f", "g"}, 2, {"b", "c", "d", "e", "f", "g", mark}},
        {{"a", mark, "b", "c", "d", "e", "f", "g"}, 1, {"a", "b", "c", "d", "e", "f", "g"}},
    };
    for (const RemoveCase& c : cases) {
        DefinitionTable fresh;
        // Assigning an empty table resets the fixture between cases.
        table = fresh;
        fill(c.before);
        table.removeAt(c.index);
        EXPECT_EQ(sources(), c.after) << "removing " << c.index;
    }
}

// Descriptions stay with their sources, so whole records move, and three records shrink to two
// before padding to kMinimumRecords.
TEST_F(Table, RemoveAtKeepsTheOtherFieldsOfEachRecord) {
    table.appendRecord(makeRecord("b", "", "", "bee"));
    table.appendRecord(makeRecord("a", "", "", "ay"));
    table.appendRecord(makeRecord("c", "", "", "see"));
    table.removeAt(1);
    ASSERT_EQ(table.size(), kMinimumRecords);
    EXPECT_STREQ(table.at(0).description, "bee");
    EXPECT_STREQ(table.at(1).description, "see");
}

// EXPECT_EXIT runs the call in a child process, which must print exactly "out of memory" and a
// newline and exit with 1.
TEST(TableDeathTest, OutOfMemoryEndsTheProgram) {
    EXPECT_EXIT(exitOutOfMemory(), ::testing::ExitedWithCode(1), "^out of memory\n$");
}

}  // namespace
