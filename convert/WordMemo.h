// The sources of the words unrendered last. Bytes that separate words keep each word's
// reading to itself, so a word is read the same wherever it comes again, save at a
// line's start or end, where a source may not start or end with some bytes: the word's
// place is part of its key. Text repeats its common words over and over; a few thousand
// short ones, kept whole in a small table, are most of its words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class WordMemo {
public:
    // A word's place: at the start of its line, at its end, both or neither.
    static constexpr unsigned kLineStart = 1;
    static constexpr unsigned kLineEnd = 2;
    // Longer words and sources are not kept.
    static constexpr std::size_t kLongestWord = 16;
    static constexpr std::size_t kLongestSource = 12;

    // A short word and its place, packed: what the memo is looked up by.
    struct Key {
        std::uint64_t low = 0;   // the word's first eight bytes, the first lowest, zero past its end
        std::uint64_t high = 0;  // the next eight
        std::uint8_t length = 0;  // past kLongestWord: too long to be kept
        std::uint8_t place = 0;

        // Appends the word's next byte. Done with no branch, as words end at random.
        void add(unsigned char byte) {
            const std::uint64_t bits = std::uint64_t{byte} << (8 * (length & 7));
            low |= length < 8 ? bits : 0;
            high |= length >= 8 && length < 16 ? bits : 0;
            length = static_cast<std::uint8_t>(length + (length <= kLongestWord));
        }
        bool kept() const { return length != 0 && length <= kLongestWord; }
    };

    // A copy, unchanged by later keeps.
    struct Known {
        char source[kLongestSource];
        std::size_t length;
        bool gaveUp;  // the search reached its bounds on the word
    };

    // pairs: how many pairs of words it holds, a power of two.
    explicit WordMemo(std::size_t pairs);

    // The source kept for key, if any.
    bool find(const Key& key, Known& known) const;
    // Keeps source for key, in the place of the word of its pair kept longest.
    void keep(const Key& key, const char* source, std::size_t sourceLength, bool gaveUp);

private:
    struct Slot {
        std::uint64_t low;
        std::uint64_t high;
        std::uint8_t length;  // the word's; 0: the slot is free
        std::uint8_t place;
        std::uint8_t sourceLength;
        std::uint8_t gaveUp;
        char source[kLongestSource];
    };

    // Two multiplications mix all the key's bits into the top ones, which pick the pair.
    std::size_t pairOf(const Key& key) const {
        std::uint64_t hash = (key.low ^ (std::uint64_t{key.length} << 2 | key.place)) * 0x9E3779B97F4A7C15u;
        hash = (hash ^ key.high) * 0xFF51AFD7ED558CCDu;
        return hash >> 40 & (size_ - 1);
    }

    // Two words whose keys hash alike, in one line of the processor's cache: the word
    // kept last, then the one before.
    struct alignas(64) Pair {
        Slot slots[2];
    };
    std::size_t size_;  // pairs, once the memo is used
    std::vector<Pair> pairs_;
};
