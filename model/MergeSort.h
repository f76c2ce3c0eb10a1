// The stable sort that puts a table into the order of precedes and never fails for lack
// of memory: compact keys when they can be had (KeySort.h), else a merge sort through
// whatever buffer memory allows.
#pragma once

#include <cstddef>
#include <deque>

#include "model/CharDef.h"
#include "model/Collation.h"

// Number of records the sort can merge without asking for memory.
constexpr std::size_t kStaticSortBufferRecords = 117;

// Stable sort. A table of more than kStaticSortBufferRecords is sorted through an array of
// compact keys (built on a second thread too for large tables, when one can be started),
// each record then moved once; when that array cannot be had, a merge sort
// asks for a buffer as large as the table, halving the request on failure down to the
// static buffer, so it never fails for lack of memory.
void stableSortDefinitions(std::deque<CharDef>& records, const CollationTable& collation);

// Test seam: the function that obtains a sort buffer of n records (nullptr for failure)
// and the one that releases it. Passing nullptr restores the defaults.
using SortBufferAllocator = CharDef* (*)(std::size_t count);
using SortBufferReleaser = void (*)(CharDef* buffer);
void setSortBufferAllocator(SortBufferAllocator allocate, SortBufferReleaser release);
