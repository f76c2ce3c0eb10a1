// Finds the source text that comes first, by unrender's rule, among those that render to
// a given output. The rule orders sources by the fewest bytes left unexplained, then the
// fewest undefined bytes, then the fewest tokens; among equals, token by token from the
// start of the text, the token that shows fewer output bytes comes first, then the
// definition that comes first in the table, an undefined byte last.
//
// The search walks the output from left to right and builds the graph of partial
// sources: a node is a place in the output, a joining state and what decides how the
// source may go on (its last bytes and the tokens the tokenizer has still to confirm),
// so that partial sources that go on alike share a node. Each token is checked against
// the tokenizer once the bytes its choice depends on are all known. Then the cheapest
// way from each node to an end is worked out backwards, and the answer is read forwards,
// taking at each step the first token that keeps the cost the least. Work and memory are
// linear in the output; where a place holds more nodes than the bounds allow, the search
// says it gave up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/OutputForms.h"

struct SourceFound {
    std::string source;
    bool exact = false;   // the source renders to the output
    // The search's bounds were reached: an exact source, or one that the rule puts
    // before this one, may have been missed.
    bool gaveUp = false;
    std::size_t unexplained = 0;  // not exact: the first output byte no token explains
};

class SourceSearch {
public:
    SourceSearch(const OutputForms& forms, const TokenLookup& lookup);
    ~SourceSearch();

    // The first source of output (logical order) by the rule; an unexplained byte is
    // written as itself. A line's source starts with no space or tab and ends with no CR;
    // a stretch of a line that is not at its start or end is searched without them.
    SourceFound find(const unsigned char* output, std::size_t length, bool atLineStart = true,
                     bool atLineEnd = true);

    // Nodes kept per place and joining state, and pieces tried per place.
    static constexpr std::size_t kNodesPerSlot = 32;
    static constexpr std::size_t kPiecesPerPlace = 64;
    // Tokens that show nothing tried in a row at one place, at first and at most: the
    // search tries longer runs only while one could still give a source that comes first.
    static constexpr unsigned kFirstDeletingRun = 2;
    static constexpr unsigned kLongestDeletingRun = 8;

private:
    struct Node {
        std::uint32_t position;   // output bytes covered
        std::uint8_t searchState;
        bool exact;               // no unexplained byte on the way here
        bool alive;               // false once the bounds pushed it out
        std::uint8_t deletedRun;  // tokens showing nothing that end the way here
        std::int32_t through;     // the first edge into it: its tail stands for all of them
        std::uint32_t sourceEnd;  // on the way through
        std::uint64_t signature;  // what decides how the source goes on
        std::uint64_t costBefore;  // the least found so far, to choose what to keep
        std::uint64_t costAfter;   // the least from here to an end
        std::uint32_t edges[2][2];  // [showing nothing, showing bytes]: first and end
    };
    struct Edge {
        std::int32_t from;
        std::int32_t to;
        const FormPiece* piece;  // nullptr: an unexplained byte
        unsigned char byte;      // the unexplained byte, written as itself
        std::uint64_t cost;
    };
    struct Tail;

    std::uint64_t searchWith(const unsigned char* output, std::size_t length, unsigned deletingRun,
                             SourceFound& found);
    std::uint64_t leastCover(const unsigned char* output, std::size_t length) const;
    void exploreDeleting(std::size_t position, unsigned deletingRun);
    void extend(std::int32_t from, std::size_t position, const unsigned char* output,
                std::size_t length);
    void tryPiece(std::int32_t from, const FormPiece& piece, std::size_t position);
    void offer(std::int32_t from, const FormPiece* piece, std::size_t outputEnd,
               unsigned searchState, unsigned char byte, std::uint64_t signature);
    std::optional<std::uint64_t> checkedSignature(std::int32_t from, const FormPiece& piece) const;
    bool tokensHold(const Tail& tail, std::size_t settledBefore, bool atEnd) const;
    // The tail is filled into a buffer of the search's own, kept from call to call, as
    // it is wanted for nearly every piece tried.
    const Tail& tailOf(std::int32_t node, const FormPiece* next) const;
    bool endsHere(std::int32_t node) const;
    void costsToTheEnd(std::size_t length);
    SourceFound readAnswer(const unsigned char* output, std::size_t length) const;

    template <class Visit>
    void forEachNodeAt(std::size_t position, Visit&& visit) const;

    const OutputForms& forms_;
    const TokenLookup& lookup_;
    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::int32_t> slots_;  // by place, joining state and rank: a node, or -1
    std::vector<std::size_t> filled_;  // slots to empty after a search
    std::vector<std::int32_t> fresh_;  // nodes made since last looked at
    std::unique_ptr<Tail> tail_;       // tailOf's buffers
    mutable std::vector<const Edge*> path_;
    bool atLineStart_ = true;
    bool atLineEnd_ = true;
    bool overflowed_ = false;
};
