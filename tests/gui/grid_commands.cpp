// The document commands through the menu ids and their keys: Save and Save As keeping
// the focused record in view, Re-sort, Add, Remove, Duplicate, Show decimal, Insert
// symbol and the text editing commands, with their questions, beeps and modified flag.
#include <algorithm>

#include "app/Startup.h"
#include "grid_fixture.h"

namespace {

const std::string kUnwritable = "C:\\no-such-folder\\lost.qfm";

ModalExpectation writerFailure(const std::string& path) {
    return {path, std::string("Unable to create file"), [](HWND box) { clickButton(box, IDOK); }};
}

// The symbol dialog answered with the button of a byte value (32..255), or through its
// bitmap and the special dialog for a control code.
ModalExpectation symbolChosen(int value) {
    return {"Insert symbol", std::nullopt, [value](HWND dialog) {
                if (value >= 32) return clickButton(dialog, 976 + value);
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(12345, STN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, 12345)));
            }};
}
ModalExpectation specialSymbolChosen(int value) {
    return {"Insert special symbol", std::nullopt,
            [value](HWND dialog) { clickButton(dialog, 1008 + value); }};
}

}  // namespace

class GridCommands : public GridTest {
protected:
    std::string description(std::size_t index) { return doc().document().table.at(index).description; }
    std::size_t count() { return doc().document().table.size(); }
    int scrollMaximum() {
        int low = 0, high = 0;
        GetScrollRange(scrollBar(), SB_CTL, &low, &high);
        return high;
    }
    void expectView(unsigned top, GridCell focused) {
        EXPECT_EQ(doc().topIndex(), top);
        EXPECT_EQ(thumb(), static_cast<int>(top));
        EXPECT_EQ(focus(), focused);
        for (int r = 0; r < kGridRows; ++r)
            EXPECT_EQ(text(r, kDescriptionColumn), description(top + r)) << "row " << r;
    }
};

// Record 8 gets a source that sorts it elsewhere: after the write it is found again on
// its row, or as near the end as the table allows, in either direction of writing.
TEST_F(GridCommands, SaveKeepsTheFocusedRecordOnItsRow) {
    const struct {
        const char* name;
        const char* properties;
        const char* source;
        unsigned expectTop;
        int expectRow;
    } cases[] = {
        {"moves down the table", "", "0000105", 6, 3},
        {"moves near the end", "", "000019z", 13, 5},
        {"right to left", "\\rtl\r\n", "0000105", 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(numbered(20), c.properties);
        releaseThumbAt(5);
        typeIntoGrid(3, 2, c.source);
        typeIntoGrid(3, 5, "pq");  // the final form, as shown
        focusOn(3, kFinalColumn);
        pressKey('S', {VK_CONTROL});
        expectView(c.expectTop, GridCell{c.expectRow, kFinalColumn});
        EXPECT_EQ(text(c.expectRow, kDescriptionColumn), "r8");
        EXPECT_FALSE(doc().modified());
        EXPECT_NE(readFile(path()).find("| r8"), std::string::npos);
        EXPECT_TRUE(beeps().empty());
        // Stored in logical order, shown again as typed.
        EXPECT_STREQ(doc().document().table.at(c.expectTop + c.expectRow).finalForm,
                     c.properties[0] ? "qp" : "pq");
        EXPECT_EQ(text(c.expectRow, kFinalColumn), "pq");
        shutdownEditor();
    }
}

TEST_F(GridCommands, AFailedSaveKeepsTheDocumentModified) {
    startQuiet(kUnwritable.c_str());
    typeIntoGrid(2, 2, "kept");
    commitRows();
    ASSERT_TRUE(doc().modified());
    modals.expect(writerFailure(kUnwritable));
    pressKey('S', {VK_CONTROL});
    modals.verifyAllMet();
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(beeps(), std::vector<UINT>{static_cast<UINT>(MB_ICONEXCLAMATION)});

    // Save As to a place that cannot be written either: the name is taken, the work kept.
    const std::string other = "C:\\no-such-folder\\other.qfm";
    modals.expect(saveDialogChoosing(other));
    modals.expect(writerFailure(other));
    command(kCmdSaveAs);
    modals.verifyAllMet();
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(*doc().fileName(), other);
    EXPECT_EQ(title(), "other.qfm : Vorlix");

    // So closing still asks.
    modals.expectMessageBox("Vorlix", std::nullopt, IDNO);
    pressKey(VK_F4, {VK_CONTROL});
    EXPECT_EQ(gApp.document, nullptr);
}

TEST_F(GridCommands, SaveAsNamesANewDocumentAndEnablesSave) {
    startQuiet();
    modals.expect({"File Properties", std::nullopt, [](HWND d) { clickButton(d, IDCANCEL); }});
    pressKey('N', {VK_CONTROL});
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_TRUE(grayed(kCmdSave));
    typeIntoGrid(4, 1, "new");
    typeIntoGrid(4, 2, "N");
    focusOn(4, kSourceColumn);

    modals.expect(fileDialogCancelled("Vorlix - Save file"));
    command(kCmdSaveAs);
    EXPECT_EQ(focus(), (GridCell{4, kSourceColumn}));
    EXPECT_FALSE(doc().fileName());
    EXPECT_TRUE(grayed(kCmdSave));

    const std::string saved = tempPath("named.qfm");
    modals.expect(saveDialogChoosing(saved));
    command(kCmdSaveAs);
    modals.verifyAllMet();
    EXPECT_EQ(title(), "named.qfm : Vorlix");
    EXPECT_FALSE(grayed(kCmdSave));
    EXPECT_FALSE(doc().modified());
    EXPECT_NE(readFile(saved).find("\\ch 78 > 0 | new"), std::string::npos);
    // The new record sorts first; the focus follows it.
    EXPECT_EQ(focus(), (GridCell{0, kSourceColumn}));
    EXPECT_EQ(text(0, kDescriptionColumn), "new");
}

// Windows takes forward slashes too; Save As titles the window the same way.
TEST_F(GridCommands, OpeningAPathWithForwardSlashesTitlesTheFileName) {
    std::string file = writeFile("slashes.qfm", "\\qfm 01\r\n\r\n\\End-of-file\r\n");
    std::replace(file.begin(), file.end(), '\\', '/');
    startQuiet(file.c_str());
    EXPECT_EQ(title(), "slashes.qfm : Vorlix");
}

TEST_F(GridCommands, ResortNeedsAFocusedRow) {
    open(numbered(20));
    typeIntoGrid(1, 2, "000017z");  // record 1 now belongs near the end
    SetFocus(gApp.frame);
    pump(20);
    command(kCmdResort);
    EXPECT_STREQ(doc().document().table.at(1).source, "000001");  // not even committed
    EXPECT_FALSE(doc().modified());
    EXPECT_TRUE(beeps().empty());

    focusOn(1, kMedialColumn);
    command(kCmdResort);
    EXPECT_TRUE(doc().modified());  // through the commit only
    EXPECT_EQ(description(16), "r1");
    expectView(13, GridCell{3, kMedialColumn});
}

TEST_F(GridCommands, AddBlanksTheRowAndShowsTheTwinBelow) {
    open(numbered(20));
    releaseThumbAt(5);
    focusOn(3, kIsolateColumn);
    command(kCmdAdd);
    EXPECT_EQ(count(), 21u);
    EXPECT_EQ(scrollMaximum(), 14);
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(doc().topIndex(), 5u);
    EXPECT_EQ(focus(), (GridCell{3, kDescriptionColumn}));
    for (int column : {kDescriptionColumn, kSourceColumn, kIsolateColumn})
        EXPECT_EQ(text(3, column), "");
    EXPECT_EQ(text(3, kTypeColumn), "*");
    EXPECT_EQ(text(4, kDescriptionColumn), "r8");
    EXPECT_EQ(text(5, kDescriptionColumn), "r9");

    // The blank replaces the copy at the next commit; the twin keeps the contents.
    typeIntoGrid(3, 1, "added");
    commitRows();
    EXPECT_EQ(description(8), "added");
    EXPECT_EQ(description(9), "r8");
}

TEST_F(GridCommands, RemoveAsksAndKeepsTheNeighbourInView) {
    open(numbered(20));
    releaseThumbAt(5);
    focusOn(3, kMedialColumn);
    modals.expectMessageBox("Vorlix", std::string("Remove the character [ 000008 ]?"), IDNO);
    pressKey(VK_DELETE, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(count(), 20u);
    EXPECT_EQ(focus(), (GridCell{3, kMedialColumn}));
    EXPECT_FALSE(doc().modified());

    modals.expectMessageBox("Vorlix", std::string("Remove the character [ 000008 ]?"), IDYES);
    pressKey(VK_DELETE, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(count(), 19u);
    EXPECT_EQ(scrollMaximum(), 12);
    EXPECT_TRUE(doc().modified());
    expectView(5, GridCell{3, kMedialColumn});
    EXPECT_EQ(text(3, kDescriptionColumn), "r9");

    // The last record: the one before it stays in view, on the last row.
    releaseThumbAt(12);
    focusOn(6, kSourceColumn);
    modals.expectMessageBox("Vorlix", std::string("Remove the character [ 000019 ]?"), IDYES);
    command(kCmdRemove);
    EXPECT_EQ(count(), 18u);
    expectView(11, GridCell{6, kSourceColumn});
    EXPECT_EQ(text(6, kDescriptionColumn), "r18");

    // Unsaved, closing asks.
    modals.expectMessageBox("Vorlix", std::nullopt, IDNO);
    pressKey(VK_F4, {VK_CONTROL});
    EXPECT_EQ(gApp.document, nullptr);
}

TEST_F(GridCommands, RemoveInSevenRecordsLeavesSevenAndAsksAboutTheTopRowFromOutside) {
    open(numbered(7));
    SetFocus(gApp.frame);
    pump(20);
    modals.expectMessageBox("Vorlix", std::string("Remove the character [ 000000 ]?"), IDYES);
    command(kCmdRemove);
    EXPECT_EQ(count(), 7u);
    EXPECT_EQ(description(0), "r1");
    EXPECT_EQ(description(6), "");  // the blank record that keeps the grid full
    expectView(0, GridCell{0, kDescriptionColumn});
}

TEST_F(GridCommands, RemoveAsksInFrench) {
    openInFrench("\\ch 65 66 > 67 | ab\r\n");
    modals.expectMessageBox("Vorlix", std::string("Eliminer le charact\xE8re [ AB ] ?"), IDNO);
    command(kCmdRemove);
}

TEST_F(GridCommands, DuplicateKeepsTheCopiedRecordOnItsRow) {
    open(numbered(20));
    releaseThumbAt(5);
    focusOn(2, kSpecialColumn);
    command(kCmdDuplicate);
    EXPECT_EQ(count(), 21u);
    EXPECT_EQ(scrollMaximum(), 14);
    EXPECT_TRUE(doc().modified());
    expectView(5, GridCell{2, kSpecialColumn});
    EXPECT_EQ(text(2, kDescriptionColumn), "r7");
    EXPECT_EQ(text(3, kDescriptionColumn), "r7");
}

TEST_F(GridCommands, ShowDecimalListsTheShownBytesOrBeeps) {
    // Right to left, the final form (bytes 1 2) shows reversed.
    open("\\ch 65 07 200 > { 1, 1 2, 3, 4 } | codes\r\n", "\\rtl\r\n");
    typeIntoGrid(0, 7, "");
    const struct {
        int column;
        const char* shown;  // nullptr: a beep and no message
    } cases[] = {
        {kSourceColumn, "65 07 200"}, {kFinalColumn, "02 01"},  {kInitialColumn, "0"},
        {kDescriptionColumn, nullptr}, {kTypeColumn, nullptr}, {kSpecialColumn, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        focusOn(0, c.column);
        clearBeeps();
        if (c.shown) modals.expectMessageBox("Show decimal", std::string(c.shown), IDOK);
        pressKey('D', {VK_CONTROL});
        modals.verifyAllMet();
        EXPECT_EQ(beeps().size(), c.shown ? 0u : 1u);
        EXPECT_EQ(focus(), (GridCell{0, c.column}));
    }
    EXPECT_FALSE(doc().modified());
}

TEST_F(GridCommands, InsertSymbolTypesACharacterOrPastesAControlCode) {
    open("\\ch 65 > 66 | a\r\n");
    typeIntoGrid(0, 2, "A");
    focusOn(0, kSourceColumn);
    SendMessageA(control(0, kSourceColumn), EM_SETSEL, 1, 1);
    modals.expect(symbolChosen(200));
    pressKey(VK_F2);
    EXPECT_EQ(text(0, kSourceColumn), "A\xC8");
    EXPECT_EQ(focus(), (GridCell{0, kSourceColumn}));

    modals.expect(symbolChosen(16));
    modals.expect(specialSymbolChosen(16));
    command(kCmdInsertSymbol);
    modals.verifyAllMet();
    EXPECT_EQ(text(0, kSourceColumn), "A\xC8\x10");
    EXPECT_EQ(clipboardText(), "\x10");

    // Cancelled: nothing inserted, the focus back where it was.
    focusOn(0, kIsolateColumn);
    modals.expect({"Insert symbol", std::nullopt, [](HWND dialog) { clickButton(dialog, IDCANCEL); }});
    command(kCmdInsertSymbol);
    EXPECT_EQ(text(0, kIsolateColumn), "B");
    EXPECT_EQ(focus(), (GridCell{0, kIsolateColumn}));

    // The buttons take no symbol: a beep, no dialog.
    for (int column : {kTypeColumn, kSpecialColumn}) {
        focusOn(0, column);
        clearBeeps();
        command(kCmdInsertSymbol);
        EXPECT_EQ(beeps(), std::vector<UINT>{kSimpleBeep});
    }
    EXPECT_FALSE(doc().modified());
}

TEST_F(GridCommands, EditCommandsActOnTheFocusedFieldOnly) {
    open(numbered(7));
    focusOn(2, kDescriptionColumn);
    SendMessageA(control(2, kDescriptionColumn), EM_SETSEL, 2, 2);
    pressKey('X');
    EXPECT_EQ(text(2, kDescriptionColumn), "r2x");
    command(kCmdUndo);
    EXPECT_EQ(text(2, kDescriptionColumn), "r2");

    SendMessageA(control(2, kDescriptionColumn), EM_SETSEL, 0, -1);
    command(kCmdCut);
    EXPECT_EQ(text(2, kDescriptionColumn), "");
    EXPECT_EQ(clipboardText(), "r2");
    focusOn(4, kSourceColumn);
    SendMessageA(control(4, kSourceColumn), EM_SETSEL, 0, -1);
    command(kCmdPaste);
    EXPECT_EQ(text(4, kSourceColumn), "r2");
    SendMessageA(control(4, kSourceColumn), EM_SETSEL, 0, 1);
    command(kCmdCopy);
    EXPECT_EQ(clipboardText(), "r");
    command(kCmdClear);
    EXPECT_EQ(text(4, kSourceColumn), "2");
    EXPECT_FALSE(doc().modified());  // nothing committed yet
}
