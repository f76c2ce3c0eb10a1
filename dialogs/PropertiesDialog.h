// The properties dialog: the document's description, its two display fonts, the
// direction of the target script, the ABC order and the three predefined lists.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/CharDef.h"

constexpr std::size_t kPropertiesDescriptionCapacity = 126;
constexpr std::size_t kPropertiesListCapacity = 249;

// A display font as the window holds it (null: the system font) with the face and the
// size, in reference pixels, that the document keeps for it.
struct FontSetting {
    HFONT font;
    char face[kFaceCapacity + 1];
    std::int32_t size;
};

// The working copies the dialog edits; Cancel leaves them as they were.
struct PropertiesDraft {
    char description[kPropertiesDescriptionCapacity + 1];
    std::int32_t rightToLeft;
    FontSetting source;
    FontSetting target;
    std::optional<std::string> abc;
    std::optional<std::string> predefinedDiacritics;
    std::optional<std::string> predefinedNonConnectors;
    std::optional<std::string> predefinedConnectors;
};

// Shows the dialog owned by owner. On OK the draft takes the edited values (a font
// replaced by a new choice has been released; an empty list becomes absent) and the
// result is true; on Cancel or the close box it is false and the draft is unchanged,
// every font made in the dialog released.
bool editProperties(HWND owner, PropertiesDraft& draft);

// The font choosers remember their last font for the whole run; shutdown forgets them.
void forgetFontChoices();

// Test seam: how a chosen font is made (nullptr restores CreateFontIndirectA), so that
// tests can see each font the dialog makes and make the creation fail.
using FontFactory = HFONT (*)(const LOGFONTA& font);
void setFontFactory(FontFactory factory);
