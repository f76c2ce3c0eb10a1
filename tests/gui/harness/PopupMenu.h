// Answers a popup menu that the editor tracks in its own modal loop: a thread timer of
// the test fires inside that loop, finds the menu window and runs the answer once.
#pragma once

#include <windows.h>

#include <functional>

// menuWindow is the popup's window ("#32768"), menu its HMENU. The answer must end the
// menu, e.g. with chooseMenuItem or dismissMenu.
using PopupMenuAnswer = std::function<void(HWND menuWindow, HMENU menu)>;

// Arms the answer for the next popup menu; it runs at most once.
void answerNextPopupMenu(PopupMenuAnswer answer);
// True when the armed answer has run.
bool popupMenuAnswered();
// Disarms a pending answer.
void stopAnsweringPopupMenus();

// Keys as the user types them in the menu: Down position + 1 times, then Enter.
void chooseMenuItem(int position);
// Escape.
void dismissMenu();
