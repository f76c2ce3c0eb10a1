#include "format/LineInput.h"

#include <cstring>

// Keeps at least kWindow bytes ahead of position_ until the stream ends, so a line and
// its end are always seen whole.
void LineInput::fill() {
    if (ended_ || end_ - position_ >= kWindow) return;
    std::memmove(buffer_, buffer_ + position_, end_ - position_);
    end_ -= position_;
    position_ = 0;
    while (!ended_ && end_ < kWindow) {
        std::size_t wanted = sizeof buffer_ - end_;
        if (wanted > remaining_) wanted = remaining_;
        std::size_t read = wanted ? std::fread(buffer_ + end_, 1, wanted, stream_) : 0;
        if (read == 0) ended_ = true;
        end_ += read;
        remaining_ -= read;
    }
}

bool LineInput::next(LineBuffer& line) {
    fill();
    const char* start = buffer_ + position_;
    std::size_t available = end_ - position_;
    if (available == 0) return false;
    std::size_t searched = available < kMaxLineBytes + 1 ? available : kMaxLineBytes + 1;
    const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', searched));
    std::size_t length;
    std::size_t consumed;
    if (lineFeed != nullptr) {
        std::size_t beforeFeed = static_cast<std::size_t>(lineFeed - start);
        length = beforeFeed > 0 && start[beforeFeed - 1] == '\r' ? beforeFeed - 1 : beforeFeed;
        consumed = beforeFeed + 1;
    } else {
        length = searched;
        consumed = searched;
        // Only a stream that ended leaves fewer bytes than a whole line; a failed read
        // loses the line it cut short.
        if (length < kMaxLineBytes && std::ferror(stream_)) return false;
    }
    // A longer line is cut; its line end, if any, comes back as an empty next line.
    if (length >= kMaxLineBytes) length = consumed = kMaxLineBytes;
    std::memcpy(line, start, length);
    line[length] = '\0';
    position_ += consumed;
    return true;
}
