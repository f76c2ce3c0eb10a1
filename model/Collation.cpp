/*
 * Builds byte-rank tables and orders two definitions by their sources under one. One program-wide
 * table is kept: it starts as the identity and is replaced by buildCollation. makeCollation ranks
 * bytes first as abc lists them, then by value. precedes uses the ranks byte by byte, with the
 * sentinel last.
 */
#include "model/Collation.h"

#include <cstdint>

namespace {

CollationTable identityCollation() {
    CollationTable table;
    for (int value = 0; value < 256; ++value) table.rank[value] = static_cast<std::uint8_t>(value);
    return table;
}

CollationTable& sharedCollation() {
    // A function-local static, built on first use, so programCollation gives identity ranks before
    // any buildCollation.
    static CollationTable table = identityCollation();
    return table;
}

}  // namespace

CollationTable makeCollation(const char* abc) {
    if (abc == nullptr || *abc == '\0') return identityCollation();
    // Byte 0 keeps rank 0, as no source byte ever reaches it. Every other byte gets a distinct
    // rank from 1 to 255.
    CollationTable table{};
    int next = 1;
    for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(abc); *byte; ++byte)
        if (table.rank[*byte] == 0) table.rank[*byte] = static_cast<std::uint8_t>(next++);
    for (int value = 1; value < 256; ++value)
        if (table.rank[value] == 0) table.rank[value] = static_cast<std::uint8_t>(next++);
    return table;
}

const CollationTable& programCollation() { return sharedCollation(); }

void buildCollation(const std::optional<std::string>& abc) {
    sharedCollation() = makeCollation(abc ? abc->c_str() : nullptr);
}

bool precedes(const CharDef& a, const CharDef& b, const CollationTable& collation) {
    // Two sentinel records are equal, so neither precedes the other.
    if (hasSentinelSource(b)) return !hasSentinelSource(a);
    if (hasSentinelSource(a)) return false;
    const auto* x = reinterpret_cast<const unsigned char*>(a.source);
    const auto* y = reinterpret_cast<const unsigned char*>(b.source);
    // The end of a source ranks above every byte, so a longer source comes before its prefix.
    for (;; ++x, ++y) {
        if (*x == 0) {
            if (*y != 0) return false;
            break;
        }
        // For sources "ab" and "a", the loop reaches 'b' against the end of "a" and returns true.
        if (*y == 0) return true;
        if (*x != *y) return collation.rank[*x] < collation.rank[*y];
    }
    // Equal sources: only a record with context goes before one without.
    return a.hasContext() && !b.hasContext();
}

bool precedes(const CharDef& a, const CharDef& b) { return precedes(a, b, programCollation()); }

std::size_t firstDescent(const std::deque<CharDef>& records, const CollationTable& collation) {
    // With zero or one record the loop never runs, and the size is returned.
    for (std::size_t index = 1; index < records.size(); ++index)
        if (precedes(records[index], records[index - 1], collation)) return index;
    return records.size();
}
