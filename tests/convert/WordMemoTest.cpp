// The word memo gives back exactly what was kept for a word at its place, or nothing:
// never the source of another word, of the same word at another place, or of a word
// too long to be kept.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>

#include "convert/WordMemo.h"

namespace {

WordMemo::Key keyOf(const std::string& word, unsigned place) {
    WordMemo::Key key;
    for (unsigned char byte : word) key.add(byte);
    key.place = static_cast<std::uint8_t>(place);
    return key;
}

bool find(const WordMemo& memo, const std::string& word, unsigned place, std::string& source) {
    WordMemo::Known known{};
    if (!memo.find(keyOf(word, place), known)) return false;
    source.assign(known.source, known.length);
    return true;
}

}  // namespace

TEST(WordMemo, GivesBackOnlyWhatWasKeptForTheWordAndPlace) {
    WordMemo memo(1024);
    // Words alike but for their length, a byte past the eighth, or their place.
    const std::tuple<std::string, unsigned, std::string> kept[] = {
        {"ab", 0, "1"},
        {"ab", WordMemo::kLineStart, "2"},
        {"ab", WordMemo::kLineEnd, "3"},
        {std::string("ab\0", 3), 0, "4"},
        {"abcdefgh", 0, "5"},
        {"abcdefghi", 0, "6"},
        {"abcdefghj", 0, "7"},
        {"abcdefghijklmnop", 0, "8"},
    };
    for (const auto& [word, place, source] : kept) memo.keep(keyOf(word, place), source.data(), source.size(), false);
    for (const auto& [word, place, expected] : kept) {
        std::string source;
        ASSERT_TRUE(find(memo, word, place, source)) << word;
        EXPECT_EQ(source, expected) << word;
    }
    std::string source;
    EXPECT_FALSE(find(memo, "ab", WordMemo::kLineStart | WordMemo::kLineEnd, source));
    EXPECT_FALSE(find(memo, "a", 0, source));
    // Too long a word, or too long a source, is not kept.
    memo.keep(keyOf("abcdefghijklmnopq", 0), "9", 1, false);
    EXPECT_FALSE(find(memo, "abcdefghijklmnopq", 0, source));
    memo.keep(keyOf("xy", 0), "0123456789abc", 13, false);
    EXPECT_FALSE(find(memo, "xy", 0, source));
}

TEST(WordMemo, ForgetsButNeverMixesUpWhenFull) {
    WordMemo memo(1024);
    std::mt19937 random(7);
    std::map<std::string, std::string> sources;
    for (int n = 0; n < 200000; ++n) {
        std::string word(1 + random() % 16, '\0');
        for (char& byte : word) byte = static_cast<char>('a' + random() % 4);
        const std::string source = std::to_string(n);
        memo.keep(keyOf(word, 0), source.data(), source.size(), n % 2 == 0);
        sources[word] = source;
    }
    int found = 0;
    for (const auto& [word, expected] : sources) {
        std::string source;
        if (!find(memo, word, 0, source)) continue;
        ++found;
        EXPECT_EQ(source, expected) << word;
    }
    EXPECT_GT(found, 1000);
}
