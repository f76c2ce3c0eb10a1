// Reads the lines of a binary stream as a text-mode stream would give them: a CR just
// before a line break is dropped, and a line longer than the limit is cut, its rest
// read as the next line.
#pragma once

#include <cstddef>
#include <cstdio>

class LineReader {
public:
    LineReader(std::FILE* stream, std::size_t maxLineBytes);

    enum class Result { Line, End, Error };

    // Reads the next line, without its line break, into line (maxLineBytes + 1 bytes,
    // terminated); length is its length. A line break at the very end of the input does
    // not start another line.
    Result read(char* line, std::size_t& length);

private:
    int get();      // next byte, CR LF read as LF; EOF at end of input or on error
    int rawGet();
    int rawPeek();
    bool refill();
    void cutAtLimit();

    std::FILE* stream_;
    std::size_t maxLineBytes_;
    int pending_ = EOF;  // a byte read one too far, given back
    char buffer_[1 << 16];
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};
