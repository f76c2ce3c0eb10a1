// Which glyph code of a display font shows which character: a code page's bytes, or the
// entries of a mapping table.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "cli/TextEncoding.h"
#include "cli/draft/MappingTable.h"

// The character of each byte of a code page; none for a byte it leaves undefined (and for
// byte 0, which no source or form can hold).
using ByteCharacters = std::array<std::optional<char32_t>, 256>;
ByteCharacters byteCharacters(TextEncoding& encoding);

class GlyphLayout {
public:
    explicit GlyphLayout(std::string name) : name_(std::move(name)) {}

    // A character keeps the first code given for it. A code with a zero byte is never used:
    // a form cannot hold that byte.
    void add(const std::string& code, char32_t character);
    // The glyph code that shows character.
    std::optional<std::string> glyphOf(char32_t character) const;
    // As --glyphs named it.
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::map<char32_t, std::string> codeOf_;
};

GlyphLayout codePageLayout(TextEncoding& encoding);
GlyphLayout tableLayout(const MappingTable& table, const std::string& name);
