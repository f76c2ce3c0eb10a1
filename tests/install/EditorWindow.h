// The installed (or unpacked) editor seen from outside its process: its frame, the
// sample in its grid, its help, and a clean close.
#pragma once

#include <windows.h>

#include "Programs.h"

// English interface and no first-run greeting for the user running the tests.
void seedQuietSettings();
// The editor's frame window once it is up; null when it did not come up.
HWND waitForFrame(const Program& editor);
// The title and the first rows of the Arabic sample as the grid shows them.
void expectSampleShown(HWND frame);
// F1 opens the help viewer on the help file beside the program, with no failure message.
void expectHelpOpensOnF1(const Program& editor, HWND frame);
// Closes the frame as the title bar's close box does and expects the program to end.
void closeEditor(Program& editor, HWND frame);
