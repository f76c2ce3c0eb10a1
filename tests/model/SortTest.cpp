#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/Collation.h"
#include "tests/support/Records.h"

namespace {

std::vector<std::size_t> requests;
int releases = 0;

CharDef* alwaysFail(std::size_t count) {
    requests.push_back(count);
    return nullptr;
}

// Succeeds only for buffers much smaller than the tables below, so merges run partly
// through the buffer and partly by rotation.
CharDef* smallOnly(std::size_t count) {
    requests.push_back(count);
    return count <= 150 ? new CharDef[count] : nullptr;
}

CharDef* plenty(std::size_t count) {
    requests.push_back(count);
    return new CharDef[count];
}

void countRelease(CharDef* buffer) {
    ++releases;
    delete[] buffer;
}

class SortBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        requests.clear();
        releases = 0;
    }
    void TearDown() override { setSortBufferAllocator(nullptr, nullptr); }
};

// Short sources over a small alphabet and frequent contexts give many equivalent
// records; the description numbers each record so stability can be checked.
std::deque<CharDef> randomTable(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::deque<CharDef> records;
    for (std::size_t index = 0; index < size; ++index) {
        std::string source;
        std::size_t length = random() % 4;
        for (std::size_t k = 0; k < length; ++k) source += "ab\xE9z"[random() % 4];
        if (random() % 50 == 0) source = kSentinelSource;
        std::string context = random() % 3 == 0 ? "c" : "";
        records.push_back(makeRecord(source, context, "", std::to_string(index)));
    }
    return records;
}

void expectSortedLikeStableSort(std::deque<CharDef> records, const CollationTable& collation) {
    std::deque<CharDef> expected = records;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const CharDef& a, const CharDef& b) { return precedes(a, b, collation); });
    stableSortDefinitions(records, collation);
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t index = 0; index < records.size(); ++index)
        ASSERT_TRUE(sameRecord(records[index], expected[index])) << "at " << index;
}

TEST_F(SortBuffer, MatchesStableSortWhateverBufferItGets) {
    const SortBufferAllocator allocators[] = {nullptr, alwaysFail, smallOnly, plenty};
    const std::size_t sizes[] = {0, 1, 7, 8, 117, 118, 119, 600, 2500};
    const CollationTable collations[] = {makeCollation(nullptr), makeCollation("z\xE9" "ba")};
    unsigned seed = 1;
    for (SortBufferAllocator allocate : allocators) {
        setSortBufferAllocator(allocate, allocate ? countRelease : nullptr);
        for (std::size_t size : sizes)
            for (const CollationTable& collation : collations) {
                SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
                expectSortedLikeStableSort(randomTable(size, seed++), collation);
            }
    }
}

// Requests halve until one succeeds or the static buffer is reached; a buffer that was
// obtained is released after the sort.
TEST_F(SortBuffer, HalvesTheRequestDownToTheStaticBuffer) {
    struct RequestCase {
        SortBufferAllocator allocate;
        std::vector<std::size_t> requests;
        int releases;
    };
    const RequestCase cases[] = {
        {alwaysFail, {1000, 500, 250, 125}, 0},
        {smallOnly, {1000, 500, 250, 125}, 1},
        {plenty, {1000}, 1},
    };
    for (const RequestCase& c : cases) {
        requests.clear();
        releases = 0;
        setSortBufferAllocator(c.allocate, countRelease);
        std::deque<CharDef> records = randomTable(1000, 7);
        stableSortDefinitions(records, makeCollation(nullptr));
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(releases, c.releases);
    }
}

TEST_F(SortBuffer, SmallTablesNeverAsk) {
    setSortBufferAllocator(plenty, countRelease);
    std::deque<CharDef> records = randomTable(kStaticSortBufferRecords, 9);
    stableSortDefinitions(records, makeCollation(nullptr));
    EXPECT_TRUE(requests.empty());
}

TEST_F(SortBuffer, SortingTwiceChangesNothing) {
    std::deque<CharDef> records = randomTable(300, 10);
    CollationTable collation = makeCollation(nullptr);
    stableSortDefinitions(records, collation);
    std::deque<CharDef> once = records;
    stableSortDefinitions(records, collation);
    for (std::size_t index = 0; index < records.size(); ++index)
        EXPECT_TRUE(sameRecord(records[index], once[index]));
}

}  // namespace
