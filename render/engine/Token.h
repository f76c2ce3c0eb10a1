// One piece of the input: a matched definition or a single undefined byte, by its shape.
#pragma once

#include <cstddef>

#include "render/engine/Shape.h"

struct Token {
    const Shape* shape;
    std::size_t length;  // input bytes covered
};
