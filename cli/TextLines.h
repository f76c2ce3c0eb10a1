// The lines of a small text file read whole: qfm test's cases, qfm new's mapping tables.
#pragma once

#include <string_view>

// Calls visit(line, number) for each line of text, numbered from 1, without its LF or
// CR LF.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    long number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        visit(line, ++number);
    }
}
