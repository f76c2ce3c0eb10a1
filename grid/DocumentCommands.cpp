// The document commands of the menu and the accelerators: save, re-sort, text editing,
// add, remove, duplicate, show decimal and insert symbol. Find is in grid/Find.cpp.
#include <iterator>
#include <string>

#include "dialogs/SymbolDialogs.h"
#include "grid/DocumentWindow.h"
#include "grid/TypeSelector.h"
#include "ui/CommandIds.h"
#include "ui/FileDialogs.h"
#include "ui/FrameTitle.h"
#include "ui/SymbolInsertion.h"
#include "ui/Ui.h"

namespace {

constexpr UINT kFrenchRemoveQuestion = 61;
constexpr char kRemoveQuestion[] = "Remove the character [ %s ]?";
constexpr int kRowControlsPerRow = 10;
constexpr int kTypeButtonDigit = 3;
constexpr int kSpecialButtonDigit = 8;

// Edit commands go to whichever control has the focus, as the message it understands.
struct EditCommand {
    int id;
    UINT message;
};
constexpr EditCommand kEditCommands[] = {
    {kCmdUndo, EM_UNDO}, {kCmdCut, WM_CUT}, {kCmdCopy, WM_COPY},
    {kCmdPaste, WM_PASTE}, {kCmdClear, WM_CLEAR},
};

}  // namespace

void DocumentWindow::runCommand(int id) {
    using Command = void (DocumentWindow::*)();
    static const struct {
        int id;
        Command run;
    } kCommands[] = {
        {kCmdSave, &DocumentWindow::save},           {kCmdSaveAs, &DocumentWindow::saveAs},
        {kCmdResort, &DocumentWindow::resort},       {kCmdAdd, &DocumentWindow::add},
        {kCmdProperties, &DocumentWindow::properties},
        {kCmdRemove, &DocumentWindow::remove},       {kCmdDuplicate, &DocumentWindow::duplicate},
        {kCmdShowDecimal, &DocumentWindow::showDecimal},
        {kCmdInsertSymbol, &DocumentWindow::insertSymbol},
        {kCmdFind, &DocumentWindow::find},           {kCmdFindNext, &DocumentWindow::findNext},
        {kCmdNextRow, &DocumentWindow::nextRow},
        {kCmdTest, &DocumentWindow::test},           {kCmdRender, &DocumentWindow::render},
    };
    for (const auto& command : kCommands)
        if (command.id == id) return (this->*command.run)();
    for (const EditCommand& edit : kEditCommands)
        if (edit.id == id) SendMessageA(GetFocus(), edit.message, 0, 0);
}

// Only the type and special buttons are handled here; every other grid control keeps the
// frame's default handling.
bool DocumentWindow::onRowNotification(int controlId) {
    const int digit = controlId % kRowControlsPerRow;
    if (digit != kTypeButtonDigit && digit != kSpecialButtonDigit) return false;
    const int r = (controlId / kRowControlsPerRow) % 100;
    if (r >= kGridRows) return false;
    if (digit == kSpecialButtonDigit) {
        editRowSpecialForms(r);
        return true;
    }
    selectType(*rows_[r]);
    SetFocus(rows_[r]->control(kTypeColumn));
    return true;
}

void DocumentWindow::save() {
    if (!fileName_) return;
    writeTable(nullptr, commitAndAnchor());
}

void DocumentWindow::saveAs() {
    const ViewAnchor anchor = commitAndAnchor();
    const std::optional<std::string> path =
        saveFileDialog(frame_, fileName_ ? fileName_->c_str() : nullptr, true);
    if (!path) return restoreFocus(anchor.cell);
    setTitleForFile(path->c_str());
    writeTable(path->c_str(), anchor);
    EnableMenuItem(GetMenu(frame_), kCmdSave, MF_BYCOMMAND | MF_ENABLED);
}

// Without a focused row there is nothing to keep in view, so nothing happens at all.
void DocumentWindow::resort() {
    if (!focusedCell()) return;
    const ViewAnchor anchor = commitAndAnchor();
    document_.table.sort();
    keepInView(anchor);
}

// The focused row turns blank in place; the copied record, sorted just before its twin,
// shows one row lower with the old contents. The blank replaces the copy when the row
// is next committed.
void DocumentWindow::add() {
    const ViewAnchor anchor = commitAndAnchor();
    appendCopy(anchor);
    const std::optional<int> r = showAnchor(anchor);
    if (!r) return;
    GridRow& row = *rows_[*r];
    row.show(blankCharDef().fields());
    SetFocus(row.control(kDescriptionColumn));
}

void DocumentWindow::remove() {
    const HWND previousFocus = GetFocus();
    const GridCell cell = focusedCellOrTop();
    commitRows();
    const std::size_t index = topIndex_ + cell.row;
    const std::size_t neighbour = index + 1 < count() ? index + 1 : index - 1;
    const ViewAnchor anchor{neighbour < count() ? copyRecordFields(neighbour) : blankCharDef(), cell};

    FieldText source = {};
    GetWindowTextA(rows_[cell.row]->control(kSourceColumn), source, sizeof source);
    const std::string question = formatText(localText(kRemoveQuestion, kFrenchRemoveQuestion), source);
    if (showMessage(question.c_str(), "Vorlix", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        SetFocus(previousFocus);
        return;
    }
    commitRows();
    if (index < count()) document_.table.removeAt(index);
    setScrollRange();
    modified_ = 1;
    keepInView(anchor);
}

void DocumentWindow::duplicate() {
    const ViewAnchor anchor = commitAndAnchor();
    appendCopy(anchor);
    keepInView(anchor);
}

void DocumentWindow::showDecimal() {
    const std::optional<GridCell> cell = focusedCell();
    const std::optional<std::string> codes =
        cell ? rows_[cell->row]->decimalText(cell->column) : std::nullopt;
    if (!codes) return simpleBeep();
    showDecimalCodes(frame_, *codes);
    SetFocus(rows_[cell->row]->control(cell->column));
}

void DocumentWindow::insertSymbol() {
    const HWND previousFocus = GetFocus();
    const GridCell cell = focusedCellOrTop();
    if (cell.column == kTypeColumn || cell.column == kSpecialColumn) return simpleBeep();
    const ScriptProperties& properties = document_.properties;
    const char* face = cell.column == kDescriptionColumn ? ""
                       : cell.column == kSourceColumn    ? properties.sourceFontFace
                                                         : properties.targetFontFace;
    const int symbol = chooseSymbol(face);
    if (symbol == 0) {
        SetFocus(previousFocus);
        return;
    }
    const HWND control = rows_[cell.row]->control(cell.column);
    ::insertSymbol(control, static_cast<unsigned char>(symbol));
    SetFocus(control);
}
