// One row of the grid: eight controls that show and edit one character definition,
// plus the definition's special forms and context, which no control shows.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/CharDef.h"

// Focus columns, in creation (and so tab) order. The control of row r, column c has
// the identifier 1000 + 10 r + c + 1.
enum GridColumn {
    kDescriptionColumn,
    kSourceColumn,
    kTypeColumn,
    kIsolateColumn,
    kFinalColumn,
    kMedialColumn,
    kInitialColumn,
    kSpecialColumn,
    kGridColumns
};

constexpr int kGridTop = 20;  // screen pixels above the rows, for the headers; not scaled
constexpr int kRowControlBase = 1000;
constexpr int kRowIdStep = 10;
int rowControlId(int row, int column);

// Whether a row of this type shows the edit of this focus column; columns that are not
// form edits are always shown. Unknown types count as connectors.
bool columnShown(std::int32_t type, int column);

// " ", "#", middle dot (0xB7) or pound sign (0xA3): special forms and/or context.
const char* specialIndicator(bool hasSpecialForms, bool hasContext);

class GridRow {
public:
    // Creates the eight controls in frame, shows values and makes the type button
    // visible; row 0 takes the keyboard focus.
    static std::unique_ptr<GridRow> create(HWND parent, int rowIndex, const CharFields& values);

    // Puts the fourteen values into the row; a null text counts as empty.
    void show(const CharFields& values);
    // The fourteen values as the row holds them now, uncommitted edits included.
    CharDef read() const;
    // A non-empty letter sets the type ('*' 0, '~' 1, 'A' 2, anything else 3) and the
    // button's text; the form edits are then shown or hidden for the type.
    void applyTypeLetter(const char* letter);
    // The decimal codes of the source or a form edit as shown; none for other columns.
    std::optional<std::string> decimalText(int column) const;
    // Sets the special button from the hidden special forms and context.
    void showSpecialIndicator();
    // Posts the fonts to the source and form edits; null gives them the system font, so a
    // font the document no longer has is not kept.
    void postFonts(HFONT sourceFont, HFONT targetFont) const;
    void destroyControls();

    HWND control(int column) const { return controls_[column]; }
    int column(HWND window) const;  // -1 when window is none of this row's controls
    std::int32_t type() const { return type_; }
    int rowIndex() const { return rowIndex_; }

    // Held while the record is in the row; the special forms dialog edits them in place.
    FieldText wordAloneForm = {};
    FieldText wordInitialForm = {};
    FieldText wordFinalConnectedForm = {};
    FieldText wordFinalNonConnectedForm = {};
    std::int32_t connectsNext = 0;
    FieldText precededBy = {};
    FieldText followedBy = {};

private:
    GridRow(HWND parent, int rowIndex) : parent_(parent), rowIndex_(rowIndex) {}
    void applyVisibility();

    HWND parent_;
    std::array<HWND, kGridColumns> controls_ = {};
    std::int32_t type_ = kPunctuation;
    int rowIndex_;
};
