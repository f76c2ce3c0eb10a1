// The insert symbol dialog and its special companion: they return a byte value that the
// caller inserts into the field that had the focus.
#pragma once

// Shows the symbol dialog owned by the frame, its buttons drawn in this face (empty: the
// dialog's own font); the chosen byte value 1..255, or 0 when the user cancelled.
int chooseSymbol(const char* face);
