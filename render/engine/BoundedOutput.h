// The caller's output buffer: never written past its size, always terminated.
#pragma once

#include <cstddef>

class BoundedOutput {
public:
    // capacity counts the terminator and must be at least 1.
    BoundedOutput(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    // Appends the bytes whole or not at all; after the first piece that does not fit
    // nothing more is taken, so the buffer keeps the longest whole prefix.
    void append(const char* bytes, std::size_t count);
    bool full() const { return overflowed_; }
    // Terminates the buffer; true when everything fitted.
    bool finish();

private:
    char* buffer_;
    std::size_t capacity_;
    std::size_t length_ = 0;
    bool overflowed_ = false;
};
