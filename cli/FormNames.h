// The forms' names as qfm prints them, by FormIndex.
#pragma once

#include "model/CharDef.h"

constexpr const char* kFormNames[kFormCount] = {
    "isolate",    "final",        "medial",               "initial",
    "word alone", "word initial", "word final connected", "word final non-connected",
};
