/*
 * Converts text between UTF-8 and the bytes a Word font's character set stores. ANSI is built in
 * as code page 1252, through tables built once. Symbol maps byte b to U+F000 plus b. Other code
 * pages come by name from an opener the caller supplies. charsetFromWord turns a w:charset hex
 * byte into such a name, and charsetFromOption does the same for a user-given name. fontBytes
 * sends characters U+F000 to U+F0FF straight to their low byte whatever the charset, and the rest
 * through the code page.
 */
#include "convert/document/FontCharset.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <cstdlib>

namespace {

constexpr char32_t kSymbolBase = 0xF000;

// Code page 1252 from 0x80 to 0x9F; the five bytes it leaves out stand for themselves.
constexpr char16_t kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// Prints at least four upper-case hex digits: 0x20AC gives U+20AC and 0x41 gives U+0041.
std::string codePointText(char32_t codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(codePoint));
    return text;
}

// Both directions through tables: documents hold millions of these characters.
class AnsiCodePage : public CodePage {
public:
    // Never fails, because each of the 256 bytes has a UTF-8 entry.
    bool toUtf8(std::string_view bytes, std::string& out, std::string&) override {
        const Tables& tables = ansiTables();
        for (unsigned char byte : bytes) out.append(tables.utf8[byte], tables.utf8Length[byte]);
        return true;
    }
    bool fromUtf8(std::string_view utf8, std::string& out, std::string& problem) override {
        const Tables& tables = ansiTables();
        for (std::size_t at = 0; at < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[at]);
            if (lead < 0x80) {
                out += static_cast<char>(lead);
                ++at;
                continue;
            }
            char32_t c;
            // Example: C3 A9 decodes to 0x03 times 64 plus 0x29, which is 0xE9, and the table
            // gives byte 0xE9 for it.
            if (lead >= 0xC2 && lead < 0xE0 && at + 1 < utf8.size() &&
                (static_cast<unsigned char>(utf8[at + 1]) & 0xC0) == 0x80) {
                // Two bytes, as most of these characters take: decoded here.
                c = static_cast<char32_t>((lead & 0x1F) << 6 | (static_cast<unsigned char>(utf8[at + 1]) & 0x3F));
                at += 2;
            } else {
                // Longer or malformed sequences go through nextUtf8, which gives U+FFFD for bad
                // ones. U+FFFD lies above kAnsiCharacters, so it is reported as a problem.
                c = nextUtf8(utf8, at);
            }
            const int byte = c < kAnsiCharacters ? tables.byte[c] : -1;
            if (byte < 0) {
                problem = codePointText(c) + " is not in the ANSI character set";
                return false;
            }
            out += static_cast<char>(byte);
        }
        return true;
    }

private:
    // Bounds the reverse table. Any character at or above it fails without a lookup.
    static constexpr char32_t kAnsiCharacters = 0x2200;  // past the highest, U+2122
    struct Tables {
        char utf8[256][4];
        unsigned char utf8Length[256];
        // -1 marks a character that has no ANSI byte.
        std::int16_t byte[kAnsiCharacters];
    };
    // Built on the first call. The function-local static makes that initialisation happen once,
    // even with several threads.
    static const Tables& ansiTables() {
        static const Tables tables = [] {
            Tables t{};
            std::fill(std::begin(t.byte), std::end(t.byte), std::int16_t{-1});
            for (int b = 0; b < 256; ++b) {
                // Bytes outside 0x80 to 0x9F map to the character of the same value. byte[c] is
                // the inverse, and every mapped character falls below kAnsiCharacters.
                const char32_t c = b >= 0x80 && b < 0xA0 ? kAnsiHigh[b - 0x80] : static_cast<char32_t>(b);
                std::string text;
                appendUtf8(c, text);
                std::copy(text.begin(), text.end(), t.utf8[b]);
                t.utf8Length[b] = static_cast<unsigned char>(text.size());
                t.byte[c] = static_cast<std::int16_t>(b);
            }
            return t;
        }();
        return tables;
    }
};

class SymbolCodePage : public CodePage {
public:
    bool toUtf8(std::string_view bytes, std::string& out, std::string&) override {
        // Example: byte 0x41 becomes U+F041, which is the three UTF-8 bytes EF 81 81.
        for (unsigned char byte : bytes) appendUtf8(kSymbolBase + byte, out);
        return true;
    }
    // Characters below U+0100 also stand for their byte: some programs write them so.
    bool fromUtf8(std::string_view utf8, std::string& out, std::string& problem) override {
        for (std::size_t at = 0; at < utf8.size();) {
            const char32_t c = nextUtf8(utf8, at);
            // Malformed input decodes to U+FFFD, which is outside both accepted ranges, so it
            // fails.
            if (c >= kSymbolBase && c < kSymbolBase + 0x100) {
                out += static_cast<char>(c - kSymbolBase);
            } else if (c < 0x100) {
                out += static_cast<char>(c);
            } else {
                problem = codePointText(c) + " is not in the symbol character set";
                return false;
            }
        }
        return true;
    }
};

// Word's character sets (the font's charset byte) and the code pages behind them.
struct WordCharset {
    unsigned byte;
    const char* name;
};
constexpr WordCharset kWordCharsets[] = {
    {0x00, "ansi"},   {0x02, "symbol"}, {0x80, "cp932"},  {0x81, "cp949"},  {0x86, "cp936"},
    {0x88, "cp950"},  {0xA1, "cp1253"}, {0xA2, "cp1254"}, {0xA3, "cp1258"}, {0xB1, "cp1255"},
    {0xB2, "cp1256"}, {0xBA, "cp1257"}, {0xCC, "cp1251"}, {0xDE, "cp874"},  {0xEE, "cp1250"},
};

}  // namespace

// The text must be non-empty and must parse as hex to its end. Example: 80 gives cp932 from the
// table. A byte not listed, or text such as 8G, gives an empty FontCharset.
FontCharset charsetFromWord(std::string_view hexByte) {
    const std::string text(hexByte);
    char* end = nullptr;
    const unsigned long byte = std::strtoul(text.c_str(), &end, 16);
    if (text.empty() || *end != '\0') return {};
    for (const WordCharset& charset : kWordCharsets)
        if (charset.byte == byte) return {charset.name};
    return {};
}

FontCharset charsetFromOption(const std::string& name) {
    std::string lower;
    // Only ASCII letters are lowered.
    for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "cp1252" || lower == "windows-1252") return {"ansi"};
    if (lower == "symbol" || lower == "ansi") return {lower};
    // Other names are passed on with their case as given, for the opener to resolve.
    return {name};
}

// Returns null when the name is neither built in nor served by opener, or when opener is empty, so
// callers must check the result.
std::unique_ptr<CodePage> openCharset(const FontCharset& charset, const CodePageOpener& opener) {
    if (charset.name == "ansi") return std::make_unique<AnsiCodePage>();
    if (charset.name == "symbol") return std::make_unique<SymbolCodePage>();
    return opener ? opener(charset.name) : nullptr;
}

bool fontBytes(CodePage& charset, std::string_view utf8, std::string& bytes, std::string& problem) {
    // Symbol characters start with byte 0xEF in UTF-8: text without one goes whole.
    if (utf8.find('\xEF') == std::string_view::npos) return charset.fromUtf8(utf8, bytes, problem);
    // Stretches without symbol characters go through the character set whole.
    std::size_t stretch = 0;
    // stretch is where the text not yet converted begins. Example: a, U+F041, b converts a through
    // the code page, appends byte 0x41, then converts b. Other characters whose UTF-8 starts with
    // 0xEF, such as U+FFFD, stay inside stretches.
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        const char32_t c = nextUtf8(utf8, at);
        if (c < kSymbolBase || c >= kSymbolBase + 0x100) continue;
        if (start > stretch && !charset.fromUtf8(utf8.substr(stretch, start - stretch), bytes, problem))
            return false;
        bytes += static_cast<char>(c - kSymbolBase);
        stretch = at;
    }
    // A trailing stretch is converted only if it is non-empty. Any failure stops with problem set
    // by fromUtf8 and bytes holding what was converted before it.
    return stretch == utf8.size() || charset.fromUtf8(utf8.substr(stretch), bytes, problem);
}

// Example: U+20AC is below 0x10000, so it takes the three bytes E2 82 AC.
void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// at must lie inside text. It advances past the sequence, or past the bytes read before a fault.
// length counts continuation bytes, and the lead keeps 0x3F shifted right by length of its bits.
// Example: E2 82 AC gives 2, then 0x82, then 0x20AC.
char32_t nextUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    std::size_t length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A stray continuation byte, or a lead of 0xF8 or more, yields U+FFFD after consuming one
    // byte.
    if (length == 0 || lead >= 0xF8) return 0xFFFD;
    char32_t c = lead & (0x3F >> length);
    for (; length > 0; --length) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return c;
}

bool holdsComplexScript(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        // Complex scripts start at U+0590, whose UTF-8 starts with 0xD6.
        if (static_cast<unsigned char>(utf8[at]) < 0xD6) {
            ++at;
            continue;
        }
        const char32_t c = nextUtf8(utf8, at);
        if ((c >= 0x0590 && c < 0x0800) || (c >= 0x0860 && c < 0x0900) || (c >= 0xFB1D && c < 0xFE00) ||
            (c >= 0xFE70 && c < 0xFF00))
            return true;
    }
    return false;
}

// Requires equal length. Letters A to Z match in either case, and all other bytes must be equal.
bool sameFace(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}
