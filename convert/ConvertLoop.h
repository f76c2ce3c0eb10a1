// The line loop of qfm render and unrender: the lines, prefixes, line ends and cut lines
// of the editor's Render command, read in batches whose lines two threads convert a chunk
// at a time, while the next batch is read and the one before is written.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "convert/RenderLoop.h"

// Where a line's rendered part stands: the line's number (from 1) and the part's first
// byte in the line (from 0).
struct LinePlace {
    long line;
    std::size_t start;
};

class LineConverter {
public:
    virtual ~LineConverter() = default;
    // Turns one line's rendered part (length bytes, as read, never reversed) into what the
    // line shows instead, in converted; a report on the line goes to notes, whole lines.
    // False when the line cannot be converted: the loop stops there.
    virtual bool convert(const char* part, std::size_t length, const LinePlace& place,
                         std::string& converted, std::string& notes) = 0;
};

// Writes the lines, converted, to output and their notes to notes, both in line order.
// With a second converter, each converts its own chunks of a large batch. A line that
// cannot be converted ends the loop with EncodeFailed, the lines before it written.
RenderOutcome convertLines(std::FILE* input, std::FILE* output, std::FILE* notes,
                           const RenderLoopSettings& settings, LineConverter& first,
                           LineConverter* second);
