#include "render/engine/SourceIndex.h"

#include <algorithm>
#include <cstring>

namespace {

bool bytesBefore(const Text& text, std::size_t position, const char* bytes, std::size_t length) {
    return length == 0 ||
           (length <= position && std::memcmp(text.bytes + position - length, bytes, length) == 0);
}

bool bytesAt(const Text& text, std::size_t position, const char* bytes, std::size_t length) {
    return length == 0 || (length <= text.length - position &&
                           std::memcmp(text.bytes + position, bytes, length) == 0);
}

using Children = std::vector<std::pair<unsigned char, std::uint32_t>>;

Children::const_iterator findSlot(const Children& children, unsigned char byte) {
    return std::lower_bound(children.begin(), children.end(), byte,
                            [](const auto& entry, unsigned char b) { return entry.first < b; });
}

bool sameContext(const CharDef& a, const CharDef& b) {
    return std::strcmp(a.precededBy, b.precededBy) == 0 &&
           std::strcmp(a.followedBy, b.followedBy) == 0;
}

}  // namespace

SourceIndex::SourceIndex(const DefinitionTable& table) : nodes_(1) {
    for (std::size_t i = 0; i < table.size(); ++i) add(table.at(i));
}

void SourceIndex::add(const CharDef& record) {
    if (record.source[0] == '\0') return;  // blank rows render nothing
    if (isSentinel(record.source)) {
        addCandidate(sentinel_, record);
        return;
    }
    std::uint32_t node = 0;
    for (const char* p = record.source; *p != '\0'; ++p) {
        auto byte = static_cast<unsigned char>(*p);
        std::uint32_t next = child(node, byte);
        node = next != kNone ? next : addChild(node, byte);
    }
    addCandidate(nodes_[node].candidates, record);
}

// Once a record without context is listed, it always matches, so later ones never
// count; a later record with the same context as an earlier one never counts either.
void SourceIndex::addCandidate(Candidates& list, const CharDef& record) {
    for (const Candidate& listed : list) {
        if (!listed.definition->hasContext() || sameContext(*listed.definition, record)) return;
    }
    list.push_back({&record, static_cast<std::uint8_t>(std::strlen(record.source)),
                    static_cast<std::uint8_t>(std::strlen(record.precededBy)),
                    static_cast<std::uint8_t>(std::strlen(record.followedBy))});
}

std::uint32_t SourceIndex::child(std::uint32_t node, unsigned char byte) const {
    if (node == 0) return firstByte_[byte];
    const auto& children = nodes_[node].children;
    auto it = findSlot(children, byte);
    return it != children.end() && it->first == byte ? it->second : kNone;
}

std::uint32_t SourceIndex::addChild(std::uint32_t node, unsigned char byte) {
    auto created = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    if (node == 0) {
        firstByte_[byte] = created;
    } else {
        auto& children = nodes_[node].children;
        children.insert(findSlot(children, byte), {byte, created});
    }
    return created;
}

const CharDef* SourceIndex::firstMatch(const Candidates& list, const Text& text,
                                       std::size_t position) {
    for (const Candidate& c : list) {
        const CharDef& record = *c.definition;
        if (bytesBefore(text, position, record.precededBy, c.precededLength) &&
            bytesAt(text, position + c.sourceLength, record.followedBy, c.followedLength)) {
            return &record;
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
    while (depth < kFieldCapacity && position + depth < text.length) {
        node = child(node, text.bytes[position + depth]);
        if (node == kNone) break;
        path[depth++] = node;
    }
    for (; depth > 0; --depth) {
        if (const CharDef* found = firstMatch(nodes_[path[depth - 1]].candidates, text, position)) {
            return {found, depth};
        }
    }
    if (!sentinel_.empty() && bytesAt(text, position, kSentinelSource, kFieldCapacity)) {
        return {firstMatch(sentinel_, text, position), kFieldCapacity};
    }
    return {nullptr, 0};
}
