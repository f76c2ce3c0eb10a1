/*
 * Builds glyph layouts that map each character to the glyph code showing it. For a code page, each
 * byte shows the single character the encoding converts it to. For a table, each entry that has a
 * character shows it. Both paths go through add, which skips unusable codes and keeps the first
 * code given for a character.
 */
#include "cli/draft/GlyphLayout.h"

namespace {

std::size_t utf8Length(long code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

}  // namespace

ByteCharacters byteCharacters(TextEncoding& encoding) {
    ByteCharacters characters;
    for (int byte = 1; byte < 256; ++byte) {
        const Conversion conversion = encoding.toUtf8(std::string(1, static_cast<char>(byte)));
        if (!conversion.converted) continue;
        // A byte that gives several characters is no character of its own.
        const long code = decodeUtf8(conversion.bytes);
        // Keeps the byte only when the decoded character takes up all the converted bytes. A byte
        // that converts to "a" plus a two-byte mark gives 3 bytes, while 'a' alone is 1, so that
        // byte is skipped. A negative decode result is skipped as well.
        if (code >= 0 && utf8Length(code) == conversion.bytes.size())
            characters[static_cast<std::size_t>(byte)] = static_cast<char32_t>(code);
    }
    return characters;
}

void GlyphLayout::add(const std::string& code, char32_t character) {
    if (code.empty() || code.find('\0') != std::string::npos) return;
    // emplace leaves an existing entry in place, so a repeated character keeps its earlier code:
    // the earlier table entry, or the lower byte for a code page.
    codeOf_.emplace(character, code);
}

std::optional<std::string> GlyphLayout::glyphOf(char32_t character) const {
    const auto found = codeOf_.find(character);
    if (found == codeOf_.end()) return std::nullopt;
    return found->second;
}

GlyphLayout codePageLayout(TextEncoding& encoding) {
    GlyphLayout layout(encoding.name());
    const ByteCharacters characters = byteCharacters(encoding);
    for (int byte = 1; byte < 256; ++byte)
        if (const auto& character = characters[static_cast<std::size_t>(byte)])
            layout.add(std::string(1, static_cast<char>(byte)), *character);
    return layout;
}

GlyphLayout tableLayout(const MappingTable& table, const std::string& name) {
    GlyphLayout layout(name);
    for (const MappingEntry& entry : table.entries)
        if (entry.character) layout.add(entry.code, *entry.character);
    return layout;
}
