// The context dialog, for advanced users: the texts a definition's source must be
// preceded and followed by. Only the special forms dialog opens it.
#pragma once

#include <windows.h>

#include "dialogs/WordFormsDialog.h"

// Shows the dialog owned by owner; true on OK, with values.precededBy and
// values.followedBy holding the result. Cancel leaves values as they were.
bool editContext(HWND owner, SpecialForms& values, const DefinitionFonts& fonts);
