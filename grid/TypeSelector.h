// The popup menu of the four character types that a row's type button opens.
#pragma once

#include <windows.h>

class GridRow;

// Opens the menu beside the row's type button, checked at the row's current letter, and
// applies the chosen type to the row (not to the table); false when dismissed.
bool selectType(GridRow& row);
// Where the menu's top-left corner goes for a row, in the frame's client coordinates.
POINT typeMenuCorner(int rowIndex);
// The menu lives for the whole run; this releases it, for a new start in the same process.
void releaseTypeMenu();
