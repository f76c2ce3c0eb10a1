// The Find dialog and the search it remembers for the whole run of the program.
#pragma once

#include <windows.h>

// Scopes: the fields a search looks at, as CharDef::findText numbers them.
enum FindScope { kNoScope = 0, kScopeDescription = 1, kScopeSource = 2, kScopeForms = 3 };

constexpr int kFindTextSize = 80;  // 79 bytes and the terminator
using SearchText = char[kFindTextSize];

// Runs the dialog; the chosen scope with the text in buffer, or 0 (buffer empty) when
// it was cancelled or confirmed with an empty text. The fonts show the text as the
// searched fields show it (none: the dialog's own).
int showFindDialog(SearchText& buffer, HFONT sourceFont, HFONT targetFont);
// The remembered text and scope, or 0 with an empty buffer when there is no text.
int getFindNextText(SearchText& buffer);
// Forgets the search, for a new start of the editor in the same process.
void forgetSearch();
