#include "convert/Unrenderer.h"

#include <cstring>

#include "render/engine/WordShaper.h"

namespace {

// Whether source can stand at its place: a line's rendering skips a space or tab at its
// start, and a line break swallows a CR at its end.
bool fitsItsPlace(const char* source, std::size_t length, unsigned place) {
    if (length == 0) return true;
    if ((place & WordMemo::kLineStart) != 0 && (source[0] == ' ' || source[0] == '\t')) return false;
    return (place & WordMemo::kLineEnd) == 0 || source[length - 1] != '\r';
}

constexpr unsigned kWholeLine = WordMemo::kLineStart | WordMemo::kLineEnd;

// Pairs of words in each memo: 1 MB each.
constexpr std::size_t kMemoPairs = 16384;
constexpr std::size_t kSearchedPairs = 16384;
// The memo pays when it knows half the words or more, judged on this many; otherwise it
// is left alone for this many lines.
constexpr std::size_t kWordsJudged = 2048;
constexpr std::size_t kLinesWithoutMemo = 16384;

}  // namespace

Unrenderer::Unrenderer(const RenderEngine& engine, bool rememberWords)
    : engine_(engine), forms_(engine.table(), engine.lookup()), search_(forms_, engine.lookup()),
      memo_(kMemoPairs), searched_(kSearchedPairs), rememberWords_(rememberWords) {}

SourceFound Unrenderer::unrender(const unsigned char* output, std::size_t length) {
    SourceFound found;
    unrender(output, length, found);
    return found;
}

void Unrenderer::unrender(const unsigned char* output, std::size_t length, SourceFound& found) {
    found.exact = found.gaveUp = false;
    found.unexplained = 0;
    if (unrenderWords(output, length, found)) {
        found.exact = true;
        return;
    }
    found = search_.find(output, length);
    std::size_t differsAt = 0;
    if (found.exact && !(fitsItsPlace(found.source.data(), found.source.size(), kWholeLine) &&
                         rendersTo(found.source.data(), found.source.size(), output, length, differsAt))) {
        // The search's checks should make this impossible; never call such a source exact.
        found.exact = false;
        found.gaveUp = true;
        found.unexplained = differsAt;
    }
}

// The line a word at a time, the separating bytes between standing for themselves;
// false where some word needs the whole line's search.
bool Unrenderer::unrenderWords(const unsigned char* output, std::size_t length, SourceFound& found) {
    written_ = 0;
    const bool lookUp = memoPays();
    if (!lookUp) {
        // The line guessed whole, as the words it holds would be; the words one by one
        // where the guess is unsure.
        const Guessed guessed = guessSource(output, length, kWholeLine);
        if (guessed == Guessed::NoGuess) return false;
        if (guessed == Guessed::Sure) {
            found.source.assign(line_.data(), written_);
            return fitsItsPlace(line_.data(), written_, kWholeLine);
        }
    }
    findWords(output, length);
    std::size_t done = 0;   // the output before it has its source written
    std::size_t first = 0;  // the first word not yet read
    std::size_t remembered = 0;
    for (std::size_t k = 0; k <= words_.size(); ++k) {
        WordMemo::Known known{};
        if (k < words_.size() && !(lookUp && memo_.find(words_[k].key, known))) continue;
        // Read whole already where the memo was left alone: the words go one by one.
        if (first < k && !readWords(output, first, k, lookUp, done, found.gaveUp)) return false;
        if (k == words_.size()) break;
        write(output, done, words_[k].begin);
        writeKnown(known, found.gaveUp);
        ++remembered;
        done = words_[k].end;
        first = k + 1;
    }
    write(output, done, length);
    if (lookUp) noteMemoUse(words_.size(), remembered);
    found.source.assign(line_.data(), written_);
    return fitsItsPlace(line_.data(), written_, kWholeLine);
}

// Looking words up pays where they repeat, as in running text; in a list of words that
// differ, every look is time lost and the line is best guessed whole. Judged on the last
// few thousand words looked up, and judged again some lines later.
bool Unrenderer::memoPays() {
    if (!rememberWords_) return false;
    if (linesWithoutMemo_ == 0) return true;
    --linesWithoutMemo_;
    return false;
}

void Unrenderer::noteMemoUse(std::size_t looked, std::size_t remembered) {
    wordsLooked_ += looked;
    wordsRemembered_ += remembered;
    if (wordsLooked_ < kWordsJudged) return;
    if (2 * wordsRemembered_ < wordsLooked_) linesWithoutMemo_ = kLinesWithoutMemo;
    wordsLooked_ = wordsRemembered_ = 0;
}

// The words of the line, between the bytes that separate them, with their memo keys.
void Unrenderer::findWords(const unsigned char* output, std::size_t length) {
    words_.clear();
    for (std::size_t begin = 0; begin < length;) {
        while (begin < length && forms_.separates(output[begin])) ++begin;
        if (begin == length) break;
        WordMemo::Key key;
        std::size_t end = begin;
        while (end < length && !forms_.separates(output[end])) key.add(output[end++]);
        key.place = static_cast<std::uint8_t>((begin == 0 ? WordMemo::kLineStart : 0u) |
                                              (end == length ? WordMemo::kLineEnd : 0u));
        words_.push_back({begin, end, key});
        begin = end;
    }
}

// Writes the source of words [first, last), which the memo does not know, and of the
// bytes between them; done moves to the end of the last. With together, they are guessed
// together and checked with one rendering, and only where that fails read one by one.
bool Unrenderer::readWords(const unsigned char* output, std::size_t first, std::size_t last, bool together,
                           std::size_t& done, bool& gaveUp) {
    const std::size_t begin = words_[first].begin, end = words_[last - 1].end;
    write(output, done, begin);
    done = begin;
    const unsigned place = (words_[first].key.place & WordMemo::kLineStart) |
                           (words_[last - 1].key.place & WordMemo::kLineEnd);
    const std::size_t start = written_;
    switch (together ? guessSource(output + begin, end - begin, place) : Guessed::Unsure) {
    case Guessed::Sure:
        keepGuessed(first, last, start);
        done = end;
        return true;
    case Guessed::NoGuess:
        // A byte that longer outputs start with: a form may reach over into the next word.
        return false;
    case Guessed::Unsure:
        break;
    }
    for (std::size_t k = first; k < last; ++k) {
        write(output, done, words_[k].begin);
        if (!readWord(output + words_[k].begin, words_[k].end - words_[k].begin, words_[k].key, gaveUp))
            return false;
        done = words_[k].end;
    }
    return true;
}

// Keeps the guessed source of words [first, last), written from start. Separating bytes
// stand for themselves there and nowhere else, so they cut it into the words' sources.
void Unrenderer::keepGuessed(std::size_t first, std::size_t last, std::size_t start) {
    if (!rememberWords_) return;
    std::size_t at = start;
    for (std::size_t k = first; k < last; ++k) {
        if (k > first) at += words_[k].begin - words_[k - 1].end;
        std::size_t to = at;
        while (to < written_ && !forms_.separates(static_cast<unsigned char>(line_[to]))) ++to;
        memo_.keep(words_[k].key, &line_[at], to - at, false);
        at = to;
    }
}

// Room for bytes more of the line's source, and a whole field past them.
char* Unrenderer::room(std::size_t bytes) {
    const std::size_t needed = written_ + bytes + kFieldCapacity + WordMemo::kLongestSource;
    if (line_.size() < needed) line_.resize(2 * needed);
    return &line_[written_];
}

// Writes output [from, to), bytes that stand for themselves.
void Unrenderer::write(const unsigned char* output, std::size_t from, std::size_t to) {
    write(reinterpret_cast<const char*>(output + from), to - from);
}

void Unrenderer::write(const char* bytes, std::size_t length) {
    std::memcpy(room(length), bytes, length);
    written_ += length;
}

void Unrenderer::writeKnown(const WordMemo::Known& known, bool& gaveUp) {
    // Copied a whole field at a time: room leaves space for it.
    std::memcpy(room(known.length), known.source, WordMemo::kLongestSource);
    written_ += known.length;
    gaveUp = gaveUp || known.gaveUp;
}

// Writes the source of a word that the memo does not know: guessed, or settled by the
// search, and then remembered.
bool Unrenderer::readWord(const unsigned char* word, std::size_t length, const WordMemo::Key& key,
                          bool& gaveUp) {
    const unsigned place = key.place;
    const std::size_t start = written_;
    bool searchGaveUp = false;
    switch (guessSource(word, length, place)) {
    case Guessed::Sure:
        break;
    case Guessed::Unsure: {
        WordMemo::Known known{};
        if (rememberWords_ && searched_.find(key, known)) {
            writeKnown(known, gaveUp);
            return true;
        }
        if (!searchWord(word, length, place, searchGaveUp)) return false;
        if (rememberWords_) searched_.keep(key, &line_[start], written_ - start, searchGaveUp);
        break;
    }
    case Guessed::NoGuess:
        return false;
    }
    if (rememberWords_) memo_.keep(key, &line_[start], written_ - start, searchGaveUp);
    gaveUp = gaveUp || searchGaveUp;
    return true;
}

// Writes the source the search finds for the word alone, checked as the line's would be.
bool Unrenderer::searchWord(const unsigned char* word, std::size_t length, unsigned place, bool& gaveUp) {
    const SourceFound alone = search_.find(word, length, (place & WordMemo::kLineStart) != 0,
                                           (place & WordMemo::kLineEnd) != 0);
    std::size_t differsAt = 0;
    if (!alone.exact || !fitsItsPlace(alone.source.data(), alone.source.size(), place) ||
        !rendersTo(alone.source.data(), alone.source.size(), word, length, differsAt))
        return false;
    write(alone.source.data(), alone.source.size());
    gaveUp = alone.gaveUp;
    return true;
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
// answer unless a byte it reads as undefined could be explained another way, or the
// tokenizer would cut its source into other tokens: then it is unsure. Written to the
// line's source when sure. output holds whole words, with the bytes between them.
Unrenderer::Guessed Unrenderer::guessSource(const unsigned char* output, std::size_t length,
                                          unsigned place) {
    // Written whole guesses at a time into buffers that only grow; what the guess notes
    // is written at every byte and counted only where it holds, as a branch there would
    // be taken at random.
    if (cuts_.size() < length) cuts_.resize(length);
    // Locals, not members: the source is written through a char pointer, which could
    // alias any member and would make the compiler reload them at every byte.
    Cut* const cuts = cuts_.data();
    std::size_t cutCount = 0;
    unsigned unsure = 0;
    char* const begin = room(length * kFieldCapacity);
    char* to = begin;
    bool joinsOn = false;  // the letter before may join the next one
    unsigned char before = 0;  // no piece shows byte 0, so none links on from it
    for (std::size_t i = 0; i < length; ++i) {
        unsigned index = 0;
        const OutputForms::Guess& guess = nextGuess(output, length, i, joinsOn, index);
        if (guess.sourceLength == 0) return Guessed::NoGuess;
        cuts[cutCount] = {static_cast<std::uint32_t>(to - begin), static_cast<std::uint16_t>(index),
                          guess.sourceLength};
        cutCount += !guess.cutAlone;
        unsure |= guess.unsure >> forms_.mayLinkOn(before) & 1u;
        std::memcpy(to, guess.source, kFieldCapacity);
        to += guess.sourceLength;
        before = output[i];
    }
    const auto guessedLength = static_cast<std::size_t>(to - begin);
    std::size_t differsAt = 0;
    if (unsure != 0 || !cutAsGuessed(begin, guessedLength, cutCount) ||
        !fitsItsPlace(begin, guessedLength, place) || !rendersTo(begin, guessedLength, output, length, differsAt))
        return Guessed::Unsure;
    written_ += guessedLength;
    return Guessed::Sure;
}

// A guess whose source the tokenizer cuts otherwise (a longer source, a context) is not
// a reading of the source at all, even where it happens to render back.
bool Unrenderer::cutAsGuessed(const char* source, std::size_t length, std::size_t cuts) const {
    const Text text{reinterpret_cast<const unsigned char*>(source), length};
    for (std::size_t k = 0; k < cuts; ++k) {
        const Cut& guessed = cuts_[k];
        const Token cut = engine_.lookup().at(text, guessed.start);
        if (cut.shape != forms_.guessShape(guessed.guess) || cut.length != guessed.length) return false;
    }
    return true;
}

bool Unrenderer::rendersTo(const char* source, std::size_t sourceLength, const unsigned char* output,
                           std::size_t length, std::size_t& differsAt) {
    differsAt = 0;
    // No piece's source holds a line break or a zero byte: a source made of pieces needs
    // no look for them.
    // Room to see a longer rendering; the buffer only grows. Forms hold no zero byte, so
    // the rendering is exact when it agrees up to length and ends there.
    if (rendered_.size() < length + 2) rendered_.resize(length + 2);
    const char* rendered = rendered_.data();
    Text text{reinterpret_cast<const unsigned char*>(source), sourceLength};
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
