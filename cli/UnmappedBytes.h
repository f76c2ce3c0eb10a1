// qfm render --unmapped: the input's bytes that no definition and no predefined list
// covers, so that they pass through the engine unchanged.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "model/ScriptDocument.h"

class UnmappedBytes {
public:
    // Bytes that start a definition's source or that a predefined list holds.
    explicit UnmappedBytes(const ScriptDocument& document);

    // Counts every byte of bytes, continuing the line and column of earlier calls.
    void scan(const char* bytes, std::size_t length);

    // One line per unmapped byte seen, most frequent first, ties by byte value:
    // "INPUT:LINE:COLUMN: byte 0xHH (DDD) not mapped, N times".
    void print(const std::string& inputName, std::FILE* stream) const;

private:
    struct Seen {
        long count = 0;
        long line = 0;
        long column = 0;
    };
    std::array<bool, 256> mapped_{};
    std::array<Seen, 256> seen_{};
    long line_ = 1;
    long column_ = 1;
};
