// Unrender against brute force: for small random descriptions, every source up to a few
// bytes is rendered, and for each output the first of its sources by the rule is
// compared with what unrender gives. The descriptions have one-glyph letters (a kashida),
// forms shared between letters, forms that delete, contexts, word-level forms and
// sources of several bytes; a disagreement is printed with the description cut down to
// the definitions it needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "convert/Unrenderer.h"
#include "format/CodeList.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

constexpr char kSourceBytes[] = "abc~x \xff";
constexpr char kFormBytes[] = "ABC1";
constexpr std::size_t kLongestSource = 4;

// A description over few bytes, so that many sources render alike.
class OracleDescriptions {
public:
    explicit OracleDescriptions(unsigned seed) : random_(seed) {}

    std::vector<std::string> lines() {
        std::vector<std::string> lines{"\\qfm 02"};
        if (pick(3) == 0) lines.push_back("\\define_diacr " + some(kSourceBytes, 1, 2));
        if (pick(4) == 0) lines.push_back("\\define_char4 " + some(kSourceBytes, 1, 2));
        for (int n = 2 + pick(7); n > 0; --n) lines.push_back(definition());
        // A mark, a non-joiner or a joiner that shows nothing and that no other definition
        // holds, as a layout without them drops them.
        const char* const dropped[] = {"\\ch 120 > { 0 }", "\\ch 120 > 0", "\\ch 120 > { 0, 0, 0, 0 }"};
        if (pick(3) == 0) lines.push_back(dropped[pick(3)]);
        return lines;
    }

private:
    unsigned pick(unsigned n) { return random_() % n; }

    std::string some(const char* alphabet, std::size_t low, std::size_t high) {
        std::string bytes;
        const std::size_t size = std::char_traits<char>::length(alphabet);
        for (std::size_t n = low + pick(static_cast<unsigned>(high - low + 1)); n > 0; --n)
            bytes += alphabet[pick(static_cast<unsigned>(size))];
        return bytes;
    }

    std::string codes(const std::string& bytes) {
        std::string written;
        appendCodeList(written, bytes.c_str());
        return written;
    }

    std::string definition() {
        std::string line = "\\ch";
        std::string source = some("abc~", 1, pick(3) == 0 ? 2 : 1);
        if (pick(12) == 0) source = "\xff";
        line += codes(source) + " >";
        const unsigned type = pick(4);
        const unsigned forms[] = {1, 1, 2, 4};
        if (type == 0) {
            line += codes(some(kFormBytes, 0, 2));
        } else {
            const bool oneGlyph = type == 3 && pick(3) == 0;  // a kashida
            const std::string glyph = some(kFormBytes, 1, 1);
            line += " {";
            for (unsigned k = 0; k < forms[type]; ++k)
                line += (k ? "," : "") + codes(oneGlyph ? glyph : some(kFormBytes, pick(5) == 0 ? 0 : 1, 2));
            line += " }";
        }
        if (pick(4) == 0) {
            line += " (" + codes(some(kFormBytes, 0, 1)) + "," + codes(some(kFormBytes, 0, 1)) +
                    (pick(2) ? "," : ":") + codes(some(kFormBytes, 0, 1)) + "," +
                    codes(some(kFormBytes, 0, 1)) + " )";
        }
        if (pick(5) == 0) {
            line += " /";
            if (pick(2)) line += codes(some("abc", 1, 1));
            if (pick(2)) line += " _" + codes(some("abc", 1, 1));
        }
        return line;
    }

    std::mt19937 random_;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Where a source stands in the rule's order: undefined bytes, tokens, then each token's
// output length and definition, an undefined byte last.
using RuleKey = std::tuple<std::size_t, std::size_t, std::vector<std::pair<std::size_t, std::size_t>>>;

class Oracle {
public:
    explicit Oracle(const RenderEngine& engine) : engine_(engine), buffer_(256) {
        for (std::size_t record = 0; record < engine.table().size(); ++record)
            rank_[&engine.table().at(record)] = record;
    }

    std::string render(const std::string& source) {
        if (!engine_.encode(source.c_str(), buffer_.data(), buffer_.size())) return "<failed>";
        return buffer_.data();
    }

    RuleKey key(const std::string& source) const {
        RuleKey key;
        for (const TracedToken& token : engine_.trace(source).tokens) {
            std::get<0>(key) += token.definition == nullptr;
            ++std::get<1>(key);
            const std::size_t rank = token.definition == nullptr ? SIZE_MAX : rank_.at(token.definition);
            std::get<2>(key).emplace_back(token.output.size(), rank);
        }
        return key;
    }

    // Every output of a source of up to kLongestSource bytes, with its first source. A
    // source's key is worked out only when another source gives the same output.
    std::map<std::string, std::string> firstSources() {
        std::map<std::string, std::string> first{{"", ""}};  // nothing: no tokens at all
        std::map<std::string, RuleKey> firstKey{{"", RuleKey{}}};
        std::vector<std::string> sources{""};
        for (std::size_t size = 1; size <= kLongestSource; ++size) {
            std::vector<std::string> longer;
            for (const std::string& shorter : sources)
                for (const char* byte = kSourceBytes; *byte != '\0'; ++byte) longer.push_back(shorter + *byte);
            sources.swap(longer);
            for (const std::string& source : sources) {
                if (source[0] == ' ') continue;  // read as indent
                const std::string output = render(source);
                if (output == "<failed>") continue;
                auto known = first.find(output);
                if (known == first.end()) {
                    first.emplace(output, source);
                    continue;
                }
                auto knownKey = firstKey.find(output);
                if (knownKey == firstKey.end()) knownKey = firstKey.emplace(output, key(known->second)).first;
                RuleKey sourceKey = key(source);
                if (!(sourceKey < knownKey->second)) continue;
                knownKey->second = std::move(sourceKey);
                known->second = source;
            }
        }
        return first;
    }

private:
    const RenderEngine& engine_;
    std::vector<char> buffer_;
    std::map<const CharDef*, std::size_t> rank_;
};

struct Disagreement {
    std::string output, expected, found;
};

// The first output whose unrendering is not the first source by the rule.
bool disagrees(const std::vector<std::string>& lines, Disagreement& disagreement, int& cases,
               int& gaveUp) {
    auto engine = engineFor(joined(lines));
    if (!engine) return false;
    Oracle oracle(*engine);
    // Words read from the memo, and lines read whole, give the same answers.
    Unrenderer remembering(*engine), reading(*engine, false);
    for (const auto& [output, expected] : oracle.firstSources()) {
        if (output.size() > 6) continue;
        ++cases;
        const auto* bytes = reinterpret_cast<const unsigned char*>(output.data());
        SourceFound found = remembering.unrender(bytes, output.size());
        const SourceFound read = reading.unrender(bytes, output.size());
        if (read.exact != found.exact || read.gaveUp != found.gaveUp || read.source != found.source) {
            disagreement = {output, "the same source with lines read whole", read.source};
            return true;
        }
        if (found.gaveUp) {  // the rule is only promised where the search holds out
            ++gaveUp;
            continue;
        }
        bool same = found.exact && found.source == expected;
        // A longer source than brute force tries must not lose to the one it found.
        if (found.exact && found.source.size() > kLongestSource && oracle.render(found.source) == output)
            same = !(oracle.key(expected) < oracle.key(found.source));
        if (!same) {
            disagreement = {output, expected, found.exact ? found.source : "<not exact>"};
            return true;
        }
    }
    return false;
}

// Drops each definition the disagreement does not need.
std::vector<std::string> minimal(std::vector<std::string> lines) {
    for (std::size_t line = lines.size(); line-- > 1;) {
        std::vector<std::string> fewer = lines;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(line));
        Disagreement ignored;
        int cases = 0, gaveUp = 0;
        if (disagrees(fewer, ignored, cases, gaveUp)) lines = fewer;
    }
    return lines;
}

std::string shown(const std::string& bytes) {
    std::ostringstream out;
    for (unsigned char byte : bytes) {
        if (byte >= 0x21 && byte < 0x7F) out << byte;
        else out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    }
    return "\"" + out.str() + "\"";
}

}  // namespace

TEST(UnrenderOracle, GivesTheFirstSourceByTheRule) {
    OracleDescriptions random(20261213);
    int cases = 0, gaveUp = 0, failures = 0;
    for (int round = 0; round < 200 && failures < 3; ++round) {
        std::vector<std::string> lines = random.lines();
        Disagreement disagreement;
        if (!disagrees(lines, disagreement, cases, gaveUp)) continue;
        ++failures;
        std::vector<std::string> cut = minimal(lines);
        int ignored = 0;
        disagrees(cut, disagreement, ignored, ignored);
        ADD_FAILURE() << "output " << shown(disagreement.output) << ": the rule gives "
                      << shown(disagreement.expected) << ", unrender " << shown(disagreement.found)
                      << "\n" << joined(cut);
    }
    // The bounds are far from reach in descriptions this small.
    EXPECT_GT(cases, 3000);
    EXPECT_LT(gaveUp, cases / 1000);
    std::printf("%d outputs compared, %d where the search gave up\n", cases, gaveUp);
}
