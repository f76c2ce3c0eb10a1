/*
 * Finds the input bytes no rule covers. The constructor marks as mapped the first source byte of
 * each table record, every byte of the three predefined lists, and blank and line-end bytes. scan
 * then counts each other byte across any number of calls and remembers where it first appeared,
 * and print reports those bytes by count.
 */
#include "cli/UnmappedBytes.h"

#include <algorithm>
#include <optional>
#include <vector>

UnmappedBytes::UnmappedBytes(const ScriptDocument& document) {
    for (std::size_t index = 0; index < document.table.size(); ++index) {
        const unsigned char first = static_cast<unsigned char>(document.table.at(index).source[0]);
        if (first != 0) mapped_[first] = true;  // the padding records have no source
    }
    const ScriptProperties& properties = document.properties;
    for (const std::optional<std::string>* list :
         {&properties.predefinedDiacritics, &properties.predefinedNonConnectors,
          &properties.predefinedConnectors}) {
        if (!*list) continue;
        for (unsigned char byte : **list) mapped_[byte] = true;
    }
    // Blanks and line ends separate words; nobody maps them.
    for (unsigned char blank : {' ', '\t', '\n', '\r'}) mapped_[blank] = true;
}

void UnmappedBytes::scan(const char* bytes, std::size_t length) {
    for (std::size_t index = 0; index < length; ++index) {
        const unsigned char byte = static_cast<unsigned char>(bytes[index]);
        if (!mapped_[byte]) {
            Seen& seen = seen_[byte];
            // Only the first occurrence sets the place, so the report points at where a byte first
            // appears.
            if (seen.count++ == 0) {
                seen.line = line_;
                seen.column = column_;
            }
        }
        if (byte == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
    }
}

void UnmappedBytes::print(const std::string& inputName, std::FILE* stream) const {
    std::vector<int> bytes;
    for (int byte = 0; byte < 256; ++byte)
        if (seen_[byte].count > 0) bytes.push_back(byte);
    // The bytes are already in ascending order, so stable_sort keeps equal counts in byte order.
    std::stable_sort(bytes.begin(), bytes.end(),
                     [this](int a, int b) { return seen_[a].count > seen_[b].count; });
    for (int byte : bytes) {
        const Seen& seen = seen_[byte];
        std::fprintf(stream, "%s:%ld:%ld: byte 0x%02X (%d) not mapped, %ld time%s\n",
                     inputName.c_str(), seen.line, seen.column, byte, byte, seen.count,
                     seen.count == 1 ? "" : "s");
    }
}
