// What the grid shows for a loaded file: texts, type letters, the form edits each type
// shows, the special-forms indicator, headers, tab order and the right-to-left rules.
#include <cstring>
#include <vector>

#include "format/CodeList.h"
#include "grid_fixture.h"

namespace {

// One definition of each type, with special forms and context in all four combinations.
const char kFourTypes[] =
    "\\ch 65 > 161 | punctuation\r\n"
    "\\ch 66 > { 162 } ( 197, 0, 0, 0 ) | diacritic\r\n"
    "\\ch 67 > { 163, 164 } / 65 | non-connector\r\n"
    "\\ch 68 > { 165, 166, 167, 168 } ( 0, 198, 0, 0 ) / _ 07 | connector\r\n";

struct RowExpectation {
    const char* description;
    const char* source;
    const char* letter;
    const char* forms[4];  // isolate, final, medial, initial
    bool formShown[3];     // final, medial, initial
    const char* indicator;
};

// The expected contents of each grid row after kFourTypes loads, one entry per row: the four
// records in table order, then blank rows that show the type letter "*", no form texts and a blank
// indicator.
const RowExpectation kFourTypesShown[kGridRows] = {
    {"punctuation", "A", "*", {"\xA1", "", "", ""}, {false, false, false}, " "},
    {"diacritic", "B", "~", {"\xA2", "", "", ""}, {false, false, false}, "#"},
    {"non-connector", "C", "A", {"\xA3", "\xA4", "", ""}, {true, false, false}, "\xB7"},
    // The file lists a connector's initial form before its medial form.
    {"connector", "D", "B", {"\xA5", "\xA6", "\xA8", "\xA7"}, {true, true, true}, "\xA3"},
    {"", "", "*", {"", "", "", ""}, {false, false, false}, " "},
    {"", "", "*", {"", "", "", ""}, {false, false, false}, " "},
    {"", "", "*", {"", "", "", ""}, {false, false, false}, " "},
};

// Texts of the column headers in the order they were created (identifiers 1110-1112).
std::vector<std::string> headerTexts() {
    // Only the frame's direct children are visited, in the order GetWindow returns them, and only
    // those whose control identifier lies in the header range are kept.
    std::vector<std::string> texts;
    for (HWND child = GetWindow(gApp.frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id >= 1110 && id <= 1112) texts.push_back(windowText(child));
    }
    return texts;
}

}  // namespace

class GridDisplay : public GridTest {};

// All four records fit in the grid, so the blank rows below them are checked against the same
// expectations as the filled ones.
TEST_F(GridDisplay, ShowsEachTypeWithItsFormsLetterAndIndicator) {
    open(kFourTypes);
    for (int r = 0; r < kGridRows; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const RowExpectation& e = kFourTypesShown[r];
        EXPECT_EQ(text(r, kDescriptionColumn), e.description);
        EXPECT_EQ(text(r, kSourceColumn), e.source);
        EXPECT_EQ(text(r, kTypeColumn), e.letter);
        // The type button and the isolate edit are shown on every row, blank ones included; only
        // the final, medial and initial edits depend on the row's type.
        EXPECT_TRUE(shown(r, kTypeColumn));
        EXPECT_TRUE(shown(r, kIsolateColumn));
        for (int f = 0; f < 4; ++f) EXPECT_EQ(text(r, kIsolateColumn + f), e.forms[f]);
        for (int f = 0; f < 3; ++f) EXPECT_EQ(shown(r, kFinalColumn + f), e.formShown[f]);
        EXPECT_EQ(text(r, kSpecialColumn), e.indicator);
        // No face names: every control keeps the system font.
        EXPECT_EQ(SendMessageA(control(r, kIsolateColumn), WM_GETFONT, 0, 0), 0);
        EXPECT_EQ(SendMessageA(control(r, kSourceColumn), WM_GETFONT, 0, 0), 0);
    }
    // A freshly opened document puts the focus on the first row's description.
    EXPECT_EQ(focus(), (GridCell{0, kDescriptionColumn}));
    // The scroll maximum is the record count less kGridRows, never below zero: four records on
    // seven rows give 0..0, so the view cannot move.
    int low = -1, high = -1;
    GetScrollRange(scrollBar(), SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    EXPECT_FALSE(doc().modified());
}

TEST_F(GridDisplay, HeadersAndScrollRange) {
    open(numbered(8));
    EXPECT_EQ(headerTexts(), (std::vector<std::string>{"Description", "Source", "Type", "Isolate",
                                                       "Final", "Medial", "Initial"}));
    int low = -1, high = -1;
    GetScrollRange(scrollBar(), SB_CTL, &low, &high);
    // Eight records less seven rows gives a maximum of 1.
    EXPECT_EQ(high, 1);  // eight records: the view can start at 0 or 1
    EXPECT_NE(GetDlgItem(gApp.frame, 1101), nullptr);
}

TEST_F(GridDisplay, FrenchHeadersComeFromTheStringTable) {
    // The settings are seeded before start(), so they are in place when the editor starts with the
    // empty file.
    seedSetting("Version", "1.1b Field Test");
    seedSetting("Language", "French");
    const std::string file = writeFile("fr.qfm", "\\qfm 01\r\n\r\n\\End-of-file\r\n");
    start(file.c_str());
    ASSERT_NE(gApp.document, nullptr);
    EXPECT_EQ(headerTexts(), (std::vector<std::string>{"Description", "Original", "Genre", "Libre",
                                                       "Finale", "M\xE9" "diane", "Initiale"}));
}

// GetNextDlgTabItem skips hidden controls, so on the non-connector row the tab goes from the final
// edit straight to the special column, while the connector row passes through all four form edits.
TEST_F(GridDisplay, TabRunsAcrossTheShownControlsOfARowThenDown) {
    open(kFourTypes);
    const std::vector<std::pair<int, int>> order = {
        {2, kDescriptionColumn}, {2, kSourceColumn}, {2, kTypeColumn}, {2, kIsolateColumn},
        {2, kFinalColumn},  // the medial and initial edits of a non-connector are hidden
        {2, kSpecialColumn}, {3, kDescriptionColumn}, {3, kSourceColumn}, {3, kTypeColumn},
        {3, kIsolateColumn}, {3, kFinalColumn}, {3, kMedialColumn}, {3, kInitialColumn},
        {3, kSpecialColumn}, {4, kDescriptionColumn}};
    // Each entry is checked against the one after it, so fifteen entries make fourteen checks and
    // the last entry is only a target.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        HWND next = GetNextDlgTabItem(gApp.frame, control(order[i].first, order[i].second), FALSE);
        EXPECT_EQ(next, control(order[i + 1].first, order[i + 1].second)) << "after step " << i;
    }
}

TEST_F(GridDisplay, TypeLetterShowsTheFormsTheTypeUsesWithTheirTexts) {
    open(kFourTypes);
    // The type is changed on the row object itself, so the grid changes at once and the table
    // changes only at the commit below.
    GridRow& row = doc().row(2);  // a non-connector: final "\xA4"
    row.applyTypeLetter("B");
    EXPECT_EQ(row.type(), kConnector);
    EXPECT_EQ(text(2, kTypeColumn), "B");
    EXPECT_TRUE(shown(2, kMedialColumn) && shown(2, kInitialColumn));
    // Going to the diacritic type hides the final edit but leaves its text, which the commit then
    // stores with the record.
    row.applyTypeLetter("~");
    EXPECT_EQ(row.type(), kDiacritic);
    EXPECT_FALSE(shown(2, kFinalColumn));
    EXPECT_EQ(text(2, kFinalColumn), "\xA4");  // hidden, not cleared
    doc().commitRows();
    EXPECT_EQ(doc().document().table.at(2).type, kDiacritic);
    EXPECT_STREQ(doc().document().table.at(2).finalForm, "\xA4");
    // The commit changed the record's type, so the document is marked modified.
    EXPECT_TRUE(doc().modified());
}

// A form of two or more bytes is shown reversed on a right-to-left row and stored in the table in
// its original order again at the commit; a one-byte form looks the same either way.
TEST_F(GridDisplay, RightToLeftShowsFormsReversedAndCommitsThemBack) {
    // For example, the isolate bytes 120 121 122 are stored as "xyz" and shown as "zyx", and the
    // word-alone context "ab" sits on the row as "ba".
    open("\\ch 65 > { 120 121 122, 70, 71 72, 73 } ( 97 98, 0, 0, 0 ) / 49 50 | conn\r\n"
         "\\ch 66 > { 120 121, 70 71 } | nonconn\r\n",
         "\\rtl\r\n");
    EXPECT_EQ(text(0, kSourceColumn), "A");
    EXPECT_EQ(text(0, kIsolateColumn), "zyx");
    EXPECT_EQ(text(0, kFinalColumn), "F");
    EXPECT_EQ(text(0, kMedialColumn), "I");
    EXPECT_EQ(text(0, kInitialColumn), "HG");
    EXPECT_STREQ(doc().row(0).wordAloneForm, "ba");
    EXPECT_STREQ(doc().row(0).precededBy, "12");  // context is never reversed
    // commitRow returns whether the record changed: the reversed texts turn back into exactly what
    // was loaded, so nothing changes here.
    EXPECT_FALSE(doc().commitRow(0, doc().row(0)));
    EXPECT_STREQ(doc().document().table.at(0).isolateForm, "xyz");
    EXPECT_STREQ(doc().document().table.at(0).wordAloneForm, "ab");

    // Made a diacritic, the record keeps its final form until the row is filled again:
    // a right-to-left row shows no unused form, so the next commit empties it.
    doc().row(1).applyTypeLetter("~");
    doc().commitRows();
    EXPECT_STREQ(doc().document().table.at(1).finalForm, "FG");
    doc().fillRows();
    EXPECT_EQ(text(1, kFinalColumn), "");
    EXPECT_FALSE(shown(1, kFinalColumn));
    EXPECT_EQ(text(1, kIsolateColumn), "yx");
    // This time the emptied final form differs from the stored one, so commitRow reports a change.
    EXPECT_TRUE(doc().commitRow(1, doc().row(1)));
    EXPECT_STREQ(doc().document().table.at(1).finalForm, "");
    EXPECT_STREQ(doc().document().table.at(1).isolateForm, "xy");
}

// decimalText writes each byte in decimal, separated by single spaces: a value below 10 gets a
// leading zero ("07", "01"), other values no padding ("99", "200"), and an empty text gives "0".
TEST_F(GridDisplay, DecimalTextOfSourceAndForms) {
    const struct {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"", "0"}, {"\x07", "07"}, {"A", "65"}, {"A\x07\xC8", "65 07 200"},
        {"\x01\x63\x64\xFF", "01 99 100 255"},
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "255 255 255 255 255 255 255 255"},
    };
    for (const auto& c : cases) EXPECT_EQ(decimalText(c.bytes), c.shown) << c.shown;

    open(kFourTypes);
    const GridRow& row = doc().row(3);
    // On a grid row, the source and the form columns give their bytes in decimal, while columns
    // that hold no bytes give nullopt.
    EXPECT_EQ(row.decimalText(kSourceColumn), "68");
    EXPECT_EQ(row.decimalText(kMedialColumn), "168");
    // Row 4 is blank, so its final form is empty and gives "0".
    EXPECT_EQ(doc().row(4).decimalText(kFinalColumn), "0");
    for (int column : {kDescriptionColumn, kTypeColumn, kSpecialColumn})
        EXPECT_EQ(row.decimalText(column), std::nullopt) << column;
}

// \font goes to the form edits and \sfont to the source edit, while the description, type and
// special columns keep the system font, which WM_GETFONT reports as null.
TEST_F(GridDisplay, DocumentFontsGoToTheSourceAndFormEditsOnly) {
    open(kFourTypes, "\\font Target Face, 33\r\n\\sfont Source Face, 18\r\n");
    const struct {
        int column;
        const char* face;  // nullptr: the system font
        int size;
    } cases[] = {
        {kDescriptionColumn, nullptr, 0}, {kSourceColumn, "Source Face", 18},
        {kTypeColumn, nullptr, 0},        {kIsolateColumn, "Target Face", 33},
        {kInitialColumn, "Target Face", 33}, {kSpecialColumn, nullptr, 0},
    };
    // Row 0 holds a record and row 6 is blank, so blank rows are shown to get the document fonts
    // too.
    for (int r : {0, 6}) {
        for (const auto& c : cases) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c.column));
            const auto font = reinterpret_cast<HFONT>(SendMessageA(control(r, c.column), WM_GETFONT, 0, 0));
            if (!c.face) {
                EXPECT_EQ(font, nullptr);
                continue;
            }
            LOGFONTA described = {};
            ASSERT_NE(GetObjectA(font, sizeof described, &described), 0);
            EXPECT_STREQ(described.lfFaceName, c.face);
            // A negative lfHeight asks GDI for the character height rather than the cell height,
            // here the point size scaled for the screen.
            EXPECT_EQ(described.lfHeight, -scaleY(c.size));
            EXPECT_EQ(described.lfQuality, PROOF_QUALITY);
        }
    }
}

// The prefix has the Arabic sample's fonts installed: the edits get them by name with
// DEFAULT_CHARSET and find each byte's glyph through code page 1252 (0x8A, 0x8E and 0x9E,
// read as 1256, would be characters the fonts lack).
TEST_F(GridDisplay, TheSampleFontsDrawItsBytes) {
    open(kFourTypes, "\\font Tessra Naskh 8, 36\r\n\\sfont Tessra Naskh 1256, 18\r\n");
    const struct {
        int column;
        const char* face;
        const char* bytes;
    } cases[] = {
        {kIsolateColumn, "Tessra Naskh 8", "\x80\x8A\x8E\xFF\x59"},
        {kSourceColumn, "Tessra Naskh 1256", "\xC8\xE1\xF3\x9E\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        HWND edit = control(0, c.column);
        HDC dc = GetDC(edit);
        const auto font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
        // The edit's own font must be selected into its DC, or GetTextFace and GetGlyphIndices
        // would report on the DC's default font; the previous object is restored before the DC is
        // released.
        const HGDIOBJ previous = SelectObject(dc, font);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc, sizeof face, face);
        EXPECT_STREQ(face, c.face);
        WORD glyphs[8] = {};
        const int count = static_cast<int>(std::strlen(c.bytes));
        // With GGI_MARK_NONEXISTING_GLYPHS, a byte the font has no glyph for comes back as 0xFFFF,
        // so every index that differs from it proves the byte can be drawn.
        EXPECT_EQ(GetGlyphIndicesA(dc, c.bytes, count, glyphs, GGI_MARK_NONEXISTING_GLYPHS),
                  static_cast<DWORD>(count));
        for (int i = 0; i < count; ++i) EXPECT_NE(glyphs[i], 0xFFFF) << i;
        SelectObject(dc, previous);
        ReleaseDC(edit, dc);
    }
}
