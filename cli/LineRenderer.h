// qfm render's converter for the two-thread line loop: each line's rendered part through
// an encoder (the engine, or the engine behind a code page conversion), reversed for a
// right-to-left description as the editor's Render command does.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "convert/ConvertLoop.h"
#include "convert/RenderLoop.h"

class LineRenderer : public LineConverter {
public:
    // encode is called from this converter's thread only.
    LineRenderer(LineEncoder encode, bool rightToLeft);

    // False when the rendering does not fit in kRenderOutputBytes.
    bool convert(const char* part, std::size_t length, const LinePlace& place,
                 std::string& rendered, std::string& notes) override;

private:
    LineEncoder encode_;
    bool rightToLeft_;
    std::string text_;                  // the part, zero-terminated as the engine reads it
    std::unique_ptr<char[]> rendering_;  // kRenderOutputBytes
};
