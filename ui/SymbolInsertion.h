// Putting a chosen symbol into an edit control and showing a text's decimal codes: the
// grid and the definition dialogs do both the same way.
#pragma once

#include <windows.h>

#include <string>

// A byte from 32 up is typed as a character; a control code goes in through the
// clipboard (CF_TEXT, the byte and its terminator) and a paste, since an edit control
// does not take it as a character. Nothing is inserted when the clipboard is not
// available.
void insertSymbol(HWND control, unsigned char byte);

// A text's decimal rendering ("65 07 200") in a message box captioned "Show decimal",
// owned by owner.
void showDecimalCodes(HWND owner, const std::string& codes);
