// The engine against a plain renderer written straight from the rules, token by token
// with no tables and no shortcuts, on random descriptions and texts over a small
// alphabet (so that sources, contexts, words and special forms collide often), byte
// for byte, also into buffers too small for the result, and the trace token by token.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "format/CodeList.h"
#include "format/Diagnostics.h"
#include "format/Reader.h"
#include "model/Collation.h"
#include "render/engine/RenderEngine.h"
#include "tests/engine/RandomDescriptions.h"
#include "tests/support/Files.h"

namespace {

// Joining classes: U ends a word, T is a diacritic that is not a letter, R links only to the
// letter before it, and D links on both sides.
enum Class { U, T, R, D };

struct RefToken {
    // The byte is written out only for an undefined token, which is always one byte long.
    const CharDef* definition;  // nullptr: an undefined byte
    char byte;
    Class joining;
};

bool matchesAt(const std::string& text, std::size_t i, const std::string& bytes) {
    // When fewer than bytes.size() bytes remain, the shorter substring compares unequal, so a
    // source or context that runs past the end never matches.
    return text.compare(i, bytes.size(), bytes) == 0;
}

// The first definition of the sorted table whose source and contexts match at i.
const CharDef* firstDefinitionAt(const DefinitionTable& table, const std::string& text,
                                 std::size_t i) {
    // Table order decides which definition wins. Empty sources are skipped. The preceding context
    // is checked against earlier input bytes, including bytes that an earlier token already
    // consumed, and the size check keeps i - before.size() from underflowing.
    for (std::size_t k = 0; k < table.size(); ++k) {
        const CharDef& d = table.at(k);
        std::string source = d.source, before = d.precededBy, after = d.followedBy;
        if (source.empty() || !matchesAt(text, i, source)) continue;
        if (!before.empty() && (before.size() > i || !matchesAt(text, i - before.size(), before)))
            continue;
        if (!after.empty() && !matchesAt(text, i + source.size(), after)) continue;
        return &d;
    }
    return nullptr;
}

Class undefinedClass(const ScriptProperties& p, char byte) {
    auto holds = [byte](const std::optional<std::string>& list) {
        return list && list->find(byte) != std::string::npos;
    };
    // The lists are checked in a fixed order, so a byte that is listed as both a diacritic and a
    // connector counts as a diacritic. A list that is absent holds nothing.
    if (holds(p.predefinedDiacritics)) return T;
    if (holds(p.predefinedNonConnectors)) return R;
    if (holds(p.predefinedConnectors)) return D;
    return U;
}

std::vector<RefToken> tokensOf(const ScriptDocument& document, const std::string& text) {
    std::vector<RefToken> tokens;
    for (std::size_t i = 0; i < text.size();) {
        if (const CharDef* d = firstDefinitionAt(document.table, text, i)) {
            // Types 1, 2 and 3 map to T, R and D; any other type is U.
            Class joining = d->type == 1 ? T : d->type == 2 ? R : d->type == 3 ? D : U;
            tokens.push_back({d, text[i], joining});
            i += std::string(d->source).size();
        } else {
            tokens.push_back({nullptr, text[i], undefinedClass(document.properties, text[i])});
            ++i;
        }
    }
    return tokens;
}

// Each token's output, in input order.
std::vector<std::string> referencePieces(const ScriptDocument& document, const std::string& text) {
    std::vector<RefToken> tokens = tokensOf(document, text);
    std::vector<std::string> pieces;
    std::size_t i = 0;
    while (i < tokens.size()) {
        // A word is the longest run of non-U tokens starting at i. For example, the classes D T D
        // U D give the words [D T D], [U] and [D].
        std::size_t end = i;
        while (end < tokens.size() && tokens[end].joining != U) ++end;
        if (end == i) end = i + 1;  // a U token on its own
        // Only R and D tokens count as letters; T tokens attach to a letter.
        std::vector<std::size_t> letters;
        for (std::size_t k = i; k < end; ++k)
            if (tokens[k].joining == R || tokens[k].joining == D) letters.push_back(k);
        // A word-initial form is used only by the first letter of a word with at least two
        // letters, and only when that letter is defined and its form is non-empty.
        auto usesInitialForm = [&](std::size_t n) {
            const CharDef* d = tokens[letters[n]].definition;
            return n == 0 && letters.size() >= 2 && d != nullptr && d->wordInitialForm[0] != '\0';
        };
        // The last letter links to nothing. A first letter that uses its word-initial form links
        // as its connectsNext says, and any other letter links forward only if it is D, so R never
        // links forward.
        auto linked = [&](std::size_t n) {  // letter n linked to letter n + 1
            if (n + 1 >= letters.size()) return false;
            if (usesInitialForm(n)) return tokens[letters[n]].definition->connectsNext != 0;
            return tokens[letters[n]].joining == D;
        };
        for (std::size_t k = i; k < end; ++k) {
            const RefToken& token = tokens[k];
            // An undefined byte is written unchanged, whatever its class.
            if (token.definition == nullptr) {
                pieces.emplace_back(1, token.byte);
                continue;
            }
            const CharDef& d = *token.definition;
            std::string isolate = d.isolateForm;
            if (token.joining == U) {
                pieces.push_back(isolate);
                continue;
            }
            // The letter this token is or belongs to: itself, the one before, the one after.
            std::optional<std::size_t> owner;
            // The owner is the last letter at or before k. Tokens before the first letter take
            // letter 0, so in "~bb" the ~ takes the initial place. A word with no letters has no
            // owner, which leaves prev and next false.
            for (std::size_t n = 0; n < letters.size(); ++n) {
                if (letters[n] <= k) owner = n;
            }
            if (!owner && !letters.empty()) owner = 0;
            bool prev = owner && *owner > 0 && linked(*owner - 1);
            bool next = owner && linked(*owner);
            std::string special;
            // Words with 0 or 1 letters use the alone form, the first letter uses the initial
            // form, the last letter uses a final form chosen by its link from the letter before,
            // and middle letters have no special form. Every token takes its owner's place.
            if (letters.size() <= 1) special = d.wordAloneForm;
            else if (*owner == 0) special = d.wordInitialForm;
            else if (*owner + 1 == letters.size())
                special = prev ? d.wordFinalConnectedForm : d.wordFinalNonConnectedForm;
            // A non-empty special form takes priority over the contextual form.
            if (!special.empty()) {
                pieces.push_back(special);
                continue;
            }
            // T keeps its isolate form, R takes its final form when linked from before, and D
            // picks its form from both links. An empty chosen form falls back to isolate, and if
            // isolate is also empty the source is deleted.
            std::string contextual = isolate;
            if (token.joining == R && prev) contextual = d.finalForm;
            if (token.joining == D) {
                contextual = prev && next ? d.medialForm : prev ? d.finalForm
                                                                : next ? d.initialForm : isolate;
            }
            pieces.push_back(contextual.empty() ? isolate : contextual);
        }
        i = end;
    }
    return pieces;
}

// The trace names, for each token of the reference, its definition and what it wrote.
void expectTraceOfReference(const RenderEngine& engine, const ScriptDocument& document,
                            const std::string& text, const std::vector<std::string>& pieces) {
    const std::vector<RefToken> tokens = tokensOf(document, text);
    // The trace must have one entry per reference token, with positions that add up the lengths of
    // the tokens before it and a final sum equal to the text size, so the tokens cover the input
    // with no gap or overlap.
    const ShapingTrace trace = engine.trace(text);
    ASSERT_EQ(trace.tokens.size(), tokens.size());
    std::size_t position = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const TracedToken& traced = trace.tokens[k];
        EXPECT_EQ(traced.position, position);
        EXPECT_EQ(static_cast<int>(traced.joining), static_cast<int>(tokens[k].joining));
        EXPECT_EQ(traced.output, pieces[k]);
        // Both sides must agree on whether a definition is present before one is dereferenced.
        ASSERT_EQ(traced.definition != nullptr, tokens[k].definition != nullptr);
        if (traced.definition) {
            EXPECT_TRUE(traced.definition->sameFields(tokens[k].definition->fields()));
        }
        position += traced.length;
    }
    EXPECT_EQ(position, text.size());
}

TEST(EngineReference, EngineMatchesAPlainRendererOfTheRules) {
    RandomDescriptions random(20261212);
    std::mt19937 sizes(7);
    ScratchFolder scratch;
    for (int round = 0; round < 400; ++round) {
        std::string path = scratch.file("random.qfm", random.description());
        auto engine = RenderEngine::load(path.c_str());
        ASSERT_NE(engine, nullptr);
        IgnoreDiagnostics ignore;
        // The same file is read again so the reference sees exactly the definitions the engine
        // loaded. It is sorted with a collation built from the \abc line, or from null when there
        // is none, so the first match follows the order the engine is expected to use.
        ScriptDocument document = readDocument(path.c_str(), ignore);
        const auto& abc = document.properties.abc;
        document.table.sort(makeCollation(abc ? abc->c_str() : nullptr));

        for (int sample = 0; sample < 20; ++sample) {
            std::string text = random.text(0, 40);
            std::vector<std::string> pieces = referencePieces(document, text);
            std::string whole;
            for (const std::string& piece : pieces) whole += piece;
            // The size passed in leaves room for the output and its terminator, and the 0x7F
            // filler makes a missing terminator show up as extra bytes.
            std::string buffer(whole.size() + 9, '\x7F');
            ASSERT_TRUE(engine->encode(text.c_str(), buffer.data(), whole.size() + 1));
            ASSERT_EQ(std::string(buffer.c_str()), whole)
                << "round " << round << " text \"" << text << "\"";
            {
                SCOPED_TRACE("trace of round " + std::to_string(round) + " text \"" + text + "\"");
                expectTraceOfReference(*engine, document, text, pieces);
            }

            // A smaller buffer keeps the longest prefix of whole pieces that fits.
            std::size_t size = 1 + sizes() % (whole.size() + 1);
            // A piece is added only while a byte stays free for the terminator. For example, with
            // pieces "B", "XYZ", "B" and size 4, the first B fits (1 < 4) but 1 + 3 = 4 does not,
            // so the result is "B".
            std::string expected;
            for (const std::string& piece : pieces) {
                if (expected.size() + piece.size() >= size) break;
                expected += piece;
            }
            // Success is expected only when the whole output plus its terminator fits.
            bool fits = whole.size() < size;
            // The 8 guard bytes after size catch any write past the buffer.
            std::string small(size + 8, '\x7F');
            ASSERT_EQ(engine->encode(text.c_str(), small.data(), size), fits);
            ASSERT_EQ(std::string(small.c_str()), expected) << "size " << size;
            ASSERT_EQ(small.substr(size), std::string(8, '\x7F')) << "wrote past the buffer";
        }
    }
}

}  // namespace
