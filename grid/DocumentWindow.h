// The open document's window object: the document, the seven-row grid that shows it,
// and the handler of every message the frame passes on.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "grid/GridRow.h"
#include "model/ScriptDocument.h"

constexpr int kGridRows = 7;
constexpr UINT kRowNotification = 12345;  // private message: a grid control's WM_COMMAND

// A place of the keyboard focus: row 0 to 6 from the top and its focus column.
struct GridCell {
    int row;
    int column;
};

class DocumentWindow {
public:
    // Reads the document (fileName null: a new one) and builds the grid in frame.
    static DocumentWindow* create(HWND frame, bool french, const char* fileName);
    ~DocumentWindow();  // releases fonts; the controls are destroyed by destroyControls

    // Nonzero when handled; for WM_COMPACTING nonzero when the document was saved and its
    // controls destroyed, so the frame must delete it.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Commits the seven rows into their records; sets modified when any changed.
    void commitRows();
    // Destroys the headers, the scroll bar, the rows' controls and the frame box.
    void destroyControls();

    // Row r shows record topIndex + r. Both ignore an index at or beyond the count.
    bool fillRow(std::size_t index, GridRow& row);
    bool commitRow(std::size_t index, const GridRow& row);
    void fillRows();  // also puts the scroll bar's thumb at topIndex
    CharDef copyRecordFields(std::size_t index) const;
    std::optional<GridCell> focusedCell() const;
    // Focuses the row's control of the column; a form edit the row's type hides gives
    // way to the nearest shown one (final, else isolate).
    void restoreFocus(GridCell cell);

    ScriptDocument& document() { return document_; }
    const std::optional<std::string>& fileName() const { return fileName_; }
    bool modified() const { return modified_ != 0; }
    void setModified(bool value) { modified_ = value ? 1 : 0; }
    unsigned topIndex() const { return topIndex_; }
    GridRow& row(int index) { return *rows_[index]; }

private:
    DocumentWindow() = default;
    void build(HWND frame, bool french, const char* fileName);
    void createFonts();
    void createFrameControls();

    std::size_t count() const { return document_.table.size(); }
    unsigned lastTopIndex() const;  // count - 7, or 0 for a table shorter than the grid
    // The record as its row shows it (forms reversed right to left); blank past the end.
    CharDef shownRecord(std::size_t index) const;
    void commitInto(std::size_t index, const GridRow& row);  // sets modified on a change
    void moveTo(unsigned index);  // commit all, new topIndex, fill all
    void scroll(int code, unsigned short thumb);
    void nextRow();
    void lineUp(GridCell& cell);
    void lineDown(GridCell& cell);
    void shiftRowsUp();    // the record below the view enters at the bottom
    void shiftRowsDown();  // the record above the view enters at the top
    void pageUp();
    void pageDown();
    unsigned thumbPosition(unsigned short notified) const;
    void placeThumb();

    HWND frame_ = nullptr;
    std::array<std::unique_ptr<GridRow>, kGridRows> rows_;
    HWND frameBox_ = nullptr;
    HWND scrollBar_ = nullptr;
    std::array<HWND, 7> headers_ = {};
    int french_ = 0;
    HFONT sourceFont_ = nullptr;
    HFONT targetFont_ = nullptr;
    char descriptionDraft_[127] = {};
    int rightToLeft_ = 0;
    std::optional<std::string> fileName_;
    ScriptDocument document_;
    unsigned topIndex_ = 0;
    int modified_ = 0;
};
