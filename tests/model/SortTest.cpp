#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/KeySort.h"
#include "model/MergeSort.h"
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

std::vector<std::size_t> keyRequests;
int keyReleases = 0;

void* keysFail(std::size_t bytes) {
    keyRequests.push_back(bytes);
    return nullptr;
}

void* keysCounted(std::size_t bytes) {
    keyRequests.push_back(bytes);
    return std::malloc(bytes);
}

void countKeyRelease(void* keys) {
    ++keyReleases;
    std::free(keys);
}

class SortBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        requests.clear();
        releases = 0;
        keyRequests.clear();
        keyReleases = 0;
    }
    void TearDown() override {
        setSortBufferAllocator(nullptr, nullptr);
        setSortKeyAllocator(nullptr, nullptr);
    }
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

std::deque<CharDef> stableSorted(std::deque<CharDef> records, const CollationTable& collation) {
    std::stable_sort(records.begin(), records.end(),
                     [&](const CharDef& a, const CharDef& b) { return precedes(a, b, collation); });
    return records;
}

void expectSortedLikeStableSort(std::deque<CharDef> records, const CollationTable& collation) {
    std::deque<CharDef> expected = stableSorted(records, collation);
    stableSortDefinitions(records, collation);
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t index = 0; index < records.size(); ++index)
        ASSERT_TRUE(sameRecord(records[index], expected[index])) << "at " << index;
}

TEST_F(SortBuffer, MatchesStableSortWhateverBufferItGets) {
    const SortKeyAllocator keyAllocators[] = {nullptr, keysFail};
    const SortBufferAllocator allocators[] = {nullptr, alwaysFail, smallOnly, plenty};
    const std::size_t sizes[] = {0, 1, 7, 8, 117, 118, 119, 600, 2500};
    const CollationTable collations[] = {makeCollation(nullptr), makeCollation("z\xE9" "ba")};
    unsigned seed = 1;
    for (SortKeyAllocator allocateKeys : keyAllocators)
        for (SortBufferAllocator allocate : allocators) {
            setSortKeyAllocator(allocateKeys, nullptr);
            setSortBufferAllocator(allocate, allocate ? countRelease : nullptr);
            for (std::size_t size : sizes)
                for (const CollationTable& collation : collations) {
                    SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
                    expectSortedLikeStableSort(randomTable(size, seed++), collation);
                }
        }
}

// Without the key array the records are merged through a buffer: requests halve until
// one succeeds or the static buffer is reached; a buffer that was obtained is released
// after the sort.
TEST_F(SortBuffer, HalvesTheRequestDownToTheStaticBuffer) {
    setSortKeyAllocator(keysFail, countKeyRelease);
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
    EXPECT_EQ(keyReleases, 0);
}

// A key array that was obtained is released, and the records need no buffer then.
TEST_F(SortBuffer, KeysSpareTheRecordBuffer) {
    setSortKeyAllocator(keysCounted, countKeyRelease);
    setSortBufferAllocator(plenty, countRelease);
    std::deque<CharDef> records = randomTable(1000, 8);
    stableSortDefinitions(records, makeCollation(nullptr));
    EXPECT_EQ(keyRequests.size(), 1u);
    EXPECT_EQ(keyReleases, 1);
    EXPECT_TRUE(requests.empty());
}

TEST_F(SortBuffer, SmallTablesNeverAsk) {
    setSortBufferAllocator(plenty, countRelease);
    setSortKeyAllocator(keysCounted, countKeyRelease);
    std::deque<CharDef> records = randomTable(kStaticSortBufferRecords, 9);
    stableSortDefinitions(records, makeCollation(nullptr));
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(keyRequests.empty());
}

// What Add, Duplicate and Remove leave (a table in order, perhaps with one record
// appended) is put in order without asking for memory.
TEST_F(SortBuffer, TablesInOrderButForTheLastRecordNeverAsk) {
    setSortBufferAllocator(plenty, countRelease);
    setSortKeyAllocator(keysCounted, countKeyRelease);
    CollationTable collation = makeCollation("ba");
    std::deque<CharDef> records = randomTable(2000, 11);
    stableSortDefinitions(records, collation);
    keyRequests.clear();
    requests.clear();
    const CharDef appended[] = {records[0], records[1000], records.back(), makeRecord("b"),
                                makeRecord(""), makeRecord(kSentinelSource)};
    for (const CharDef& record : appended) {
        records.push_back(record);
        expectSortedLikeStableSort(records, collation);
        stableSortDefinitions(records, collation);
        records.erase(records.begin() + 500);
        expectSortedLikeStableSort(records, collation);
    }
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(keyRequests.empty());
}

// Sources of up to eight bytes over a few values, the largest included, so that prefixes,
// full-length sources, near-sentinels and the sentinel itself meet; both context fields.
std::deque<CharDef> generatedTable(std::size_t size, std::mt19937& random) {
    const char alphabet[] = {'a', 'b', '\xE9', '\xFF', '\x01'};
    std::deque<CharDef> records;
    for (std::size_t index = 0; index < size; ++index) {
        std::string source;
        switch (random() % 8) {
        case 0: source = kSentinelSource; break;
        case 1: source = std::string(random() % 8, '\xFF'); break;
        case 2: source = std::string(8, alphabet[random() % 5]); break;
        default:
            for (std::size_t length = random() % 9; length > 0; --length)
                source += alphabet[random() % (random() % 2 ? 2 : 5)];
        }
        records.push_back(makeRecord(source, random() % 3 ? "" : "c", random() % 4 ? "" : "d",
                                     std::to_string(index)));
    }
    return records;
}

// The same order as positions from the records' unranked keys, as qfm fmt sorts them.
void expectPositionsLikeStableSort(const std::deque<CharDef>& records,
                                   const CollationTable& collation) {
    std::deque<CharDef> expected = stableSorted(records, collation);
    std::vector<SortKey> keys;
    for (const CharDef& record : records) keys.push_back(unrankedKey(record));
    std::vector<std::uint32_t> positions = sortUnrankedKeys(keys, collation);
    ASSERT_EQ(positions.size(), records.size());
    for (std::size_t index = 0; index < positions.size(); ++index)
        ASSERT_TRUE(sameRecord(records[positions[index]], expected[index])) << "position " << index;
}

// An ABC text of random length over random bytes, repeats included.
std::string randomAbc(std::mt19937& random) {
    std::string abc;
    for (std::size_t length = random() % 300; length > 0; --length)
        abc += static_cast<char>(1 + random() % 255);
    return abc;
}

// The inputs the sort meets: random, reversed, already in order, in order but for a few
// records moved or one appended, and all equivalent.
TEST_F(SortBuffer, MatchesStableSortOnGeneratedTables) {
    std::mt19937 random(2024);
    auto precedesUnder = [](const CollationTable& collation) {
        return [&collation](const CharDef& a, const CharDef& b) { return precedes(a, b, collation); };
    };
    for (int round = 0; round < 40; ++round) {
        CollationTable collation = round % 4 == 0 ? makeCollation(nullptr)
                                                  : makeCollation(randomAbc(random).c_str());
        // 70000 records are enough for the sort to share the work with a second thread.
        const std::size_t sizes[] = {118, 1000, 20000, 118, 1000, 70000};
        std::deque<CharDef> records = generatedTable(sizes[round % 6], random);
        switch (round % 5) {
        case 1: std::reverse(records.begin(), records.end()); break;
        case 2:
            std::stable_sort(records.begin(), records.end(), precedesUnder(collation));
            for (int swaps = 0; swaps < 3; ++swaps)
                std::swap(records[random() % records.size()], records[random() % records.size()]);
            break;
        case 3:
            std::stable_sort(records.begin(), records.end(), precedesUnder(collation));
            records.push_back(records[random() % records.size()]);
            break;
        case 4:
            for (CharDef& record : records) std::strcpy(record.source, "ab");
            break;
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        expectPositionsLikeStableSort(records, collation);
        expectSortedLikeStableSort(records, collation);
    }
}

// qfm fmt knows its records only by their unranked keys: the positions are those of the
// stable sort, through the radix passes or, without room for them, where the keys are.
TEST_F(SortBuffer, UnrankedKeysGiveThePositionsOfTheStableSort) {
    std::mt19937 random(77);
    const SortKeyAllocator keyAllocators[] = {nullptr, keysFail};
    for (SortKeyAllocator allocateKeys : keyAllocators) {
        setSortKeyAllocator(allocateKeys, nullptr);
        for (int round = 0; round < 6; ++round) {
            CollationTable collation = round % 3 == 0 ? makeCollation(nullptr)
                                                      : makeCollation(randomAbc(random).c_str());
            const std::size_t sizes[] = {0, 1, 1000, 70000};
            std::deque<CharDef> records = generatedTable(sizes[round % 4], random);
            SCOPED_TRACE(testing::Message() << "round " << round);
            expectPositionsLikeStableSort(records, collation);
        }
    }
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
