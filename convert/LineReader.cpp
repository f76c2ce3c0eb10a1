#include "convert/LineReader.h"

#include <algorithm>
#include <cstring>

LineReader::LineReader(std::FILE* stream, std::size_t maxLineBytes)
    : stream_(stream), maxLineBytes_(maxLineBytes) {}

bool LineReader::refill() {
    position_ = 0;
    end_ = ended_ ? 0 : std::fread(buffer_, 1, sizeof buffer_, stream_);
    ended_ = end_ == 0;  // a terminal may block again after its end of input
    return !ended_;
}

int LineReader::rawGet() {
    if (position_ == end_ && !refill()) return EOF;
    return static_cast<unsigned char>(buffer_[position_++]);
}

int LineReader::rawPeek() {
    if (position_ == end_ && !refill()) return EOF;
    return static_cast<unsigned char>(buffer_[position_]);
}

int LineReader::get() {
    if (pending_ != EOF) {
        int c = pending_;
        pending_ = EOF;
        return c;
    }
    int c = rawGet();
    if (c == '\r' && rawPeek() == '\n') return rawGet();
    return c;
}

LineReader::Result LineReader::read(char* line, std::size_t& length) {
    length = 0;
    for (;;) {
        if (pending_ == EOF && position_ < end_) {
            // Copy the run of bytes before the next CR or LF, or up to the limit, at once.
            const char* from = buffer_ + position_;
            std::size_t count = std::min(end_ - position_, maxLineBytes_ - length);
            std::size_t run = 0;
            while (run < count && from[run] != '\n' && from[run] != '\r') ++run;
            std::memcpy(line + length, from, run);
            length += run;
            position_ += run;
            if (length == maxLineBytes_) {
                cutAtLimit();
                break;
            }
            if (run == count) continue;  // the buffer is used up
        }
        int c = get();
        if (c == EOF) {
            line[length] = '\0';
            if (std::ferror(stream_)) return Result::Error;
            return length > 0 ? Result::Line : Result::End;
        }
        if (c == '\n') break;
        line[length++] = static_cast<char>(c);
        if (length == maxLineBytes_) {
            cutAtLimit();
            break;
        }
    }
    line[length] = '\0';
    return Result::Line;
}

// A line of exactly the limit still ends at its own line break.
void LineReader::cutAtLimit() {
    int next = get();
    if (next != '\n') pending_ = next;
}
