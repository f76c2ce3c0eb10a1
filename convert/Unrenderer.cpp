#include "convert/Unrenderer.h"

#include <algorithm>
#include <cstring>

#include "render/engine/WordShaper.h"

Unrenderer::Unrenderer(const RenderEngine& engine)
    : engine_(engine), forms_(engine.table(), engine.lookup()), search_(forms_, engine.lookup()) {}

SourceFound Unrenderer::unrender(const unsigned char* output, std::size_t length) {
    SourceFound found;
    unrender(output, length, found);
    return found;
}

void Unrenderer::unrender(const unsigned char* output, std::size_t length, SourceFound& found) {
    found.exact = found.gaveUp = false;
    found.unexplained = 0;
    if (guessSource(output, length, found.source, nullptr) &&
        mendByWords(output, length, found.source)) {
        found.exact = true;
        return;
    }
    found = search_.find(output, length);
    std::size_t differsAt = 0;
    if (found.exact && !rendersTo(found.source, output, length, differsAt)) {
        // The search's checks should make this impossible; never call such a source exact.
        found.exact = false;
        found.gaveUp = true;
        found.unexplained = differsAt;
    }
}

// The common case: one token per output byte, the first guess at each. starts, when
// given, gets where each output byte's source starts, and the source's end last.
bool Unrenderer::guessSource(const unsigned char* output, std::size_t length, std::string& source,
                             std::vector<std::size_t>* starts) {
    // Written whole guesses at a time into a buffer that only grows.
    if (guessed_.size() < length * kFieldCapacity) guessed_.resize(length * kFieldCapacity);
    char* const begin = guessed_.data();
    char* to = begin;
    bool joinsOn = false;  // the letter before may join the next one
    for (std::size_t i = 0; i < length; ++i) {
        const bool wordEnds = i + 1 == length || forms_.separates(output[i + 1]);
        const OutputForms::Guess& guess = forms_.guess(output[i], joinsOn, wordEnds);
        if (guess.sourceLength == 0) return false;
        std::uint8_t after = forms_.joinsOnAfter(output[i]);
        if (after == 3) after = guess.joinsOn;
        if (after != 2) joinsOn = after != 0;
        if (starts != nullptr) (*starts)[i] = static_cast<std::size_t>(to - begin);
        std::memcpy(to, guess.source, kFieldCapacity);
        to += guess.sourceLength;
    }
    source.assign(begin, to);
    if (starts != nullptr) (*starts)[length] = source.size();
    return true;
}

// Where the first guess does not render back, the search settles the word it went wrong
// in: bytes that separate words keep a wrong guess, and its effects, inside its word.
bool Unrenderer::mendByWords(const unsigned char* output, std::size_t length, std::string& source) {
    std::size_t lastMended = length + 1;
    for (bool mapped = false;; mapped = true) {
        std::size_t differsAt = 0;
        if (rendersTo(source, output, length, differsAt)) return true;
        if (!mapped) {  // where each byte's source starts, found again only when needed
            sourceStarts_.resize(length + 1);
            guessSource(output, length, source, &sourceStarts_);
        }
        std::size_t at = std::min(differsAt, length - 1);
        if (length == 0 || forms_.separates(output[at])) {
            if (at == 0) return false;
            --at;  // a separating byte shows itself: the word before it went wrong
        }
        std::size_t begin = at, end = at + 1;
        while (begin > 0 && !forms_.separates(output[begin - 1])) --begin;
        while (end < length && !forms_.separates(output[end])) ++end;
        if (begin == lastMended) return false;  // mended already: the search could not help
        lastMended = begin;
        SourceFound word = search_.find(output + begin, end - begin);
        if (!word.exact) return false;
        const std::size_t from = sourceStarts_[begin], to = sourceStarts_[end];
        source.replace(from, to - from, word.source);
        const std::ptrdiff_t grown = static_cast<std::ptrdiff_t>(word.source.size()) -
                                     static_cast<std::ptrdiff_t>(to - from);
        for (std::size_t i = end; i <= length; ++i)
            sourceStarts_[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(sourceStarts_[i]) + grown);
    }
}

bool Unrenderer::rendersTo(const std::string& source, const unsigned char* output,
                           std::size_t length, std::size_t& differsAt) {
    differsAt = 0;
    if (!source.empty() && (source.front() == ' ' || source.front() == '\t')) return false;
    if (!source.empty() && source.back() == '\r') {
        differsAt = length ? length - 1 : 0;
        return false;
    }
    if (source.find('\n') != std::string::npos || source.find('\0') != std::string::npos) return false;
    // Room to see a longer rendering; the buffer only grows. Forms hold no zero byte, so
    // the rendering is exact when it agrees up to length and ends there.
    if (rendered_.size() < length + 2) rendered_.resize(length + 2);
    const char* rendered = rendered_.data();
    Text text{reinterpret_cast<const unsigned char*>(source.data()), source.size()};
    const bool fits = writeShaped(engine_.lookup(), text, rendered_.data(), length + 2);
    if (fits && rendered[length] == '\0' && std::memcmp(rendered, output, length) == 0) {
        differsAt = length;
        return true;
    }
    while (differsAt < length && rendered[differsAt] != '\0' &&
           static_cast<unsigned char>(rendered[differsAt]) == output[differsAt])
        ++differsAt;
    return false;
}
