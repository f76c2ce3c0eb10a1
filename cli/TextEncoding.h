// qfm's --encoding: text between UTF-8 and a code page (a description's source encoding),
// one line at a time, through the system's own converters. What one side cannot hold is
// reported by its place, never replaced or dropped.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "cli/SystemConverter.h"

struct Conversion {
    bool converted = false;
    std::string bytes;          // the converted line, when converted
    std::size_t badOffset = 0;  // otherwise the line's first byte that cannot be converted,
    std::string problem;        // from 0, and what is wrong there, for a report
};

class TextEncoding {
public:
    // The code page that the system knows as name: on Linux every name iconv takes
    // (cp1256, CP1256, WINDOWS-1256, ...), on Windows cpNNNN and windows-NNNN. nullptr
    // for an unknown name.
    static std::unique_ptr<TextEncoding> open(const std::string& name);

    const std::string& name() const { return name_; }

    // UTF-8 to the code page; fails at bytes that are not UTF-8 ("not valid UTF-8: byte
    // 0xC3 (195)") and at a character the code page lacks ("U+00F8 is not in cp1256").
    Conversion fromUtf8(std::string_view utf8);
    // The code page to UTF-8; fails at a byte the code page does not define ("byte 0xAA
    // (170) is not defined in cp1253").
    Conversion toUtf8(std::string_view bytes);

private:
    TextEncoding(std::string name, std::unique_ptr<SystemConverter> fromUtf8,
                 std::unique_ptr<SystemConverter> toUtf8);

    std::string name_;
    std::unique_ptr<SystemConverter> fromUtf8_;
    std::unique_ptr<SystemConverter> toUtf8_;
};

// The code point of the UTF-8 character that text starts with; -1 when it starts with
// none (a stray or missing continuation byte, an overlong form, a surrogate, a value
// past U+10FFFF, or no byte at all).
long decodeUtf8(std::string_view text);
// "U+00F8": a code point as reports name it.
std::string codePointText(long codePoint);
