// Every output a token can give, indexed by its bytes: the forms of each definition
// (with the states that show each one) and the undefined bytes that stand for
// themselves. Unrendering reads glyph codes through it back to the tokens behind them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/engine/TokenLookup.h"

// One token giving one output: its shape (as TokenLookup hands it out) and source.
struct FormPiece {
    const Shape* shape;
    char source[kFieldCapacity];  // sourceLength bytes, the rest zero
    std::uint8_t sourceLength;
    std::uint8_t outputLength;
    std::uint16_t states;  // bit s: the token shows this output in state s
    bool undefined;        // a byte that no definition matches, standing for itself
    bool onlyLinkedBack;   // shown only when linked to the letter before
    bool onlyLinkedOn;     // shown only when linked to the letter after
    Joining joining;       // the shape's, at hand
    // Where the token stands among others at one place of the output: shorter outputs
    // first, then definitions in the table's order, undefined bytes last.
    std::uint32_t order;
};

class OutputForms {
public:
    // lookup and its table must outlive the forms.
    OutputForms(const DefinitionTable& table, const TokenLookup& lookup);
    OutputForms(const OutputForms&) = delete;
    OutputForms& operator=(const OutputForms&) = delete;

    // Calls visit(piece) for each piece whose output starts output[0..length), shorter
    // outputs first, and within one output definitions in the table's order, undefined
    // bytes last. visit returns false to stop.
    template <class Visit>
    void forEachPrefix(const unsigned char* output, std::size_t length, Visit&& visit) const {
        std::uint32_t node = kRoot;
        for (std::size_t i = 0; i < length; ++i) {
            node = child(node, output[i]);
            if (node == kNone) return;
            for (std::uint32_t piece : nodes_[node].pieces)
                if (!visit(pieces_[piece])) return;
        }
    }

    // The pieces that can give a glyph byte when every output starting with it is that
    // one byte, in the order forEachPrefix gives them; empty when longer outputs start
    // with the byte or nothing gives it.
    const std::vector<const FormPiece*>& singleByte(unsigned char byte) const {
        return singleByte_[byte];
    }
    // The first guess at a glyph byte's piece: the first of singleByte that can stand
    // there, passing over a form that joins a letter before or after it where there is
    // none (joinsOn: the letter before may join on; wordEnds: the next byte can only be
    // shown by a token that ends the word). Kept whole in a small table, as the guess
    // runs over every output byte.
    struct alignas(16) Guess {
        char source[kFieldCapacity];
        std::uint8_t sourceLength;  // 0: the byte has no single-byte pieces
        std::uint8_t joinsOn;       // after it: 0 or 1, or 2 for unchanged (transparent)
        bool cutAlone;              // its source is cut so wherever it stands
        // The byte standing for itself where a definition may show it (mayBeDefined):
        // bit 0 when the byte before cannot be shown linked on, bit 1 when it can.
        std::uint8_t unsure;
    };
    const Guess& guess(unsigned char byte, bool joinsOn, bool wordEnds) const {
        return guess_[guessIndex(byte, joinsOn, wordEnds)];
    }
    static unsigned guessIndex(unsigned char byte, bool joinsOn, bool wordEnds) {
        return (joinsOn * 2u + wordEnds) << 8 | byte;
    }
    // The shape of the guess at that index, kept apart so that the table stays small.
    const Shape* guessShape(unsigned index) const { return guessShapes_[index]; }
    // Guess::joinsOn when every guess at the byte has the same; 3 when it depends on the
    // guess. Known without the guess, it keeps the guesses of a line from waiting on
    // each other.
    std::uint8_t joinsOnAfter(unsigned char byte) const { return joinsOnAfter_[byte]; }

    // Whether some definition may show byte at a place, whatever the tokens before it:
    // linkFromBefore, the byte before may be shown by a letter linked on (see mayLinkOn);
    // wordEnds, the next byte separates or the line ends. Where no definition can, an
    // undefined byte there is the rule's reading.
    bool mayBeDefined(unsigned char byte, bool linkFromBefore, bool wordEnds) const {
        return mayBeDefined_[(linkFromBefore * 2u + wordEnds) << 8 | byte];
    }
    // Whether a token showing byte may leave the next letter linked back: a letter shown
    // linked on, or a transparent token that passes its letter's link on.
    bool mayLinkOn(unsigned char byte) const { return mayLinkOn_[byte]; }

    // Whether byte, shown by itself, always ends a word and keeps the tokens on its two
    // sides apart: an undefined byte that no definition has in its source or contexts.
    bool separates(unsigned char byte) const { return separates_[byte]; }

    // Tokens that show nothing in some states (an empty isolate form), a few of each
    // kind: the search puts them where a word must end or two letters must join.
    const std::vector<FormPiece>& deleting() const { return deleting_; }
    // How many tokens that show nothing in a row can matter, where every such token is
    // inert (see noteInertDeleting): a transparent one changes no link and one keeps the
    // tokens around it apart as well as several; otherwise a first letter, a non-joining
    // token and a last letter do all that a longer run can. 0 where some are not inert.
    unsigned enoughDeletingRun() const {
        return !inertDeleting_ ? 0 : inertTransparentOnly_ ? 1 : 3;
    }

    // Bytes of context a token's decision can look at: before its start, and after its
    // start (source and following context together), at most and for a token starting
    // with byte.
    std::size_t lookBehind() const { return lookBehind_; }
    std::size_t lookAhead() const { return lookAhead_; }
    std::size_t lookAheadFrom(unsigned char byte) const { return lookAheadFrom_[byte]; }

private:
    struct Node {
        std::vector<std::pair<unsigned char, std::uint32_t>> children;  // sorted by byte
        std::vector<std::uint32_t> pieces;
    };
    static constexpr std::uint32_t kRoot = 0;
    static constexpr std::uint32_t kNone = 0;  // the root is never a child

    void addDefinition(const CharDef& definition, const Shape& shape);
    void addPiece(const Shape& shape, const char* source, std::size_t sourceLength,
                  const char* output, std::size_t outputLength, std::uint16_t states,
                  bool undefined);
    void addDeleting(const Shape& shape, const char* source, std::size_t sourceLength,
                     std::uint16_t states);
    void noteInertDeleting(const CharDef& definition, std::size_t deletingBefore,
                           const std::array<std::uint32_t, 256>& definitionsWith);
    void numberPieces();
    void tellWhatMayStand();
    std::uint32_t child(std::uint32_t node, unsigned char byte) const;

    std::vector<FormPiece> pieces_;
    std::vector<FormPiece> deleting_;
    bool inertDeleting_ = true;
    bool inertTransparentOnly_ = true;
    std::vector<Node> nodes_;
    std::array<std::uint32_t, 256> rootChildren_{};
    std::array<std::vector<const FormPiece*>, 256> singleByte_;
    Guess guess_[4 * 256] = {};  // by joinsOn, wordEnds and the byte
    std::array<const Shape*, 4 * 256> guessShapes_{};
    std::array<std::uint8_t, 256> joinsOnAfter_{};
    std::size_t lookBehind_ = 0;
    std::size_t lookAhead_ = 1;
    std::array<std::uint8_t, 256> lookAheadFrom_{};
    std::array<bool, 256> separates_{};
    std::array<bool, 4 * 256> mayBeDefined_{};  // by linkFromBefore, wordEnds and the byte
    std::array<bool, 256> mayLinkOn_{};
};
