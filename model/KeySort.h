// The fast path of the table's sort: each record's place as a compact key, the keys
// sorted by radix passes that two threads share on a large table, then each record moved
// once or only its position noted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "model/CharDef.h"
#include "model/Collation.h"

// One record's place in the order: its source as eight ranked bytes (rank - 1, the end of
// the source as 255, above every byte), then its class, then its index for stability.
struct SortKey {
    std::uint64_t source;
    std::uint64_t order;  // class << 32 | index
};

// The key of a record for a collation not known yet (qfm fmt meets the ABC text only by
// the end of the file): its source bytes as they are, zero past the end, and its class.
SortKey unrankedKey(const CharDef& record);

// Where each record would stand after stableSortDefinitions, for records known only by
// their unranked keys, in table order: the record at positions[k] comes k-th. The
// collation is one from makeCollation. The keys are used up. Throws std::bad_alloc
// when there is no room for the positions.
std::vector<std::uint32_t> sortUnrankedKeys(std::vector<SortKey>& keys,
                                            const CollationTable& collation);

// Sorts the records as stableSortDefinitions does through an array of keys. False, with
// the records untouched, when that array cannot be had or the keys would not stand for
// precedes under this collation; the caller then merges the records themselves.
bool sortByKeys(std::deque<CharDef>& records, const CollationTable& collation);

// Test seam: the function that obtains the key array of the given size in bytes (nullptr
// for failure) and the one that releases it. Passing nullptr restores malloc and free.
using SortKeyAllocator = void* (*)(std::size_t bytes);
using SortKeyReleaser = void (*)(void* keys);
void setSortKeyAllocator(SortKeyAllocator allocate, SortKeyReleaser release);
