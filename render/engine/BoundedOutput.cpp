/*
 * Copies pieces into a fixed buffer and refuses any piece that would leave no room for the
 * terminator.
 */
#include "render/engine/BoundedOutput.h"

#include <cstring>

void BoundedOutput::append(const char* bytes, std::size_t count) {
    if (overflowed_) return;
    // With capacity 8 and length 5, a 3-byte piece is refused and a 2-byte piece fits.
    if (count >= capacity_ - length_) {  // the terminator needs one byte too
        overflowed_ = true;
        return;
    }
    std::memcpy(buffer_ + length_, bytes, count);
    length_ += count;
}

bool BoundedOutput::finish() {
    buffer_[length_] = '\0';
    return !overflowed_;
}
