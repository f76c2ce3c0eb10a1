#include "cli/Lint.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <string>

#include "format/CodeList.h"
#include "format/DefinitionLine.h"
#include "format/LineInput.h"
#include "model/Collation.h"

namespace {

// The predefined lists in the order the engine asks them for an undefined byte's class.
struct ListMarker {
    const char* prefix;
    const char* name;
};
constexpr ListMarker kPredefinedLists[] = {
    {"\\define_diacr ", "\\define_diacr"},
    {"\\define_char2 ", "\\define_char2"},
    {"\\define_char4 ", "\\define_char4"},
};
constexpr std::size_t kListCount = std::size(kPredefinedLists);
constexpr char kAbcPrefix[] = "\\abc ";

// A text the file gives on its own line; the reader keeps the last one.
struct PlacedText {
    std::string text;
    int line = 0;
};

// The file as written: each definition with its line, and the lists with theirs.
struct WrittenDescription {
    DefinitionTable table;
    std::vector<int> definitionLines;  // by table index
    PlacedText abc;
    PlacedText lists[kListCount];
};

bool startsWith(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

WrittenDescription readAsWritten(std::FILE* stream, const std::string& caption) {
    WrittenDescription written;
    IgnoreDiagnostics ignore;  // the reader's own run reports the problems
    LineInput input(stream);
    LineBuffer line;
    for (int number = 1; input.next(line); ++number) {
        if (startsWith(line, "\\ch")) {
            const std::size_t before = written.table.size();
            readDefinitionLine(line, number, caption, written.table, ignore);
            if (written.table.size() > before) written.definitionLines.push_back(number);
        } else if (startsWith(line, kAbcPrefix)) {
            written.abc = {line + std::strlen(kAbcPrefix), number};
        }
        for (std::size_t list = 0; list < kListCount; ++list)
            if (startsWith(line, kPredefinedLists[list].prefix))
                written.lists[list] = {line + std::strlen(kPredefinedLists[list].prefix), number};
    }
    return written;
}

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
            const std::string key = std::string(record.source) + '\0' + record.precededBy + '\0' +
                                    record.followedBy;
            const auto [first, inserted] = firstLine.emplace(key, written_.definitionLines[index]);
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
