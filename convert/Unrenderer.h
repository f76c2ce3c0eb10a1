// From rendered output back to a source text: the inverse of RenderEngine::encode, by
// the rule SourceSearch states. Bytes that separate words stand for themselves and keep
// each word's reading to itself, so a line is read a word at a time. Most output bytes
// stand for one token each; a first guess reads a word's bytes so, and is kept where it
// is provably what the rule chooses; elsewhere the search settles the word, or the whole
// line. A word read once is remembered. Every source called exact has been rendered
// again and gives the output byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/OutputForms.h"
#include "convert/SourceSearch.h"
#include "convert/WordMemo.h"
#include "render/engine/RenderEngine.h"

class Unrenderer {
public:
    // engine must outlive the unrenderer. rememberWords false: no word is remembered and
    // lines are read whole, as where words rarely repeat (the same answers either way).
    explicit Unrenderer(const RenderEngine& engine, bool rememberWords = true);

    // A source for output (in the engine's logical order). An exact source renders to
    // output and can stand on a line of its own: it starts with no space or tab (which a
    // line's rendering skips) and ends with no CR (which a line break swallows). The
    // unrenderer keeps buffers between calls, so one thread uses it at a time.
    SourceFound unrender(const unsigned char* output, std::size_t length);
    // The same into found, whose buffer is kept from call to call.
    void unrender(const unsigned char* output, std::size_t length, SourceFound& found);

private:
    // What the first guess made of some words.
    enum class Guessed { Sure, Unsure, NoGuess };

    bool unrenderWords(const unsigned char* output, std::size_t length, SourceFound& found);
    void findWords(const unsigned char* output, std::size_t length);
    bool memoPays();
    void noteMemoUse(std::size_t looked, std::size_t remembered);
    bool readWords(const unsigned char* output, std::size_t first, std::size_t last, bool together,
                   std::size_t& done, bool& gaveUp);
    void keepGuessed(std::size_t first, std::size_t last, std::size_t start);
    bool readWord(const unsigned char* word, std::size_t length, const WordMemo::Key& key,
                  bool& gaveUp);
    bool searchWord(const unsigned char* word, std::size_t length, unsigned place, bool& gaveUp);
    char* room(std::size_t bytes);
    void writeKnown(const WordMemo::Known& known, bool& gaveUp);
    void write(const unsigned char* output, std::size_t from, std::size_t to);
    void write(const char* bytes, std::size_t length);
    const OutputForms::Guess& nextGuess(const unsigned char* output, std::size_t length,
                                        std::size_t i, bool& joinsOn, unsigned& index) const;
    Guessed guessSource(const unsigned char* output, std::size_t length, unsigned place);
    bool cutAsGuessed(const char* source, std::size_t length, std::size_t cuts) const;
    // Whether source renders to output; otherwise where the rendering first differs.
    bool rendersTo(const char* source, std::size_t sourceLength, const unsigned char* output,
                   std::size_t length, std::size_t& differsAt);

    const RenderEngine& engine_;
    OutputForms forms_;
    SourceSearch search_;
    WordMemo memo_;
    // The words the search settled, kept apart too, as the many words the guess reads
    // would soon push these costly ones out.
    WordMemo searched_;
    // The words of the line being read: output [begin, end).
    struct Word {
        std::size_t begin;
        std::size_t end;
        WordMemo::Key key;
    };
    std::vector<Word> words_;
    const bool rememberWords_;
    std::size_t wordsLooked_ = 0;
    std::size_t wordsRemembered_ = 0;
    std::size_t linesWithoutMemo_ = 0;
    // The source of the line being read: the first written_ bytes; it only grows.
    std::string line_;
    std::size_t written_ = 0;
    std::vector<char> rendered_;
    // The tokens of the first guess whose cut the bytes around them decide. Written at
    // every byte, so kept small; a line is far shorter than 4 GB.
    struct Cut {
        std::uint32_t start;  // in the source
        std::uint16_t guess;  // its index in the guesses' table
        std::uint8_t length;
    };
    std::vector<Cut> cuts_;
};
