// Helpers the reader and the writer share for code lists and blanks.
#pragma once

#include <cstddef>
#include <string>

inline bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }
inline bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

inline void skipBlanks(const char* line, int& position) {
    while (isBlank(line[position])) ++position;
}

// The longest written code list: eight values of three digits, each after a blank.
constexpr std::size_t kCodeListCapacity = 32;

// Puts the written form of bytes (as appendCodeList) at out; returns its end. It may store
// past the end it returns, never past out + kCodeListCapacity.
char* putCodeList(char* out, const char* bytes);

// Appends the written form of bytes: " 0" when empty, else " " and each byte's value
// with at least two digits, at most eight bytes.
void appendCodeList(std::string& out, const char* bytes);

// The decimal rendering that "Show decimal" and the special-forms dialogs show: the code
// list without its leading blank ("65 07 200"; "0" for an empty text).
std::string decimalText(const char* bytes);
