// The index must find exactly the definition that a scan of the sorted table finds:
// the first whose source and context match. Checked on random descriptions over a small
// alphabet, so that sources, prefixes and contexts collide often.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/Collation.h"
#include "model/DefinitionTable.h"
#include "render/engine/SourceIndex.h"

namespace {

// Reference answer the index is checked against. It walks the records in their sorted order and
// returns the first one that meets three conditions: its source equals the text at position, its
// preceded-by context ends exactly at position, and its followed-by context starts right after the
// source. Records with an empty source are skipped, so padding never matches.
const CharDef* scanSortedTable(const DefinitionTable& table, const std::string& text,
                               std::size_t position) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CharDef& record = table.at(i);
        std::string source = record.source, before = record.precededBy, after = record.followedBy;
        // compare clamps the substring at the end of the text, so a source that would run past the
        // end compares unequal and is rejected.
        if (source.empty() || text.compare(position, source.size(), source) != 0) continue;
        // This test comes first so that position - before.size() cannot wrap around; a context
        // longer than the text before the position can never match.
        if (before.size() > position ||
            text.compare(position - before.size(), before.size(), before) != 0) continue;
        // The source matched, so position + source.size() is at most the text size; at the very
        // end the substring is empty and only an empty followed-by context matches.
        if (text.compare(position + source.size(), after.size(), after) != 0) continue;
        return &record;
    }
    return nullptr;
}

// Length is uniform in 0..maxLength, with 0 raised to 1 when allowEmpty is false, so generated
// sources are never empty. random() % 3 picks only the three bytes 'a', 'b' and 0xFF, never the
// terminator.
std::string randomBytes(std::mt19937& random, std::size_t maxLength, bool allowEmpty) {
    static const char kAlphabet[] = "ab\xff";
    std::size_t length = random() % (maxLength + 1);
    if (!allowEmpty && length == 0) length = 1;
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += kAlphabet[random() % 3];
    return bytes;
}

TEST(SourceIndex, AgreesWithAScanOfTheSortedTable) {
    // A fixed seed makes every failing round and position reproducible.
    std::mt19937 random(20240611);
    for (int round = 0; round < 200; ++round) {
        DefinitionTable table;
        int count = 1 + random() % 40;
        for (int i = 0; i < count; ++i) {
            // About one source in twenty is kSentinelSource; the others are 1 to 3 bytes.
            std::string source = random() % 20 == 0 ? std::string(kSentinelSource)
                                                    : randomBytes(random, 3, false);
            // A third of the time the context may be 0 to 2 bytes; otherwise maxLength 0 makes it
            // empty.
            std::string before = randomBytes(random, random() % 3 == 0 ? 2 : 0, true);
            std::string after = randomBytes(random, random() % 3 == 0 ? 2 : 0, true);
            std::string name = std::to_string(i);
            // Only the name, the source and the two contexts vary; every other field is the same
            // for each record.
            table.append({name.c_str(), source.c_str(), 3, "x", "", "", "", "", "", "", "", 0,
                          before.c_str(), after.c_str()});
        }
        table.padToMinimum();
        // The collation is either the default or one built from an ordering string over the same
        // three bytes. The scan takes the first match in whichever order sort produced, so the
        // index must follow that order.
        table.sort(makeCollation(random() % 2 ? "\xff" "ba" : nullptr));
        SourceIndex index(table);

        // The text is 0 to 12 random bytes, half the time followed by eight 0xFF bytes.
        std::string text = randomBytes(random, 12, true) + std::string(random() % 2 ? 8 : 0, '\xff');
        Text view{reinterpret_cast<const unsigned char*>(text.c_str()), text.size()};
        for (std::size_t position = 0; position < text.size(); ++position) {
            const CharDef* expected = scanSortedTable(table, text, position);
            SourceIndex::Match found = index.match(view, position);
            ASSERT_EQ(found.definition, expected) << "round " << round << " position " << position;
            if (expected != nullptr) {
                // On a match, the reported length must be the byte length of the matched record's
                // source.
                ASSERT_EQ(found.length, std::strlen(expected->source));
            }
        }
    }
}

// The shortcuts that decide a match from the first byte, or from the first two, must
// give what match gives wherever they claim to decide.
TEST(SourceIndex, ShortcutsAgreeWithTheFullMatch) {
    // Tables here hold only 1 to 8 records with at most one-byte contexts, so many first bytes
    // resolve through a shortcut.
    std::mt19937 random(20261212);
    int decidedByOne = 0, decidedByTwo = 0;
    for (int round = 0; round < 300; ++round) {
        DefinitionTable table;
        for (int i = 0, count = 1 + random() % 8; i < count; ++i) {
            std::string source = random() % 20 == 0 ? std::string(kSentinelSource)
                                                    : randomBytes(random, 3, false);
            std::string before = randomBytes(random, random() % 4 == 0 ? 1 : 0, true);
            std::string after = randomBytes(random, random() % 4 == 0 ? 1 : 0, true);
            table.append({"", source.c_str(), 3, "x", "", "", "", "", "", "", "", 0,
                          before.c_str(), after.c_str()});
        }
        table.padToMinimum();
        table.sort(makeCollation(nullptr));
        SourceIndex index(table);

        std::string text = randomBytes(random, 12, true) + std::string(random() % 2 ? 8 : 0, '\xff');
        Text view{reinterpret_cast<const unsigned char*>(text.c_str()), text.size()};
        for (std::size_t position = 0; position < text.size(); ++position) {
            SourceIndex::Match full = index.match(view, position);
            auto byte = static_cast<unsigned char>(text[position]);
            SourceIndex::Match shortcut{};
            std::vector<std::pair<unsigned char, SourceIndex::Match>> seconds;
            // When decidedByByte is true, shortcut is the answer for any text at this byte.
            // Otherwise decidedByTwoBytes may fill shortcut as the default plus per-second-byte
            // overrides in seconds. The override whose byte equals the next text byte replaces the
            // default; at the end of the text the default stands.
            if (index.decidedByByte(byte, shortcut)) {
                ++decidedByOne;
            } else if (index.decidedByTwoBytes(byte, shortcut, seconds)) {
                ++decidedByTwo;
                for (const auto& [second, match] : seconds)
                    if (position + 1 < text.size() && text[position + 1] == static_cast<char>(second))
                        shortcut = match;
            } else {
                // Positions that neither shortcut decides are left to the first test.
                continue;
            }
            ASSERT_EQ(shortcut.definition, full.definition) << "round " << round << " at " << position;
            if (full.definition != nullptr) {
                ASSERT_EQ(shortcut.length, full.length);
                // record is an index into the table and must address the very record that match
                // returned.
                ASSERT_EQ(&table.at(shortcut.record), full.definition);
            }
        }
    }
    // Each counter must pass 100 so that a shortcut that never fires cannot pass unnoticed.
    EXPECT_GT(decidedByOne, 100);  // both shortcuts are actually exercised
    EXPECT_GT(decidedByTwo, 100);
}

}  // namespace
