/*
 * Edits the two context texts of a definition's special forms through a DefinitionDialog.
 * kContextBoxes pairs each edit box with the SpecialForms field it shows, so onInit and the OK
 * branch of onCommand walk the same table in the same order. editContext gives the dialog a copy
 * and writes it back only when the dialog ends with 1.
 */
#include "dialogs/ContextDialog.h"

#include "dialogs/DefinitionDialog.h"
#include "ui/Ui.h"

namespace {

// Maps a box's control id to the SpecialForms member it edits, through a pointer to member.
struct ContextBox {
    int id;
    FieldText SpecialForms::*text;
};
constexpr ContextBox kContextBoxes[] = {
    {1012, &SpecialForms::precededBy},
    {1013, &SpecialForms::followedBy},
};

const DialogHelp kContextHelp = {
    "Vorlix Special Forms Help",
    "FOR ADVANCED USERS ONLY:  This dialog box is for placing an environment constraint on the "
    "character definition.  If the \"source\" form of the character is preceded by whatever is "
    "in the first edit box AND ALSO followed by whatever is in the second box, only then will "
    "the forms of this character be matched.  This allows more than one character to share the "
    "same underlying (source) form, the choice between the two based only on context.\n\n"
    "This feature makes it difficult for Vorlix to predict definitely the optimal sorting order "
    "for this file, and may cause significant frustration for novices.  That is why it is "
    "currently left as a poorly documented feature.",
    76,
    75,
};

class ContextDialog : public DefinitionDialog {
public:
    ContextDialog(SpecialForms& values, const DefinitionFonts& fonts)
        : DefinitionDialog(fonts.sourceFace, kContextHelp), values_(values), fonts_(fonts) {}

protected:
    bool onInit() override {
        for (const ContextBox& box : kContextBoxes) {
            fillBox(box.id, values_.*box.text);
            // Without a source font the boxes fall back to the system font, not the dialog's.
            setBoxFont(box.id, fonts_.sourceFont);
        }
        return true;
    }

    bool onCommand(int id, int notification) override {
        // Everything but OK goes to the base, which handles the shared menu commands; Cancel never
        // reaches readBox, so the copy keeps its old values.
        if (id != IDOK) return DefinitionDialog::onCommand(id, notification);
        for (const ContextBox& box : kContextBoxes) readBox(box.id, values_.*box.text);
        end(1);
        return true;
    }

private:
    SpecialForms& values_;
    const DefinitionFonts& fonts_;
};

}  // namespace

bool editContext(HWND owner, SpecialForms& values, const DefinitionFonts& fonts) {
    // The dialog writes into this copy, so Cancel or the close box leaves values untouched; only a
    // result of 1, as the OK branch's end(1) gives, copies it back.
    SpecialForms edited = values;
    ContextDialog dialog(edited, fonts);
    if (dialog.run(owner, gApp.french ? "CONTEXT_DLG_FR" : "CONTEXT_DLG_ENG") != 1) return false;
    values = edited;
    return true;
}
