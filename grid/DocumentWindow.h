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

// A record to find again after the table is reordered: its fields as they were, the
// screen row it is to keep and the focus column to give back.
struct ViewAnchor {
    CharDef record;
    GridCell cell;
};

class DocumentWindow {
public:
    // Reads the document (fileName null: a new one) and builds the grid in frame.
    static DocumentWindow* create(HWND frame, bool french, const char* fileName);
    ~DocumentWindow();  // releases fonts; the controls are destroyed by destroyControls

    // Nonzero when handled; for WM_COMPACTING nonzero when the document was saved and its
    // controls destroyed, so the frame must delete it.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The common steps of the commands. commitRows ("commit all") commits the seven rows
    // into their records and sets modified when any changed; fillRows ("fill all") shows
    // records topIndex.. in the rows and puts the thumb at topIndex.
    void commitRows();
    void fillRows();
    // After a record is added or removed: the scroll range becomes 0 .. count - 7.
    void setScrollRange();
    // The record at topIndex + cell.row, to keep on that row with the focus in that column.
    ViewAnchor anchorAt(GridCell cell) const;
    // Finds the anchor's fields again and shows it, as near its row as the table allows,
    // with the focus in its column; when it is gone, beeps and shows the first record.
    void keepInView(const ViewAnchor& anchor);
    // Focused cell (no row: row 0, column 0), commit all, and the anchor there.
    ViewAnchor commitAndAnchor();
    // Writes the table (under its own name when fileName is null, else under fileName,
    // which the document then takes) and keeps the anchor in view, since writing sorts.
    // A failure beeps after the writer's message and leaves modified set, so that no
    // question is skipped and no work lost; success clears it.
    bool writeTable(const char* fileName, const ViewAnchor& anchor);
    // Destroys the headers, the scroll bar, the rows' controls and the frame box.
    void destroyControls();

    // Row r shows record topIndex + r. Both ignore an index at or beyond the count.
    bool fillRow(std::size_t index, GridRow& row);
    bool commitRow(std::size_t index, const GridRow& row);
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
    // topIndex for record k kept on screen row r, then fill all.
    void placeView(std::size_t k, int r);
    // Finds the anchor and places the view for it: the row it shows on, or none (a beep
    // and the first record shown) when it is gone.
    std::optional<int> showAnchor(const ViewAnchor& anchor);
    // Appends a copy of the anchor's record, sorts and sets the scroll range: Add and
    // Duplicate, which the stable sort leaves with the original before its copy.
    void appendCopy(const ViewAnchor& anchor);
    GridCell focusedCellOrTop() const;

    // Commands (grid/DocumentCommands.cpp, grid/Find.cpp).
    void runCommand(int id);
    bool onRowNotification(int controlId);
    // The special forms dialog on row r's hidden fields; the focus goes back to its button.
    void editRowSpecialForms(int r);
    void save();
    void saveAs();
    void resort();
    void properties();  // grid/PropertiesCommand.cpp
    void add();
    void remove();
    void duplicate();
    void showDecimal();
    void insertSymbol();
    // Test and Render (grid/TestAndRenderCommand.cpp): the document written to a
    // temporary Quillform file for the engine, its own name and modified flag kept.
    enum class EngineCommand { Test, Render };
    void test() { testAndRenderCommand(EngineCommand::Test); }
    void render() { testAndRenderCommand(EngineCommand::Render); }
    void testAndRenderCommand(EngineCommand kind);
    void find();
    void findNext();
    // Searches from record first (start column startColumn there, 0 after it) to the end;
    // shows the match or beeps and gives the focus back to previousFocus.
    void searchFrom(std::size_t first, int startColumn, const char* text, int scope,
                    HWND previousFocus);
    void showMatch(std::size_t k, int column);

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
