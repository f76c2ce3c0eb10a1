// The insert symbol dialog and the special symbol dialog behind its bitmap, answered as a
// user would: the values the buttons return, their labels and places read back from the
// controls, the symbol font and the French texts.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/SymbolDialogs.h"
#include "harness/EditorTest.h"

namespace {

const char kSymbolCaption[] = "Insert symbol";
const char kSpecialCaption[] = "Insert special symbol";
constexpr int kBitmap = 12345;
constexpr int kNote = 1004;

// Control ids are a fixed offset plus the byte value, so the symbol button for 65 has id 1041 and
// the special button for code 5 has id 1013.
int symbolButton(int value) { return 976 + value; }
int specialButton(int value) { return 1008 + value; }

using Answer = ModalAnswer;

// WM_GETFONT yields the font handle the control draws with, or null when it draws with the system
// font, so equal handles here mean a shared font object.
HFONT fontOf(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
}


// A control's place and size in pixels; each value is mapped from dialog units on its
// own, as the dialog does when it creates its controls.
RECT placeOf(HWND dialog, int id) {
    // GetWindowRect gives screen coordinates; mapping its two corner points into the dialog's
    // client area makes them comparable with dialog-unit positions.
    RECT place = {};
    GetWindowRect(GetDlgItem(dialog, id), &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    // The right and bottom fields carry width and height rather than the far corner, matching the
    // layout that unitsToPixels returns.
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}
RECT unitsToPixels(HWND dialog, int x, int y, int width, int height) {
    // MapDialogRect scales each field separately, so width and height are converted as sizes and
    // not as the difference of two rounded corners.
    RECT rect = {x, y, width, height};
    MapDialogRect(dialog, &rect);
    return rect;
}
// Lets EXPECT_TRUE compare two RECTs; EqualRect is non-zero only when all four fields match.
bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// Codes 1 to 5 and 15 to 29 are the ones the special dialog enables; 0, 6 to 14, 30 and 31 are
// shown crossed out.
bool safeControlCode(int value) { return (value >= 1 && value <= 5) || (value >= 15 && value <= 29); }

}  // namespace

class SymbolDialogs : public EditorTest {
protected:
    // The base fixture is set up first, then the editor is started here; the French fixture below
    // starts it itself after seeding its settings.
    void SetUp() override {
        EditorTest::SetUp();
        startQuiet();
    }
    // Queues an answer for the next window with this caption; the null second field leaves its
    // body text unchecked.
    void onSymbolDialog(Answer answer) { modals.expect({kSymbolCaption, std::nullopt, answer}); }
    void onSpecialDialog(Answer answer) { modals.expect({kSpecialCaption, std::nullopt, answer}); }
    // Opens the special dialog from the symbol dialog's bitmap and answers it.
    void throughBitmap(Answer answer) {
        // The special dialog opens while the symbol dialog is still up and owns it, which is why
        // answers reach the symbol dialog through GW_OWNER.
        onSymbolDialog([](HWND dialog) { clickButton(dialog, kBitmap); });
        onSpecialDialog(answer);
    }
};

TEST_F(SymbolDialogs, EachWayOutReturnsItsValue) {
    const struct {
        const char* how;
        Answer answer;
        int expected;
    } cases[] = {
        {"the first button", [](HWND d) { clickButton(d, symbolButton(32)); }, 32},
        {"the button of A", [](HWND d) { clickButton(d, symbolButton(65)); }, 65},
        {"the last button", [](HWND d) { clickButton(d, symbolButton(255)); }, 255},
        {"Cancel", [](HWND d) { clickButton(d, IDCANCEL); }, 0},
        {"the close box", [](HWND d) { closeWithSystemMenu(d); }, 0},
    };
    // Each case queues one answer and is checked before the next, so a dialog left unanswered is
    // reported against its own case.
    for (const auto& c : cases) {
        onSymbolDialog(c.answer);
        // Both ways of leaving without a pick, Cancel and the system menu's close, come back as 0,
        // while a button returns its byte, including the range ends 32 and 255.
        EXPECT_EQ(chooseSymbol(""), c.expected) << c.how;
        modals.verifyAllMet();
    }
}

TEST_F(SymbolDialogs, ButtonsShowTheirBytesTwentyThreeToARow) {
    onSymbolDialog([](HWND d) {
        // Labels with a byte that rc text must escape, read back exactly.
        const struct {
            int value;
            const char* label;
        } labels[] = {{32, "   "},       {33, " ! "},       {34, " \" "},     {38, " && "},
                      {92, " \\ "},      {127, " X "},      {128, " \x80 "},  {129, " \x81 "},
                      {160, " X "},      {200, " \xC8 "},   {255, " \xFF "}};
        // The ampersand is doubled so the button shows it instead of taking it as a mnemonic
        // marker, and 127 and 160 show X as crossed-out buttons.
        for (const auto& l : labels) EXPECT_EQ(itemText(d, symbolButton(l.value)), l.label) << l.value;

        for (int v = 32; v <= 255; ++v) {
            // Only 127 and 160 are disabled among the 224 buttons from 32 to 255.
            const bool crossedOut = v == 127 || v == 160;
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, symbolButton(v))) != 0, !crossedOut) << v;
            std::string label = itemText(d, symbolButton(v));
            // The ampersand is skipped here because its label is the doubled form checked in the
            // table above.
            if (!crossedOut && v != '&') {
                EXPECT_EQ(label, std::string(" ") + static_cast<char>(v) + " ") << v;
            }
            // Buttons run 23 to a row from 32: for 65, offset 33 gives column 10 and row 1, so x
            // is 3 + 170 = 173 and y is 3 + 21 = 24; 255 lands in row 9, column 16.
            const int column = (v - 32) % 23, row = (v - 32) / 23;
            EXPECT_TRUE(placeOf(d, symbolButton(v)) ==
                        unitsToPixels(d, 3 + 17 * column, 3 + 21 * row, 15, 20))
                << v;
        }
        EXPECT_TRUE(placeOf(d, IDCANCEL) == unitsToPixels(d, 316, 197, 74, 13));
        EXPECT_EQ(itemText(d, IDCANCEL), "Cancel");
        // A non-zero image handle shows the bitmap control was given its picture, which is what
        // the later tests click to open the special dialog.
        EXPECT_NE(SendDlgItemMessageA(d, kBitmap, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
        clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(chooseSymbol(""), 0);
}

TEST_F(SymbolDialogs, SpecialDialogOffersOnlyTheSafeControlCodes) {
    throughBitmap([](HWND d) {
        // The special dialog has one button for each code 0 to 31, enabled only for the safe
        // codes.
        for (int v = 0; v <= 31; ++v) {
            const bool safe = safeControlCode(v);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, specialButton(v))) != 0, safe) << v;
            // Crossed-out buttons read " X ", except code 0, whose label has no padding spaces.
            std::string expected = safe ? std::string(" ") + static_cast<char>(v) + " "
                                        : (v == 0 ? "X" : " X ");
            EXPECT_EQ(itemText(d, specialButton(v)), expected) << v;
            // Codes 0 to 15 fill the first row at y 4; 16 to 23 start again at x 3 on y 28, and 24
            // to 31 start at x 140 on y 29, so 26 sits at x 140 + 34 = 174.
            const int x = v < 16 ? 3 + 17 * v : v < 24 ? 3 + 17 * (v - 16) : 140 + 17 * (v - 24);
            const int y = v < 16 ? 4 : v < 24 ? 28 : 29;
            EXPECT_TRUE(placeOf(d, specialButton(v)) == unitsToPixels(d, x, y, 15, 22)) << v;
        }
        EXPECT_TRUE(placeOf(d, IDCANCEL) == unitsToPixels(d, 221, 60, 50, 14));
        EXPECT_EQ(itemText(d, kNote),
                  "Please note that these glyphs (characters) are not guaranteed to work with your "
                  "software, and may cause unexpected problems.");
        // Cancel here only closes the special dialog, so the symbol dialog underneath is cancelled
        // through its owner handle to end with 0.
        clickButton(d, IDCANCEL);
        clickButton(GetWindow(d, GW_OWNER), IDCANCEL);
    });
    EXPECT_EQ(chooseSymbol(""), 0);
}

TEST_F(SymbolDialogs, CancelInTheSpecialDialogKeepsTheSymbolDialogOpen) {
    // Then the symbol dialog still answers its own buttons.
    const struct {
        int next;
        int expected;
    } cases[] = {{symbolButton(65), 65}, {IDCANCEL, 0}};
    for (const auto& c : cases) {
        // Clearing the record of seen windows makes the seen check below cover this case alone.
        modals.reset();
        const int next = c.next;
        throughBitmap([next](HWND d) {
            clickButton(d, IDCANCEL);
            // After the special dialog cancels, the symbol dialog still takes a button click or
            // its own Cancel, and that decides the result.
            clickButton(GetWindow(d, GW_OWNER), next);
        });
        EXPECT_EQ(chooseSymbol(""), c.expected);
        // Exactly two windows appear, the symbol dialog first, then the special one.
        EXPECT_EQ(modals.seen(), (std::vector<std::string>{kSymbolCaption, kSpecialCaption}));
        modals.verifyAllMet();
    }
}

TEST_F(SymbolDialogs, APickInTheSpecialDialogClosesBoth) {
    // 1, 16 and 29 are the first safe code, a code on the second row and the last safe code.
    for (int value : {1, 16, 29}) {
        throughBitmap([value](HWND d) { clickButton(d, specialButton(value)); });
        // The special dialog's value comes back directly from chooseSymbol, with no further answer
        // needed for the symbol dialog.
        EXPECT_EQ(chooseSymbol(""), value);
        modals.verifyAllMet();
    }
    // The frame being active again shows neither dialog stayed open after the loop.
    EXPECT_EQ(GetActiveWindow(), gApp.frame);
}

TEST_F(SymbolDialogs, WithoutAFaceEveryButtonKeepsTheDialogFont) {
    throughBitmap([](HWND d) {
        HWND symbols = GetWindow(d, GW_OWNER);
        // With an empty face no font is created, so every button, disabled ones included, shares
        // the dialog's own font handle.
        for (int v = 32; v <= 255; ++v) {
            EXPECT_EQ(fontOf(GetDlgItem(symbols, symbolButton(v))), fontOf(symbols)) << v;
        }
        for (int v = 0; v <= 31; ++v) EXPECT_EQ(fontOf(GetDlgItem(d, specialButton(v))), fontOf(d)) << v;
        clickButton(d, specialButton(16));
    });
    EXPECT_EQ(chooseSymbol(""), 16);
}

TEST_F(SymbolDialogs, AFaceGoesToTheEnabledButtonsOfBothDialogs) {
    HFONT symbolFont = nullptr;
    throughBitmap([&symbolFont](HWND d) {
        HWND symbols = GetWindow(d, GW_OWNER);
        // One font is created for the face and handed to each enabled button, so a single handle
        // is compared throughout.
        symbolFont = fontOf(GetDlgItem(symbols, symbolButton(65)));
        EXPECT_NE(symbolFont, fontOf(symbols));
        LOGFONTA description = {};
        // GetObjectA returns the number of bytes it stored; a full LOGFONTA proves the handle is a
        // font.
        EXPECT_EQ(GetObjectA(symbolFont, sizeof description, &description), int{sizeof description});
        // A negative height asks for a character height in pixels, here 23 reference pixels scaled
        // vertically.
        EXPECT_EQ(description.lfHeight, scaleY(-23));
        EXPECT_STREQ(description.lfFaceName, "Courier New");
        EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(description.lfQuality, PROOF_QUALITY);

        for (int v = 32; v <= 255; ++v) {
            const bool crossedOut = v == 127 || v == 160;
            // Crossed-out symbol buttons and unsafe special buttons keep the dialog font even when
            // a face is given.
            EXPECT_EQ(fontOf(GetDlgItem(symbols, symbolButton(v))),
                      crossedOut ? fontOf(symbols) : symbolFont)
                << v;
        }
        for (int v = 0; v <= 31; ++v) {
            EXPECT_EQ(fontOf(GetDlgItem(d, specialButton(v))),
                      safeControlCode(v) ? symbolFont : fontOf(d))
                << v;
        }
        using Item = std::pair<HWND, int>;
        for (auto [dialog, id] : {Item{symbols, IDCANCEL}, Item{symbols, kBitmap}, Item{d, IDCANCEL},
                                  Item{d, kNote}}) {
            // Cancel, the bitmap and the note in either dialog never take the symbol font.
            EXPECT_NE(fontOf(GetDlgItem(dialog, id)), symbolFont) << id;
        }
        clickButton(d, specialButton(29));
    });
    EXPECT_EQ(chooseSymbol("Courier New"), 29);
    // The font is released with the dialogs.
    EXPECT_EQ(GetObjectType(symbolFont), 0u);
}

TEST_F(SymbolDialogs, TheSymbolFontHeightFollowsTheVerticalScale) {
    // 23 reference pixels high; exactly 1 leaves the height as it is.
    const struct {
        double factor;
        LONG height;
    } cases[] = {{1.0, -23}, {2.0, -46}, {1.5, -34}};
    for (const auto& c : cases) {
        gApp.verticalFactor = c.factor;
        onSymbolDialog([&c](HWND d) {
            LOGFONTA description = {};
            GetObjectA(fontOf(GetDlgItem(d, symbolButton(65))), sizeof description, &description);
            EXPECT_EQ(description.lfHeight, c.height) << c.factor;
            clickButton(d, IDCANCEL);
        });
        // A face is passed so the buttons get a created font whose height can be read.
        EXPECT_EQ(chooseSymbol("Arial"), 0);
        modals.verifyAllMet();
    }
}

class FrenchSymbolDialogs : public EditorTest {};

TEST_F(FrenchSymbolDialogs, CaptionsCancelAndNoteComeFromTheStringTable) {
    seedSetting("Version", "1.1b Field Test");
    seedSetting("Language", "French");
    start();
    // Stops the test if the seeded settings did not switch the editor to French, rather than
    // waiting for captions that will not appear.
    ASSERT_TRUE(gApp.french);
    modals.expect({"Ins\xE9rir symbole", std::nullopt, [](HWND d) {
                       EXPECT_EQ(itemText(d, IDCANCEL), "Anuller");
                       clickButton(d, kBitmap);
                   }});
    // The literal is split so the hex escape ends before the next letter, which is itself a hex
    // digit and would otherwise be swallowed into the escape.
    modals.expect({"Ins\xE9rir symbole sp\xE9" "cial", std::nullopt, [](HWND d) {
                       EXPECT_EQ(itemText(d, IDCANCEL), "Anuller");
                       EXPECT_EQ(itemText(d, kNote),
                                 "Attention: Ces charact\xE8res peuvent \xEAtre problematiques "
                                 "dans certains logiciels.");
                       clickButton(d, specialButton(5));
                   }});
    EXPECT_EQ(chooseSymbol(""), 5);
}
