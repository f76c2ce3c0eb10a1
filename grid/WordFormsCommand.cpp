// A row's special button: the special forms dialog on the values the row holds beside
// its controls. The record and the modified flag follow at the row's next commit.
#include <cstring>

#include "dialogs/WordFormsDialog.h"
#include "grid/DocumentWindow.h"

namespace {

void copyField(FieldText& to, const FieldText& from) { std::memcpy(to, from, sizeof to); }

// The row's source as its edit shows it, so that an uncommitted change counts.
bool sourceIsByte255(const GridRow& row) {
    FieldText source = {};
    GetWindowTextA(row.control(kSourceColumn), source, sizeof source);
    return std::strcmp(source, "\xFF") == 0;
}

SpecialForms specialFormsOf(const GridRow& row) {
    SpecialForms values = {};
    copyField(values.wordAloneForm, row.wordAloneForm);
    copyField(values.wordInitialForm, row.wordInitialForm);
    copyField(values.wordFinalConnectedForm, row.wordFinalConnectedForm);
    copyField(values.wordFinalNonConnectedForm, row.wordFinalNonConnectedForm);
    values.connectsNext = row.connectsNext;
    copyField(values.precededBy, row.precededBy);
    copyField(values.followedBy, row.followedBy);
    return values;
}

void storeSpecialForms(GridRow& row, const SpecialForms& values) {
    copyField(row.wordAloneForm, values.wordAloneForm);
    copyField(row.wordInitialForm, values.wordInitialForm);
    copyField(row.wordFinalConnectedForm, values.wordFinalConnectedForm);
    copyField(row.wordFinalNonConnectedForm, values.wordFinalNonConnectedForm);
    row.connectsNext = values.connectsNext;
    copyField(row.precededBy, values.precededBy);
    copyField(row.followedBy, values.followedBy);
}

}  // namespace

void DocumentWindow::editRowSpecialForms(int r) {
    GridRow& row = *rows_[r];
    const ScriptProperties& properties = document_.properties;
    const DefinitionFonts fonts = {targetFont_, properties.targetFontFace, sourceFont_,
                                   properties.sourceFontFace};
    SpecialForms values = specialFormsOf(row);
    if (editSpecialForms(values, row.type(), sourceIsByte255(row), fonts)) {
        storeSpecialForms(row, values);
        row.showSpecialIndicator();
    }
    SetFocus(row.control(kSpecialColumn));
}
