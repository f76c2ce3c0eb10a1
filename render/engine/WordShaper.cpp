#include "render/engine/WordShaper.h"

#include <cstddef>
#include <cstring>

namespace {

// What a letter (and the transparent tokens it owns) knows about its place in the word.
struct LetterState {
    WordPosition position;
    bool linkedPrev;
    bool linkedNext;
};

constexpr LetterState kOutsideWord{WordPosition::Inner, false, false};

WordPosition positionOf(std::size_t ordinal, std::size_t letters) {
    if (letters <= 1) return WordPosition::Alone;
    if (ordinal == 0) return WordPosition::First;
    return ordinal + 1 == letters ? WordPosition::Last : WordPosition::Inner;
}

bool usesWordInitialForm(const Token& token, WordPosition position) {
    return position == WordPosition::First && token.definition != nullptr &&
           token.definition->wordInitialForm[0] != '\0';
}

// A D letter links to the next one; a word-initial special form decides by connectsNext.
bool linksForward(const Token& token, WordPosition position) {
    if (usesWordInitialForm(token, position)) return token.definition->connectsNext != 0;
    return token.joining == Joining::D;
}

const char* chosenForm(const CharDef& definition, Joining joining, const LetterState& state) {
    int special = joining == Joining::U ? kNoSpecialForm
                                        : specialForm(state.position, state.linkedPrev);
    if (special != kNoSpecialForm) {
        const char* form = definition.form(static_cast<FormIndex>(special));
        if (form[0] != '\0') return form;
    }
    const char* form = definition.form(contextualForm(joining, state.linkedPrev, state.linkedNext));
    return form[0] != '\0' ? form : definition.isolateForm;
}

void writeToken(const Token& token, const LetterState& state, BoundedOutput& output) {
    if (token.definition == nullptr) {
        output.append(&token.byte, 1);
        return;
    }
    const char* form = chosenForm(*token.definition, token.joining, state);
    output.append(form, std::strlen(form));
}

// Writes the word tokens[begin, end): a maximal run of T, R and D tokens.
void writeWord(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
               BoundedOutput& output) {
    std::size_t letters = 0;
    for (std::size_t i = begin; i < end; ++i) letters += isLetter(tokens[i].joining);

    // Transparent tokens before the first letter belong to it (a word of them alone is
    // one letter); after that they belong to the letter before them.
    LetterState owner{positionOf(0, letters), false, false};
    std::size_t ordinal = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const Token& token = tokens[i];
        if (isLetter(token.joining)) {
            WordPosition position = positionOf(ordinal, letters);
            bool hasNext = ordinal + 1 < letters;
            owner = {position, ordinal > 0 && owner.linkedNext,
                     hasNext && linksForward(token, position)};
            ++ordinal;
        }
        writeToken(token, owner, output);
    }
}

}  // namespace

void writeForms(const std::vector<Token>& tokens, BoundedOutput& output) {
    std::size_t i = 0;
    while (i < tokens.size() && !output.full()) {
        if (tokens[i].joining == Joining::U) {
            writeToken(tokens[i++], kOutsideWord, output);
            continue;
        }
        std::size_t end = i;
        while (end < tokens.size() && tokens[end].joining != Joining::U) ++end;
        writeWord(tokens, i, end, output);
        i = end;
    }
}
