// Splits a byte stream into the reader's lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "format/Reader.h"

using LineBuffer = char[kMaxLineBytes + 1];

// Lines end at LF; a CR directly before the LF is dropped and any other CR is data. A line
// longer than kMaxLineBytes is cut and its rest comes back as the next line, as the
// editor always read files.
class LineInput {
public:
    // Reads at most limit bytes from the stream's current position: the input ends there.
    explicit LineInput(std::FILE* stream, std::size_t limit = SIZE_MAX)
        : stream_(stream), remaining_(limit) {}

    // The next line, zero-terminated, without its line end; false at the end of the input
    // or on a read error.
    bool next(LineBuffer& line);

private:
    // A whole line and the line end after it: the longest line, CR and LF.
    static constexpr std::size_t kWindow = kMaxLineBytes + 2;

    void fill();

    std::FILE* stream_;
    std::size_t remaining_;  // bytes the stream may still give
    char buffer_[16384];
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;  // the stream gave no more bytes
};
