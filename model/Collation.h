// Byte ranks from a document's ABC text and the ordering of two definitions. The sorts
// that put a table into this order are in MergeSort.h (the stable sort of the table) and
// KeySort.h (the fast path through compact keys).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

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

// The position of the first record that precedes the one before it; the size when the
// table is in order.
std::size_t firstDescent(const std::deque<CharDef>& records, const CollationTable& collation);

// The sorts compare often; most sources do not even begin like the sentinel.
inline bool hasSentinelSource(const CharDef& record) {
    return record.source[0] == kSentinelSource[0] && isSentinel(record.source);
}
