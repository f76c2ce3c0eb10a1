// The special forms dialog: a definition's four word-level forms and its connection flag,
// with the context dialog behind its bitmap. It edits plain values; the grid copies them
// out of a row and back.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/CharDef.h"

// The values the special forms and context dialogs edit.
struct SpecialForms {
    FieldText wordAloneForm;
    FieldText wordInitialForm;
    FieldText wordFinalConnectedForm;
    FieldText wordFinalNonConnectedForm;
    std::int32_t connectsNext;
    FieldText precededBy;
    FieldText followedBy;
};

// The document's fonts (null: none) and their faces, for the boxes and the symbol dialog.
struct DefinitionFonts {
    HFONT targetFont;
    const char* targetFace;
    HFONT sourceFont;
    const char* sourceFace;
};

// Shows the dialog for a definition of this type (a source of exactly the byte 255 makes
// every box available). True on OK, with values holding the result, context included;
// on Cancel values are left as they were.
bool editSpecialForms(SpecialForms& values, std::int32_t type, bool sourceIsByte255,
                      const DefinitionFonts& fonts);
