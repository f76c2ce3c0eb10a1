// Moving records between the table and the rows, the right-to-left display rules, and
// finding and placing the keyboard focus.
#include <algorithm>
#include <cstring>

#include "grid/DocumentWindow.h"

namespace {

struct FormSlot {
    FormIndex form;
    int column;  // the edit that shows it, or -1 for a special form
};

// The eight form fields; a right-to-left document shows their bytes reversed.
constexpr FormSlot kFormSlots[kFormCount] = {
    {kIsolate, kIsolateColumn},
    {kFinal, kFinalColumn},
    {kMedial, kMedialColumn},
    {kInitial, kInitialColumn},
    {kWordAlone, -1},
    {kWordInitial, -1},
    {kWordFinalConnected, -1},
    {kWordFinalNonConnected, -1},
};

void reverseBytes(char* text) { std::reverse(text, text + std::strlen(text)); }

}  // namespace

CharDef DocumentWindow::shownRecord(std::size_t index) const {
    if (index >= count()) return blankCharDef();
    CharDef shown = document_.table.at(index);
    if (rightToLeft_) {
        // Forms the type does not use show empty, and so come back empty on commit.
        for (const FormSlot& slot : kFormSlots) {
            char* text = shown.form(slot.form);
            if (slot.column >= 0 && !columnShown(shown.type, slot.column)) text[0] = '\0';
            reverseBytes(text);
        }
    }
    return shown;
}

bool DocumentWindow::fillRow(std::size_t index, GridRow& row) {
    if (index >= count()) return false;
    row.show(shownRecord(index).fields());
    return true;
}

bool DocumentWindow::commitRow(std::size_t index, const GridRow& row) {
    if (index >= count()) return false;
    CharDef values = row.read();
    if (rightToLeft_)
        for (const FormSlot& slot : kFormSlots) reverseBytes(values.form(slot.form));
    return document_.table.at(index).setFields(values.fields());
}

void DocumentWindow::commitInto(std::size_t index, const GridRow& row) {
    if (commitRow(index, row)) modified_ = 1;
}

void DocumentWindow::commitRows() {
    for (int r = 0; r < kGridRows; ++r) commitInto(topIndex_ + r, *rows_[r]);
}

void DocumentWindow::fillRows() {
    for (int r = 0; r < kGridRows; ++r) fillRow(topIndex_ + r, *rows_[r]);
    placeThumb();
}

CharDef DocumentWindow::copyRecordFields(std::size_t index) const {
    return document_.table.at(index);
}

std::optional<GridCell> DocumentWindow::focusedCell() const {
    const HWND focus = GetFocus();
    for (int r = 0; r < kGridRows; ++r) {
        const int column = rows_[r]->column(focus);
        if (column >= 0) return GridCell{r, column};
    }
    return std::nullopt;
}

void DocumentWindow::restoreFocus(GridCell cell) {
    const GridRow& row = *rows_[cell.row];
    int column = cell.column;
    if (!columnShown(row.type(), column))
        column = columnShown(row.type(), kFinalColumn) ? kFinalColumn : kIsolateColumn;
    SetFocus(row.control(column));
}

unsigned DocumentWindow::lastTopIndex() const {
    return count() > kGridRows ? static_cast<unsigned>(count() - kGridRows) : 0;
}
