// Find and Find Next over the whole table, and placing the match on the screen.
#include <algorithm>
#include <cstring>

#include "grid/DocumentWindow.h"
#include "grid/FindDialog.h"
#include "ui/Ui.h"

namespace {

constexpr std::size_t kMatchRow = 2;  // a match off screen comes to the third row

// In a right-to-left document the form fields show their bytes reversed, and the user
// types the text as shown.
void orderAsStored(SearchText& text, int scope, bool rightToLeft) {
    const std::size_t length = std::strlen(text);
    if (rightToLeft && scope == kScopeForms && length >= 2) std::reverse(text, text + length);
}

// findText numbers the description 1 and the source 2; the forms' numbers are their
// focus columns already.
int focusColumnOf(int fieldNumber) { return fieldNumber <= 2 ? fieldNumber - 1 : fieldNumber; }

}  // namespace

void DocumentWindow::find() {
    const HWND previousFocus = GetFocus();
    SearchText text = {};
    const int scope = showFindDialog(text, sourceFont_, targetFont_);
    if (scope == kNoScope) {
        SetFocus(previousFocus);  // the frame took it when the dialog closed
        return;
    }
    orderAsStored(text, scope, rightToLeft_ != 0);
    searchFrom(0, 0, text, scope, previousFocus);
}

void DocumentWindow::findNext() {
    const HWND previousFocus = GetFocus();
    const GridCell cell = focusedCellOrTop();
    SearchText text = {};
    const int scope = getFindNextText(text);
    if (scope == kNoScope) {
        SetFocus(previousFocus);
        return;
    }
    orderAsStored(text, scope, rightToLeft_ != 0);
    searchFrom(topIndex_ + cell.row, cell.column + 1, text, scope, previousFocus);
}

// The rows are committed first, so that what the user typed and sees is searched too.
void DocumentWindow::searchFrom(std::size_t first, int startColumn, const char* text, int scope,
                                HWND previousFocus) {
    commitRows();
    for (std::size_t k = first; k < count(); ++k) {
        const int field = document_.table.at(k).findText(text, scope, k == first ? startColumn : 0);
        if (field != 0) return showMatch(k, focusColumnOf(field));
    }
    simpleBeep();
    SetFocus(previousFocus);
}

void DocumentWindow::showMatch(std::size_t k, int column) {
    if (k < topIndex_ || k >= topIndex_ + kGridRows) {
        if (k > lastTopIndex()) topIndex_ = lastTopIndex();
        else topIndex_ = static_cast<unsigned>(k >= kMatchRow + 1 ? k - kMatchRow : 0);
        fillRows();
    }
    restoreFocus(GridCell{static_cast<int>(k - topIndex_), column});
}
