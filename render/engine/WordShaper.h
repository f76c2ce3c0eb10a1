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
