#include "format/LineInput.h"

int LineInput::peek() {
    if (position_ == end_) {
        position_ = 0;
        end_ = std::fread(buffer_, 1, sizeof buffer_, stream_);
        if (end_ == 0) return EOF;
    }
    return static_cast<unsigned char>(buffer_[position_]);
}

int LineInput::get() {
    int byte = peek();
    if (byte == EOF) return EOF;
    ++position_;
    if (byte == '\r' && peek() == '\n') {
        ++position_;
        return '\n';
    }
    return byte;
}

bool LineInput::next(LineBuffer& line) {
    std::size_t length = 0;
    while (length < kMaxLineBytes) {
        int byte = get();
        if (byte == EOF) {
            if (std::ferror(stream_) || length == 0) return false;
            break;
        }
        if (byte == '\n') break;
        line[length++] = static_cast<char>(byte);
    }
    line[length] = '\0';
    return true;
}
