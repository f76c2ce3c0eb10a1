/*
 * Each part is copied into a zero-terminated string, encoded into the fixed buffer and, for
 * right-to-left descriptions, reversed byte by byte.
 */
#include "cli/LineRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

LineRenderer::LineRenderer(LineEncoder encode, bool rightToLeft)
    : encode_(std::move(encode)), rightToLeft_(rightToLeft),
      rendering_(std::make_unique<char[]>(kRenderOutputBytes)) {}

bool LineRenderer::convert(const char* part, std::size_t length, const LinePlace&,
                           std::string& rendered, std::string&) {
    text_.assign(part, length);
    if (!encode_(text_.c_str(), rendering_.get(), kRenderOutputBytes)) return false;
    // The encoder's result is taken up to its terminating zero.
    rendered.assign(rendering_.get(), std::strlen(rendering_.get()));
    if (rightToLeft_) std::reverse(rendered.begin(), rendered.end());
    return true;
}
