// RenderEngine::trace: one small description with every class, link, word position,
// special form and fallback, and for each text what the trace says about each token,
// written as "NAME@POSITION CLASS WORD LINKS FORM OUTPUT".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/EngineTestSupport.h"

namespace {

// Each definition's description names it in the expected rows.
const char kDescription[] =
    "\\define_diacr ^\n"
    "\\define_char2 r\n"
    "\\define_char4 d\n"
    "\\ch 98 > { 66, 67, 68, 69 } | b\n"        // D: isolate B, final C, initial D, medial E
    "\\ch 97 > { 65, 70 } | a\n"                // R: isolate A, final F
    "\\ch 108 97 > { 76, 77 } | la\n"           // R, two source bytes
    "\\ch 101 > { 71, 0, 72, 0 } | e\n"         // D with empty final and medial forms
    "\\ch 119 > { 87, 88, 89, 90 } ( 49, 50: 51, 52 ) | w\n"  // every special form
    "\\ch 107 > { 75, 75, 75, 75 } ( 0, 57, 0, 0 ) | k\n"     // word-initial form that links
    "\\ch 126 > { 126 } ( 33, 0, 43, 0 ) | tilde\n"           // T with special forms
    "\\ch 46 > 46 | dot\n"                                    // U
    "\\ch 122 > 0 | z\n";                                     // U with nothing to write

const char* const kClassNames[] = {"U", "T", "R", "D"};
const char* const kWordNames[] = {"alone", "first", "inner", "last"};
const char* const kFormNames[] = {"isolate",     "final",        "medial",
                                  "initial",     "word-alone",   "word-initial",
                                  "word-final-connected", "word-final-non-connected"};

std::string row(const std::string& input, const TracedToken& token) {
    const char* links[2][2] = {{"none", "next"}, {"prev", "both"}};
    std::string name = token.definition ? token.definition->description
                                        : "undefined " + input.substr(token.position, 1);
    return name + "@" + std::to_string(token.position) + " " +
           kClassNames[static_cast<int>(token.joining)] + " " +
           (token.joining == Joining::U ? "-" : kWordNames[static_cast<int>(token.wordPosition)]) +
           " " + links[token.linkedPrev][token.linkedNext] + " " + kFormNames[token.form] +
           (token.isolateFallback ? "(fallback)" : "") + " " + token.output;
}

struct Case {
    const char* input;
    std::vector<std::string> rows;
};

TEST(ShapingTrace, ExplainsEveryTokenOfAText) {
    auto engine = engineFor(kDescription);
    ASSERT_NE(engine, nullptr);
    const Case cases[] = {
        {"bbb", {"b@0 D first next initial D", "b@1 D inner both medial E",
                 "b@2 D last prev final C"}},
        {"ba b", {"b@0 D first next initial D", "a@1 R last prev final F",
                  "undefined  @2 U - none isolate  ", "b@3 D alone none isolate B"}},
        {"ab", {"a@0 R first none isolate A", "b@1 D last none isolate B"}},
        {"b.zb", {"b@0 D alone none isolate B", "dot@1 U - none isolate .",
                  "z@2 U - none isolate ", "b@3 D alone none isolate B"}},
        {"bla", {"b@0 D first next initial D", "la@1 R last prev final M"}},
        // Empty contextual forms fall back to the isolate form.
        {"beb", {"b@0 D first next initial D", "e@1 D inner both isolate(fallback) G",
                 "b@2 D last prev final C"}},
        {"eb", {"e@0 D first next initial H", "b@1 D last prev final C"}},
        // Word-level special forms, and the word-initial form's own link.
        {"w", {"w@0 D alone none word-alone 1"}},
        {"wb", {"w@0 D first none word-initial 2", "b@1 D last none isolate B"}},
        {"bw", {"b@0 D first next initial D", "w@1 D last prev word-final-connected 3"}},
        {"aw", {"a@0 R first none isolate A", "w@1 D last none word-final-non-connected 4"}},
        {"bwb", {"b@0 D first next initial D", "w@1 D inner both medial Z",
                 "b@2 D last prev final C"}},
        {"kb", {"k@0 D first next word-initial 9", "b@1 D last prev final C"}},
        // A transparent token takes the place and links of its letter, and its forms.
        {"~b", {"tilde@0 T alone none word-alone !", "b@1 D alone none isolate B"}},
        {"b~b", {"b@0 D first next initial D", "tilde@1 T first next isolate ~",
                 "b@2 D last prev final C"}},
        {"bb~", {"b@0 D first next initial D", "b@1 D last prev final C",
                 "tilde@2 T last prev word-final-connected +"}},
        // Undefined bytes of the predefined lists join but show themselves.
        {"b^b", {"b@0 D first next initial D", "undefined ^@1 T first next isolate ^",
                 "b@2 D last prev final C"}},
        {"brb", {"b@0 D first next initial D", "undefined r@1 R inner prev isolate r",
                 "b@2 D last none isolate B"}},
        {"dbd", {"undefined d@0 D first next isolate d", "b@1 D inner both medial E",
                 "undefined d@2 D last prev isolate d"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const ShapingTrace trace = engine->trace(c.input);
        std::vector<std::string> rows;
        std::string pieces;
        for (const TracedToken& token : trace.tokens) {
            rows.push_back(row(c.input, token));
            pieces += token.output;
        }
        EXPECT_EQ(rows, c.rows) << "input \"" << c.input << "\"";
        EXPECT_EQ(trace.output, render(*engine, c.input)) << "input \"" << c.input << "\"";
        EXPECT_EQ(pieces, trace.output) << "input \"" << c.input << "\"";
    }
}

}  // namespace
