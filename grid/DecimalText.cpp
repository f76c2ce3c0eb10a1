/*
 * Turns each byte into its unsigned decimal value and joins the values with single blanks.
 */
#include "grid/DecimalText.h"

#include <cstdio>

std::string decimalText(std::string_view bytes) {
    if (bytes.empty()) return "0";
    std::string text;
    for (unsigned char byte : bytes) {
        char digits[4];
        // Four chars hold up to three digits plus the terminator, and %02u pads 7 to "07".
        std::snprintf(digits, sizeof digits, "%02u", static_cast<unsigned>(byte));
        if (!text.empty()) text += ' ';
        text += digits;
    }
    return text;
}
