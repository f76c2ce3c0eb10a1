/*
 * Parses mapping-table text into entries and problems. LineParser reads one line left to right and
 * returns an entry, nothing for a blank or comment line, or the first problem it meets.
 * parseMappingTable stamps each entry with its line number and rejects a glyph code already seen
 * on an earlier line. It collects every problem and goes on to the next line instead of stopping.
 * glyphCodeText writes codes back as uppercase hex for messages.
 */
#include "cli/draft/MappingTable.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "cli/TextLines.h"
#include "format/CodeList.h"

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kTooLarge = kLastCodePoint + 1;  // where reading a long number stops

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One line read left to right; the first thing wrong is its problem.
class LineParser {
public:
    explicit LineParser(std::string_view line) : line_(line) {}

    // An entry, a comment or blank line (nullopt, no problem), or a problem.
    std::optional<MappingEntry> parse(std::string& problem) {
        skipBlanks();
        if (atEnd() || at() == '#') return std::nullopt;
        MappingEntry entry;
        std::string digits;
        if (!readHex(digits)) return fail(problem, "expected a glyph code such as 0xC8");
        // An odd digit count such as "0xC8C" cannot be split into bytes.
        if (digits.size() % 2 != 0)
            return fail(problem,
                        "glyph code 0x" + digits + " is not whole bytes (two hex digits each)");
        // Eight bytes allow at most 16 hex digits.
        if (digits.size() > 2 * kLongestGlyphCode)
            return fail(problem, "glyph code 0x" + digits + " is longer than 8 bytes");
        // Each digit pair becomes one byte in order: "0xC8C9" gives bytes 0xC8 then 0xC9.
        for (std::size_t at = 0; at < digits.size(); at += 2)
            entry.code += static_cast<char>(hexValue(digits[at]) * 16 + hexValue(digits[at + 1]));
        // A '#' may follow the code directly, but any other character must be a blank, so "0xC8x"
        // is a problem.
        if (!atEnd() && !isBlank(at()) && at() != '#')
            return fail(problem, "expected a blank after the glyph code");
        skipBlanks();
        // The character field is optional: with nothing after the code, entry.character stays
        // empty and the code is left undefined.
        if (!atEnd() && at() != '#') {
            if (!readHex(digits))
                return fail(problem, "expected a character such as 0xFE91 after the glyph code");
            char32_t value = 0;
            // Clamping at kTooLarge stops the value from wrapping on long input. Once it passes
            // 0x10FFFF it stays at 0x110000, which is still reported as not a character.
            for (char digit : digits)
                value = std::min<char32_t>(value * 16 + hexValue(digit), kTooLarge);
            // Surrogate code points (0xD800 to 0xDFFF) are rejected along with values past
            // 0x10FFFF.
            if (value > kLastCodePoint || (value >= 0xD800 && value <= 0xDFFF))
                return fail(problem, "0x" + digits + " is not a Unicode character");
            entry.character = value;
            skipBlanks();
            // Only blanks or a comment may follow, so a second character on the line is a problem.
            if (!atEnd() && at() != '#')
                return fail(problem,
                            "expected a comment (#) or the end of the line after the "
                            "character: one character a line");
        }
        return entry;
    }

private:
    bool atEnd() const { return position_ >= line_.size(); }
    char at() const { return line_[position_]; }
    void skipBlanks() {
        while (!atEnd() && isBlank(at())) ++position_;
    }
    // "0x" and at least one hex digit, which go to digits.
    bool readHex(std::string& digits) {
        digits.clear();
        // Accepts "0x" or "0X"; reading stops at the first non-hex character, and "0x" with no
        // digits fails.
        if (line_.substr(position_, 2) != "0x" && line_.substr(position_, 2) != "0X") return false;
        position_ += 2;
        while (!atEnd() && hexValue(at()) >= 0) digits += line_[position_++];
        return !digits.empty();
    }
    std::optional<MappingEntry> fail(std::string& problem, std::string text) {
        problem = std::move(text);
        return std::nullopt;
    }

    std::string_view line_;
    std::size_t position_ = 0;
};

}  // namespace

MappingTable parseMappingTable(std::string_view text) {
    MappingTable table;
    std::map<std::string, long> firstLine;  // by glyph code
    forEachLine(text, [&](std::string_view line, long number) {
        std::string problem;
        std::optional<MappingEntry> entry = LineParser(line).parse(problem);
        // parse returns nullopt both for a blank line and for a failure, so the problem text is
        // checked first to tell them apart.
        if (!problem.empty()) {
            table.problems.push_back({number, problem});
            return;
        }
        if (!entry) return;
        entry->line = number;
        // The first line to give a code wins; a later duplicate is reported with that first line's
        // number and dropped.
        const auto [first, inserted] = firstLine.emplace(entry->code, number);
        if (!inserted) {
            table.problems.push_back({number, "glyph code " + glyphCodeText(entry->code) +
                                                  " is also on line " +
                                                  std::to_string(first->second)});
            return;
        }
        table.entries.push_back(std::move(*entry));
    });
    return table;
}

std::string glyphCodeText(const std::string& code) {
    std::string text = "0x";
    for (unsigned char byte : code) {
        char digits[3];
        // Looping over unsigned char keeps bytes of 0x80 and above from sign-extending. The 3-byte
        // buffer holds two digits and the terminator.
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}
