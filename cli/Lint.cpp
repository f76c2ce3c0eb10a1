#include "cli/Lint.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <string>

#include "cli/WrittenDescription.h"
#include "model/Collation.h"

namespace {

class Linter {
public:
    Linter(const WrittenDescription& written, const std::string& caption)
        : written_(written), caption_(caption) {}

    std::vector<Report> run() {
        findShadowedDefinitions();
        findBytesInTwoLists();
        findOverriddenPredefinedBytes();
        findRepeatedAbcBytes();
        findUnusedSpecialForms();
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const Report& a, const Report& b) { return a.line < b.line; });
        return findings_;
    }

private:
    void add(int line, const std::string& text) {
        findings_.push_back(Report{ReportKind::DefinitionLine, caption_, text, line});
    }

    // The engine takes the first definition in its order whose source and context match,
    // so a later one with the same source and context is never reached.
    void findShadowedDefinitions() {
        const DefinitionTable& table = written_.table;
        const CollationTable collation = makeCollation(written_.abc.text.c_str());
        std::vector<std::size_t> order(table.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return precedes(table.at(a), table.at(b), collation);
        });
        std::map<std::string, int> firstLine;
        for (std::size_t index : order) {
            const CharDef& record = table.at(index);
            if (record.source[0] == '\0' || isSentinel(record.source)) continue;
            const auto [first, inserted] =
                firstLine.emplace(matchKey(record), written_.definitionLines[index]);
            if (!inserted)
                add(written_.definitionLines[index],
                    "never used: the definition on line " + std::to_string(first->second) +
                        " has the same source and context and comes first");
        }
    }

    void findBytesInTwoLists() {
        for (std::size_t later = 1; later < kListCount; ++later)
            for (unsigned char byte : written_.lists[later].text)
                if (const std::optional<std::size_t> earlier = listHolding(byte, later))
                    add(written_.lists[later].line,
                        "byte " + std::to_string(byte) + " is also in " +
                            kPredefinedLists[*earlier].name + ", which gives its class");
    }

    // Without a context a one-byte definition always matches before the lists are asked.
    void findOverriddenPredefinedBytes() {
        const DefinitionTable& table = written_.table;
        for (std::size_t index = 0; index < table.size(); ++index) {
            const CharDef& record = table.at(index);
            if (std::strlen(record.source) != 1 || record.hasContext()) continue;
            const auto byte = static_cast<unsigned char>(record.source[0]);
            if (const std::optional<std::size_t> list = listHolding(byte, kListCount))
                add(written_.definitionLines[index],
                    "defines byte " + std::to_string(byte) + ", which " +
                        kPredefinedLists[*list].name + " also lists: the definition wins");
        }
    }

    void findRepeatedAbcBytes() {
        bool seen[256] = {};
        bool reported[256] = {};
        for (unsigned char byte : written_.abc.text) {
            if (seen[byte] && !reported[byte]) {
                add(written_.abc.line, "byte " + std::to_string(byte) +
                                           " is repeated in \\abc: only its first place counts");
                reported[byte] = true;
            }
            seen[byte] = true;
        }
    }

    void findUnusedSpecialForms() {
        const DefinitionTable& table = written_.table;
        for (std::size_t index = 0; index < table.size(); ++index)
            if (table.at(index).type == kPunctuation && table.at(index).hasSpecialForms())
                add(written_.definitionLines[index],
                    "special forms on a punctuation/numeral definition are never used");
    }

    // The first of the lists before `before` that holds byte.
    std::optional<std::size_t> listHolding(unsigned char byte, std::size_t before) const {
        for (std::size_t list = 0; list < before; ++list)
            if (written_.lists[list].text.find(static_cast<char>(byte)) != std::string::npos)
                return list;
        return std::nullopt;
    }

    const WrittenDescription& written_;
    const std::string& caption_;
    std::vector<Report> findings_;
};

}  // namespace

std::vector<Report> lintDescription(std::FILE* stream, const std::string& caption) {
    const WrittenDescription written = readAsWritten(stream, caption);
    return Linter(written, caption).run();
}
