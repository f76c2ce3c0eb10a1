// Reads arbitrary bytes as a mapping table (qfm new's --glyphs file) and checks what it keeps:
// codes of one to eight bytes given once, characters within Unicode, lines in order; and
// that the entries written back in the table's own form read as the same entries.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "cli/draft/MappingTable.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "mapping table reader broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MappingTable table =
        parseMappingTable(std::string_view(reinterpret_cast<const char*>(data), size));
    std::set<std::string> codes;
    long lastLine = 0;
    std::string written;
    for (const MappingEntry& entry : table.entries) {
        check(!entry.code.empty() && entry.code.size() <= kLongestGlyphCode, "code length");
        check(codes.insert(entry.code).second, "a code kept twice");
        check(entry.line > lastLine, "entries out of line order");
        lastLine = entry.line;
        if (entry.character) {
            check(*entry.character <= 0x10FFFF &&
                      (*entry.character < 0xD800 || *entry.character > 0xDFFF),
                  "a character outside Unicode");
            char text[16];
            std::snprintf(text, sizeof text, "\t0x%04X", static_cast<unsigned>(*entry.character));
            written += glyphCodeText(entry.code) + text + "\n";
        } else {
            written += glyphCodeText(entry.code) + "\n";
        }
    }
    lastLine = 0;
    for (const MappingProblem& problem : table.problems) {
        check(problem.line > lastLine && !problem.text.empty(), "problems out of line order");
        lastLine = problem.line;
    }

    const MappingTable again = parseMappingTable(written);
    check(again.problems.empty(), "written entries do not read");
    check(again.entries.size() == table.entries.size(), "written entries read as others");
    for (std::size_t index = 0; index < again.entries.size(); ++index)
        check(again.entries[index].code == table.entries[index].code &&
                  again.entries[index].character == table.entries[index].character,
              "written entries read as others");
    return 0;
}
