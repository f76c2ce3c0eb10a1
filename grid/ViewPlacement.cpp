// Keeping a record in view while the table is reordered: the anchor taken before, found
// again after, and the write that sorts the table.
#include "format/Writer.h"
#include "grid/DocumentWindow.h"
#include "ui/Ui.h"

void DocumentWindow::setScrollRange() {
    SetScrollRange(scrollBar_, SB_CTL, 0, static_cast<int>(lastTopIndex()), TRUE);
}

GridCell DocumentWindow::focusedCellOrTop() const {
    return focusedCell().value_or(GridCell{0, kDescriptionColumn});
}

ViewAnchor DocumentWindow::anchorAt(GridCell cell) const {
    const std::size_t index = topIndex_ + cell.row;
    return ViewAnchor{index < count() ? copyRecordFields(index) : blankCharDef(), cell};
}

ViewAnchor DocumentWindow::commitAndAnchor() {
    const GridCell cell = focusedCellOrTop();
    commitRows();
    return anchorAt(cell);
}

// Near the end of the table the record goes lower than its row; before row r it goes
// to the top row.
void DocumentWindow::placeView(std::size_t k, int r) {
    const std::size_t row = static_cast<std::size_t>(r);
    if (k > lastTopIndex()) topIndex_ = lastTopIndex();
    else topIndex_ = static_cast<unsigned>(k >= row ? k - row : k);
    fillRows();
}

std::optional<int> DocumentWindow::showAnchor(const ViewAnchor& anchor) {
    const std::optional<std::size_t> k = document_.table.indexOf(anchor.record.fields());
    if (!k) {
        simpleBeep();
        topIndex_ = 0;
        fillRows();
        return std::nullopt;
    }
    placeView(*k, anchor.cell.row);
    return static_cast<int>(*k - topIndex_);
}

void DocumentWindow::keepInView(const ViewAnchor& anchor) {
    if (const std::optional<int> row = showAnchor(anchor))
        restoreFocus(GridCell{*row, anchor.cell.column});
}

void DocumentWindow::appendCopy(const ViewAnchor& anchor) {
    document_.table.append(anchor.record.fields());
    document_.table.sort();
    setScrollRange();
    modified_ = 1;
}

bool DocumentWindow::writeTable(const char* fileName, const ViewAnchor& anchor) {
    MessageBoxDiagnostics diagnostics;
    const bool written = writeDocument(document_, fileName, diagnostics);
    if (fileName) fileName_ = fileName;
    if (!written) exclamationBeep();
    keepInView(anchor);
    if (written) modified_ = 0;
    return written;
}
