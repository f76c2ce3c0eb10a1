/*
 * A small two-way cache from short words to their sources: the table is allocated only on the
 * first keep, so a memo that is never written holds no memory, and find on it simply misses.
 */
#include "convert/WordMemo.h"

#include <cstring>

WordMemo::WordMemo(std::size_t pairs) : size_(pairs) {}

bool WordMemo::find(const Key& key, Known& known) const {
    if (!key.kept() || pairs_.empty()) return false;
    const Slot* pair = pairs_[pairOf(key)].slots;
    for (const Slot* slot = pair; slot != pair + 2; ++slot) {
        if (slot->low == key.low && slot->high == key.high && slot->length == key.length &&
            slot->place == key.place) {
            std::memcpy(known.source, slot->source, kLongestSource);
            known.length = slot->sourceLength;
            known.gaveUp = slot->gaveUp != 0;
            return true;
        }
    }
    return false;
}

void WordMemo::keep(const Key& key, const char* source, std::size_t sourceLength, bool gaveUp) {
    if (!key.kept() || sourceLength > kLongestSource) return;
    if (pairs_.empty()) pairs_.assign(size_, Pair{});  // on first use: many read a line or two
    Slot* pair = pairs_[pairOf(key)].slots;
    // The slot kept last moves down and the older word is dropped; a word kept twice while still
    // in its pair fills both slots, and find returns the newer one.
    pair[1] = pair[0];
    Slot& slot = pair[0];
    slot = {key.low, key.high, key.length, key.place, static_cast<std::uint8_t>(sourceLength), gaveUp, {}};
    std::memcpy(slot.source, source, sourceLength);
}
