// Finds the definition that the engine takes at a position of the input: the first, in
// the table's sorted order, whose source and context match there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/DefinitionTable.h"
#include "render/engine/Text.h"

class SourceIndex {
public:
    // table must be sorted with precedes and must outlive the index.
    explicit SourceIndex(const DefinitionTable& table);

    struct Match {
        const CharDef* definition;  // nullptr when no definition matches
        std::size_t length;         // source bytes covered
        std::size_t record;         // the definition's index in the table
    };
    Match match(const Text& text, std::size_t position) const;

    // Whether the record can ever be the first match somewhere: it has a source and no
    // record before it in the table always wins over it.
    bool canMatch(std::size_t record) const {
        return record < matchable_.size() && matchable_[record];
    }

    // Whether the match at any position holding byte is known from the byte alone (a
    // single-byte source without context and no longer source starting with it, or no
    // source at all); match then says which, definition nullptr for none.
    bool decidedByByte(unsigned char byte, Match& match) const;

    // Whether the match at any position holding byte is known from that byte and the
    // next: every longer source starting with byte has two bytes, and the first record
    // of each source starting with it has no context. matches gets, for each second byte
    // that makes a two-byte source, its match; alone is the match otherwise.
    bool decidedByTwoBytes(unsigned char byte, Match& alone,
                           std::vector<std::pair<unsigned char, Match>>& matches) const;

private:
    // A record whose source ends at a node, with the lengths its checks need.
    struct Candidate {
        const CharDef* definition;
        std::uint32_t record;
        std::uint8_t sourceLength;
        std::uint8_t precededLength;
        std::uint8_t followedLength;
    };
    using Candidates = std::vector<Candidate>;

    // One node per distinct source prefix. candidates holds the records whose source
    // ends here, in table order, without those that can never be the first match.
    struct Node {
        Candidates candidates;
        std::vector<std::pair<unsigned char, std::uint32_t>> children;  // sorted by byte
    };

    static constexpr std::uint32_t kNone = 0;  // node 0 is the root, never a child

    void add(const CharDef& record, std::uint32_t index);
    std::uint32_t child(std::uint32_t node, unsigned char byte) const;
    std::uint32_t addChild(std::uint32_t node, unsigned char byte);
    void addCandidate(Candidates& list, const CharDef& record, std::uint32_t index);
    static const Candidate* firstMatch(const Candidates& list, const Text& text,
                                       std::size_t position);

    std::vector<Node> nodes_;
    std::array<std::uint32_t, 256> firstByte_{};  // direct index of the root's children
    // The sentinel source sorts after every other record, so it is tried last.
    Candidates sentinel_;
    std::vector<bool> matchable_;  // by record: listed among some node's candidates
};
