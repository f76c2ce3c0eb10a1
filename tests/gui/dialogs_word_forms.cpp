// The special forms dialog that a row's special button opens, and the context dialog
// behind its bitmap: which boxes are available, what goes back into the row and when the
// record follows, the fonts, and the menu's Insert symbol, Show decimal and Help.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "grid_fixture.h"

namespace {

constexpr int kAloneBox = 1004;
constexpr int kInitialBox = 1005;
constexpr int kFinalNonConnectedBox = 1006;
constexpr int kFinalConnectedBox = 1007;
constexpr int kConnectsNextBox = 1009;
constexpr int kPrecededBox = 1012;
constexpr int kFollowedBox = 1013;
constexpr int kBitmap = 12345;

const char kFormsCaption[] = "Special forms";
const char kContextCaption[] = "Environment constraint";
const char kHelpCaption[] = "Vorlix Special Forms Help";

using Answer = ModalAnswer;

// Message boxes and nested dialogs are owned by the dialog that opened them, so one owner step
// climbs from a help box to its dialog and two climb from the context help box to the forms
// dialog.
HWND owner(HWND window) { return GetWindow(window, GW_OWNER); }
HFONT fontOf(HWND window) { return reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)); }

std::string faceOf(HWND window) {
    LOGFONTA description = {};
    GetObjectA(fontOf(window), sizeof description, &description);
    return description.lfFaceName;
}

// Posted, so that the dialog moves its focus once its loop runs, as after a Tab.
void focusBox(HWND dialog, int id) {
    // A true lParam makes wParam the handle of the control to focus rather than a direction flag.
    PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}
// Posted like a menu selection, so the answer returns first and any window the command opens is
// met by the next queued expectation.
void menuCommand(HWND dialog, int id) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Whether the boxes that rules govern are enabled, in the order of kRuled.
constexpr int kRuled[] = {kAloneBox, kInitialBox, kConnectsNextBox, kFinalNonConnectedBox, kFinalConnectedBox};
using Available = std::array<bool, 5>;
constexpr Available kAll = {true, true, true, true, true};
constexpr Available kNone = {false, false, false, false, false};

Available availability(HWND dialog) {
    // Each entry is the enabled state of the box at the same index in kRuled, so entry 2 is the
    // connects-next box.
    Available result = {};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = IsWindowEnabled(GetDlgItem(dialog, kRuled[i])) != 0;
    return result;
}

std::vector<std::string> menuLabels(HWND dialog) {
    std::vector<std::string> labels;
    HMENU menu = GetMenu(dialog);
    // Each entry pairs the item's command id with its label, mnemonic ampersand included; labels
    // over 63 characters would be cut.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char label[64] = {};
        GetMenuStringA(menu, i, label, sizeof label, MF_BYPOSITION);
        labels.push_back(std::to_string(GetMenuItemID(menu, i)) + " " + label);
    }
    return labels;
}

// The last item of the menu bar ends at the window's right edge, well away from the others.
void expectHelpAtTheRight(HWND dialog) {
    HMENU menu = GetMenu(dialog);
    RECT help = {}, decimal = {}, client = {};
    // GetMenuItemRect takes zero-based positions, so 2 is Help and 1 is Show decimal; both
    // rectangles are in screen coordinates, hence the client rectangle is mapped to the screen
    // too.
    GetMenuItemRect(dialog, menu, 2, &help);
    GetMenuItemRect(dialog, menu, 1, &decimal);
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_GE(help.right, client.right - 2);
    EXPECT_GT(help.left, decimal.right + 20);
}

ModalExpectation symbolChosen(int value, Answer then = nullptr) {
    return {"Insert symbol", std::nullopt, [value, then](HWND dialog) {
                // Values from 32 are picked by their button; lower codes post a bitmap click
                // instead, which opens the special dialog and needs its own expectation queued
                // after this one.
                if (value >= 32) {
                    clickButton(dialog, 976 + value);
                } else {
                    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kBitmap, STN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kBitmap)));
                }
                // The follow-up runs after the pick has been sent, with the symbol dialog's
                // handle, for checks or for commands to the dialog underneath.
                if (then) then(dialog);
            }};
}

}  // namespace

class SpecialFormsDialogs : public GridTest {
protected:
    // The grid row showing the record of this description (the table is sorted on reading).
    int rowOf(const std::string& description) {
        // Only the visible rows are scanned; on a miss the failure is recorded and row 0 is
        // returned so the test can go on.
        for (int r = 0; r < kGridRows; ++r)
            if (text(r, kDescriptionColumn) == description) return r;
        ADD_FAILURE() << "no row shows " << description;
        return 0;
    }
    // Grid rows are offset by the document's top index, so row r shows table entry topIndex plus
    // r.
    const CharDef& record(int r) { return doc().document().table.at(doc().topIndex() + r); }
    void pressSpecialButton(int r) {
        // The click is posted and then the message loop is pumped, so the dialog opens and every
        // queued answer runs before this returns.
        PostMessageA(control(r, kSpecialColumn), BM_CLICK, 0, 0);
        pump();
    }
    void onForms(Answer answer) { modals.expect({kFormsCaption, std::nullopt, answer}); }
    void onContext(Answer answer) { modals.expect({kContextCaption, std::nullopt, answer}); }
};

// Each case is looked at on opening and again, through the help box it owns, after the
// context dialog has ended with OK (with a following context typed where given).
TEST_F(SpecialFormsDialogs, AvailabilityFollowsTypeContextAndTheByte255) {
    open("\\ch 65 > 90 | punctuation\r\n"
         "\\ch 66 > { 90, 91, 92, 93 } | connector\r\n"
         "\\ch 67 > { 90 } / 70 | preceded diacritic\r\n"
         "\\ch 68 > { 90, 91 } | non-connector\r\n"
         "\\ch 255 > 90 / 70 _ 71 | byte 255\r\n"
         "\\ch 69 > 90 | typed 255\r\n");
    // The typed byte is only in the source cell, so the dialog reads the row's current text and
    // not the committed record.
    SetWindowTextA(control(rowOf("typed 255"), kSourceColumn), "\xFF");  // not committed
    const struct {
        const char* row;
        const char* followedBy;
        Available opened;
        Available afterContext;
    } cases[] = {
        {"punctuation", nullptr, kNone, kNone},
        {"byte 255", nullptr, kAll, kAll},
        {"typed 255", "71", kAll, kAll},
        {"connector", nullptr, {true, true, true, false, false}, {true, true, true, false, false}},
        {"preceded diacritic", nullptr, {false, false, false, true, true}, {false, false, false, true, true}},
        {"non-connector", "71", kAll, {false, true, true, false, false}},
    };
    // Punctuation gets no boxes, a connector loses both word-final boxes, a preceded diacritic
    // keeps only those, and a byte of 255, committed or typed, keeps all five; a following context
    // typed for the non-connector leaves only the word-initial and connects-next boxes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        onForms([&c](HWND d) {
            EXPECT_EQ(availability(d), c.opened);
            clickButton(d, kBitmap);
        });
        onContext([&c](HWND d) {
            if (c.followedBy) SetDlgItemTextA(d, kFollowedBox, c.followedBy);
            clickButton(d, IDOK);
            // Help is requested from the forms dialog once the context is confirmed, so the help
            // box's answer sees the availability recomputed from the new context.
            menuCommand(owner(d), kCmdHelp);
        });
        modals.expect({kHelpCaption, std::nullopt, [&c](HWND box) {
                           EXPECT_EQ(availability(owner(box)), c.afterContext);
                           clickButton(box, IDOK);
                           // The help box is closed first, then the forms dialog is cancelled so
                           // nothing reaches the row.
                           clickButton(owner(box), IDCANCEL);
                       }});
        pressSpecialButton(rowOf(c.row));
        modals.verifyAllMet();
    }
}

// The context dialog edits a working copy: only OK in both dialogs reaches the row.
TEST_F(SpecialFormsDialogs, TheContextReachesTheRowOnlyThroughBothOks) {
    open("\\ch 65 > { 90 } / 70 | a\r\n\\ch 66 > { 90 } / 70 | b\r\n\\ch 67 > { 90 } / 70 | c\r\n");
    const struct {
        const char* row;
        int contextButton;
        int formsButton;
        const char* precededBy;
        const char* indicator;
    } cases[] = {
        {"a", IDOK, IDCANCEL, "F", "\xB7"},
        {"b", IDCANCEL, IDOK, "F", "\xB7"},
        {"c", IDOK, IDOK, "", " "},
    };
    // The preceding context F is cleared in each case; it reaches the row only when both dialogs
    // end with OK, and the row's indicator changes with it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        onForms([](HWND d) { clickButton(d, kBitmap); });
        onContext([&c](HWND d) {
            EXPECT_EQ(itemText(d, kPrecededBox), "F");
            SetDlgItemTextA(d, kPrecededBox, "");
            clickButton(d, c.contextButton);
            clickButton(owner(d), c.formsButton);
        });
        const int r = rowOf(c.row);
        pressSpecialButton(r);
        modals.verifyAllMet();
        EXPECT_STREQ(doc().row(r).precededBy, c.precededBy);
        EXPECT_EQ(text(r, kSpecialColumn), c.indicator);
    }
    // Edits reach only the row, so the document stays unmodified until rows are committed.
    EXPECT_FALSE(doc().modified());
}

TEST_F(SpecialFormsDialogs, OkFillsTheRowAndTheRecordFollowsAtTheNextCommit) {
    open("\\ch 66 > { 90, 91, 92, 93 } | connector\r\n");
    onForms([](HWND d) {
        // A connector opens with connects-next cleared; checking it and typing an initial form are
        // carried back on OK.
        EXPECT_EQ(IsDlgButtonChecked(d, kConnectsNextBox), BST_UNCHECKED);
        SetDlgItemTextA(d, kInitialBox, "A");
        CheckDlgButton(d, kConnectsNextBox, BST_CHECKED);
        clickButton(d, IDOK);
    });
    pressSpecialButton(0);
    // The indicator shows the row now has special values, and the row holds both edits.
    EXPECT_EQ(text(0, kSpecialColumn), "#");
    EXPECT_STREQ(doc().row(0).wordInitialForm, "A");
    EXPECT_EQ(doc().row(0).connectsNext, 1);

    // A preceding context disables the word-initial box, which keeps and returns its text.
    onForms([](HWND d) {
        EXPECT_EQ(itemText(d, kInitialBox), "A");
        EXPECT_EQ(IsDlgButtonChecked(d, kConnectsNextBox), BST_CHECKED);
        clickButton(d, kBitmap);
    });
    onContext([](HWND d) {
        SetDlgItemTextA(d, kPrecededBox, "B");
        clickButton(d, IDOK);
        menuCommand(owner(d), kCmdHelp);
    });
    modals.expect({kHelpCaption, std::nullopt, [](HWND box) {
                       HWND forms = owner(box);
                       EXPECT_FALSE(IsWindowEnabled(GetDlgItem(forms, kInitialBox)));
                       // The disabled box keeps its text, and it is returned on OK along with the
                       // new preceding context.
                       EXPECT_EQ(itemText(forms, kInitialBox), "A");
                       clickButton(box, IDOK);
                       clickButton(forms, IDOK);
                   }});
    pressSpecialButton(0);
    modals.verifyAllMet();
    EXPECT_EQ(text(0, kSpecialColumn), "\xA3");
    EXPECT_STREQ(doc().row(0).wordInitialForm, "A");
    EXPECT_STREQ(doc().row(0).precededBy, "B");

    // The record still has empty fields until commitRows copies the row into it, which is also
    // when the document becomes modified.
    EXPECT_FALSE(doc().modified());
    EXPECT_STREQ(record(0).wordInitialForm, "");
    EXPECT_STREQ(record(0).precededBy, "");
    commitRows();
    EXPECT_TRUE(doc().modified());
    EXPECT_STREQ(record(0).wordInitialForm, "A");
    EXPECT_EQ(record(0).connectsNext, 1);
    EXPECT_STREQ(record(0).precededBy, "B");
}

// Rows 1 and 2 open their own values, by mouse and by keyboard; the focus comes back to
// the button either way, and the close box acts as Cancel.
TEST_F(SpecialFormsDialogs, TheButtonOpensItsRowsValuesAndGetsTheFocusBack) {
    open("\\ch 65 > 90 ( 88, 0, 0, 0 ) | r0\r\n\\ch 66 > 90 ( 89, 0, 0, 0 ) | r1\r\n"
         "\\ch 67 > 90 ( 90, 0, 0, 0 ) | r2\r\n");
    onForms([](HWND d) {
        // The first value in parentheses fills the word-alone box, so row 2's 90 shows as Z and
        // row 1's 89 as Y.
        EXPECT_EQ(itemText(d, kAloneBox), "Z");
        clickButton(d, IDOK);
    });
    pressSpecialButton(2);
    modals.verifyAllMet();
    // Focus returns to the special button of the row that opened the dialog.
    EXPECT_EQ(focus(), (GridCell{2, kSpecialColumn}));

    focusOn(1, kSpecialColumn);
    onForms([](HWND d) {
        EXPECT_EQ(itemText(d, kAloneBox), "Y");
        SetDlgItemTextA(d, kAloneBox, "Q");
        closeWithSystemMenu(d);
    });
    // Space presses the focused special button, opening the dialog by keyboard.
    pressKey(VK_SPACE);
    modals.verifyAllMet();
    EXPECT_EQ(focus(), (GridCell{1, kSpecialColumn}));
    // The close box discards the typed Q, as Cancel would.
    EXPECT_STREQ(doc().row(1).wordAloneForm, "Y");
}

// The word-final boxes of a connector stand for forms drawn with the regular ones, so only
// below that type do they take the target font; the context boxes show the source font,
// or the system font without one.
TEST_F(SpecialFormsDialogs, BoxesShowTheDocumentsFonts) {
    const std::string faces = "\\font Target Face, 20\r\n\\sfont Source Face, 16\r\n";
    const struct {
        const char* name;
        const char* properties;
        const char* line;
        bool targetOnWordFinal;
    } cases[] = {
        {"connector", faces.c_str(), "\\ch 66 > { 90, 91, 92, 93 }\r\n", false},
        {"non-connector", faces.c_str(), "\\ch 66 > { 90, 91 }\r\n", true},
        {"no faces", "", "\\ch 66 > { 90, 91 }\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.line, c.properties);
        // The grid's isolate and source cells carry the target and source fonts, null when the
        // document sets none.
        const HFONT target = fontOf(control(0, kIsolateColumn));
        const HFONT source = fontOf(control(0, kSourceColumn));
        EXPECT_EQ(target == nullptr, c.properties[0] == '\0');
        onForms([&c, target](HWND d) {
            // Without a target face the boxes fall back to the dialog's own font.
            const HFONT expected = target ? target : fontOf(d);
            EXPECT_EQ(fontOf(GetDlgItem(d, kAloneBox)), expected);
            EXPECT_EQ(fontOf(GetDlgItem(d, kInitialBox)), expected);
            for (int id : {kFinalNonConnectedBox, kFinalConnectedBox})
                EXPECT_EQ(fontOf(GetDlgItem(d, id)), c.targetOnWordFinal ? expected : fontOf(d)) << id;
            clickButton(d, kBitmap);
        });
        onContext([source](HWND d) {
            for (int id : {kPrecededBox, kFollowedBox}) EXPECT_EQ(fontOf(GetDlgItem(d, id)), source) << id;
            clickButton(d, IDCANCEL);
            clickButton(owner(d), IDCANCEL);
        });
        pressSpecialButton(0);
        modals.verifyAllMet();
        // Each case shuts the editor down so the next opens a fresh document with its own faces.
        shutdownEditor();
    }
}

// The symbol goes into the box that has the focus: a printable byte as typed, a control
// code from the special symbol dialog too; the special forms offer the target face, the
// context the source face.
TEST_F(SpecialFormsDialogs, InsertSymbolTypesIntoTheFocusedBox) {
    open("\\ch 66 > { 90, 91, 92, 93 } | c\r\n", "\\font Target Face, 20\r\n\\sfont Source Face, 16\r\n");
    HWND forms = nullptr;
    onForms([&forms](HWND d) {
        forms = d;
        // Focus is moved first, so the command inserts into the word-initial box.
        focusBox(d, kInitialBox);
        menuCommand(d, kCmdInsertSymbol);
    });
    modals.expect(symbolChosen(65, [&forms](HWND symbols) {
        // The symbol dialog offered from the forms dialog draws its buttons with the target face.
        EXPECT_EQ(faceOf(GetDlgItem(symbols, 976 + 65)), "Target Face");
        menuCommand(forms, kCmdInsertSymbol);  // the focus is back in the box
    }));
    // Code 5 is below 32, so this pick goes through the special dialog queued next; its value
    // lands after the A already inserted.
    modals.expect(symbolChosen(5));
    modals.expect({"Insert special symbol", std::nullopt, [&forms](HWND special) {
                       clickButton(special, 1008 + 5);
                       // The bitmap opens the context dialog, where the followed box takes the
                       // next insertion.
                       clickButton(forms, kBitmap);
                   }});
    HWND context = nullptr;
    onContext([&context](HWND d) {
        context = d;
        focusBox(d, kFollowedBox);
        menuCommand(d, kCmdInsertSymbol);
    });
    modals.expect(symbolChosen(200, [&context, &forms](HWND symbols) {
        // From the context dialog the symbol buttons use the source face instead.
        EXPECT_EQ(faceOf(GetDlgItem(symbols, 976 + 200)), "Source Face");
        clickButton(context, IDOK);
        clickButton(forms, IDOK);
    }));
    pressSpecialButton(0);
    modals.verifyAllMet();
    // Both insertions went to the focused box, so the initial form reads A then code 5, and byte
    // 200 went into the following context.
    EXPECT_STREQ(doc().row(0).wordInitialForm, "A\x05");
    EXPECT_STREQ(doc().row(0).followedBy, "\xC8");
}

// Show decimal needs a focused box with text; with the focus off the boxes neither Show
// decimal nor Insert symbol opens anything (an unexpected window would fail the test).
TEST_F(SpecialFormsDialogs, ShowDecimalShowsTheFocusedBoxsCodes) {
    open("\\ch 66 > { 90, 91, 92, 93 } ( 07 200, 0, 0, 0 ) | c\r\n");
    onForms([](HWND d) {
        focusBox(d, kAloneBox);
        menuCommand(d, kCmdShowDecimal);
    });
    // The second field is the expected message text: the focused box's bytes as decimal numbers,
    // separated by spaces.
    modals.expect({"Show decimal", std::string("07 200"), [](HWND box) {
                       HWND forms = owner(box);
                       clickButton(box, IDOK);
                       focusBox(forms, kInitialBox);
                       // The word-initial box is empty, so Show decimal opens nothing.
                       menuCommand(forms, kCmdShowDecimal);
                       focusBox(forms, IDOK);
                       // With focus on OK, off the boxes, neither command opens a window.
                       menuCommand(forms, kCmdShowDecimal);
                       menuCommand(forms, kCmdInsertSymbol);
                       clickButton(forms, IDCANCEL);
                   }});
    pressSpecialButton(0);
    modals.verifyAllMet();
    // Only the forms dialog and one decimal box ever appeared.
    EXPECT_EQ(modals.seen(), (std::vector<std::string>{kFormsCaption, "Show decimal"}));
}

TEST_F(SpecialFormsDialogs, MenuAndHelpInEnglish) {
    open("\\ch 66 > { 90, 91, 92, 93 } | c\r\n");
    onForms([](HWND d) {
        // Ids 124, 119 and 114 are the menu commands, the ampersand marking each mnemonic.
        EXPECT_EQ(menuLabels(d),
                  (std::vector<std::string>{"124 Insert &symbol", "119 Show &decimal", "114 &Help"}));
        expectHelpAtTheRight(d);
        menuCommand(d, kCmdHelp);
    });
    modals.expect(
        {kHelpCaption,
         std::string("This dialog box is for editing special forms of the character used when the "
                     "character occurs at the beginning and/or end of a word.\n\nIf the character is "
                     "of the \"Punctuation/Numeral\" type, these forms are not available.  If the "
                     "character is of the \"Connector\" type, only the \"Word by itself\" and "
                     "\"Word-initial\" forms are available (the regular \"Isolate\" and \"Final\" "
                     "forms being used word-finally)."),
         [](HWND box) {
             clickButton(box, IDOK);
             // The forms dialog owns the help box, so the bitmap is clicked on the owner once the
             // box is closed.
             clickButton(owner(box), kBitmap);
         }});
    onContext([](HWND d) {
        EXPECT_EQ(menuLabels(d).size(), 3u);
        menuCommand(d, kCmdHelp);
    });
    modals.expect({kHelpCaption, std::nullopt, [](HWND box) {
                       // rfind at position 0 returning 0 means the text starts with the given
                       // words; the long help is checked by its start and one phrase.
                       EXPECT_EQ(messageBoxText(box).rfind("FOR ADVANCED USERS ONLY:  This dialog", 0), 0u);
                       EXPECT_NE(messageBoxText(box).find("a poorly documented feature."), std::string::npos);
                       clickButton(box, IDOK);
                       clickButton(owner(box), IDCANCEL);
                       // The context dialog is cancelled, then the forms dialog two owner steps
                       // above the help box.
                       clickButton(owner(owner(box)), IDCANCEL);
                   }});
    pressSpecialButton(0);
}

TEST_F(SpecialFormsDialogs, MenuAndHelpInFrench) {
    openInFrench("\\ch 66 > { 90, 91, 92, 93 } | c\r\n");
    modals.expect({"Formes sp\xE9" "ciales", std::nullopt, [](HWND d) {
                       EXPECT_EQ(menuLabels(d), (std::vector<std::string>{
                                                    "124 &Ins\xE9rir symbole",
                                                    "119 &Montrer d\xE9" "cimale", "114 &Aide"}));
                       expectHelpAtTheRight(d);
                       EXPECT_EQ(itemText(d, IDCANCEL), "Anuller");
                       menuCommand(d, kCmdHelp);
                   }});
    // The French texts are longer than a default string buffer.
    modals.expect({"Vorlix Aide: Formes Sp\xE9" "ciales", loadString(73, 1024), [](HWND box) {
                       EXPECT_EQ(messageBoxText(box).rfind("Cette bo\xEEte de dialogue", 0), 0u);
                       EXPECT_NE(messageBoxText(box).find("soyant utilis\xE9" "es \xE0 fin de mot."),
                                 std::string::npos);
                       clickButton(box, IDOK);
                       clickButton(owner(box), kBitmap);
                   }});
    modals.expect({"Contexte", std::nullopt, [](HWND d) {
                       EXPECT_EQ(itemText(d, IDCANCEL), "Anuller");
                       menuCommand(d, kCmdHelp);
                   }});
    // The context help is loaded from string 75 the same way and checked by its start and one
    // phrase.
    modals.expect({"Vorlix Aide: Contexte", loadString(75, 1024), [](HWND box) {
                       EXPECT_EQ(messageBoxText(box).rfind("SAUF POUR UTILISEURS AVANCES", 0), 0u);
                       EXPECT_NE(messageBoxText(box).find("aux novices."), std::string::npos);
                       clickButton(box, IDOK);
                       clickButton(owner(box), IDCANCEL);
                       clickButton(owner(owner(box)), IDCANCEL);
                   }});
    pressSpecialButton(0);
}
