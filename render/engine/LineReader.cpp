/*
 * Reads lines from a stdio stream through its own buffer, turning CR LF into LF and cutting each
 * line at maxLineBytes. get first returns a character that read held over, before taking a new
 * one. rawGet and rawPeek refill the buffer on demand, and after the first empty read, refill
 * stops asking the stream.
 */
#include "render/engine/LineReader.h"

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
    // Only a CR that is followed by LF is dropped; a lone CR stays in the line.
    if (c == '\r' && rawPeek() == '\n') return rawGet();
    return c;
}

LineReader::Result LineReader::read(char* line, std::size_t& length) {
    length = 0;
    for (;;) {
        int c = get();
        if (c == EOF) {
            line[length] = '\0';
            if (std::ferror(stream_)) return Result::Error;
            // A last line without a line break still counts as a Line, while an empty remainder is
            // End.
            return length > 0 ? Result::Line : Result::End;
        }
        if (c == '\n') break;
        line[length++] = static_cast<char>(c);
        if (length == maxLineBytes_) {
            // A line of exactly the limit still ends at its own line break.
            int next = get();
            // The character after a full line is kept for the next read unless it is that line's
            // break; with a limit of 4, "abcde" gives "abcd" and then "e".
            if (next != '\n') pending_ = next;
            break;
        }
    }
    line[length] = '\0';
    return Result::Line;
}
