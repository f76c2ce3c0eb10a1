#include "cli/TextEncoding.h"

#include <cstdio>

namespace {

// A character takes at most four bytes, in UTF-8 as in the multi-byte encodings.
constexpr std::size_t kLongestCharacter = 4;

std::string byteText(unsigned char byte) {
    char text[24];
    std::snprintf(text, sizeof text, "byte 0x%02X (%u)", byte, byte);
    return text;
}

// piece converted on its own and appended to out; false when it is not whole characters
// that convert.
bool convertPiece(SystemConverter& converter, std::string_view piece, std::string& out) {
    std::string converted;
    if (!converter.convert(piece, converted)) return false;
    out += converted;
    return true;
}

// The length of the character at the start of text, its conversion appended to out;
// 0 when none of its first bytes make a character that converts.
std::size_t convertCharacter(SystemConverter& converter, std::string_view text, std::string& out) {
    for (std::size_t length = 1; length <= kLongestCharacter && length <= text.size(); ++length)
        if (convertPiece(converter, text.substr(0, length), out)) return length;
    return 0;
}

// The whole line at once; when that fails, a character at a time to find where.
Conversion convertLine(SystemConverter& converter, std::string_view text) {
    Conversion conversion;
    if (converter.convert(text, conversion.bytes)) {
        conversion.converted = true;
        return conversion;
    }
    conversion.bytes.clear();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = convertCharacter(converter, text.substr(at), conversion.bytes);
        if (length == 0) {
            conversion.bytes.clear();
            conversion.badOffset = at;
            return conversion;
        }
        at += length;
    }
    conversion.converted = true;  // the pieces convert where the whole line did not
    return conversion;
}

}  // namespace

std::string codePointText(long codePoint) {
    char text[24];
    std::snprintf(text, sizeof text, "U+%04lX", codePoint);
    return text;
}

long decodeUtf8(std::string_view text) {
    if (text.empty()) return -1;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return lead;
    // Lead bytes 110xxxxx, 1110xxxx, 11110xxx start sequences of two, three, four bytes.
    std::size_t length = 0;
    long value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return -1;
    }
    if (text.size() < length) return -1;
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80) return -1;
        value = value << 6 | (next & 0x3F);
    }
    constexpr long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // by length: no overlong forms
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    return value;
}

std::unique_ptr<TextEncoding> TextEncoding::open(const std::string& name) {
    auto fromUtf8 = openSystemConverter(name, SystemConverter::Direction::FromUtf8);
    auto toUtf8 = openSystemConverter(name, SystemConverter::Direction::ToUtf8);
    if (!fromUtf8 || !toUtf8) return nullptr;
    return std::unique_ptr<TextEncoding>(new TextEncoding(name, std::move(fromUtf8), std::move(toUtf8)));
}

TextEncoding::TextEncoding(std::string name, std::unique_ptr<SystemConverter> fromUtf8,
                           std::unique_ptr<SystemConverter> toUtf8)
    : name_(std::move(name)), fromUtf8_(std::move(fromUtf8)), toUtf8_(std::move(toUtf8)) {}

Conversion TextEncoding::fromUtf8(std::string_view utf8) {
    Conversion conversion = convertLine(*fromUtf8_, utf8);
    if (conversion.converted) return conversion;
    const long codePoint = decodeUtf8(utf8.substr(conversion.badOffset));
    conversion.problem =
        codePoint < 0
            ? "not valid UTF-8: " + byteText(static_cast<unsigned char>(utf8[conversion.badOffset]))
            : codePointText(codePoint) + " is not in " + name_;
    return conversion;
}

Conversion TextEncoding::toUtf8(std::string_view bytes) {
    Conversion conversion = convertLine(*toUtf8_, bytes);
    if (!conversion.converted)
        conversion.problem = byteText(static_cast<unsigned char>(bytes[conversion.badOffset])) +
                             " is not defined in " + name_;
    return conversion;
}
