// Byte ranks from a document's ABC text, the ordering of two definitions, and the
// stable sort that puts a table into the rendering engine's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/CharDef.h"

struct CollationTable {
    std::uint8_t rank[256];
};

// A table built from abc (identity ranks when abc is absent or empty).
CollationTable makeCollation(const char* abc);

// The program-wide table: identity until the first buildCollation.
const CollationTable& programCollation();
void buildCollation(const std::optional<std::string>& abc);

// True when a must come before b: longer sources before their prefixes, a context
// before none for the same source, the sentinel last.
bool precedes(const CharDef& a, const CharDef& b, const CollationTable& collation);
bool precedes(const CharDef& a, const CharDef& b);

// Number of records the sort can merge without asking for memory.
constexpr std::size_t kStaticSortBufferRecords = 117;

// Stable sort. A table of more than kStaticSortBufferRecords is sorted through an array of
// compact keys (built on a second thread too for large tables, when one can be started),
// each record then moved once; when that array cannot be had, a merge sort
// asks for a buffer as large as the table, halving the request on failure down to the
// static buffer, so it never fails for lack of memory.
void stableSortDefinitions(std::deque<CharDef>& records, const CollationTable& collation);

// Where each record would stand after stableSortDefinitions, without moving any: the
// record at positions[k] comes k-th. Empty when the records are in order already, when
// there are few of them, or when the memory for it cannot be had; the caller then sorts.
std::vector<std::uint32_t> sortedPositions(const std::deque<CharDef>& records,
                                           const CollationTable& collation);

// Test seam: the function that obtains a sort buffer of n records (nullptr for failure)
// and the one that releases it. Passing nullptr restores the defaults.
using SortBufferAllocator = CharDef* (*)(std::size_t count);
using SortBufferReleaser = void (*)(CharDef* buffer);
void setSortBufferAllocator(SortBufferAllocator allocate, SortBufferReleaser release);

// Test seam: the function that obtains the key array of the given size in bytes (nullptr
// for failure) and the one that releases it. Passing nullptr restores malloc and free.
using SortKeyAllocator = void* (*)(std::size_t bytes);
using SortKeyReleaser = void (*)(void* keys);
void setSortKeyAllocator(SortKeyAllocator allocate, SortKeyReleaser release);
