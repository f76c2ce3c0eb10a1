/*
 * Reads a description file as written, line by line, and records where each part stands. Each
 * definition line is parsed into the table, and its line number is kept only when a record was
 * actually added. The last ABC line and the last line of each predefined list are kept with their
 * numbers. Parse problems go to a sink that drops them. matchKey joins a definition's source and
 * contexts into one key.
 */
#include "cli/WrittenDescription.h"

#include <cstring>

#include "format/DefinitionLine.h"
#include "format/Diagnostics.h"
#include "format/LineInput.h"

namespace {

constexpr char kAbcPrefix[] = "\\abc ";

bool startsWith(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

WrittenDescription readAsWritten(std::FILE* stream, const std::string& caption) {
    WrittenDescription written;
    IgnoreDiagnostics ignore;  // the reader's own run reports the problems
    LineInput input(stream);
    LineBuffer line;
    for (int number = 1; input.next(line); ++number) {
        if (startsWith(line, "\\ch")) {
            const std::size_t before = written.table.size();
            readDefinitionLine(line, number, caption, written.table, ignore);
            // Comparing the table size before and after keeps definitionLines aligned with table
            // indices, because a \ch line that fails to parse adds no record and gets no number.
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

std::string matchKey(const CharDef& record) {
    // The '\0' separators keep the fields apart: source "ab" with no context, and source "a"
    // preceded by "b", give different keys.
    return std::string(record.source) + '\0' + record.precededBy + '\0' + record.followedBy;
}
