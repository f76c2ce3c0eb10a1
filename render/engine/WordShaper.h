// Joins the tokens of the input into words, links neighbouring letters and writes the
// form each token takes, in input order, in one pass and without allocating.
#pragma once

#include <cstddef>

#include "render/engine/Text.h"
#include "render/engine/TokenLookup.h"

// Renders text into output (outputSize bytes, at least 1, terminator included). False
// when the result does not fit: output then holds the longest prefix of whole forms
// that fits, terminated.
bool writeShaped(const TokenLookup& lookup, const Text& text, char* output, std::size_t outputSize);

// Told about each token as its form is written, in input order: where the token starts,
// the token, and the state (shapeState) that chose its form.
class TokenObserver {
public:
    virtual ~TokenObserver() = default;
    virtual void written(std::size_t position, const Token& token, unsigned state) = 0;
};

// writeShaped that also tells observer about every token. The same loop, compiled a
// second time, so that writeShaped itself pays nothing for observing.
bool writeShapedObserved(const TokenLookup& lookup, const Text& text, char* output,
                         std::size_t outputSize, TokenObserver& observer);
