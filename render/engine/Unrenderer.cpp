#include "render/engine/Unrenderer.h"

#include <cstring>

#include "render/engine/WordShaper.h"

Unrenderer::Unrenderer(const RenderEngine& engine)
    : engine_(engine), forms_(engine.table(), engine.lookup()), search_(forms_, engine.lookup()) {}

SourceFound Unrenderer::unrender(const unsigned char* output, std::size_t length) {
    SourceFound found;
    if (singleBytes(output, length, found.source) && rendersTo(found.source, output, length)) {
        found.exact = true;
        return found;
    }
    found = search_.find(output, length);
    if (found.exact && !rendersTo(found.source, output, length)) {
        // The search's checks should make this impossible; never call such a source exact.
        found.exact = false;
        found.gaveUp = true;
        found.unexplained = 0;
        const std::size_t common = std::min(rendered_.size(), length);
        while (found.unexplained < common &&
               static_cast<unsigned char>(rendered_[found.unexplained]) == output[found.unexplained])
            ++found.unexplained;
    }
    return found;
}

// The common case: each output byte decides its token alone.
bool Unrenderer::singleBytes(const unsigned char* output, std::size_t length,
                             std::string& source) const {
    source.resize(length * kFieldCapacity);
    char* to = source.data();
    for (std::size_t i = 0; i < length; ++i) {
        const FormPiece* piece = forms_.singleByte(output[i]);
        if (piece == nullptr) return false;
        std::memcpy(to, piece->source, kFieldCapacity);
        to += piece->sourceLength;
    }
    source.resize(static_cast<std::size_t>(to - source.data()));
    return true;
}

bool Unrenderer::rendersTo(const std::string& source, const unsigned char* output,
                           std::size_t length) {
    if (!source.empty() && (source.front() == ' ' || source.front() == '\t' || source.back() == '\r'))
        return false;
    if (source.find('\n') != std::string::npos || source.find('\0') != std::string::npos) return false;
    rendered_.resize(length + 2);  // room to see a longer rendering
    Text text{reinterpret_cast<const unsigned char*>(source.data()), source.size()};
    bool fits = writeShaped(engine_.lookup(), text, rendered_.data(), rendered_.size());
    rendered_.resize(std::strlen(rendered_.c_str()));
    return fits && rendered_.size() == length && std::memcmp(rendered_.data(), output, length) == 0;
}
