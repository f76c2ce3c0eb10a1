// The type selector: the popup menu beside a row's type button, its check mark, a choice
// that changes only the row, and a dismissal that changes nothing.
#include "grid/TypeSelector.h"
#include "grid_fixture.h"
#include "harness/PopupMenu.h"

namespace {

// A single connector record, checked as "Connector (4 forms)" at menu position 3; the tests read
// back its final form as "\x02" and its word-alone form as "\x05".
const char kConnectorFile[] = "\\ch 65 > { 1, 2, 3, 4 } ( 5, 0, 0, 0 ) | connector\r\n";

// What the popup showed while it was open, filled by the callback from readThen before the menu is
// chosen or dismissed.
struct MenuSeen {
    RECT place = {};
    std::vector<UINT> checked;  // positions carrying the check mark
    std::vector<std::string> texts;
};

// The answer holds seen by reference, so seen must outlive the menu, that is, until clickType or
// pressKey returns; it records the menu's screen rectangle, each item's check mark and text (at
// most 63 characters), and only then runs act, because choosing or dismissing ends the menu.
PopupMenuAnswer readThen(MenuSeen& seen, std::function<void()> act) {
    return [&seen, act](HWND menuWindow, HMENU menu) {
        GetWindowRect(menuWindow, &seen.place);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            if (GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED) seen.checked.push_back(i);
            char text[64] = {};
            GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
            seen.texts.push_back(text);
        }
        act();
    };
}

}  // namespace

class GridTypeSelector : public GridTest {
protected:
    // Clicks the row's type button, as the mouse does.
    void clickType(int row) {
        // Posted rather than sent, so the click and its popup are handled inside pump;
        // popupMenuAnswered then confirms that the registered answer was used.
        PostMessageA(control(row, kTypeColumn), BM_CLICK, 0, 0);
        pump();
        EXPECT_TRUE(popupMenuAnswered());
    }
};

// Choosing item 0 (Punctuation/Numeral) on the connector shows "*" and hides three form edits, but
// the table record keeps its type and the document stays unmodified until commitRows copies the
// row into the table.
TEST_F(GridTypeSelector, AChoiceChangesTheRowOnlyUntilItIsCommitted) {
    open(kConnectorFile);
    MenuSeen seen;
    answerNextPopupMenu(readThen(seen, [] { chooseMenuItem(0); }));
    clickType(0);
    EXPECT_EQ(seen.checked, std::vector<UINT>{3});
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"Punctuation/Numeral", "Diacritic",
                                                    "Non-connector (2 forms)", "Connector (4 forms)"}));
    // The corner just right of row 0's type button.
    POINT corner = typeMenuCorner(0);
    // The menu's top-left corner is given in client units scaled for the display, then converted
    // to screen coordinates for the check against the menu window.
    EXPECT_EQ(corner.x, scaleX(225));
    EXPECT_EQ(corner.y, scaleY(55));
    ClientToScreen(gApp.frame, &corner);
    EXPECT_EQ(seen.place.left, corner.x);
    EXPECT_EQ(seen.place.top, corner.y);

    EXPECT_EQ(text(0, kTypeColumn), "*");
    EXPECT_EQ(doc().row(0).type(), kPunctuation);
    for (int column : {kFinalColumn, kMedialColumn, kInitialColumn}) EXPECT_FALSE(shown(0, column));
    EXPECT_EQ(text(0, kFinalColumn), "\x02");  // hidden, not cleared
    EXPECT_EQ(focus(), (GridCell{0, kTypeColumn}));
    EXPECT_STREQ(doc().row(0).wordAloneForm, "\x05");
    EXPECT_EQ(doc().document().table.at(0).type, kConnector);
    EXPECT_FALSE(doc().modified());

    // The committed record takes the new type yet keeps the hidden final form.
    commitRows();
    EXPECT_TRUE(doc().modified());
    const CharDef& record = doc().document().table.at(0);
    EXPECT_EQ(record.type, kPunctuation);
    EXPECT_STREQ(record.finalForm, "\x02");
    EXPECT_STREQ(record.wordAloneForm, "\x05");
}

// Neither case alters the row, so a later commit leaves the document unmodified.
TEST_F(GridTypeSelector, DismissingOrChoosingTheCheckedTypeChangesNothing) {
    open(kConnectorFile);
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {{"dismissed", dismissMenu}, {"the checked item", [] { chooseMenuItem(3); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSeen seen;
        answerNextPopupMenu(readThen(seen, c.act));
        clickType(0);
        EXPECT_EQ(text(0, kTypeColumn), "B");
        EXPECT_TRUE(shown(0, kMedialColumn));
        EXPECT_EQ(focus(), (GridCell{0, kTypeColumn}));
        commitRows();
        EXPECT_FALSE(doc().modified());
    }
}

TEST_F(GridTypeSelector, SpaceOnTheTypeButtonOpensItBesideItsRow) {
    open(numbered(7));
    focusOn(3, kTypeColumn);
    MenuSeen seen;
    answerNextPopupMenu(readThen(seen, [] { chooseMenuItem(2); }));
    pressKey(VK_SPACE);
    EXPECT_TRUE(popupMenuAnswered());
    // Row 3's corner is 150 units below row 0's 55, so each row sits 50 units lower; choosing item
    // 2 shows "A", keeping the final form and hiding the medial.
    POINT corner = {scaleX(225), scaleY(50 * 3 + 55)};
    ClientToScreen(gApp.frame, &corner);
    EXPECT_EQ(seen.place.top, corner.y);
    EXPECT_EQ(text(3, kTypeColumn), "A");
    EXPECT_TRUE(shown(3, kFinalColumn));
    EXPECT_FALSE(shown(3, kMedialColumn));
    EXPECT_EQ(focus(), (GridCell{3, kTypeColumn}));
}

TEST_F(GridTypeSelector, FrenchItemsComeFromTheStringTable) {
    openInFrench(kConnectorFile);
    MenuSeen seen;
    answerNextPopupMenu(readThen(seen, dismissMenu));
    clickType(0);
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"Ponctuation/Num\xE9ro", "Diacritique",
                                                    "Charact\xE8re \xE0 deux formes",
                                                    "Charact\xE8re \xE0 quatre formes"}));
}
