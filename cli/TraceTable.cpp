/*
 * Builds the --trace table: printTraceTable turns each traced token into a row of nine text cells
 * through rowOf, and printRows then pads the columns to their widest cell. DefinitionNames is
 * built once per table from the written description. It maps each token's definition back to the
 * line of the first written definition with the same matchKey, or names an undefined byte's
 * joining class and the line of its predefined list. The lookup arrays below are indexed directly
 * by enum values, so their order must follow Joining, WordPosition and the two link flags.
 */
#include "cli/TraceTable.h"

#include <algorithm>
#include <map>
#include <vector>

#include "cli/FormNames.h"
#include "cli/TestCases.h"
#include "format/CodeList.h"

namespace {

const char* const kClassNames[] = {"U", "T", "R", "D"};                  // by Joining
const char* const kWordNames[] = {"alone", "first", "inner", "last"};    // by WordPosition
// Indexed [linkedPrev][linkedNext]: a token linked only to the previous one reads prev.
const char* const kLinkNames[2][2] = {{"none", "next"}, {"prev", "both"}};  // by prev, next

// What an undefined byte of each class is: list is its index in kPredefinedLists.
struct UndefinedKind {
    const char* name;
    int list;  // -1: in no list
};
// Indexed by Joining like kClassNames, so U is plain undefined and the other three classes point
// at lists 0, 1 and 2 of written.lists.
const UndefinedKind kUndefinedKinds[] = {  // by Joining
    {"undefined", -1},
    {"predefined diacritic", 0},
    {"predefined non-connector", 1},
    {"predefined connector", 2},
};

using Row = std::vector<std::string>;

// The definition column: a definition by its line and description, an undefined byte by
// its class and the line of the list that gave it.
class DefinitionNames {
public:
    // emplace leaves an existing entry in place, so when two definitions share a key the line of
    // the earlier index stays.
    explicit DefinitionNames(const WrittenDescription& written) : written_(written) {
        for (std::size_t index = 0; index < written.table.size(); ++index)
            firstLine_.emplace(matchKey(written.table.at(index)), written.definitionLines[index]);
    }

    std::string of(const TracedToken& token) const {
        if (token.definition == nullptr) return undefined(token);
        // A definition the engine holds whose key no written definition has is named not in the
        // file.
        const auto found = firstLine_.find(matchKey(*token.definition));
        std::string name = found != firstLine_.end() ? "line " + std::to_string(found->second)
                                                     : "not in the file";
        // An empty description adds nothing; otherwise it follows the line name, quoted.
        if (token.definition->description[0] != '\0')
            name += " " + quoteBytes(token.definition->description);
        return name;
    }

private:
    std::string undefined(const TracedToken& token) const {
        const UndefinedKind& kind = kUndefinedKinds[static_cast<int>(token.joining)];
        if (kind.list < 0) return kind.name;
        return std::string(kind.name) + ", line " + std::to_string(written_.lists[kind.list].line);
    }

    const WrittenDescription& written_;
    std::map<std::string, int> firstLine_;  // the first definition written for each key
};

std::string formName(const TracedToken& token) {
    if (token.definition == nullptr) return "unchanged";
    if (!token.isolateFallback) return kFormNames[token.form];
    const FormIndex wanted = contextualForm(token.joining, token.linkedPrev, token.linkedNext);
    return std::string("isolate (") + kFormNames[wanted] + " empty)";
}

Row rowOf(const std::string& text, const TracedToken& token, const DefinitionNames& names) {
    const std::string source = text.substr(token.position, token.length);
    // Bytes of class U are outside words, so the word and links columns show - for them.
    const bool inWord = token.joining != Joining::U;
    // pos is 1-based: a token at offset 0 shows 1.
    return {
        std::to_string(token.position + 1),
        decimalText(source.c_str()),
        quoteBytes(source),
        names.of(token),
        kClassNames[static_cast<int>(token.joining)],
        inWord ? kWordNames[static_cast<int>(token.wordPosition)] : "-",
        inWord ? kLinkNames[token.linkedPrev][token.linkedNext] : "-",
        formName(token),
        token.output.empty() ? "nothing" : decimalText(token.output.c_str()),
    };
}

// Columns padded to their widest cell, two spaces apart, the last one unpadded.
void printRows(const std::vector<Row>& rows, std::FILE* out) {
    // Every row is taken to have the header's column count; the header row keeps rows from being
    // empty when called from printTraceTable.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const Row& row : rows)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const Row& row : rows) {
        std::string line;
        // Each cell but the last is padded to its column's width plus two: a 1-byte cell in a
        // column 3 wide gets 4 spaces.
        for (std::size_t column = 0; column + 1 < row.size(); ++column)
            line += row[column] + std::string(widths[column] - row[column].size() + 2, ' ');
        line += row.back();
        std::fprintf(out, "%s\n", line.c_str());
    }
}

}  // namespace

void printTraceTable(const std::string& text, const ShapingTrace& trace,
                     const WrittenDescription& written, std::FILE* out) {
    const DefinitionNames names(written);
    std::vector<Row> rows = {
        {"pos", "bytes", "text", "definition", "class", "word", "links", "form", "output"}};
    for (const TracedToken& token : trace.tokens) rows.push_back(rowOf(text, token, names));
    printRows(rows, out);
}
