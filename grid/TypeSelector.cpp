/*
 * Builds one popup menu of the four character types on first use and keeps it for later openings.
 * Each opening clears every check, checks the item whose letter matches the text of the row's type
 * button, and shows the menu at a scaled point beside that row. The chosen item's letter is
 * applied to the row through applyTypeLetter. The menu lives until releaseTypeMenu destroys it and
 * resets the handle.
 */
#include "grid/TypeSelector.h"

#include <string>

#include "grid/GridRow.h"
#include "ui/Ui.h"

namespace {

constexpr int kFrenchTextBuffer = 50;

// Item identifiers are the type plus one.
struct TypeItem {
    const char* english;
    UINT frenchId;
    const char* letter;
};
constexpr TypeItem kTypeItems[] = {
    {"Punctuation/Numeral", 49, "*"},
    {"Diacritic", 50, "~"},
    {"Non-connector (2 forms)", 51, "A"},
    {"Connector (4 forms)", 52, "B"},
};
constexpr int kItemCount = 4;

HMENU typeMenu = nullptr;

// Made in the language of the first use; later documents share it.
HMENU menuWithoutChecks() {
    if (!typeMenu) {
        typeMenu = CreatePopupMenu();
        for (int i = 0; i < kItemCount; ++i) {
            const TypeItem& item = kTypeItems[i];
            const std::string text = localText(item.english, item.frenchId, kFrenchTextBuffer);
            AppendMenuA(typeMenu, MF_STRING, i + 1, text.c_str());
        }
    }
    // The menu is shared between openings, so the check left from the last row must be cleared
    // first.
    for (int id = 1; id <= kItemCount; ++id) CheckMenuItem(typeMenu, id, MF_BYCOMMAND | MF_UNCHECKED);
    return typeMenu;
}

void checkLetter(HMENU menu, char letter) {
    for (int i = 0; i < kItemCount; ++i)
        if (kTypeItems[i].letter[0] == letter) CheckMenuItem(menu, i + 1, MF_BYCOMMAND | MF_CHECKED);
}

}  // namespace

// For row 2 the corner is scaleX(225), scaleY(155), which the caller converts to screen
// coordinates.
POINT typeMenuCorner(int rowIndex) { return POINT{scaleX(225), scaleY(50 * rowIndex + 55)}; }

bool selectType(GridRow& row) {
    HMENU menu = menuWithoutChecks();
    char letter[2] = {};
    GetWindowTextA(row.control(kTypeColumn), letter, sizeof letter);
    checkLetter(menu, letter[0]);
    POINT corner = typeMenuCorner(row.rowIndex());
    ClientToScreen(gApp.frame, &corner);
    const int id = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD,
                                  corner.x, corner.y, 0, gApp.frame, nullptr);
    // With TPM_RETURNCMD the call returns 0 when the menu is dismissed, so only identifiers 1 to 4
    // reach the table lookup.
    if (id < 1 || id > kItemCount) return false;
    row.applyTypeLetter(kTypeItems[id - 1].letter);
    return true;
}

void releaseTypeMenu() {
    if (typeMenu) DestroyMenu(typeMenu);
    typeMenu = nullptr;
}
