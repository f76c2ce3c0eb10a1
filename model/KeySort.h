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

// Sorts the records as stableSortDefinitions does through an array of keys. False, with
// the records untouched, when that array cannot be had or the keys would not stand for
// precedes under this collation; the caller then merges the records themselves.
bool sortByKeys(std::deque<CharDef>& records, const CollationTable& collation);

// Where each record would stand after stableSortDefinitions, without moving any: the
// record at positions[k] comes k-th. Empty when the records are in order already, when
// there are few of them, or when the memory for it cannot be had; the caller then sorts.
std::vector<std::uint32_t> sortedPositions(const std::deque<CharDef>& records,
                                           const CollationTable& collation);

// Test seam: the function that obtains the key array of the given size in bytes (nullptr
// for failure) and the one that releases it. Passing nullptr restores malloc and free.
using SortKeyAllocator = void* (*)(std::size_t bytes);
using SortKeyReleaser = void (*)(void* keys);
void setSortKeyAllocator(SortKeyAllocator allocate, SortKeyReleaser release);
