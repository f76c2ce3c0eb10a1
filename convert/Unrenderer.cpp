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
    if (guessSource(output, length, found.source) && settleByWords(output, length, found)) {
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

// The guess at output[i], after the guesses before it have left joinsOn; index is its
// place in the guesses' table.
inline const OutputForms::Guess& Unrenderer::nextGuess(const unsigned char* output, std::size_t length,
                                                       std::size_t i, bool& joinsOn,
                                                       unsigned& index) const {
    const unsigned char byte = output[i];
    const bool wordEnds = i + 1 == length || forms_.separates(output[i + 1]);
    index = OutputForms::guessIndex(byte, joinsOn, wordEnds);
    const OutputForms::Guess& guess = forms_.guess(byte, joinsOn, wordEnds);
    std::uint8_t after = forms_.joinsOnAfter(byte);
    if (after == 3) after = guess.joinsOn;
    if (after != 2) joinsOn = after != 0;
    return guess;
}

// The first guess: one token per output byte, at each the first piece that can stand
// there after the letters before it. Where the guess renders back, it is the rule's
// answer unless the bytes it reads as undefined could be explained another way, or the
// tokenizer would cut its source into other tokens: those bytes are marked unsure.
bool Unrenderer::guessSource(const unsigned char* output, std::size_t length, std::string& source) {
    // Written whole guesses at a time into buffers that only grow; what the guess notes
    // is written at every byte and counted only where it holds, as a branch there would
    // be taken at random.
    if (guessed_.size() < length * kFieldCapacity) guessed_.resize(length * kFieldCapacity);
    if (cuts_.size() < length) cuts_.resize(length);
    if (unsure_.size() < 2 * length) unsure_.resize(2 * length);  // a byte may be unsure twice
    // Locals, not members: the source is written through a char pointer, which could
    // alias any member and would make the compiler reload them at every byte.
    Cut* const cuts = cuts_.data();
    std::uint32_t* const unsure = unsure_.data();
    std::size_t cutCount = 0, unsureCount = 0;
    char* const begin = guessed_.data();
    char* to = begin;
    bool joinsOn = false;  // the letter before may join the next one
    unsigned char before = 0;  // no piece shows byte 0, so none links on from it
    for (std::size_t i = 0; i < length; ++i) {
        unsigned index = 0;
        const OutputForms::Guess& guess = nextGuess(output, length, i, joinsOn, index);
        if (guess.sourceLength == 0) return false;
        cuts[cutCount] = {static_cast<std::uint32_t>(to - begin), static_cast<std::uint16_t>(index),
                          guess.sourceLength};
        cutCount += !guess.cutAlone;
        unsure[unsureCount] = static_cast<std::uint32_t>(i);
        unsureCount += guess.unsure >> forms_.mayLinkOn(before) & 1;
        std::memcpy(to, guess.source, kFieldCapacity);
        to += guess.sourceLength;
        before = output[i];
    }
    cutCount_ = cutCount;
    unsureCount_ = unsureCount;
    startsKnown_ = false;
    source.assign(begin, to);
    markMiscut(output, length, source);
    return true;
}

// Where each output byte's source starts in the first guess, and its end last: worked
// out again only for the lines that need it.
void Unrenderer::findStarts(const unsigned char* output, std::size_t length) {
    if (startsKnown_) return;
    sourceStarts_.resize(length + 1);
    std::size_t start = 0;
    bool joinsOn = false;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned index = 0;
        sourceStarts_[i] = start;
        start += nextGuess(output, length, i, joinsOn, index).sourceLength;
    }
    sourceStarts_[length] = start;
    startsKnown_ = true;
}

// A guess whose source the tokenizer cuts otherwise (a longer source, a context) is not
// a reading of the source at all, even where it happens to render back.
void Unrenderer::markMiscut(const unsigned char* output, std::size_t length, const std::string& source) {
    const Text text{reinterpret_cast<const unsigned char*>(source.data()), source.size()};
    const std::size_t unsureBefore = unsureCount_;
    for (std::size_t k = 0; k < cutCount_; ++k) {
        const Cut& guessed = cuts_[k];
        const Token cut = engine_.lookup().at(text, guessed.start);
        if (cut.shape == forms_.guessShape(guessed.guess) && cut.length == guessed.length) continue;
        findStarts(output, length);  // rare: the output byte whose source starts there
        const auto at = std::lower_bound(sourceStarts_.begin(), sourceStarts_.end() - 1, guessed.start);
        unsure_[unsureCount_++] = static_cast<std::uint32_t>(at - sourceStarts_.begin());
    }
    if (unsureCount_ > unsureBefore) std::sort(unsure_.begin(), unsure_.begin() + static_cast<std::ptrdiff_t>(unsureCount_));
}

// Bytes that separate words keep each word's reading, and its rule, to itself: the
// search settles each word that does not render back or holds an unsure byte, from the
// first on, and the guess stands for the others.
bool Unrenderer::settleByWords(const unsigned char* output, std::size_t length, SourceFound& found) {
    std::string& source = found.source;
    std::size_t nextUnsure = 0;
    for (std::size_t settled = 0;;) {
        std::size_t differsAt = 0;
        const bool same = rendersTo(source, output, length, differsAt);
        while (nextUnsure < unsureCount_ && unsure_[nextUnsure] < settled) ++nextUnsure;
        std::size_t at = nextUnsure < unsureCount_ ? unsure_[nextUnsure] : length;
        if (!same) {
            std::size_t differs = std::min(differsAt, length - 1);
            // A separating byte shows itself: the word before it went wrong.
            if (forms_.separates(output[differs]) && differs > 0) --differs;
            if (differs < settled || forms_.separates(output[differs])) return false;
            at = std::min(at, differs);
        }
        if (at == length) return same;
        if (settled == 0) findStarts(output, length);
        std::size_t begin = at, end = at + 1;
        while (begin > 0 && !forms_.separates(output[begin - 1])) --begin;
        while (end < length && !forms_.separates(output[end])) ++end;
        SourceFound word = search_.find(output + begin, end - begin, begin == 0, end == length);
        if (!word.exact) return false;
        found.gaveUp = found.gaveUp || word.gaveUp;
        const std::size_t from = sourceStarts_[begin], to = sourceStarts_[end];
        source.replace(from, to - from, word.source);
        const std::ptrdiff_t grown = static_cast<std::ptrdiff_t>(word.source.size()) -
                                     static_cast<std::ptrdiff_t>(to - from);
        for (std::size_t i = end; i <= length; ++i)
            sourceStarts_[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(sourceStarts_[i]) + grown);
        settled = end;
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
    // No piece's source holds a line break or a zero byte: a source made of pieces needs
    // no look for them.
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
