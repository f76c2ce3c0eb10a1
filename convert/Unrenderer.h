// From rendered output back to a source text: the inverse of RenderEngine::encode, by
// the rule SourceSearch states. Most output bytes stand for one token each; a first guess
// reads them so, and is kept where it is provably what the rule chooses. Elsewhere the
// search settles each word that needs it, or the whole line. Every source called exact
// has been rendered again and gives the output byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/OutputForms.h"
#include "convert/SourceSearch.h"
#include "render/engine/RenderEngine.h"

class Unrenderer {
public:
    // engine must outlive the unrenderer.
    explicit Unrenderer(const RenderEngine& engine);

    // A source for output (in the engine's logical order). An exact source renders to
    // output and can stand on a line of its own: it starts with no space or tab (which a
    // line's rendering skips) and ends with no CR (which a line break swallows). The
    // unrenderer keeps buffers between calls, so one thread uses it at a time.
    SourceFound unrender(const unsigned char* output, std::size_t length);
    // The same into found, whose buffer is kept from call to call.
    void unrender(const unsigned char* output, std::size_t length, SourceFound& found);

private:
    const OutputForms::Guess& nextGuess(const unsigned char* output, std::size_t length,
                                        std::size_t i, bool& joinsOn, unsigned& index) const;
    bool guessSource(const unsigned char* output, std::size_t length, std::string& source);
    void findStarts(const unsigned char* output, std::size_t length);
    void markMiscut(const unsigned char* output, std::size_t length, const std::string& source);
    bool settleByWords(const unsigned char* output, std::size_t length, SourceFound& found);
    // Whether source renders to output; otherwise where the rendering first differs.
    bool rendersTo(const std::string& source, const unsigned char* output, std::size_t length,
                   std::size_t& differsAt);

    const RenderEngine& engine_;
    OutputForms forms_;
    SourceSearch search_;
    std::vector<char> guessed_;
    std::vector<char> rendered_;
    // Of the first guess: the tokens whose cut the bytes around them decide, and the
    // output bytes (in order) that the rule may read otherwise.
    // Written at every byte, so kept small; a line is far shorter than 4 GB.
    struct Cut {
        std::uint32_t start;  // in the source
        std::uint16_t guess;  // its index in the guesses' table
        std::uint8_t length;
    };
    std::vector<Cut> cuts_;
    std::vector<std::uint32_t> unsure_;
    std::size_t cutCount_ = 0;
    std::size_t unsureCount_ = 0;
    std::vector<std::size_t> sourceStarts_;  // by output byte, the end last; found when needed
    bool startsKnown_ = false;
};
