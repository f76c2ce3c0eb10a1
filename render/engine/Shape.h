// What a token outputs, worked out once per definition (and per undefined byte) when the
// engine is built, so that rendering only looks the bytes up by the token's state.
#pragma once

#include <cstdint>

#include "model/CharDef.h"
#include "render/engine/Joining.h"

// A token's state in its word: its position and its links to the letters around it.
inline unsigned shapeState(WordPosition position, bool linkedPrev, bool linkedNext) {
    return static_cast<unsigned>(position) << 2 | static_cast<unsigned>(linkedPrev) << 1 |
           static_cast<unsigned>(linkedNext);
}
constexpr unsigned kShapeStates = 16;

// What shapeState packed, unpacked for the trace.
struct ShapeStateParts {
    WordPosition position;
    bool linkedPrev;
    bool linkedNext;
};
inline ShapeStateParts partsOfState(unsigned state) {
    return {static_cast<WordPosition>(state >> 2), (state >> 1 & 1) != 0, (state & 1) != 0};
}

struct Shape {
    Joining joining;
    bool linksNext;       // a letter that has a next one in its word links to it
    bool firstLinksNext;  // the same, for the first letter of a word (word-initial form)
    std::uint8_t formOf[kShapeStates];  // the form each state outputs, fallbacks applied
    std::uint8_t length[kFormCount];
    char form[kFormCount][kFieldCapacity];
    // Each state's form again, whole: rendering copies all kFieldCapacity bytes at once
    // and moves on by the length, with no branch on it.
    std::uint8_t stateLength[kShapeStates];
    char stateForm[kShapeStates][kFieldCapacity];
};

Shape shapeOfDefinition(const CharDef& definition);
// An undefined byte: its class from the predefined lists, the byte itself as output.
Shape shapeOfUndefinedByte(unsigned char byte, Joining joining);
