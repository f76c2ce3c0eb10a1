/*
 * Recovers a source text that renders to a given output. A quick pass takes, for each output byte,
 * the first single token that can give it, and the search runs only when that pass fails. Any
 * source called exact is rendered again with writeShaped and compared byte for byte, so the answer
 * never rests on the search's checks alone. rendersTo keeps its rendering in the member buffer
 * rendered_, so calls on one Unrenderer must not overlap.
 */
#include "render/engine/Unrenderer.h"

#include <algorithm>
#include <cstring>

#include "render/engine/WordShaper.h"

Unrenderer::Unrenderer(const RenderEngine& engine)
    : engine_(engine), forms_(engine.table(), engine.lookup()), search_(forms_, engine.lookup()) {}

SourceFound Unrenderer::unrender(const unsigned char* output, std::size_t length) {
    SourceFound found;
    if (fromSingleBytes(output, length, found.source)) {
        found.exact = true;
        return found;
    }
    found = search_.find(output, length);
    std::size_t differsAt = 0;
    // When the recheck fails, the result becomes a give-up whose unexplained count is the length
    // of the output prefix that did match.
    if (found.exact && !rendersTo(found.source, output, length, differsAt)) {
        // The search's checks should make this impossible; never call such a source exact.
        found.exact = false;
        found.gaveUp = true;
        found.unexplained = differsAt;
    }
    return found;
}

// The common case: one token per output byte, the first that can give it.
bool Unrenderer::fromSingleBytes(const unsigned char* output, std::size_t length,
                                 std::string& source) {
    // Each piece copies a whole field of kFieldCapacity bytes, so the buffer is sized for length
    // whole fields. The bytes past a piece's sourceLength are overwritten by the next piece or cut
    // off by the final resize.
    source.resize(length * kFieldCapacity);
    char* to = source.data();
    for (std::size_t i = 0; i < length; ++i) {
        const auto& pieces = forms_.singleByte(output[i]);
        // An output byte that no single token gives means this pass cannot explain the output, and
        // unrender falls back to the search.
        if (pieces.empty()) return false;
        std::memcpy(to, pieces.front()->source, kFieldCapacity);
        to += pieces.front()->sourceLength;
    }
    source.resize(static_cast<std::size_t>(to - source.data()));
    std::size_t differsAt = 0;
    return rendersTo(source, output, length, differsAt);
}

bool Unrenderer::rendersTo(const std::string& source, const unsigned char* output,
                           std::size_t length, std::size_t& differsAt) {
    differsAt = 0;
    // A source with a leading space or tab, a trailing CR, or any newline or NUL is never counted
    // as rendering to the output. Only the trailing CR points differsAt at the last output byte;
    // with an empty output it stays 0.
    if (!source.empty() && (source.front() == ' ' || source.front() == '\t')) return false;
    if (!source.empty() && source.back() == '\r') {
        differsAt = length ? length - 1 : 0;
        return false;
    }
    if (source.find('\n') != std::string::npos || source.find('\0') != std::string::npos) return false;
    // writeShaped keeps the last byte for the terminator, so it has room for length + 1 form
    // bytes. A rendering longer than the output then shows up as a wrong size instead of being cut
    // to exactly length bytes. For example, with length 3 the buffer is 5 bytes and a 4-byte
    // rendering still fits.
    rendered_.resize(length + 2);  // room to see a longer rendering
    Text text{reinterpret_cast<const unsigned char*>(source.data()), source.size()};
    bool fits = writeShaped(engine_.lookup(), text, rendered_.data(), rendered_.size());
    rendered_.resize(std::strlen(rendered_.c_str()));
    // differsAt becomes the length of the matching prefix: rendered "DC" against output "DE" stops
    // at 1.
    const std::size_t common = std::min(rendered_.size(), length);
    while (differsAt < common && static_cast<unsigned char>(rendered_[differsAt]) == output[differsAt])
        ++differsAt;
    return fits && rendered_.size() == length && differsAt == length;
}
