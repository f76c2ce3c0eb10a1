/*
 * Builds the controls of one grid row and moves a record's fields in and out of them. create lays
 * the controls out from kLayout. show copies a CharFields into the visible edits and the type
 * letter, and keeps the special-form and context fields in the row's own buffers. read assembles a
 * CharDef back from the edits and those buffers. The row's type decides which of the final, medial
 * and initial edits show, and the special button's text marks whether hidden forms or context are
 * set. Fonts and text limits are posted, so they take effect once the message loop runs.
 */
#include "grid/GridRow.h"

#include <cstring>

#include "format/CodeList.h"
#include "ui/Ui.h"

namespace {

// System keeps the control's default font, since postFonts skips it; Source and Target take the
// document's fonts.
enum class FontRole { System, Source, Target };

// One control of a row in reference pixels; y is scaleY(50 r + top) + 20.
struct ControlLayout {
    const char* className;
    DWORD exStyle;
    DWORD style;
    int x;
    int top;
    int width;
    int height;
    int textLimit;  // 0 for buttons
    FontRole font;
    const char* initialText;
};

// Vertical distance between rows in reference pixels: row 2's controls start at 100 plus their top
// before scaling.
constexpr int kRowPitch = 50;
constexpr DWORD kEditExStyle = WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY;
constexpr DWORD kFieldStyle = WS_VISIBLE | WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;

// Indexed by focus column; the type button is created hidden and shown once filled.
const ControlLayout kLayout[kGridColumns] = {
    {"EDIT", kEditExStyle, kFieldStyle | WS_GROUP, 10, 24, 120, 25, 30, FontRole::System, ""},
    {"EDIT", kEditExStyle, kFieldStyle, 135, 14, 65, 47, 8, FontRole::Source, ""},
    {"BUTTON", 0, kButtonStyle, 205, 27, 21, 21, 0, FontRole::System, "B"},
    {"EDIT", kEditExStyle, kFieldStyle, 231, 14, 80, 47, 8, FontRole::Target, ""},
    {"EDIT", kEditExStyle, kFieldStyle, 316, 14, 80, 47, 8, FontRole::Target, ""},
    {"EDIT", kEditExStyle, kFieldStyle, 401, 14, 80, 47, 8, FontRole::Target, ""},
    {"EDIT", kEditExStyle, kFieldStyle, 486, 14, 80, 47, 8, FontRole::Target, ""},
    {"BUTTON", 0, kButtonStyle | WS_VISIBLE, 571, 30, 13, 13, 0, FontRole::System, " "},
};

// Final, medial and initial edits shown, by type; the isolate edit is always shown.
constexpr bool kFormShown[4][3] = {
    {false, false, false},  // punctuation/numeral
    {false, false, false},  // diacritic
    {true, false, false},   // non-connector
    {true, true, true},     // connector
};

// The texts that controls show, by focus column; the buttons have none of their own.
constexpr int kShownTexts[] = {kDescriptionColumn, kSourceColumn, kIsolateColumn,
                               kFinalColumn, kMedialColumn, kInitialColumn};

// Lets a null field count as an empty text for SetWindowTextA and strncpy.
const char* textOrEmpty(const char* text) { return text ? text : ""; }

// Copies at most kFieldCapacity bytes and always terminates: a longer text is cut and a null one
// becomes empty.
void copyField(FieldText& field, const char* text) {
    std::strncpy(field, textOrEmpty(text), kFieldCapacity);
    field[kFieldCapacity] = '\0';
}

// Maps a focus column to the CharFields text it shows; the buttons get null, which textOrEmpty
// turns into an empty text.
const char* shownText(const CharFields& values, int column) {
    switch (column) {
    case kDescriptionColumn: return values.description;
    case kSourceColumn: return values.source;
    case kIsolateColumn: return values.isolateForm;
    case kFinalColumn: return values.finalForm;
    case kMedialColumn: return values.medialForm;
    case kInitialColumn: return values.initialForm;
    default: return nullptr;
    }
}

// Gives the CharDef buffer a column's edit is read into; any unlisted column falls to initialForm,
// so only the columns of kShownTexts may be passed.
char* readTarget(CharDef& record, int column) {
    switch (column) {
    case kDescriptionColumn: return record.description;
    case kSourceColumn: return record.source;
    case kIsolateColumn: return record.isolateForm;
    case kFinalColumn: return record.finalForm;
    case kMedialColumn: return record.medialForm;
    default: return record.initialForm;
    }
}

}  // namespace

// One id per column plus one: if the base and step are multiples of ten, the id's last digit is
// the column plus one, so onRowNotification's digits 3 and 8 are the type button (column 2) and
// the special button (column 7).
int rowControlId(int row, int column) { return kRowControlBase + kRowIdStep * row + column + 1; }

// Only the final, medial and initial edits can hide. A type outside punctuation..connector counts
// as a connector, which shows all three; a non-connector shows final only.
bool columnShown(std::int32_t type, int column) {
    if (column < kFinalColumn || column > kInitialColumn) return true;
    const int known = (type >= kPunctuation && type <= kConnector) ? type : kConnector;
    return kFormShown[known][column - kFinalColumn];
}

// The first index is whether any special form is set, the second whether any context is set; a
// blank means neither, "#" means special forms only.
const char* specialIndicator(bool hasSpecialForms, bool hasContext) {
    static const char* const kIndicator[2][2] = {{" ", "\xB7"}, {"#", "\xA3"}};
    return kIndicator[hasSpecialForms][hasContext];
}

std::unique_ptr<GridRow> GridRow::create(HWND parent, int rowIndex, const CharFields& values) {
    std::unique_ptr<GridRow> row(new GridRow(parent, rowIndex));
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    // y0 is the row's offset before scaling; kGridTop is added after scaling, as for the frame
    // controls.
    const int y0 = kRowPitch * rowIndex;
    for (int column = 0; column < kGridColumns; ++column) {
        const ControlLayout& c = kLayout[column];
        row->controls_[column] = CreateWindowExA(
            c.exStyle, c.className, c.initialText, c.style, scaleX(c.x),
            scaleY(y0 + c.top) + kGridTop, scaleX(c.width), scaleY(c.height), parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(rowControlId(rowIndex, column))),
            instance, nullptr);
        // Posted, like the fonts: the controls take them once the loop runs.
        if (c.textLimit) PostMessageA(row->controls_[column], EM_LIMITTEXT, c.textLimit, 0);
    }
    // Filling comes before the type button is shown, so that it appears with its letter and the
    // form edits already hidden or shown for the type.
    row->show(values);
    ShowWindow(row->controls_[kTypeColumn], SW_SHOW);
    // Only row 0 takes the focus, in its description edit.
    if (rowIndex == 0) SetFocus(row->controls_[kDescriptionColumn]);
    return row;
}

void GridRow::show(const CharFields& values) {
    // The type is cached because read and applyVisibility use type_, not the button's text.
    type_ = values.type;
    for (int column : kShownTexts)
        SetWindowTextA(controls_[column], textOrEmpty(shownText(values, column)));
    // An empty letter leaves type_ as set above and only re-applies the form edits' visibility for
    // it.
    applyTypeLetter("");
    const char letter[2] = {typeLetter(type_), '\0'};
    SetWindowTextA(controls_[kTypeColumn], letter);
    // These fields have no control; the row keeps them in its own buffers, each cut to
    // kFieldCapacity.
    copyField(wordAloneForm, values.wordAloneForm);
    copyField(wordInitialForm, values.wordInitialForm);
    copyField(wordFinalConnectedForm, values.wordFinalConnectedForm);
    copyField(wordFinalNonConnectedForm, values.wordFinalNonConnectedForm);
    connectsNext = values.connectsNext;
    copyField(precededBy, values.precededBy);
    copyField(followedBy, values.followedBy);
    // Runs after the buffers are filled, since it reads them.
    showSpecialIndicator();
}

CharDef GridRow::read() const {
    // Starting from a blank record leaves every field not read here at its blank value.
    CharDef record = blankCharDef();
    for (int column : kShownTexts) {
        char* text = readTarget(record, column);
        // The description edit holds up to kDescriptionCapacity bytes and the others
        // kFieldCapacity; the +1 is GetWindowTextA's room for the terminator it writes.
        const int room = (column == kDescriptionColumn ? kDescriptionCapacity : kFieldCapacity) + 1;
        GetWindowTextA(controls_[column], text, room);
    }
    record.type = type_;
    copyField(record.wordAloneForm, wordAloneForm);
    copyField(record.wordInitialForm, wordInitialForm);
    copyField(record.wordFinalConnectedForm, wordFinalConnectedForm);
    copyField(record.wordFinalNonConnectedForm, wordFinalNonConnectedForm);
    record.connectsNext = connectsNext;
    copyField(record.precededBy, precededBy);
    copyField(record.followedBy, followedBy);
    return record;
}

// A nonempty letter sets the type and shows the letter; a letter typeFromLetter rejects (negative)
// falls back to connector, yet the button still shows it.
void GridRow::applyTypeLetter(const char* letter) {
    if (letter && letter[0]) {
        const int type = typeFromLetter(letter[0]);
        type_ = type >= 0 ? type : kConnector;
        SetWindowTextA(controls_[kTypeColumn], letter);
    }
    applyVisibility();
}

void GridRow::applyVisibility() {
    for (int column = kFinalColumn; column <= kInitialColumn; ++column)
        ShowWindow(controls_[column], columnShown(type_, column) ? SW_SHOW : SW_HIDE);
}

// Only the source and form edits have a decimal view; the description and the buttons give none,
// which showDecimal answers with a beep.
std::optional<std::string> GridRow::decimalText(int column) const {
    if (column != kSourceColumn && (column < kIsolateColumn || column > kInitialColumn))
        return std::nullopt;
    FieldText text = {};
    // Reads at most sizeof text - 1 bytes, so an overlong text is cut.
    GetWindowTextA(controls_[column], text, sizeof text);
    return ::decimalText(text);
}

// Any of the four special forms set marks special; either neighbour text set marks context.
void GridRow::showSpecialIndicator() {
    const bool special = wordAloneForm[0] || wordInitialForm[0] || wordFinalConnectedForm[0] ||
                         wordFinalNonConnectedForm[0];
    const bool context = precededBy[0] || followedBy[0];
    SetWindowTextA(controls_[kSpecialColumn], specialIndicator(special, context));
}

// Posts WM_SETFONT to the source and form edits; a null font from an empty face name makes the
// control use the system font.
void GridRow::postFonts(HFONT sourceFont, HFONT targetFont) const {
    for (int column = 0; column < kGridColumns; ++column) {
        const FontRole role = kLayout[column].font;
        if (role == FontRole::System) continue;
        const HFONT font = role == FontRole::Source ? sourceFont : targetFont;
        PostMessageA(controls_[column], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

// Nulls each handle, so column() no longer matches a destroyed control and a second call destroys
// nothing.
void GridRow::destroyControls() {
    for (HWND& control : controls_) {
        if (control) DestroyWindow(control);
        control = nullptr;
    }
}

// Maps a window back to its focus column, or -1 for null or for a window that is not one of this
// row's controls.
int GridRow::column(HWND window) const {
    if (!window) return -1;
    for (int column = 0; column < kGridColumns; ++column)
        if (controls_[column] == window) return column;
    return -1;
}
