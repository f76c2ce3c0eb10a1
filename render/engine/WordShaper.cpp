#include "render/engine/WordShaper.h"

#include <cstring>

// The output is written through a char pointer, which may alias any object, so the loop
// keeps its state in locals whose address never leaves it; otherwise every byte written
// would make the compiler load the state again.
namespace {

// Writes a whole form, or nothing and false when it does not fit before last, the
// terminator's place. Away from the end, the form's whole field is copied: the bytes
// past its length are overwritten by what follows, or lie past the terminator.
inline bool put(const Shape& shape, unsigned state, char*& out, const char* last) {
    const std::size_t length = shape.stateLength[state];
    const std::size_t room = static_cast<std::size_t>(last - out);
    if (room >= kFieldCapacity) {
        std::memcpy(out, shape.stateForm[state], kFieldCapacity);
    } else if (length <= room) {
        std::memcpy(out, shape.stateForm[state], length);
    } else {
        return false;
    }
    out += length;
    return true;
}

struct Written {
    char* out;
    bool fits;
};

// Writes the tokens of input [from, to), all in one state. They are cut again from the
// input, which gives the same tokens since from is the start of a token.
template <class Observer>
Written putTokens(const TokenLookup& lookup, Text text, std::size_t from, std::size_t to,
                  unsigned state, char* out, const char* last, Observer& observer) {
    for (std::size_t position = from; position < to;) {
        Token token = lookup.at(text, position);
        if (!put(*token.shape, state, out, last)) return {out, false};
        observer.written(position, token, state);
        position += token.length;
    }
    return {out, true};
}

// The observer of writeShaped: its calls compile to nothing.
struct NoObserver {
    void written(std::size_t, const Token&, unsigned) {}
};

// A letter's state is known once the next token shows whether another letter follows in
// its word, so each letter waits, with the transparent tokens it owns, in a group: input
// [groupStart, position). Transparent tokens before a word's first letter join its group;
// a word of transparent tokens only is one group without a letter.
template <class Observer>
bool shapeText(const TokenLookup& lookup, const Text& input, char* output, std::size_t outputSize,
               Observer& observer) {
    const Text text = input;
    char* out = output;
    const char* const last = output + outputSize - 1;

    bool inWord = false;
    bool first = true;        // the waiting letter is its word's first
    bool linkedPrev = false;  // the waiting letter is linked to the one before
    const Shape* letter = nullptr;
    const Shape* alone = nullptr;  // the waiting letter when its group holds nothing else
    std::size_t groupStart = 0;
    // Writes the waiting group in state; false when it does not fit. A letter alone in
    // its group is the token [from, to).
    auto putGroup = [&lookup, text, last, &observer](const Shape* aloneLetter, std::size_t from,
                                                     std::size_t to, unsigned state, char*& at) {
        if (aloneLetter != nullptr) {
            if (!put(*aloneLetter, state, at, last)) return false;
            observer.written(from, Token{aloneLetter, to - from}, state);
            return true;
        }
        Written written = putTokens(lookup, text, from, to, state, at, last, observer);
        at = written.out;
        return written.fits;
    };

    bool fits = true;
    std::size_t position = 0;
    while (position < text.length) {
        Token token = lookup.at(text, position);
        const Shape& shape = *token.shape;
        if (shape.joining == Joining::U) {
            if (inWord) {
                // No letter follows the waiting one: it is alone or last.
                inWord = false;
                WordPosition at = first ? WordPosition::Alone : WordPosition::Last;
                if (!putGroup(alone, groupStart, position, shapeState(at, linkedPrev, false), out)) {
                    fits = false;
                    break;
                }
            }
            const unsigned outside = shapeState(WordPosition::Inner, false, false);
            if (!put(shape, outside, out, last)) {
                fits = false;
                break;
            }
            observer.written(position, token, outside);
        } else if (!inWord) {
            inWord = true;
            first = true;
            linkedPrev = false;
            groupStart = position;
            letter = alone = isLetter(shape.joining) ? &shape : nullptr;
        } else if (!isLetter(shape.joining)) {
            alone = nullptr;
        } else if (letter == nullptr) {
            letter = &shape;  // after transparent tokens, which stay in its group
        } else {
            // Another letter follows the waiting one: that one is first or inner, linked
            // onward as its class (or its word-initial form) says.
            bool linkedNext = first ? letter->firstLinksNext : letter->linksNext;
            WordPosition at = first ? WordPosition::First : WordPosition::Inner;
            if (!putGroup(alone, groupStart, position, shapeState(at, linkedPrev, linkedNext), out)) {
                fits = false;
                break;
            }
            first = false;
            linkedPrev = linkedNext;
            groupStart = position;
            letter = alone = &shape;
        }
        position += token.length;
    }
    if (fits && inWord) {
        WordPosition at = first ? WordPosition::Alone : WordPosition::Last;
        fits = putGroup(alone, groupStart, text.length, shapeState(at, linkedPrev, false), out);
    }
    *out = '\0';
    return fits;
}

}  // namespace

bool writeShaped(const TokenLookup& lookup, const Text& text, char* output, std::size_t outputSize) {
    NoObserver none;
    return shapeText(lookup, text, output, outputSize, none);
}

bool writeShapedObserved(const TokenLookup& lookup, const Text& text, char* output,
                         std::size_t outputSize, TokenObserver& observer) {
    return shapeText(lookup, text, output, outputSize, observer);
}
