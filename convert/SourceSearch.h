// Finds a source text that renders to a given output, when the output's bytes do not
// decide it alone. A left-to-right search over the output: at each place every token
// whose form starts there, in each state the joining rules allow after the tokens
// before it, keeping per place and joining state a few of the best partial sources.
// A token is checked against the tokenizer once the bytes its choice depends on are all
// known, so a kept partial source cuts into exactly the tokens it was built from. Work
// and memory are linear in the output; the bounds say when the search gave up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/OutputForms.h"

struct SourceFound {
    std::string source;
    bool exact = false;    // the source renders to the output
    bool gaveUp = false;   // not exact, and the search's bounds were reached on the way
    std::size_t unexplained = 0;  // not exact: the first output byte no token explains
};

class SourceSearch {
public:
    SourceSearch(const OutputForms& forms, const TokenLookup& lookup);

    // The preferred source of output (logical order): the fewest bytes left unexplained,
    // then the fewest tokens, then the fewest undefined bytes; among equals the one
    // found first, which takes at each place the shorter outputs first and definitions
    // in the table's order. An unexplained byte is written as itself.
    SourceFound find(const unsigned char* output, std::size_t length);

    // Partial sources kept per place and joining state, and pieces tried per place.
    static constexpr std::size_t kBeamWidth = 32;
    static constexpr std::size_t kPiecesPerPlace = 64;
    static constexpr unsigned kDeletingInARow = 3;

private:
    // One token of a partial source, linked to the one before it.
    struct Step {
        std::int32_t parent;        // -1 for the start of the line
        const FormPiece* piece;     // nullptr: an unexplained byte, or the start
        std::uint32_t outputEnd;    // output bytes covered up to here
        std::uint32_t sourceStart;  // where this token's source starts
        std::uint64_t cost;
        std::uint8_t searchState;
        unsigned char byte;  // the unexplained byte, written as itself
        bool exact;          // no unexplained byte up to here
        bool start;
        std::uint8_t deletedRun;  // tokens showing nothing that end the path here

        std::uint32_t sourceLength() const { return start ? 0 : piece ? piece->sourceLength : 1; }
        std::uint32_t sourceEnd() const { return sourceStart + sourceLength(); }
    };
    struct Tail;
    struct Candidate;

    void tryPiece(std::int32_t from, const FormPiece& piece, std::size_t position);
    void insertDeleting(std::size_t position);
    void extend(std::int32_t from, std::size_t position, const unsigned char* output,
                std::size_t length);
    std::optional<std::uint64_t> checkedSignature(std::int32_t from, const FormPiece& piece) const;
    void offer(const Candidate& candidate);
    bool tokensHold(const Tail& tail, std::size_t knownEnd, bool atEnd) const;
    Tail tailOf(std::int32_t last, const FormPiece* next) const;
    SourceFound answerFrom(std::int32_t last, std::size_t length) const;

    const OutputForms& forms_;
    const TokenLookup& lookup_;
    std::vector<Step> steps_;
    std::vector<std::int32_t> beams_;  // by place, joining state and rank: a step, or -1
    std::vector<std::uint64_t> signatures_;
    std::vector<std::size_t> filled_;  // slots to empty after a search
    bool overflowed_ = false;
};
