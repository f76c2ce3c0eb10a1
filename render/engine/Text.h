// A read-only view of the bytes being rendered.
#pragma once

#include <cstddef>

struct Text {
    const unsigned char* bytes;
    std::size_t length;
};
