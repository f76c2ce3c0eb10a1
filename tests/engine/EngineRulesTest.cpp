// The rendering rules, one group per rule: a small description, then "input ; expected"
// lines. Forms are ASCII letters so that a case reads as what a user would see.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/EngineTestSupport.h"

namespace {

using Cases = std::vector<std::pair<std::string, std::string>>;

void expectRenders(const std::string& description, const Cases& cases) {
    auto engine = engineFor(description);
    ASSERT_NE(engine, nullptr);
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(render(*engine, input), expected) << "input \"" << input << "\"";
    }
}

// b: isolate B, final C, initial D, medial E; a: isolate A, final F; ~: a diacritic.
const std::string kLetters =
    "\\ch 98 > { 66, 67, 68, 69 }\n"
    "\\ch 97 > { 65, 70 }\n"
    "\\ch 126 > { 126 }\n";

TEST(EngineRules, JoiningOfTheReferenceExample) {
    expectRenders(kLetters, {
        {"bbb", "DEC"}, {"ba b", "DF B"}, {"b~b", "D~C"}, {"ab", "AB"}, {"b.b", "B.B"},
        {"b", "B"}, {"bb", "DC"}, {"bbbb", "DEEC"}, {"bab", "DFB"}, {"aba", "ADF"},
        {"aa", "AA"}, {"b~~b", "D~~C"}, {"~b", "~B"}, {"~", "~"}, {"", ""},
    });
}

TEST(EngineRules, FirstMatchIsTheLongestSource) {
    // Written shortest first: the engine's own sort puts longer sources first.
    expectRenders(
        "\\ch 97 > 65\n"
        "\\ch 97 98 > 88\n"
        "\\ch 97 98 99 > 89 90\n"
        "\\ch 120 > 0\n"
        "\\ch 49 50 51 52 53 54 55 56 > 35\n",
        {
            {"a", "A"}, {"ab", "X"}, {"abc", "YZ"}, {"abd", "Xd"}, {"aab", "AX"},
            {"ac", "Ac"}, {"q", "q"}, {"axa", "AA"}, {"123456789", "#9"}, {"1234567", "1234567"},
        });
}

TEST(EngineRules, ContextsRestrictWithoutConsuming) {
    expectRenders(
        "\\ch 97 > 65\n"
        "\\ch 97 > 68 / 120 _ 121\n"
        "\\ch 97 > 66 / 120\n"
        "\\ch 97 > 67 / _ 121\n"
        "\\ch 98 99 > 90 / 122 122\n"
        "\\ch 119 120 > 87\n",
        {
            {"xay", "xDy"}, {"xa", "xB"}, {"ay", "Cy"}, {"a", "A"}, {"ya", "yA"},
            {"ax", "Ax"}, {"xxa", "xxB"}, {"zzbc", "zzZ"}, {"zbc", "zbc"}, {"bc", "bc"},
            // The context looks at input bytes, also those of a token before it.
            {"wxa", "WB"},
        });
}

TEST(EngineRules, ClassesOfUndefinedBytesFromThePredefinedLists) {
    // 5 is listed as a diacritic and as a connector, 6 as a non-connector and a connector:
    // the first list that holds a byte decides.
    expectRenders(kLetters +
                      "\\define_diacr 15\n"
                      "\\define_char2 26\n"
                      "\\define_char4 456\n"
                      "\\ch 46 > 46\n",
                  {
                      {"b1b", "D1C"}, {"b2b", "D2B"}, {"b4b", "D4C"}, {"b5b", "D5C"},
                      {"b6b", "D6B"}, {"b3b", "B3B"}, {"b.b", "B.B"}, {"4", "4"}, {"b4", "D4"},
                  });
}

TEST(EngineRules, EmptyFormsFallBackToIsolateOrDeleteTheSource) {
    expectRenders(
        "\\ch 99 > { 80, 0, 0, 0 }\n"
        "\\ch 100 > { 0, 81, 0, 0 }\n"
        "\\ch 101 > { 82, 83, 0, 0 }\n"
        "\\ch 102 > { 84, 0 }\n",
        {
            {"ccc", "PPP"}, {"d", ""}, {"dd", "Q"}, {"cd", "PQ"}, {"eee", "RRS"},
            {"ef", "RT"}, {"de", "S"},
        });
}

TEST(EngineRules, WordLevelSpecialForms) {
    expectRenders(
        // b: alone W, initial I joining the next, final connected X, final non-connected Y.
        "\\ch 98 > { 66, 67, 68, 69 } ( 87, 73, 88, 89 )\n"
        "\\ch 97 > { 65, 70 }\n"
        // c: a word-initial form J that does not join the next letter.
        "\\ch 99 > { 66, 67, 68, 69 } ( 0, 74: 0, 0 )\n"
        // r: a non-connector whose word-initial form K joins the next letter.
        "\\ch 114 > { 82, 83 } ( 0, 75, 0, 0 )\n"
        "\\ch 126 > { 126 } ( 97, 98, 99, 100 )\n"
        "\\ch 46 > 46 ( 80, 80, 80, 80 )\n",
        {
            {"b", "W"}, {"bb", "IX"}, {"bbb", "IEX"}, {"ab", "AY"}, {"abb", "ADX"},
            {"cb", "JY"}, {"cc", "JB"}, {"rb", "KX"}, {"r", "R"}, {"rr", "KS"},
            // Type 0 splits words and never takes a special form.
            {"b.b", "W.W"}, {".", "."},
            // A diacritic shares the place and the link of its letter.
            {"~", "a"}, {"~~", "aa"}, {"b~", "Wa"}, {"b~b", "IbX"}, {"bb~", "IXc"},
            {"ab~", "AYd"}, {"~bb", "bIX"}, {"bb~b", "IE~X"},
        });
}

TEST(EngineRules, ByteTwoFiftyFiveIsAnOrdinaryLetter) {
    expectRenders("\\ch 255 > { 49, 50, 51, 52 } ( 53, 0: 0, 0 )\n",
                  {{"\xff", "5"}, {"\xff\xff", "32"}, {"\xff\xff\xff", "342"}});
}

TEST(EngineRules, SentinelSourceIsTriedLast) {
    const std::string eight(8, '\xff');
    expectRenders("\\ch 255 255 255 255 255 255 255 255 > 88\n", {{eight, "X"}});
    expectRenders("\\ch 255 255 255 255 255 255 255 255 > 88\n\\ch 255 > 49\n",
                  {{eight, "11111111"}});
}

TEST(EngineRules, OutputIsBoundedByTheCallersBuffer) {
    auto engine = engineFor("\\ch 98 > { 66, 67, 68, 69 }\n\\ch 120 > 88 89 90\n");
    ASSERT_NE(engine, nullptr);
    struct Case {
        const char* input;
        std::size_t size;
        bool ok;
        const char* output;  // the longest prefix of whole forms that fits
    };
    const Case cases[] = {
        {"bbb", 4, true, "DEC"}, {"bbb", 3, false, "DE"}, {"bbb", 1, false, ""},
        {"bxb", 5, false, "BXYZ"}, {"bxb", 4, false, "B"}, {"bxb", 6, true, "BXYZB"},
        {"", 1, true, ""},
    };
    for (const Case& c : cases) {
        std::string buffer(c.size + 4, '\x7F');
        EXPECT_EQ(engine->encode(c.input, buffer.data(), c.size), c.ok) << c.input << " " << c.size;
        EXPECT_STREQ(buffer.c_str(), c.output) << c.input << " " << c.size;
        EXPECT_EQ(buffer.substr(c.size), std::string(4, '\x7F')) << "wrote past the buffer";
    }
    char untouched[2] = {'\x7F', '\0'};
    EXPECT_FALSE(engine->encode("b", untouched, 0));
    EXPECT_EQ(untouched[0], '\x7F');
    char terminated[4] = "xyz";
    EXPECT_FALSE(engine->encode(nullptr, terminated, sizeof terminated));
    EXPECT_STREQ(terminated, "");
    EXPECT_FALSE(engine->encode("b", nullptr, 10));
}

}  // namespace
