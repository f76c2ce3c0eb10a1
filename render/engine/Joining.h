// Joining classes and the tables that turn a token's class, links and place in its word
// into the form it shows.
#pragma once

#include <cstdint>

#include "model/CharDef.h"

// U non-joining, T transparent, R joins the previous letter only, D joins both sides.
enum class Joining : std::uint8_t { U, T, R, D };

// The class of a definition, indexed by its type (0 to 3); any other type is U.
inline Joining joiningOfType(std::int32_t type) {
    static constexpr Joining kByType[] = {Joining::U, Joining::T, Joining::R, Joining::D};
    return type >= 0 && type < 4 ? kByType[type] : Joining::U;
}

inline bool isLetter(Joining joining) { return joining == Joining::R || joining == Joining::D; }

// The contextual form, indexed by class, link to the previous letter, link to the next.
inline FormIndex contextualForm(Joining joining, bool linkedPrev, bool linkedNext) {
    static constexpr FormIndex kForm[4][2][2] = {
        /* U */ {{kIsolate, kIsolate}, {kIsolate, kIsolate}},
        /* T */ {{kIsolate, kIsolate}, {kIsolate, kIsolate}},
        /* R */ {{kIsolate, kIsolate}, {kFinal, kFinal}},
        /* D */ {{kIsolate, kInitial}, {kFinal, kMedial}},
    };
    return kForm[static_cast<int>(joining)][linkedPrev][linkedNext];
}

// A letter's place in its word; Inner also stands for tokens outside any word.
enum class WordPosition : std::uint8_t { Alone, First, Inner, Last };

constexpr int kNoSpecialForm = -1;

// The special form that replaces the contextual one when it is non-empty, indexed by
// position and, for the last letter, by its link to the previous letter.
inline int specialForm(WordPosition position, bool linkedPrev) {
    static constexpr int kForm[4][2] = {
        /* Alone */ {kWordAlone, kWordAlone},
        /* First */ {kWordInitial, kWordInitial},
        /* Inner */ {kNoSpecialForm, kNoSpecialForm},
        /* Last  */ {kWordFinalNonConnected, kWordFinalConnected},
    };
    return kForm[static_cast<int>(position)][linkedPrev];
}
