// The system's low-memory notice with and without changes: the alert, the save that
// closes the document, and a failed save that keeps it open and modified.
#include "grid_fixture.h"

namespace {
const char kAlert[] =
    "System memory is getting quite low.\n\nShould Vorlix try to save this file and close it?";
}  // namespace

class GridLowMemory : public GridTest {
protected:
    // An edit committed through the grid: Ctrl+End commits every row.
    void openAndChange() {
        open(numbered(7));
        typeIntoGrid(3, 1, "edited");
        pressKey(VK_END, {VK_CONTROL});
        ASSERT_TRUE(doc().modified());
    }
    void lowMemory() { postToFrame(WM_COMPACTING); }
};

TEST_F(GridLowMemory, UnchangedDocumentIsLeftAlone) {
    open(numbered(7));
    typeIntoGrid(3, 1, "uncommitted");  // not yet in the table: nothing to save
    lowMemory();
    EXPECT_TRUE(modals.seen().empty());
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_EQ(text(3, kDescriptionColumn), "uncommitted");
}

TEST_F(GridLowMemory, NoKeepsTheChangedDocumentOpen) {
    openAndChange();
    modals.expectMessageBox("Vorlix ALERT!", kAlert, IDNO);
    lowMemory();
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(readFile(path()).find("edited"), std::string::npos);
}

TEST_F(GridLowMemory, YesSavesAndClosesTheDocument) {
    openAndChange();
    modals.expectMessageBox("Vorlix ALERT!", kAlert, IDYES);
    lowMemory();
    EXPECT_EQ(gApp.document, nullptr);
    EXPECT_TRUE(grayed(kCmdSave));
    EXPECT_NE(readFile(path()).find("| edited\r\n"), std::string::npos);
    EXPECT_TRUE(beeps().empty());
}

TEST_F(GridLowMemory, AFailedSaveKeepsTheDocumentOpenAndModified) {
    openAndChange();
    // Without its folder the file cannot be written again.
    const std::string folder = path().substr(0, path().rfind('\\'));
    ASSERT_TRUE(DeleteFileA(path().c_str()));
    ASSERT_TRUE(RemoveDirectoryA(folder.c_str()));
    modals.expectMessageBox("Vorlix ALERT!", kAlert, IDYES);
    modals.expectMessageBox(path(), "Unable to create file", IDOK);
    lowMemory();
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
    EXPECT_EQ(text(3, kDescriptionColumn), "edited");
}
