#include "format/CodeList.h"

#include <cstring>

#include "format/Reader.h"
#include "format/ReportText.h"
#include "format/Writer.h"
#include "model/CharDef.h"

namespace {

// Every byte's written form, " " and at least two digits, in four bytes however long it
// is: a code is copied whole, without a branch on its number of digits (which the bytes
// of a script's upper half make unpredictable), and the end moved by its length.
struct WrittenCodes {
    char text[256][4];
    unsigned char length[256];
};

constexpr WrittenCodes makeWrittenCodes() {
    WrittenCodes codes{};
    for (unsigned value = 0; value < 256; ++value) {
        char* text = codes.text[value];
        unsigned length = 0;
        text[length++] = ' ';
        if (value >= 100) text[length++] = static_cast<char>('0' + value / 100);
        text[length++] = static_cast<char>('0' + value / 10 % 10);
        text[length++] = static_cast<char>('0' + value % 10);
        codes.length[value] = static_cast<unsigned char>(length);
    }
    return codes;
}

constexpr WrittenCodes kWrittenCodes = makeWrittenCodes();

}  // namespace

char* putCodeList(char* out, const char* bytes) {
    if (*bytes == '\0') {
        *out++ = ' ';
        *out++ = '0';
        return out;
    }
    // Four bytes go out for every code, so a list ends at most at kCodeListCapacity.
    for (std::size_t index = 0; index < kFieldCapacity && bytes[index] != '\0'; ++index) {
        unsigned value = static_cast<unsigned char>(bytes[index]);
        std::memcpy(out, kWrittenCodes.text[value], 4);
        out += kWrittenCodes.length[value];
    }
    return out;
}

void appendCodeList(std::string& out, const char* bytes) {
    char text[kCodeListCapacity];
    out.append(text, putCodeList(text, bytes));
}

std::string decimalText(const char* bytes) {
    std::string text;
    appendCodeList(text, bytes);
    return text.substr(1);
}

void writeCodeList(const char* bytes, std::FILE* stream) {
    std::string text;
    appendCodeList(text, bytes);
    std::fputs(text.c_str(), stream);
}

void readCodeList(const char* line, int& position, char* bytes, int lineNumber,
                  Diagnostics& diagnostics) {
    // Works on a copy of position: every store to bytes could otherwise change it.
    int at = position;
    std::size_t count = 0;
    while (isDigit(line[at])) {
        if (count == kFieldCapacity) {
            // The ninth number stays unread: the caller then meets a digit where it
            // expects punctuation and reports that too.
            diagnostics.report(Report{ReportKind::Truncation, "Truncation warning",
                                      formatMessage("String limited to 8 characters, position "
                                                    "%d, line %d",
                                                    at, lineNumber),
                                      lineNumber, at});
            break;
        }
        unsigned char value = 0;  // only the value modulo 256 is kept
        for (; isDigit(line[at]); ++at)
            value = static_cast<unsigned char>(value * 10 + (line[at] - '0'));
        bytes[count++] = static_cast<char>(value);
        skipBlanks(line, at);
    }
    bytes[count] = '\0';
    position = at;
}
