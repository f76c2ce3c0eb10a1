// Find and Find Next: the dialog and what it remembers, where each search starts, where
// the match is shown, and right-to-left texts.
#include <cstring>
#include <functional>

#include "grid/FindDialog.h"
#include "grid_fixture.h"

namespace {

// kOutside stands both for a focus on the frame before a step and for an expected focus outside
// every grid control.
constexpr int kTextBox = 1004;
constexpr GridCell kOutside = {-1, -1};

// Sorted: "A", "BA", "ba", "c", then three blanks. Connector forms are listed isolate,
// final, initial, medial.
const char kFourRecords[] =
    "\\ch 65 > { 113 97, 122 122, 105 105, 109 109 } | alpha\r\n"  // qa zz mm ii
    "\\ch 66 65 > { 109 113, 102, 105, 109 } | bee\r\n"            // mq f m i
    "\\ch 98 97 > 120 | low\r\n"
    "\\ch 99 > { 121 } | diacritic\r\n";

// The dialog as a user fills it: the text, a click on the scope, OK.
ModalExpectation findDialogAnswer(const std::string& text, int scope,
                                  const std::string& caption = "Vorlix: Find") {
    // The scope numbers 1 to 3 map to the option buttons 1000 to 1002, which the French test shows
    // are Description, Source and the four forms.
    return {caption, std::nullopt, [text, scope](HWND dialog) {
                SetDlgItemTextA(dialog, kTextBox, text.c_str());
                PostMessageA(GetDlgItem(dialog, 1000 + scope - 1), BM_CLICK, 0, 0);
                clickButton(dialog, IDOK);
            }};
}

// One Find or Find Next step: the scope is read only when text is set, and beeps expects exactly
// one simple beep.
struct SearchStep {
    const char* name;
    const char* text;  // nullptr: Find Next
    int scope;
    GridCell from;
    GridCell expect;
    bool beeps;
};

}  // namespace

class GridFind : public GridTest {
protected:
    // Beeps are cleared after the focus is placed, so only those caused by the search itself are
    // compared; an expected kOutside is compared as nullopt, meaning no grid control has the
    // focus.
    void run(const SearchStep& step) {
        SCOPED_TRACE(step.name);
        if (step.from == kOutside) {
            SetFocus(gApp.frame);
            pump(20);
        } else {
            focusOn(step.from.row, step.from.column);
        }
        clearBeeps();
        if (step.text) {
            modals.expect(findDialogAnswer(step.text, step.scope));
            pressKey('F', {VK_CONTROL});
            modals.verifyAllMet();
        } else {
            pressKey(VK_F3);
        }
        EXPECT_EQ(step.expect == kOutside ? std::nullopt : std::optional<GridCell>(step.expect),
                  focus());
        EXPECT_EQ(beeps(), step.beeps ? std::vector<UINT>{kSimpleBeep} : std::vector<UINT>{});
    }
};

// The steps run in order and share the remembered search text and scope, so each Find Next
// continues the Find above it.
TEST_F(GridFind, WhereEachSearchStartsAndWhatItFinds) {
    open(kFourRecords);
    // A diacritic keeps a final form the grid hides.
    std::strcpy(doc().document().table.at(3).finalForm, "zq");
    doc().fillRows();
    // For example, "m" in the forms scope first matches record 0's medial "mm" at column 5; Find
    // Next then moves to record 1's isolate "mq" and then to its medial "m", skipping the final
    // "f".
    const SearchStep steps[] = {
        {"the source scope looks for containment, case counts", "a", 2, {5, 0}, {2, 1}, false},
        {"find next after the last match beeps", nullptr, 0, {2, 1}, {2, 1}, true},
        {"and beeps again", nullptr, 0, {2, 1}, {2, 1}, true},
        {"find starts at the first record", "m", 3, {6, 0}, {0, 5}, false},
        {"find next looks right of the focus in its record", nullptr, 0, {0, 4}, {0, 5}, false},
        {"then at the next record from its first form", nullptr, 0, {0, 5}, {1, 3}, false},
        {"and on to the record's later forms", nullptr, 0, {1, 3}, {1, 5}, false},
        {"a match in a hidden form focuses the isolate", "zq", 3, {0, 0}, {3, 3}, false},
        {"descriptions", "a", 1, {6, 3}, {0, 0}, false},
        {"from outside the grid the top row's description is skipped", nullptr, 0, kOutside,
         {3, 0}, false},
        {"no match beeps and gives the focus back", "none", 2, {4, 1}, {4, 1}, true},
    };
    for (const SearchStep& step : steps) run(step);
    EXPECT_FALSE(doc().modified());
}

// Forms are matched against the reversed text shown on the row, so the stored order "xy" is not
// found, and the failed search beeps and leaves the focus where it was.
TEST_F(GridFind, RightToLeftFormsAreSearchedAsShown) {
    open("\\ch 97 98 > { 120 121, 1, 2, 3 } | ab\r\n", "\\rtl\r\n");  // isolate "xy" shows "yx"
    const SearchStep steps[] = {
        {"typed as shown", "yx", 3, {4, 0}, {0, 3}, false},
        {"the stored order is not what is shown", "xy", 3, {4, 0}, {4, 0}, true},
        {"one byte is never reversed", "x", 3, {4, 0}, {0, 3}, false},
        {"a source is never reversed", "ab", 2, {4, 0}, {0, 1}, false},
    };
    for (const SearchStep& step : steps) run(step);
}

// A match below or above the view is scrolled to the third row, with the top kept between 0 and
// the count less seven: "r1" gives top 0 on row 1, and "r40" gives top 35 on row 5 instead of 38.
TEST_F(GridFind, AMatchOffScreenComesToTheThirdRow) {
    open(numbered(42));
    const struct {
        unsigned top;
        const char* text;
        unsigned expectTop;
        int expectRow;
    } cases[] = {{10, "r1", 0, 1}, {0, "r40", 35, 5}, {20, "r22", 20, 2}, {0, "r7", 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        releaseThumbAt(c.top);
        modals.expect(findDialogAnswer(c.text, 1));
        command(kCmdFind);
        EXPECT_EQ(doc().topIndex(), c.expectTop);
        EXPECT_EQ(thumb(), static_cast<int>(c.expectTop));
        EXPECT_EQ(focus(), (GridCell{c.expectRow, kDescriptionColumn}));
        EXPECT_EQ(text(c.expectRow, kDescriptionColumn), c.text);
    }
}

// The description typed into row 4 is found there although the table still holds the loaded one.
TEST_F(GridFind, TypedTextIsSearchedBeforeItIsCommitted) {
    open(numbered(20));
    typeIntoGrid(4, 1, "fresh");
    modals.expect(findDialogAnswer("fresh", 1));
    command(kCmdFind);
    EXPECT_EQ(focus(), (GridCell{4, kDescriptionColumn}));
}

TEST_F(GridFind, TheDialogRemembersAndShowsTextInTheSearchedFieldsFont) {
    open(kFourRecords, "\\font Arial, 30\r\n\\sfont Courier New, 12\r\n");
    auto fontOf = [](HWND dialog) { return SendDlgItemMessageA(dialog, kTextBox, WM_GETFONT, 0, 0); };
    // These are captured by reference because the lambda runs inside command() while the dialog is
    // up, and the checks read them after it closes.
    LRESULT dialogFont = 0, sourceFont = 0, targetFont = 0;
    int firstScope = 0;
    std::string shownText;

    // The first time: Source, in the source font; a click on a scope changes the font at once.
    modals.expect({"Vorlix: Find", std::nullopt, [&](HWND dialog) {
                       // The first Find has the Source button (1001) checked.
                       firstScope = IsDlgButtonChecked(dialog, 1001) ? 2 : 0;
                       sourceFont = fontOf(dialog);
                       dialogFont = SendMessageA(dialog, WM_GETFONT, 0, 0);
                       SendMessageA(GetDlgItem(dialog, 1002), BM_CLICK, 0, 0);
                       targetFont = fontOf(dialog);
                       SendMessageA(GetDlgItem(dialog, 1000), BM_CLICK, 0, 0);
                       EXPECT_EQ(fontOf(dialog), dialogFont);
                       SendMessageA(GetDlgItem(dialog, 1002), BM_CLICK, 0, 0);
                       SetDlgItemTextA(dialog, kTextBox, "mq");
                       clickButton(dialog, IDOK);
                   }});
    command(kCmdFind);
    modals.verifyAllMet();
    EXPECT_EQ(firstScope, 2);
    EXPECT_NE(sourceFont, dialogFont);
    EXPECT_NE(targetFont, dialogFont);
    EXPECT_NE(targetFont, sourceFont);
    EXPECT_EQ(focus(), (GridCell{1, kIsolateColumn}));

    // Cancel keeps what was remembered, which the next Find shows again, and gives the
    // focus back.
    for (int i = 0; i < 2; ++i) {
        modals.expect({"Vorlix: Find", std::nullopt, [&](HWND dialog) {
                           char text[80] = {};
                           GetDlgItemTextA(dialog, kTextBox, text, sizeof text);
                           shownText = text;
                           EXPECT_TRUE(IsDlgButtonChecked(dialog, 1002));
                           EXPECT_EQ(fontOf(dialog), targetFont);
                           clickButton(dialog, IDCANCEL);
                       }});
        command(kCmdFind);
        EXPECT_EQ(shownText, "mq");
        EXPECT_EQ(focus(), (GridCell{1, kIsolateColumn}));
    }

    // Confirmed empty: the remembered text is gone, and Find Next does nothing at all.
    focusOn(5, kSourceColumn);
    // The empty text is confirmed with OK rather than cancelled, so it replaces the remembered
    // "mq" and leaves Find Next without anything to search for.
    modals.expect(findDialogAnswer("", 3));
    command(kCmdFind);
    clearBeeps();
    pressKey(VK_F3);
    EXPECT_TRUE(beeps().empty());
    EXPECT_EQ(focus(), (GridCell{5, kSourceColumn}));
}

TEST_F(GridFind, FrenchDialog) {
    openInFrench(kFourRecords);
    std::string labels;
    // The three scope buttons, OK and Cancel are joined with "|" to compare all their labels at
    // once.
    modals.expect({"Vorlix: Chercher", std::nullopt, [&](HWND dialog) {
                       for (int id : {1000, 1001, 1002, IDOK, IDCANCEL})
                           labels += windowText(GetDlgItem(dialog, id)) + "|";
                       clickButton(dialog, IDCANCEL);
                   }});
    command(kCmdFind);
    EXPECT_EQ(labels, "Description|Source|Libre, Finale, Mediane ou Initiale|OK|Anuller|");
}
