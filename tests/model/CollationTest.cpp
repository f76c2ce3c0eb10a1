/*
 * makeCollation turns an ABC string into a 256-entry rank table. Byte 0 keeps rank 0, each
 * distinct ABC byte takes the next rank from 1 in order of first appearance, and the other bytes
 * follow in ascending order. precedes orders records through such a table. buildCollation sets a
 * table shared by the whole program, which the two-argument precedes uses.
 */
#include "model/Collation.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/Records.h"

namespace {

TEST(Collation, IdentityWithoutAbc) {
    for (const char* abc : {static_cast<const char*>(nullptr), ""}) {
        CollationTable table = makeCollation(abc);
        for (int value = 0; value < 256; ++value) EXPECT_EQ(table.rank[value], value);
    }
}

TEST(Collation, AbcBytesFirstThenTheRestAscending) {
    CollationTable table = makeCollation("cab");
    EXPECT_EQ(table.rank[0], 0);
    EXPECT_EQ(table.rank['c'], 1);
    EXPECT_EQ(table.rank['a'], 2);
    EXPECT_EQ(table.rank['b'], 3);
    // After the three ABC bytes, byte 1 continues at rank 4.
    EXPECT_EQ(table.rank[1], 4);
    EXPECT_EQ(table.rank[2], 5);
    EXPECT_EQ(table.rank['`'], 99);  // 96: byte 97 was skipped in the second walk
    EXPECT_EQ(table.rank['d'], 100);
    EXPECT_EQ(table.rank[255], 255);
}

TEST(Collation, RepeatedBytesKeepTheirFirstRank) {
    CollationTable repeated = makeCollation("abab");
    CollationTable once = makeCollation("ab");
    for (int value = 0; value < 256; ++value) EXPECT_EQ(repeated.rank[value], once.rank[value]);
}

// With every byte from 255 down to 1, byte v gets rank 256 - v: 255 gets 1 and 1 gets 255.
TEST(Collation, FullAbcGivesRanksInItsOrder) {
    std::string abc;
    for (int value = 255; value >= 1; --value) abc += static_cast<char>(value);
    CollationTable table = makeCollation(abc.c_str());
    for (int value = 1; value < 256; ++value) EXPECT_EQ(table.rank[value], 256 - value);
}

struct PrecedesCase {
    const char* abc;
    CharDef a;
    CharDef b;
    bool aFirst;
    bool bFirst;
};

TEST(Collation, Precedes) {
    const std::string sentinel = kSentinelSource;
    // Each case is checked both ways, and false/false means equivalent. A source sorts before its
    // own prefix ("ab" before "a"), empty comes after other sources and the sentinel after
    // everything. With "ba", ABC bytes come before the rest. With equal sources, a record with
    // either context field comes first, and descriptions are never compared.
    const PrecedesCase cases[] = {
        {"", makeRecord("ab"), makeRecord("a"), true, false},
        {"", makeRecord("a"), makeRecord("b"), true, false},
        {"", makeRecord("b"), makeRecord(""), true, false},
        {"", makeRecord(""), makeRecord(sentinel), true, false},
        {"", makeRecord("\xFF\xFF\xFF\xFF\xFF\xFF\xFF"), makeRecord(sentinel), true, false},
        {"", makeRecord(sentinel), makeRecord(sentinel, "x"), false, false},
        {"", makeRecord("a"), makeRecord("\x80"), true, false},  // bytes are unsigned
        {"ba", makeRecord("b"), makeRecord("a"), true, false},
        {"ba", makeRecord("bz"), makeRecord("b"), true, false},
        {"ba", makeRecord("a"), makeRecord("c"), true, false},
        {"", makeRecord("x", "y"), makeRecord("x"), true, false},
        {"", makeRecord("x", "", "y"), makeRecord("x"), true, false},
        {"", makeRecord("x", "y"), makeRecord("x", "", "z"), false, false},
        {"", makeRecord("x"), makeRecord("x"), false, false},
        {"", makeRecord("x", "", "", "one"), makeRecord("x", "", "", "two"), false, false},
    };
    for (const PrecedesCase& c : cases) {
        CollationTable table = makeCollation(c.abc);
        EXPECT_EQ(precedes(c.a, c.b, table), c.aFirst) << c.a.source << " / " << c.b.source;
        EXPECT_EQ(precedes(c.b, c.a, table), c.bFirst) << c.b.source << " / " << c.a.source;
    }
}

// The table is shared state; passing std::nullopt restores identity, so rank['b'] becomes 'b'
// again.
TEST(Collation, ProgramTableFollowsBuildCollation) {
    CharDef a = makeRecord("a"), b = makeRecord("b");
    buildCollation(std::string("ba"));
    EXPECT_TRUE(precedes(b, a));
    EXPECT_EQ(programCollation().rank['b'], 1);
    buildCollation(std::nullopt);
    EXPECT_TRUE(precedes(a, b));
    EXPECT_EQ(programCollation().rank['b'], 'b');
}

}  // namespace
