#include "cli/Lint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>

#include "cli/FormNames.h"
#include "cli/WrittenDescription.h"
#include "format/CodeList.h"
#include "model/Collation.h"

namespace {

class Linter {
public:
    Linter(const WrittenDescription& written, const std::string& caption)
        : written_(written), caption_(caption) {}

    std::vector<Report> run(bool passingBytes) {
        findShadowedDefinitions();
        findCollidingForms();
        if (passingBytes) findFormsOfPassingBytes();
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
        neverUsed_.assign(table.size(), true);
        for (std::size_t index : order) {
            const CharDef& record = table.at(index);
            if (record.source[0] == '\0' || isSentinel(record.source)) continue;
            const auto [first, inserted] =
                firstLine.emplace(matchKey(record), written_.definitionLines[index]);
            neverUsed_[index] = !inserted;
            if (!inserted)
                add(written_.definitionLines[index],
                    "never used: the definition on line " + std::to_string(first->second) +
                        " has the same source and context and comes first");
        }
    }

    // Text written with one of two definitions that write the same bytes in the same form
    // reads back as the other. Definitions of one source may share forms (their contexts
    // only choose among them), and one that is never used writes nothing.
    void findCollidingForms() {
        const DefinitionTable& table = written_.table;
        std::unordered_map<std::uint64_t, std::size_t> firstWriter[kFormCount];
        for (int form = kIsolate; form <= kInitial; ++form) firstWriter[form].reserve(table.size());
        for (std::size_t index = 0; index < table.size(); ++index) {
            if (neverUsed_[index]) continue;
            std::vector<std::size_t> named;  // the earlier definitions reported, once each
            for (int form = 0; form < kFormCount; ++form) {
                const char* bytes = formWritten(table.at(index), static_cast<FormIndex>(form));
                if (bytes == nullptr || bytes[0] == '\0') continue;
                const std::size_t first = firstWriter[form].emplace(packedForm(bytes), index).first->second;
                if (first == index || std::strcmp(table.at(first).source, table.at(index).source) == 0 ||
                    std::find(named.begin(), named.end(), first) != named.end())
                    continue;
                named.push_back(first);
                add(written_.definitionLines[index],
                    std::string("the ") + kFormNames[form] + " form " + decimalText(bytes) +
                        " is also that of the definition on line " +
                        std::to_string(written_.definitionLines[first]) +
                        ": text written with one reads back as the other");
            }
        }
    }

    // A byte that no one-byte definition without context takes is written unchanged, so
    // text written with a form of such bytes reads back as them, or they as the form.
    void findFormsOfPassingBytes() {
        const DefinitionTable& table = written_.table;
        bool defined[256] = {};
        for (std::size_t index = 0; index < table.size(); ++index)
            if (std::strlen(table.at(index).source) == 1 && !table.at(index).hasContext())
                defined[static_cast<unsigned char>(table.at(index).source[0])] = true;
        for (std::size_t index = 0; index < table.size(); ++index) {
            if (neverUsed_[index]) continue;
            std::vector<std::string> named;  // each form's bytes once
            for (int form = 0; form < kFormCount; ++form) {
                const char* bytes = formWritten(table.at(index), static_cast<FormIndex>(form));
                if (bytes == nullptr || bytes[0] == '\0' ||
                    std::find(named.begin(), named.end(), bytes) != named.end() ||
                    std::any_of(bytes, bytes + std::strlen(bytes),
                                [&](char byte) { return defined[static_cast<unsigned char>(byte)]; }))
                    continue;
                named.push_back(bytes);
                const bool one = std::strlen(bytes) == 1;
                add(written_.definitionLines[index],
                    std::string("the ") + kFormNames[form] + " form " + decimalText(bytes) +
                        " is also what " + (one ? "byte " : "bytes ") + decimalText(bytes) +
                        (one ? " writes as it passes" : " write as they pass") +
                        " through undefined: text written with one reads back as the other");
            }
        }
    }

    // The bytes record writes in form, or nullptr when it never takes that form: the
    // contextual forms of its type, an empty one standing in by the isolate form, and the
    // special forms of all but punctuation.
    static const char* formWritten(const CharDef& record, FormIndex form) {
        if (form >= kWordAlone) return record.type == kPunctuation ? nullptr : record.form(form);
        constexpr int kContextualForms[] = {1, 1, 2, 4};  // by CharType
        const bool known = record.type >= kPunctuation && record.type <= kConnector;
        if (form >= (known ? kContextualForms[record.type] : 1)) return nullptr;
        return record.form(form)[0] != '\0' ? record.form(form) : record.isolateForm;
    }

    // A form's at most eight bytes, none of them zero, as one number.
    static std::uint64_t packedForm(const char* bytes) {
        std::uint64_t packed = 0;
        std::memcpy(&packed, bytes, std::strlen(bytes));
        return packed;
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
    std::vector<bool> neverUsed_;  // by table index: shadowed, or no source at all
};

}  // namespace

std::vector<Report> lintDescription(std::FILE* stream, const std::string& caption,
                                    bool passingBytes) {
    const WrittenDescription written = readAsWritten(stream, caption);
    return Linter(written, caption).run(passingBytes);
}
