// A glyph layout written as Unicode's own mapping files are: one glyph code and the
// character it shows a line, "0xC8<TAB>0xFE91<TAB># ARABIC LETTER BEH INITIAL FORM".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t kLongestGlyphCode = 8;  // bytes: as many as a form holds

struct MappingEntry {
    std::string code;                    // one to eight bytes, in the table's order
    std::optional<char32_t> character;   // none for a code the table leaves undefined
    long line = 0;
};

struct MappingProblem {
    long line = 0;
    std::string text;
};

struct MappingTable {
    std::vector<MappingEntry> entries;  // in the file's order
    std::vector<MappingProblem> problems;
};

// Reads the lines of a mapping file: blank lines and "#" comments are skipped; an entry is
// a glyph code of hex digit pairs ("0xC8", "0xC8C9"), blanks, and a character ("0xFE91")
// or nothing, then blanks or a comment. Every line that does not read so, and every glyph
// code given a second time, is a problem; the lines are read as far as they go.
MappingTable parseMappingTable(std::string_view text);

// "0xC8C9": a glyph code as the table writes it.
std::string glyphCodeText(const std::string& code);
