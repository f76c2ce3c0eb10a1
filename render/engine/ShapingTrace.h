// What the engine did with each token of one text, for qfm test --trace: the definition
// that matched, the token's class, place and links in its word, and the form written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/DefinitionTable.h"
#include "render/engine/Joining.h"
#include "render/engine/Text.h"
#include "render/engine/TokenLookup.h"

struct TracedToken {
    std::size_t position;        // in the input, from 0
    std::size_t length;          // input bytes covered
    const CharDef* definition;   // nullptr for an undefined byte
    Joining joining;
    WordPosition wordPosition;   // Inner also for a U token, which is in no word
    bool linkedPrev;
    bool linkedNext;
    FormIndex form;              // the form written
    bool isolateFallback;        // the contextual form was empty: the isolate form stood in
    std::string output;
};

struct ShapingTrace {
    std::string output;  // the whole rendering, as encode writes it
    std::vector<TracedToken> tokens;  // in input order
};

// Renders text through the same loop as writeShaped, recording every token. table is
// the one lookup was built from.
ShapingTrace traceShaping(const TokenLookup& lookup, const DefinitionTable& table, const Text& text);
