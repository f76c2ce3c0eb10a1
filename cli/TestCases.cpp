#include "cli/TestCases.h"

#include <cstdio>

#include "cli/TextEncoding.h"
#include "cli/TextLines.h"

namespace {

// -1 marks a character that is not a hex digit; both letter cases are accepted.
int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// Replaces the escapes of field; false with a problem when one is malformed.
bool unescape(const std::string& field, std::string& bytes, std::string& problem) {
    for (std::size_t index = 0; index < field.size(); ++index) {
        if (field[index] != '\\') {
            bytes += field[index];
        } else if (index + 1 < field.size() && field[index + 1] == '\\') {
            bytes += '\\';
            ++index;
        } else if (index + 3 < field.size() && field[index + 1] == 'x' &&
                   hexValue(field[index + 2]) >= 0 && hexValue(field[index + 3]) >= 0) {
            // For instance \x4A gives 4 * 16 + 10 = 74.
            const int value = hexValue(field[index + 2]) * 16 + hexValue(field[index + 3]);
            // The engine takes zero-terminated texts and never writes a zero byte.
            if (value == 0) {
                problem = "\\x00 cannot be part of a text";
                return false;
            }
            bytes += static_cast<char>(value);
            index += 3;
        } else {
            problem = "a backslash begins neither \\xHH nor \\\\";
            return false;
        }
    }
    return true;
}

// The input field that the escapes are read in: with an encoding, converted from UTF-8,
// or nothing when it cannot be (testCase then says why).
std::string inputField(const std::string& field, TextEncoding* encoding, TestCase& testCase) {
    // The input field comes first on its line, so an offset within it plus 1 is also its column in
    // the line.
    if (encoding == nullptr) return field;
    const Conversion conversion = encoding->fromUtf8(field);
    if (!conversion.converted) {
        testCase.inputProblem = conversion.problem;
        testCase.inputColumn = conversion.badOffset + 1;
    }
    // Even on failure the partly converted bytes are returned and unescaped, but the case is only
    // reported, never rendered.
    return conversion.bytes;
}

}  // namespace

std::vector<TestCase> parseCases(const std::string& text, std::vector<CaseLineError>& errors,
                                 TextEncoding* inputEncoding) {
    std::vector<TestCase> cases;
    forEachLine(text, [&](std::string_view view, long lineNumber) {
        const std::string line(view);
        // Only a # in the very first byte marks a comment; a line starting with a space and then #
        // is read as a case.
        if (line.empty() || line[0] == '#') return;

        // The first tab splits the line; any later tab belongs to the expected output.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            errors.push_back({lineNumber, "no tab between input and expected output"});
            return;
        }
        // Both fields share problem; when the input fails, the expected field is not read, so each
        // line reports at most one problem.
        TestCase testCase{lineNumber, "", "", "", 0};
        std::string problem;
        if (!unescape(inputField(line.substr(0, tab), inputEncoding, testCase), testCase.input,
                      problem) ||
            !unescape(line.substr(tab + 1), testCase.expected, problem)) {
            errors.push_back({lineNumber, problem});
            return;
        }
        cases.push_back(testCase);
    });
    return cases;
}

std::string escapeBytes(const std::string& bytes) {
    std::string escaped;
    // unsigned char keeps bytes from 0x80 up positive, so they compare as high values and print as
    // two hex digits.
    for (unsigned char byte : bytes) {
        if (byte == '\\') {
            escaped += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            escaped += static_cast<char>(byte);
        } else {
            // Four characters of \xHH plus the terminating zero.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            escaped += escape;
        }
    }
    return escaped;
}

std::string quoteBytes(const std::string& bytes) { return "\"" + escapeBytes(bytes) + "\""; }
