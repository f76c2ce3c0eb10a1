// The Properties dialog and command, answered as a user would: what OK does to the
// document and the grid (commit, sort, direction, fonts, modified), what Cancel leaves,
// the real font chooser and the fonts the dialog makes and releases, help and texts.
#include <functional>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "dialogs/PropertiesDialog.h"
#include "grid_fixture.h"
#include "model/Collation.h"

#include <dlgs.h>

namespace {

constexpr int kDescriptionBox = 101;
constexpr int kSourceFontButton = 102;
constexpr int kTargetFontButton = 103;
constexpr int kLeftToRight = 104;
constexpr int kRightToLeft = 105;
constexpr int kAbcBox = 107;
constexpr int kDiacriticsBox = 108;
constexpr int kNonConnectorsBox = 109;
constexpr int kConnectorsBox = 110;

const char kCaption[] = "File Properties";
const char kFrenchCaption[] = "Propri\xE9t\xE9s du Fichier";
const char kChooserCaption[] = "Font";

using Answer = ModalAnswer;


// The controls set, then OK.
Answer confirm(Answer set = nullptr) {
    return [set](HWND dialog) {
        if (set) set(dialog);
        clickButton(dialog, IDOK);
    };
}
Answer typing(int id, std::string text) {
    return [id, text](HWND dialog) { SetDlgItemTextA(dialog, id, text.c_str()); };
}

// The font chooser answered with a face and a size from its lists, then the properties
// dialog under it with its button `then` (IDOK, IDCANCEL, or a font button again).
ModalExpectation chooserPicking(const std::string& face, const std::string& points, int then,
                                std::string* shownFace = nullptr) {
    return {kChooserCaption, std::nullopt, [=](HWND chooser) {
                HWND faces = GetDlgItem(chooser, cmb1);
                HWND sizes = GetDlgItem(chooser, cmb3);
                if (shownFace) *shownFace = windowText(faces);
                SendMessageA(faces, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(face.c_str()));
                SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(faces));
                SendMessageA(sizes, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(points.c_str()));
                SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(sizes));
                clickButton(chooser, IDOK);
                clickButton(GetWindow(chooser, GW_OWNER), then);
            }};
}
ModalExpectation chooserCancelled(int then, std::string* shownFace = nullptr) {
    return {kChooserCaption, std::nullopt, [=](HWND chooser) {
                if (shownFace) *shownFace = windowText(GetDlgItem(chooser, cmb1));
                clickButton(chooser, IDCANCEL);
                clickButton(GetWindow(chooser, GW_OWNER), then);
            }};
}

// Every font the dialog makes, in order; failing makes none.
std::vector<HFONT> madeFonts;
bool failFontCreation = false;
HFONT recordFont(const LOGFONTA& font) {
    HFONT made = failFontCreation ? nullptr : CreateFontIndirectA(&font);
    madeFonts.push_back(made);
    return made;
}
bool released(HFONT font) { return GetObjectType(font) == 0; }

LOGFONTA describe(HFONT font) {
    LOGFONTA description = {};
    GetObjectA(font, sizeof description, &description);
    return description;
}

// Ten punctuation records whose sources are the letters a to j.
std::string letters() {
    std::string lines;
    for (char letter = 'a'; letter <= 'j'; ++letter)
        lines += "\\ch " + std::to_string(letter) + " > 65 | " + letter + "\r\n";
    return lines;
}

// Runs work once from the modal loop that is running, after the answer has returned:
// a help box opened from inside the watcher's answer would nest in it.
std::function<void()> deferredWork;
void CALLBACK runDeferred(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    std::function<void()> work = std::move(deferredWork);
    work();
}
void later(std::function<void()> work) {
    deferredWork = std::move(work);
    SetTimer(nullptr, 0, 1, runDeferred);
}

// A help request as the system sends it for a control.
void requestHelp(HWND dialog, HWND control) {
    HELPINFO help = {sizeof help, HELPINFO_WINDOW, GetDlgCtrlID(control), control, 0, {}};
    SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

// The help box's OK, then Cancel in the properties dialog under it.
ModalExpectation helpBox(const char* caption, const std::string& text) {
    return {caption, text, [](HWND box) {
                clickButton(box, IDOK);
                clickButton(GetWindow(box, GW_OWNER), IDCANCEL);
            }};
}

const char kFonts[] = "\\sfont DejaVu Sans, 18\r\n\\font DejaVu Sans Mono, 33\r\n";

}  // namespace

class PropertiesDialogs : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        madeFonts.clear();
        failFontCreation = false;
        setFontFactory(recordFont);
    }
    void TearDown() override {
        GridTest::TearDown();
        setFontFactory(nullptr);
    }

    // Ctrl+P, the dialog answered.
    void runProperties(Answer answer, const char* caption = kCaption) {
        modals.expect({caption, std::nullopt, std::move(answer)});
        pressKey('P', {VK_CONTROL});
        modals.verifyAllMet();
    }
    // The dialog pressing a font button, then the chooser answered.
    void chooseFont(int button, ModalExpectation chooser) {
        modals.expect({kCaption, std::nullopt, [button](HWND dialog) { clickButton(dialog, button); }});
        modals.expect(std::move(chooser));
        pressKey('P', {VK_CONTROL});
        modals.verifyAllMet();
    }

    const ScriptProperties& properties() { return doc().document().properties; }
    std::string source(std::size_t index) { return doc().document().table.at(index).source; }
    std::string tableSources() {
        std::string sources;
        for (std::size_t i = 0; i < doc().document().table.size(); ++i) sources += source(i);
        return sources;
    }
    static void type(int row, int column, const char* text) { SetWindowTextA(control(row, column), text); }
    static HFONT rowFont(int row, int column) {
        return reinterpret_cast<HFONT>(SendMessageA(control(row, column), WM_GETFONT, 0, 0));
    }
    // Every row's source edit and form edits hold these fonts.
    void expectRowFonts(HFONT sourceFont, HFONT targetFont) {
        for (int r = 0; r < kGridRows; ++r) {
            EXPECT_EQ(rowFont(r, kSourceColumn), sourceFont) << "row " << r;
            for (int column : {kIsolateColumn, kFinalColumn, kMedialColumn, kInitialColumn})
                EXPECT_EQ(rowFont(r, column), targetFont) << "row " << r << " column " << column;
        }
    }
    // A help request on the control with this id, or on the label with this text, in the
    // dialog opened with Ctrl+P; the help box expected, or none.
    void askHelp(int id, const char* label, std::optional<ModalExpectation> box,
                 const char* caption = kCaption) {
        const std::string labelText = label ? label : "";
        const bool shows = box.has_value();
        modals.expect({caption, std::nullopt, [id, labelText, shows](HWND d) {
                           HWND control = id != 0 ? GetDlgItem(d, id)
                                                  : FindWindowExA(d, nullptr, nullptr, labelText.c_str());
                           EXPECT_NE(control, nullptr);
                           later([d, control, shows] {
                               requestHelp(d, control);
                               if (!shows) clickButton(d, IDCANCEL);
                           });
                       }});
        if (box) modals.expect(std::move(*box));
        pressKey('P', {VK_CONTROL});
        modals.verifyAllMet();
    }
    std::string saved() {
        pressKey('S', {VK_CONTROL});
        return readFile(path());
    }
};

// Cancel and the close box leave even the typed source uncommitted; OK commits it, marks
// the document modified and sorts nothing, so the edited record stays on its row.
TEST_F(PropertiesDialogs, OkCommitsAndMarksModifiedWithoutSortingCancelChangesNothing) {
    const struct {
        const char* name;
        Answer answer;
        bool confirmed;
    } cases[] = {
        {"Cancel", [](HWND d) { clickButton(d, IDCANCEL); }, false},
        {"the close box", [](HWND d) { closeWithSystemMenu(d); }, false},
        {"OK", confirm(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(numbered(10), kFonts);
        const HFONT sourceFont = rowFont(0, kSourceColumn), targetFont = rowFont(0, kIsolateColumn);
        type(1, kSourceColumn, "999999");
        focusOn(3, kIsolateColumn);
        runProperties(c.answer);
        EXPECT_EQ(doc().modified(), c.confirmed);
        EXPECT_EQ(source(1) == "999999", c.confirmed);
        EXPECT_EQ(doc().document().table.at(1).description, std::string("r1"));
        EXPECT_EQ(text(1, kSourceColumn), "999999");
        EXPECT_EQ(focus(), (GridCell{3, kIsolateColumn}));
        // Nothing else changed: the same fonts, faces, sizes and no properties added.
        expectRowFonts(sourceFont, targetFont);
        EXPECT_STREQ(properties().sourceFontFace, "DejaVu Sans");
        EXPECT_EQ(properties().sourceFontSize, 18);
        EXPECT_EQ(properties().targetFontSize, 33);
        EXPECT_FALSE(properties().description || properties().abc || properties().predefinedDiacritics);
        EXPECT_TRUE(madeFonts.empty());
        shutdownEditor();
    }
}

TEST_F(PropertiesDialogs, FocusOutsideTheGridGoesToTheFirstDescription) {
    open(numbered(10));
    SetFocus(gApp.frame);
    pump(20);
    runProperties([](HWND d) { clickButton(d, IDCANCEL); });
    EXPECT_EQ(focus(), (GridCell{0, kDescriptionColumn}));
}

// A new order rebuilds the collation and sorts from the first record; the same order
// again sorts nothing, and neither does clearing it, which keeps the collation and
// leaves \abc out of the file.
TEST_F(PropertiesDialogs, OnlyANewAbcOrderSorts) {
    open(letters());
    releaseThumbAt(3);
    ASSERT_EQ(doc().topIndex(), 3u);
    runProperties(confirm(typing(kAbcBox, "jihgfedcba")));
    EXPECT_EQ(tableSources(), "jihgfedcba");
    EXPECT_EQ(doc().topIndex(), 0u);
    EXPECT_EQ(thumb(), 0);
    EXPECT_EQ(text(0, kSourceColumn), "j");
    EXPECT_LT(programCollation().rank['j'], programCollation().rank['a']);

    releaseThumbAt(2);
    type(0, kSourceColumn, "a");  // record "h", which this order sorts last
    runProperties(confirm([](HWND d) { EXPECT_EQ(itemText(d, kAbcBox), "jihgfedcba"); }));
    EXPECT_EQ(tableSources(), "jiagfedcba");
    EXPECT_EQ(doc().topIndex(), 2u);

    runProperties(confirm(typing(kAbcBox, "")));
    EXPECT_FALSE(properties().abc);
    EXPECT_EQ(tableSources(), "jiagfedcba");
    EXPECT_EQ(doc().topIndex(), 2u);
    EXPECT_LT(programCollation().rank['j'], programCollation().rank['a']);
    EXPECT_EQ(saved().find("\\abc"), std::string::npos);
}

// Each box shows its text at opening; a cleared box makes its property absent, so the
// file is written without its line, and a new text is written as typed.
TEST_F(PropertiesDialogs, ListsAndDescriptionAreWrittenAsTypedAndLeftOutWhenCleared) {
    const struct {
        int box;
        const char* marker;
        const char* loaded;
        const char* typed;
    } boxes[] = {
        {kDescriptionBox, "\\id ", "Old name", "New name"},
        {kAbcBox, "\\abc ", "0123456789", "9876543210"},
        {kDiacriticsBox, "\\define_diacr ", "xy", "uv"},
        {kNonConnectorsBox, "\\define_char2 ", "pq", "rs"},
        {kConnectorsBox, "\\define_char4 ", "mn", "op"},
    };
    std::string lines;
    for (const auto& b : boxes) lines += b.marker + std::string(b.loaded) + "\r\n";
    open(numbered(3), lines);

    runProperties(confirm([&boxes](HWND d) {
        for (const auto& b : boxes) {
            EXPECT_EQ(itemText(d, b.box), b.loaded) << b.marker;
            SetDlgItemTextA(d, b.box, b.typed);
        }
    }));
    std::string file = saved();
    for (const auto& b : boxes)
        EXPECT_NE(file.find(b.marker + std::string(b.typed) + "\r\n"), std::string::npos) << b.marker;

    runProperties(confirm([&boxes](HWND d) {
        for (const auto& b : boxes) SetDlgItemTextA(d, b.box, "");
    }));
    EXPECT_FALSE(properties().description || properties().abc || properties().predefinedDiacritics ||
                 properties().predefinedNonConnectors || properties().predefinedConnectors);
    file = saved();
    for (const auto& b : boxes) EXPECT_EQ(file.find(b.marker), std::string::npos) << b.marker;
    EXPECT_EQ(file.find("\\qfm 01\r\n"), 0u);
}

// The rows are committed with the direction they were shown in, then shown in the new one.
TEST_F(PropertiesDialogs, DirectionChangeRedisplaysTheRows) {
    // Isolate "ab", final "cd", initial "ef", medial "gh".
    open("\\ch 65 > { 97 98, 99 100, 101 102, 103 104 } | conn\r\n");
    const struct {
        int button;
        int checkedAtOpening;
        const char* typedFinal;  // into the final edit before OK
        const char* storedFinal;
        const char* shownIsolate;
        const char* shownFinal;
    } steps[] = {
        {kRightToLeft, kLeftToRight, "xy", "xy", "ba", "yx"},
        {kLeftToRight, kRightToLeft, "zw", "wz", "ab", "wz"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.button);
        type(0, kFinalColumn, s.typedFinal);
        runProperties(confirm([&s](HWND d) {
            EXPECT_EQ(IsDlgButtonChecked(d, s.checkedAtOpening), BST_CHECKED);
            SendDlgItemMessageA(d, s.button, BM_CLICK, 0, 0);
        }));
        EXPECT_EQ(properties().rightToLeft, s.button == kRightToLeft ? 1 : 0);
        EXPECT_STREQ(doc().document().table.at(0).finalForm, s.storedFinal);
        EXPECT_EQ(text(0, kIsolateColumn), s.shownIsolate);
        EXPECT_EQ(text(0, kFinalColumn), s.shownFinal);
        EXPECT_EQ(saved().find("\\rtl\r\n") != std::string::npos, s.button == kRightToLeft);
    }
}

// The chosen font reaches every row, replaces and releases the old one, and its height
// in reference pixels becomes the size; with a scale factor of exactly 1 the size is the
// character height itself. The target font is left alone.
TEST_F(PropertiesDialogs, ChosenFontReachesTheRowsAndItsHeightBecomesTheSize) {
    for (bool unitScale : {false, true}) {
        SCOPED_TRACE(unitScale ? "scale factor 1" : "the screen's scale factor");
        open(numbered(10), kFonts);
        if (unitScale) gApp.verticalFactor = 1.0;
        const HFONT oldSource = rowFont(0, kSourceColumn), target = rowFont(0, kIsolateColumn);
        std::string shownFace;
        chooseFont(kSourceFontButton, chooserPicking("DejaVu Serif", "28", IDOK, &shownFace));
        EXPECT_EQ(shownFace, "DejaVu Sans");

        ASSERT_EQ(madeFonts.size(), 1u);
        expectRowFonts(madeFonts[0], target);
        EXPECT_TRUE(released(oldSource));
        const LOGFONTA chosen = describe(madeFonts[0]);
        EXPECT_STREQ(chosen.lfFaceName, "DejaVu Serif");
        EXPECT_STREQ(properties().sourceFontFace, "DejaVu Serif");
        EXPECT_EQ(properties().sourceFontSize, unscaleY(-chosen.lfHeight));
        if (unitScale) {
            EXPECT_EQ(properties().sourceFontSize, -chosen.lfHeight);
        }
        EXPECT_NE(properties().sourceFontSize, 18);
        EXPECT_STREQ(properties().targetFontFace, "DejaVu Sans Mono");
        EXPECT_EQ(properties().targetFontSize, 33);
        EXPECT_NE(saved().find("\\sfont DejaVu Serif, " + std::to_string(properties().sourceFontSize)),
                  std::string::npos);
        shutdownEditor();
        madeFonts.clear();
    }
}

// Cancelling the chooser keeps the working size, although the chooser still holds the
// height of a font chosen earlier in the run; a font made in a cancelled dialog is
// released.
TEST_F(PropertiesDialogs, CancelledChooserKeepsTheSize) {
    open(numbered(10), kFonts);
    const HFONT source = rowFont(0, kSourceColumn), target = rowFont(0, kIsolateColumn);
    chooseFont(kSourceFontButton, chooserPicking("DejaVu Serif", "48", IDCANCEL));
    ASSERT_EQ(madeFonts.size(), 1u);
    EXPECT_TRUE(released(madeFonts[0]));
    EXPECT_FALSE(doc().modified());

    std::string shownFace;
    chooseFont(kSourceFontButton, chooserCancelled(IDOK, &shownFace));
    EXPECT_EQ(shownFace, "DejaVu Serif");  // the chooser remembers the earlier choice
    EXPECT_TRUE(doc().modified());
    EXPECT_EQ(properties().sourceFontSize, 18);
    EXPECT_STREQ(properties().sourceFontFace, "DejaVu Sans");
    EXPECT_EQ(madeFonts.size(), 1u);
    expectRowFonts(source, target);
    EXPECT_FALSE(released(source));
}

// A second choice in the same dialog releases the first one's font; a font that cannot
// be made leaves none, the rows go back to the system font and the face stays.
TEST_F(PropertiesDialogs, FontsMadeAndNotKeptAreReleased) {
    open(numbered(10), kFonts);
    const HFONT oldTarget = rowFont(0, kIsolateColumn);
    modals.expect({kCaption, std::nullopt, [](HWND d) { clickButton(d, kTargetFontButton); }});
    modals.expect(chooserPicking("DejaVu Serif", "20", kTargetFontButton));
    modals.expect(chooserPicking("DejaVu Sans", "36", IDOK));
    pressKey('P', {VK_CONTROL});
    modals.verifyAllMet();
    ASSERT_EQ(madeFonts.size(), 2u);
    EXPECT_TRUE(released(madeFonts[0]));
    EXPECT_TRUE(released(oldTarget));
    EXPECT_STREQ(describe(madeFonts[1]).lfFaceName, "DejaVu Sans");
    expectRowFonts(rowFont(0, kSourceColumn), madeFonts[1]);
    EXPECT_STREQ(properties().targetFontFace, "DejaVu Sans");

    failFontCreation = true;
    chooseFont(kTargetFontButton, chooserPicking("DejaVu Serif", "20", IDOK));
    ASSERT_EQ(madeFonts.size(), 3u);
    EXPECT_TRUE(released(madeFonts[1]));
    expectRowFonts(rowFont(0, kSourceColumn), nullptr);
    EXPECT_STREQ(properties().targetFontFace, "DejaVu Sans");
    EXPECT_NE(properties().targetFontSize, 33);
}

// Each button's chooser starts from the document's font the first time in the run, then
// from the last font chosen with it, in any document; a new run forgets it.
TEST_F(PropertiesDialogs, ChoosersRememberTheirLastFontForTheRun) {
    open(numbered(3), kFonts);
    std::string shown;
    chooseFont(kTargetFontButton, chooserCancelled(IDCANCEL, &shown));
    EXPECT_EQ(shown, "DejaVu Sans Mono");
    chooseFont(kSourceFontButton, chooserPicking("DejaVu Serif", "20", IDOK));

    // Another document through the Open dialog, which shows the dialog at once.
    const std::string other =
        writeFile("other.qfm", "\\qfm 01\r\n\\sfont DejaVu Sans Condensed, 20\r\n\r\n\\End-of-file\r\n");
    modals.expect(openDialogChoosing(other));
    modals.expectMessageBox("Vorlix", std::nullopt, IDNO);
    modals.expect({kCaption, std::nullopt, [](HWND d) { clickButton(d, kSourceFontButton); }});
    modals.expect(chooserCancelled(IDCANCEL, &shown));
    command(kCmdOpen);
    modals.verifyAllMet();
    EXPECT_EQ(shown, "DejaVu Serif");

    shutdownEditor();
    modals.reset();
    open(numbered(3), kFonts);
    chooseFont(kSourceFontButton, chooserCancelled(IDCANCEL, &shown));
    EXPECT_EQ(shown, "DejaVu Sans");
}

// The description box takes 126 bytes and the lists 249; longer texts from the file are
// cut when the dialog ends with OK.
TEST_F(PropertiesDialogs, LongTextsAreCutOnOk) {
    open(numbered(3), "\\id " + std::string(150, 'd') + "\r\n\\define_diacr " + std::string(300, 'x') + "\r\n");
    runProperties(confirm([](HWND d) {
        EXPECT_EQ(SendDlgItemMessageA(d, kDescriptionBox, EM_GETLIMITTEXT, 0, 0), 126);
        for (int box : {kAbcBox, kDiacriticsBox, kNonConnectorsBox, kConnectorsBox})
            EXPECT_EQ(SendDlgItemMessageA(d, box, EM_GETLIMITTEXT, 0, 0), 249) << box;
    }));
    EXPECT_EQ(*properties().description, std::string(126, 'd'));
    EXPECT_EQ(*properties().predefinedDiacritics, std::string(249, 'x'));
}


// Each control with a help text shows it in an information box owned by the dialog;
// labels and group boxes show nothing.
TEST_F(PropertiesDialogs, HelpShowsEachControlsTextAndNothingForLabels) {
    const std::string general = "This dialog is for editing various properties of your Quillform";
    const std::string lists =
        "These edit boxes are for adding to the Quillform characters which are defined with "
        "certain behavior but which undergo no change during rendering.";
    const struct {
        int id;
        const char* label;  // or a label or group box found by its text
        std::optional<std::string> text;
    } cases[] = {
        {kDescriptionBox, nullptr, "Briefly name or describe the script here."},
        {IDOK, nullptr, general},
        {IDCANCEL, nullptr, general},
        {kSourceFontButton, nullptr,
         "This button allows you to select the font used in the \"Source\" editing fields."},
        {kTargetFontButton, nullptr,
         "This button allows you to select the font used in the \"Isolate,\" \"Final,\" "
         "\"Medial\" and \"Initial\" editing fields."},
        {kRightToLeft, nullptr,
         "These buttons allows you to choose the orientation of the script you are describing "
         "here, whether it is written right-to-left or left-to-right."},
        {kAbcBox, nullptr,
         "(OPTIONAL) You can put here the characters used in the \"Source\" editing boxes.  If "
         "you do, Vorlix will use the order you describe here when it sorts the file."},
        {kDiacriticsBox, nullptr, lists},
        {kConnectorsBox, nullptr, lists},
        {0, "&ABC:", std::nullopt},
        {0, "Predefined", std::nullopt},
    };
    open(numbered(3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label ? c.label : std::to_string(c.id));
        askHelp(c.id, c.label, c.text ? std::optional<ModalExpectation>(helpBox("Vorlix Help", *c.text))
                                      : std::nullopt);
    }
}

// F1 typed on the focused box, as the user asks for help.
TEST_F(PropertiesDialogs, F1AsksForHelpOnTheFocusedControl) {
    open(numbered(3));
    modals.expect({kCaption, std::nullopt, [](HWND d) {
                       PostMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, kAbcBox)), TRUE);
                       later([] {
                           INPUT keys[2] = {};
                           keys[0].type = keys[1].type = INPUT_KEYBOARD;
                           keys[0].ki.wVk = keys[1].ki.wVk = VK_F1;
                           keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
                           SendInput(2, keys, sizeof(INPUT));
                       });
                   }});
    modals.expect(helpBox("Vorlix Help",
                          "(OPTIONAL) You can put here the characters used in the \"Source\" editing "
                          "boxes.  If you do, Vorlix will use the order you describe here when it "
                          "sorts the file."));
    pressKey('P', {VK_CONTROL});
}

namespace {

// The dialog's controls in creation order: class, id (labels -1), text in each language
// and place in dialog units; nullptr for a text that is not read (the icon's).
struct ExpectedControl {
    const char* className;
    int id;
    const char* english;
    const char* french;
    RECT place;  // x, y, width, height
};
const ExpectedControl kControls[] = {
    {"Button", -1, "", "", {8, 2, 164, 39}},
    {"Static", 12345, nullptr, nullptr, {17, 12, 0, 0}},
    {"Static", -1, "&Description:", "&Description:", {43, 11, 115, 9}},
    {"Edit", kDescriptionBox, "", "", {43, 22, 119, 12}},
    {"Button", kSourceFontButton, "&Source Font...", "Font de &source...", {20, 47, 62, 13}},
    {"Button", kTargetFontButton, "&Target Font...", "Font d'&objet...", {96, 47, 62, 13}},
    {"Button", -1, "Target Script Direction:", "Orientation d'\xE9" "criture d'objet", {8, 65, 164, 30}},
    {"Button", kLeftToRight, "&Left to Right", "De &gauche \xE0 droit", {14, 76, 66, 15}},
    {"Button", kRightToLeft, "&Right to Left", "De &droit \xE0 gauche", {84, 76, 69, 15}},
    {"Static", -1, "&ABC:", "&ABC:", {8, 106, 18, 8}},
    {"Edit", kAbcBox, "", "", {31, 104, 141, 12}},
    {"Button", -1, "Predefined", "Charact\xE8res pr\xE9" "d\xE9" "fin\xE9s", {8, 122, 164, 60}},
    {"Static", -1, "D&iacritics:", "d&iacritiques:", {17, 134, 40, 10}},
    {"Edit", kDiacriticsBox, "", "", {62, 133, 100, 12}},
    {"Static", -1, "&Non-conn's:", "\xE0 &2 formes:", {17, 149, 40, 10}},
    {"Edit", kNonConnectorsBox, "", "", {62, 148, 100, 12}},
    {"Static", -1, "&Connectors:", "\xE0 &4 formes:", {17, 164, 40, 10}},
    {"Edit", kConnectorsBox, "", "", {62, 163, 100, 12}},
    {"Button", IDOK, "OK", "OK", {31, 189, 45, 14}},
    {"Button", IDCANCEL, "Cancel", "Annuler", {102, 189, 45, 14}},
};

// The French radio buttons are wider, the second one further right.
RECT frenchPlace(const ExpectedControl& control) {
    if (control.id == kLeftToRight) return {14, 76, 75, 15};
    if (control.id == kRightToLeft) return {90, 76, 75, 15};
    return control.place;
}

// Each value mapped from dialog units on its own, as the dialog maps its controls'.
RECT pixels(HWND dialog, RECT units) {
    MapDialogRect(dialog, &units);
    return units;
}

void expectLayout(HWND dialog, bool french) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), std::size(kControls));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ExpectedControl& expected = kControls[i];
        SCOPED_TRACE(expected.english ? expected.english : "icon");
        char className[32] = {};
        GetClassNameA(children[i], className, sizeof className);
        EXPECT_STREQ(className, expected.className);
        EXPECT_EQ(static_cast<short>(GetDlgCtrlID(children[i])), expected.id);
        const char* text = french ? expected.french : expected.english;
        if (text) {
            EXPECT_EQ(windowText(children[i]), text);
        }
        RECT place = {};
        GetWindowRect(children[i], &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        place = {place.left, place.top, place.right - place.left, place.bottom - place.top};
        const RECT expectedPlace = pixels(dialog, french ? frenchPlace(expected) : expected.place);
        EXPECT_EQ(place.left, expectedPlace.left);
        EXPECT_EQ(place.top, expectedPlace.top);
        // An icon control takes the size of its icon.
        if (expected.id != 12345) {
            EXPECT_EQ(place.right, expectedPlace.right);
            EXPECT_EQ(place.bottom, expectedPlace.bottom);
        }
    }
    EXPECT_NE(SendDlgItemMessageA(dialog, 12345, STM_GETICON, 0, 0), 0);
    RECT client = {};
    GetClientRect(dialog, &client);
    const RECT size = pixels(dialog, {0, 0, 180, 207});
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
}

}  // namespace

TEST_F(PropertiesDialogs, EnglishTextsAndLayout) {
    open(numbered(3));
    runProperties([](HWND d) {
        expectLayout(d, false);
        clickButton(d, IDCANCEL);
    });
}

TEST_F(PropertiesDialogs, FrenchTextsLayoutAndHelp) {
    openInFrench(numbered(3));
    runProperties(
        [](HWND d) {
            expectLayout(d, true);
            clickButton(d, IDCANCEL);
        },
        kFrenchCaption);
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {kDescriptionBox, "D\xE9" "crire ici br\xE8vement l' \xE9" "criture, donnant le nom de la face, etc."},
        {kLeftToRight, "Par ce bouton de radio on choisisse la direction de l'\xE9" "criture."},
        {kNonConnectorsBox,
         "Par ces bo\xEEtes d'\xE9" "dition on affiche des charact\xE8res au Quillform qui sont "
         "defin\xE9s avec des propri\xE9t\xE9s sp\xE9" "cifiques, mais qui ne changent pas dans le "
         "proc\xE8s d'interpr\xEAtation."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        askHelp(c.id, nullptr, helpBox("Vorlix", c.text), kFrenchCaption);
    }
}
