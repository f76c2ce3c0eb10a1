/*
 * Builds a byte tree over the table's sources. Each node stands for one source prefix and lists,
 * in table order, the records whose source ends there; records that can never win are dropped as
 * they are added. match walks the tree along the input, then checks context in the candidate lists
 * from the deepest node up. Records with the sentinel source are tried last. decidedByByte and
 * decidedByTwoBytes read the tree's first two levels to say when one or two bytes fix the match,
 * so the lookup can skip the walk.
 */
#include "render/engine/SourceIndex.h"

#include <algorithm>
#include <cstring>

namespace {

// An empty context always matches; a context longer than position cannot fit before it.
bool bytesBefore(const Text& text, std::size_t position, const char* bytes, std::size_t length) {
    return length == 0 ||
           (length <= position && std::memcmp(text.bytes + position - length, bytes, length) == 0);
}

bool bytesAt(const Text& text, std::size_t position, const char* bytes, std::size_t length) {
    // For the followed context, position is just past a source that matched inside the text, so
    // text.length - position does not wrap.
    return length == 0 || (length <= text.length - position &&
                           std::memcmp(text.bytes + position, bytes, length) == 0);
}

using Children = std::vector<std::pair<unsigned char, std::uint32_t>>;

// children stays sorted by byte, so the binary search gives the byte's entry or the slot where it
// belongs.
Children::const_iterator findSlot(const Children& children, unsigned char byte) {
    return std::lower_bound(children.begin(), children.end(), byte,
                            [](const auto& entry, unsigned char b) { return entry.first < b; });
}

bool sameContext(const CharDef& a, const CharDef& b) {
    return std::strcmp(a.precededBy, b.precededBy) == 0 &&
           std::strcmp(a.followedBy, b.followedBy) == 0;
}

}  // namespace

// Node 0 is the root. matchable_ starts all false, and records are added in table order, the order
// each candidate list keeps.
SourceIndex::SourceIndex(const DefinitionTable& table) : nodes_(1), matchable_(table.size()) {
    for (std::size_t i = 0; i < table.size(); ++i) add(table.at(i), static_cast<std::uint32_t>(i));
}

void SourceIndex::add(const CharDef& record, std::uint32_t index) {
    if (record.source[0] == '\0') return;  // blank rows render nothing
    if (isSentinel(record.source)) {
        addCandidate(sentinel_, record, index);
        return;
    }
    std::uint32_t node = 0;
    for (const char* p = record.source; *p != '\0'; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        std::uint32_t next = child(node, byte);
        // The walk follows the existing path and creates nodes for the rest, so sources with a
        // common prefix share nodes.
        node = next != kNone ? next : addChild(node, byte);
    }
    addCandidate(nodes_[node].candidates, record, index);
}

// Once a record without context is listed, it always matches, so later ones never
// count; a later record with the same context as an earlier one never counts either.
void SourceIndex::addCandidate(Candidates& list, const CharDef& record, std::uint32_t index) {
    for (const Candidate& listed : list) {
        // The first record offered to an empty list is always taken, so a node that ends a source
        // never has an empty list.
        if (!listed.definition->hasContext() || sameContext(*listed.definition, record)) return;
    }
    matchable_[index] = true;
    list.push_back({&record, index, static_cast<std::uint8_t>(std::strlen(record.source)),
                    static_cast<std::uint8_t>(std::strlen(record.precededBy)),
                    static_cast<std::uint8_t>(std::strlen(record.followedBy))});
}

std::uint32_t SourceIndex::child(std::uint32_t node, unsigned char byte) const {
    // The root's children are read from firstByte_ directly; kNone there means that no source
    // starts with the byte.
    if (node == 0) return firstByte_[byte];
    const auto& children = nodes_[node].children;
    auto it = findSlot(children, byte);
    return it != children.end() && it->first == byte ? it->second : kNone;
}

std::uint32_t SourceIndex::addChild(std::uint32_t node, unsigned char byte) {
    auto created = static_cast<std::uint32_t>(nodes_.size());
    // emplace_back may move nodes_, so the parent's children are reached only after it.
    nodes_.emplace_back();
    if (node == 0) {
        firstByte_[byte] = created;
    } else {
        auto& children = nodes_[node].children;
        // Inserting at the found slot keeps children sorted.
        children.insert(findSlot(children, byte), {byte, created});
    }
    return created;
}

const SourceIndex::Candidate* SourceIndex::firstMatch(const Candidates& list, const Text& text,
                                                      std::size_t position) {
    for (const Candidate& c : list) {
        const CharDef& record = *c.definition;
        // The preceded context must end at position, and the followed context must start right
        // after the source.
        if (bytesBefore(text, position, record.precededBy, c.precededLength) &&
            bytesAt(text, position + c.sourceLength, record.followedBy, c.followedLength)) {
            return &c;
        }
    }
    return nullptr;
}

// The sources that match at a position lie on one path of the tree, and the sort puts a
// longer source before its prefixes, so the deepest node is tried first.
SourceIndex::Match SourceIndex::match(const Text& text, std::size_t position) const {
    std::uint32_t path[kFieldCapacity];
    std::size_t depth = 0;
    std::uint32_t node = 0;
    // The walk stops at the text's end, after kFieldCapacity bytes (the size of path), or where no
    // source goes on.
    while (depth < kFieldCapacity && position + depth < text.length) {
        node = child(node, text.bytes[position + depth]);
        if (node == kNone) break;
        path[depth++] = node;
    }
    for (; depth > 0; --depth) {
        if (const Candidate* found = firstMatch(nodes_[path[depth - 1]].candidates, text, position)) {
            // A node's depth is the length of the source ending there, so it is the match's
            // length.
            return {found->definition, depth, found->record};
        }
    }
    // Sentinel records are tried only when all kFieldCapacity bytes at position equal the sentinel
    // source.
    if (!sentinel_.empty() && bytesAt(text, position, kSentinelSource, kFieldCapacity)) {
        if (const Candidate* found = firstMatch(sentinel_, text, position))
            return {found->definition, kFieldCapacity, found->record};
    }
    return {nullptr, 0, 0};
}

bool SourceIndex::decidedByByte(unsigned char byte, Match& match) const {
    std::uint32_t node = firstByte_[byte];
    if (node == kNone) {
        match = {nullptr, 0, 0};
        // No source starts with the byte, so it is undefined. The exception is a byte that starts
        // the sentinel source while sentinel records exist; only the full check can decide that
        // case.
        return byte != static_cast<unsigned char>(kSentinelSource[0]) || sentinel_.empty();
    }
    const Node& found = nodes_[node];
    // A node without children ends a source, so its list has a front. A longer source, or context
    // on the first candidate, means later bytes decide.
    if (!found.children.empty() || found.candidates.front().definition->hasContext()) return false;
    match = {found.candidates.front().definition, 1, found.candidates.front().record};
    return true;
}

bool SourceIndex::decidedByTwoBytes(unsigned char byte, Match& alone,
                                    std::vector<std::pair<unsigned char, Match>>& matches) const {
    std::uint32_t node = firstByte_[byte];
    // The sentinel's first byte is left to match, since only it checks sentinel records.
    if (node == kNone || byte == static_cast<unsigned char>(kSentinelSource[0])) return false;
    auto contextFree = [](const Candidates& list) {
        // If the list is empty, or its first candidate has no context, the first candidate always
        // wins wherever its source is present.
        return list.empty() || !list.front().definition->hasContext();
    };
    const Node& first = nodes_[node];
    if (!contextFree(first.candidates)) return false;
    matches.clear();
    // When this returns false partway, matches keeps the entries gathered so far.
    for (const auto& [second, child] : first.children) {
        const Node& next = nodes_[child];
        // Each second byte must end a source of exactly two bytes whose first candidate always
        // wins.
        if (!next.children.empty() || next.candidates.empty() || !contextFree(next.candidates))
            return false;
        const Candidate& c = next.candidates.front();
        matches.push_back({second, {c.definition, 2, c.record}});
    }
    // If the next byte makes no two-byte source, the one-byte source's first record wins; if there
    // is none, the byte is undefined.
    alone = first.candidates.empty()
                ? Match{nullptr, 0, 0}
                : Match{first.candidates.front().definition, 1, first.candidates.front().record};
    return true;
}
