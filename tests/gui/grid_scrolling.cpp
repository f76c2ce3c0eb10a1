// Moving the view: every scroll action and Enter through the real keys and scroll bar,
// with where the focus lands, when it beeps, and which rows are committed.
#include <chrono>

#include "grid_fixture.h"

namespace {

constexpr GridCell kOutside = {-1, -1};  // the focus on none of the grid's controls

enum Action { Up, Down, PageUp, PageDown, Top, Bottom, Enter, Track };

struct ScrollCase {
    const char* name;
    unsigned top;  // topIndex before the action
    GridCell focus;
    Action action;
    unsigned expectTop;
    GridCell expectFocus;
    bool beeps;
};

// 20 connector records (every form edit shown, so the focus column never moves).
const ScrollCase kTwentyRecords[] = {
    {"down moves the view", 0, {2, 3}, Down, 1, {2, 3}, false},
    {"down at the end moves the focus", 13, {2, 3}, Down, 13, {3, 3}, false},
    {"down at the end in row 6 beeps", 13, {6, 5}, Down, 13, {6, 5}, true},
    {"up moves the view", 5, {4, 1}, Up, 4, {4, 1}, false},
    {"up at the top moves the focus", 0, {4, 1}, Up, 0, {3, 1}, false},
    {"up at the top in row 0 beeps", 0, {0, 6}, Up, 0, {0, 6}, true},
    {"up from outside the grid is row 0", 3, kOutside, Up, 2, {0, 0}, false},
    {"page down", 0, {1, 1}, PageDown, 7, {1, 1}, false},
    {"page down near the end stops at the last page", 10, {1, 1}, PageDown, 13, {1, 1}, false},
    {"page down on the last page beeps", 13, {1, 1}, PageDown, 13, {1, 1}, true},
    {"page up stops at 0", 3, {5, 7}, PageUp, 0, {5, 7}, false},
    {"page up", 12, {5, 7}, PageUp, 5, {5, 7}, false},
    {"page up at the top beeps", 0, {5, 7}, PageUp, 0, {5, 7}, true},
    {"first goes to row 0", 9, {4, 4}, Top, 0, {0, 0}, false},
    {"first at the top only moves the focus", 0, {4, 4}, Top, 0, {0, 0}, false},
    {"last goes to row 6", 2, {1, 2}, Bottom, 13, {6, 0}, false},
    {"last on the last page", 13, {1, 2}, Bottom, 13, {6, 0}, false},
    {"enter goes to the next row", 4, {3, 5}, Enter, 4, {4, 0}, false},
    {"enter in row 6 moves the view", 4, {6, 2}, Enter, 5, {6, 0}, false},
    {"enter in row 6 at the end beeps", 13, {6, 2}, Enter, 13, {6, 0}, true},
    {"enter from outside the grid is the second row", 6, kOutside, Enter, 6, {1, 0}, false},
    {"dragging the thumb does not move the view", 6, {2, 2}, Track, 6, {2, 2}, false},
};

// Exactly seven records: nothing can move, only the focus.
const ScrollCase kSevenRecords[] = {
    {"down moves the focus", 0, {2, 1}, Down, 0, {3, 1}, false},
    {"down in row 6 beeps", 0, {6, 1}, Down, 0, {6, 1}, true},
    {"page down beeps", 0, {2, 1}, PageDown, 0, {2, 1}, true},
    {"last refills in place", 0, {2, 1}, Bottom, 0, {6, 0}, false},
    {"enter in row 6 beeps", 0, {6, 3}, Enter, 0, {6, 0}, true},
};

void sendMouse(DWORD flags, POINT at) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.dx = at.x;
    input.mi.dy = at.y;
    SendInput(1, &input, sizeof input);
}

// The user's hand while the editor's thread is inside the scroll bar's drag loop: down
// to the bottom of the screen (absolute coordinates 0..65535), then let go.
DWORD WINAPI moveDownAndRelease(void* column) {
    const POINT bottom = {*static_cast<LONG*>(column), 65535};
    Sleep(200);
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, bottom);
    Sleep(200);
    sendMouse(MOUSEEVENTF_LEFTUP, bottom);
    return 0;
}

}  // namespace

class GridScrolling : public GridTest {
protected:
    void act(Action action) {
        switch (action) {
        case Up: pressKey(VK_UP); break;
        case Down: pressKey(VK_DOWN); break;
        case PageUp: pressKey(VK_PRIOR); break;
        case PageDown: pressKey(VK_NEXT); break;
        case Top: pressKey(VK_HOME, {VK_CONTROL}); break;
        case Bottom: pressKey(VK_END, {VK_CONTROL}); break;
        case Enter: pressKey(VK_RETURN); break;
        case Track:
            postToFrame(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(scrollBar()));
            break;
        }
    }

    // Presses on the thumb, just below the bar's top arrow, and drags it below the bar.
    void dragThumbBelowTheBar() {
        RECT bar;
        GetWindowRect(scrollBar(), &bar);
        const int x = (bar.left + bar.right) / 2;
        SetCursorPos(x, bar.top + GetSystemMetrics(SM_CYVSCROLL) + 3);
        LONG column = x * 65535 / GetSystemMetrics(SM_CXSCREEN);
        sendMouse(MOUSEEVENTF_LEFTDOWN, {});
        HANDLE hand = CreateThread(nullptr, 0, moveDownAndRelease, &column, 0, nullptr);
        pump();
        WaitForSingleObject(hand, 5000);
        CloseHandle(hand);
        pump();
    }

    void run(const ScrollCase& c) {
        SCOPED_TRACE(c.name);
        releaseThumbAt(c.top);
        ASSERT_EQ(doc().topIndex(), c.top);
        if (c.focus == kOutside) {
            SetFocus(gApp.frame);
            pump(20);
        } else {
            focusOn(c.focus.row, c.focus.column);
        }
        clearBeeps();
        act(c.action);
        EXPECT_EQ(doc().topIndex(), c.expectTop);
        EXPECT_EQ(thumb(), static_cast<int>(c.expectTop));
        EXPECT_EQ(focus(), c.expectFocus);
        EXPECT_EQ(beeps(), c.beeps ? std::vector<UINT>{kSimpleBeep} : std::vector<UINT>{});
        EXPECT_EQ(text(0, kDescriptionColumn), "r" + std::to_string(c.expectTop));
        EXPECT_EQ(text(6, kDescriptionColumn), "r" + std::to_string(c.expectTop + 6));
    }
};

TEST_F(GridScrolling, EachActionInTwentyRecords) {
    open(numbered(20));
    for (const ScrollCase& c : kTwentyRecords) run(c);
    EXPECT_FALSE(doc().modified());
}

TEST_F(GridScrolling, EachActionInSevenRecords) {
    open(numbered(7));
    for (const ScrollCase& c : kSevenRecords) run(c);
}

TEST_F(GridScrolling, ATableShorterThanTheGridStaysAtTheTopAndStoresNothingPastItsEnd) {
    open(numbered(7));
    doc().document().table.removeLast();
    doc().document().table.removeLast();  // rows 5 and 6 now show no record
    typeIntoGrid(6, 1, "nowhere");
    focusOn(6, kDescriptionColumn);
    pressKey(VK_END, {VK_CONTROL});
    pressKey(VK_NEXT);
    pressKey(VK_DOWN);
    pressKey(VK_RETURN);
    EXPECT_EQ(doc().topIndex(), 0u);
    EXPECT_EQ(beeps().size(), 3u);  // Page Down, Down and Enter cannot move
    EXPECT_FALSE(doc().commitRow(6, doc().row(6)));
    EXPECT_FALSE(doc().fillRow(5, doc().row(5)));
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(doc().document().table.size(), 5u);
}

TEST_F(GridScrolling, AnEditIsCommittedWhenItsRecordLeavesTheView) {
    open(numbered(20));
    typeIntoGrid(2, 2, "edited");  // row 2's source
    focusOn(0, kDescriptionColumn);
    pressKey(VK_DOWN);
    pressKey(VK_DOWN);
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(text(0, kSourceColumn), "edited");
    pressKey(VK_DOWN);
    EXPECT_TRUE(doc().modified());
    EXPECT_STREQ(doc().document().table.at(2).source, "edited");
}

TEST_F(GridScrolling, LineUpCarriesUncommittedEditsDown) {
    open(numbered(20));
    releaseThumbAt(5);
    typeIntoGrid(3, 1, "edited");  // row 3's description: record 8
    doc().row(3).wordAloneForm[0] = 'w';
    focusOn(3, kDescriptionColumn);
    pressKey(VK_UP);
    EXPECT_EQ(text(4, kDescriptionColumn), "edited");
    EXPECT_STREQ(doc().row(4).wordAloneForm, "w");
    EXPECT_EQ(focus(), (GridCell{3, kDescriptionColumn}));
    EXPECT_EQ(text(3, kDescriptionColumn), "r7");
    EXPECT_STREQ(doc().document().table.at(8).description, "r8");
    EXPECT_FALSE(doc().modified());

    pressKey(VK_NEXT);  // every row is committed before the page moves
    EXPECT_TRUE(doc().modified());
    EXPECT_STREQ(doc().document().table.at(8).description, "edited");
    EXPECT_STREQ(doc().document().table.at(8).wordAloneForm, "w");
}

TEST_F(GridScrolling, FocusGivesWayToTheShownFormOfTheRecordThatArrives) {
    // Table order: a diacritic, a connector, a non-connector, then more connectors.
    open("\\ch 33 > { 161 } | diacritic\r\n\\ch 34 > { 1, 2, 3, 4 } | four forms\r\n"
         "\\ch 35 > { 162, 163 } | two forms\r\n" + numbered(7));
    const struct {
        unsigned top;
        int expectColumn;
    } cases[] = {{3, kFinalColumn}, {1, kIsolateColumn}};
    for (const auto& c : cases) {
        releaseThumbAt(c.top);
        focusOn(0, kMedialColumn);
        pressKey(VK_UP);
        ASSERT_EQ(doc().topIndex(), c.top - 1);
        EXPECT_EQ(focus(), (GridCell{0, c.expectColumn})) << "top " << c.top;
    }
}

TEST_F(GridScrolling, TheThumbReachesEveryRecordOfALargeTable) {
    const int count = 70010;  // positions beyond the 16 bits of a notification
    open(numbered(count));
    const unsigned last = count - 7;

    dragThumbBelowTheBar();
    EXPECT_EQ(doc().topIndex(), last);
    EXPECT_EQ(thumb(), static_cast<int>(last));
    EXPECT_EQ(text(6, kDescriptionColumn), "r" + std::to_string(count - 1));

    // A release notification no drag produced keeps its 16 bits nearest the view.
    releaseThumbAt(70000 & 0xFFFF);
    EXPECT_EQ(doc().topIndex(), 70000u);
    releaseThumbAt(300);
    EXPECT_EQ(doc().topIndex(), 65536u + 300);

    // Paging, the ends and closing take no time that grows with the table.
    const auto started = std::chrono::steady_clock::now();
    pressKey(VK_HOME, {VK_CONTROL});
    pressKey(VK_NEXT);
    pressKey(VK_END, {VK_CONTROL});
    pressKey(VK_PRIOR);
    EXPECT_EQ(doc().topIndex(), last - 7);
    pressKey(VK_F4, {VK_CONTROL});
    EXPECT_EQ(gApp.document, nullptr);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 5000);
}
