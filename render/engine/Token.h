// One piece of the input: a matched definition or a single undefined byte.
#pragma once

#include <cstdint>

#include "model/CharDef.h"
#include "render/engine/Joining.h"

struct Token {
    const CharDef* definition;  // nullptr: an undefined byte, output unchanged
    char byte;                  // the first input byte of the token
    std::uint8_t length;        // input bytes covered
    Joining joining;
};
