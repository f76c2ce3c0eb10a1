// Moving the view over the table: the scroll bar, the navigation keys and Enter.
#include <algorithm>

#include "grid/DocumentWindow.h"
#include "ui/Ui.h"

namespace {

constexpr int kLastRow = kGridRows - 1;
constexpr unsigned kNotifiedPositionLimit = 0xFFFF;  // a notification carries 16 bits

}  // namespace

void DocumentWindow::scroll(int code, unsigned short thumb) {
    GridCell cell = focusedCell().value_or(GridCell{0, kDescriptionColumn});
    switch (code) {
    case SB_LINEUP: lineUp(cell); break;
    case SB_LINEDOWN: lineDown(cell); break;
    case SB_PAGEUP: pageUp(); break;
    case SB_PAGEDOWN: pageDown(); break;
    case SB_THUMBPOSITION: moveTo(thumbPosition(thumb)); break;
    case SB_TOP:
        cell = {0, kDescriptionColumn};
        if (topIndex_ != 0) moveTo(0);
        break;
    case SB_BOTTOM:
        cell = {kLastRow, kDescriptionColumn};
        moveTo(lastTopIndex());
        break;
    default: break;  // SB_THUMBTRACK among them: the view jumps only on release
    }
    placeThumb();
    restoreFocus(cell);
}

void DocumentWindow::placeThumb() { SetScrollPos(scrollBar_, SB_CTL, static_cast<int>(topIndex_), TRUE); }

void DocumentWindow::moveTo(unsigned index) {
    commitRows();
    topIndex_ = index;
    fillRows();
}

void DocumentWindow::lineUp(GridCell& cell) {
    if (topIndex_ > 0) shiftRowsDown();
    else if (cell.row > 0) --cell.row;
    else simpleBeep();
}

void DocumentWindow::lineDown(GridCell& cell) {
    if (topIndex_ + kGridRows < count()) shiftRowsUp();
    else if (cell.row < kLastRow) ++cell.row;
    else simpleBeep();
}

// Rows hand their contents on as they stand, uncommitted edits and hidden fields
// included; only the row leaving the view is committed.
void DocumentWindow::shiftRowsUp() {
    commitInto(topIndex_, *rows_[0]);
    for (int r = 0; r < kLastRow; ++r) rows_[r]->show(rows_[r + 1]->read().fields());
    ++topIndex_;
    fillRow(topIndex_ + kLastRow, *rows_[kLastRow]);
}

void DocumentWindow::shiftRowsDown() {
    commitInto(topIndex_ + kLastRow, *rows_[kLastRow]);
    for (int r = kLastRow; r > 0; --r) rows_[r]->show(rows_[r - 1]->read().fields());
    --topIndex_;
    fillRow(topIndex_, *rows_[0]);
}

void DocumentWindow::pageUp() {
    if (topIndex_ == 0) return simpleBeep();
    moveTo(topIndex_ > kGridRows ? topIndex_ - kGridRows : 0);
}

void DocumentWindow::pageDown() {
    if (topIndex_ + kGridRows >= count()) return simpleBeep();
    moveTo(topIndex_ + 2 * kGridRows > count() ? lastTopIndex() : topIndex_ + kGridRows);
}

// The notification's position has only 16 bits. Beyond that the scroll bar's own
// tracking position is the full one; should it not match (a notification that no drag
// produced), the 16 bits are taken nearest to the current position.
unsigned DocumentWindow::thumbPosition(unsigned short notified) const {
    unsigned position = notified;
    if (lastTopIndex() > kNotifiedPositionLimit) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS | SIF_POS;
        GetScrollInfo(scrollBar_, SB_CTL, &info);
        const unsigned track = static_cast<unsigned>(info.nTrackPos);
        if ((track & kNotifiedPositionLimit) == notified) {
            position = track;
        } else {
            const unsigned current = static_cast<unsigned>(info.nPos);
            const unsigned span = kNotifiedPositionLimit + 1;
            position = (current & ~kNotifiedPositionLimit) | notified;
            if (position > current + span / 2 && position >= span) position -= span;
            else if (position + span / 2 < current) position += span;
        }
    }
    return std::min(position, lastTopIndex());
}

void DocumentWindow::nextRow() {
    const std::optional<GridCell> cell = focusedCell();
    int row = cell ? cell->row + 1 : 1;  // from outside the grid Enter goes to the second row
    if (row > kLastRow) {
        row = kLastRow;
        if (topIndex_ + kGridRows < count()) {
            shiftRowsUp();
            placeThumb();
        } else {
            simpleBeep();
        }
    }
    SetFocus(rows_[row]->control(kDescriptionColumn));
}
