// The decimal rendering of a short byte string, as "Show decimal" and the special-forms
// dialogs show it. Portable: no Windows header.
#pragma once

#include <string>
#include <string_view>

// The unsigned value of each byte, at least two digits, separated by one blank
// ("65 07 200"); "0" for an empty text.
std::string decimalText(std::string_view bytes);
