// Comparing two written Quillform files for the round-trip property.
#pragma once

#include <string>

// Where the version line starts: the first line, or the second after a \id line.
inline std::size_t versionLineStart(const std::string& written) {
    if (written.compare(0, 5, "\\qfm ") == 0) return 0;
    std::size_t next = written.find("\r\n");
    if (next != std::string::npos && written.compare(next + 2, 5, "\\qfm ") == 0) return next + 2;
    return std::string::npos;
}

// True when second is first written again after a read. A list that was present but
// empty gives "\qfm 02" in the first write and, no longer present, "\qfm 01" after.
inline bool sameAfterRereading(const std::string& first, const std::string& second) {
    if (first == second) return true;
    std::size_t version = versionLineStart(first);
    if (version == std::string::npos || versionLineStart(second) != version) return false;
    if (first.compare(version, 9, "\\qfm 02\r\n") != 0) return false;
    std::string relaxed = first;
    relaxed[version + 6] = '1';
    return relaxed == second;
}
