#include "dialogs/WordFormsDialog.h"

#include "dialogs/ContextDialog.h"
#include "dialogs/DefinitionDialog.h"
#include "ui/Ui.h"

namespace {

constexpr int kConnectsNextBox = 1009;
constexpr int kBitmap = 12345;  // the door to the context dialog

// The boxes of the special forms. The word-final forms of a connector are its regular
// isolate and final forms, so their boxes show the target font only below that type.
struct FormBox {
    int id;
    FieldText SpecialForms::*form;
    bool targetFontForConnector;
};
constexpr FormBox kFormBoxes[] = {
    {1004, &SpecialForms::wordAloneForm, true},
    {1005, &SpecialForms::wordInitialForm, true},
    {1006, &SpecialForms::wordFinalNonConnectedForm, false},
    {1007, &SpecialForms::wordFinalConnectedForm, false},
};

// What makes a box unavailable; a source of exactly the byte 255 lifts every rule.
enum Blocker : unsigned {
    kPunctuationType = 1,
    kConnectorType = 2,
    kPreceded = 4,
    kFollowed = 8,
};
struct Availability {
    int id;
    unsigned unavailableWhen;
};
constexpr Availability kAvailability[] = {
    {1004, kPunctuationType | kPreceded | kFollowed},
    {1005, kPunctuationType | kPreceded},
    {kConnectsNextBox, kPunctuationType | kPreceded},
    {1006, kPunctuationType | kConnectorType | kFollowed},
    {1007, kPunctuationType | kConnectorType | kFollowed},
};

const DialogHelp kSpecialFormsHelp = {
    "Vorlix Special Forms Help",
    "This dialog box is for editing special forms of the character used when the character "
    "occurs at the beginning and/or end of a word.\n\nIf the character is of the "
    "\"Punctuation/Numeral\" type, these forms are not available.  If the character is of the "
    "\"Connector\" type, only the \"Word by itself\" and \"Word-initial\" forms are available "
    "(the regular \"Isolate\" and \"Final\" forms being used word-finally).",
    74,
    73,
};

class SpecialFormsDialog : public DefinitionDialog {
public:
    SpecialFormsDialog(SpecialForms& values, std::int32_t type, bool sourceIsByte255,
                       const DefinitionFonts& fonts)
        : DefinitionDialog(fonts.targetFace, kSpecialFormsHelp),
          values_(values), type_(type), sourceIsByte255_(sourceIsByte255), fonts_(fonts) {}

protected:
    bool onInit() override {
        for (const FormBox& box : kFormBoxes) {
            fillBox(box.id, values_.*box.form);
            if (fonts_.targetFont && (box.targetFontForConnector || type_ < kConnector))
                setBoxFont(box.id, fonts_.targetFont);
        }
        CheckDlgButton(dialog(), kConnectsNextBox, values_.connectsNext == 1 ? BST_CHECKED : BST_UNCHECKED);
        applyAvailability();
        return true;
    }

    bool onCommand(int id, int notification) override {
        if (id == IDOK) {
            // Disabled boxes give back their text too.
            for (const FormBox& box : kFormBoxes) readBox(box.id, values_.*box.form);
            values_.connectsNext = IsDlgButtonChecked(dialog(), kConnectsNextBox) == BST_CHECKED ? 1 : 0;
            end(1);
            return true;
        }
        if (id == kBitmap) {
            if (notification == STN_CLICKED && editContext(dialog(), values_, fonts_)) {
                applyAvailability();
                // A box that the new context disables must not keep the keyboard.
                HWND focus = GetFocus();
                if (focus == nullptr || !IsWindowEnabled(focus))
                    SendMessageA(dialog(), WM_NEXTDLGCTL, 0, FALSE);
            }
            return true;
        }
        return DefinitionDialog::onCommand(id, notification);
    }

private:
    unsigned blockers() const {
        if (sourceIsByte255_) return 0;
        return (type_ == kPunctuation ? kPunctuationType : 0u) | (type_ == kConnector ? kConnectorType : 0u) |
               (values_.precededBy[0] ? kPreceded : 0u) | (values_.followedBy[0] ? kFollowed : 0u);
    }

    void applyAvailability() const {
        const unsigned present = blockers();
        for (const Availability& rule : kAvailability)
            EnableWindow(item(rule.id), (rule.unavailableWhen & present) == 0);
    }

    SpecialForms& values_;
    std::int32_t type_;
    bool sourceIsByte255_;
    const DefinitionFonts& fonts_;
};

}  // namespace

bool editSpecialForms(SpecialForms& values, std::int32_t type, bool sourceIsByte255,
                      const DefinitionFonts& fonts) {
    // The context dialog edits the working copy too, so Cancel here drops its changes.
    SpecialForms working = values;
    SpecialFormsDialog dialog(working, type, sourceIsByte255, fonts);
    if (dialog.run(gApp.frame, gApp.french ? "WORD_FR" : "WORD_ENG") != 1) return false;
    values = working;
    return true;
}
