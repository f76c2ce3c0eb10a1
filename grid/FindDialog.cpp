/*
 * Runs the modal Find dialog and keeps the last confirmed text and scope in one file-level record
 * that outlives each run. The dialog opens from that record and switches its text box's font as
 * the scope buttons change. It writes the record back only on OK. showFindDialog then returns the
 * result through getFindNextText, the same path Find Next takes, and forgetSearch resets the
 * record.
 */
#include "grid/FindDialog.h"

#include <cstring>

#include "ui/ModalDialog.h"
#include "ui/Ui.h"

namespace {

constexpr int kTextBox = 1004;
constexpr int kFirstScopeButton = 1000;  // 1000 + scope - 1: Description, Source, forms

struct RememberedSearch {
    SearchText text = {};
    int scope = kScopeSource;
};
// Shared by every dialog run and by Find Next; it starts with an empty text and the Source scope.
RememberedSearch remembered;

class FindDialog : public ModalDialog {
public:
    FindDialog(HFONT sourceFont, HFONT targetFont) : sourceFont_(sourceFont), targetFont_(targetFont) {}

private:
    bool onInit() override {
        // Limits typing to 79 bytes so the text always fits SearchText with its terminator.
        SendDlgItemMessageA(dialog(), kTextBox, EM_LIMITTEXT, kFindTextSize - 1, 0);
        SetDlgItemTextA(dialog(), kTextBox, remembered.text);
        // Checks the remembered scope's button and clears the other two of the three.
        CheckRadioButton(dialog(), kFirstScopeButton, kFirstScopeButton + 2,
                         kFirstScopeButton + remembered.scope - 1);
        showTextIn(remembered.scope);
        return true;
    }

    bool onCommand(int id, int) override {
        if (id >= kFirstScopeButton && id <= kFirstScopeButton + 2) {
            showTextIn(id - kFirstScopeButton + 1);
            return false;  // the auto radio button moves its check itself
        }
        if (id != IDOK) return false;
        GetDlgItemTextA(dialog(), kTextBox, remembered.text, kFindTextSize);
        remembered.scope = selectedScope();
        end(1);
        return true;
    }

    int selectedScope() const {
        if (IsDlgButtonChecked(dialog(), kFirstScopeButton)) return kScopeDescription;
        if (IsDlgButtonChecked(dialog(), kFirstScopeButton + 1)) return kScopeSource;
        return kScopeForms;
    }

    // The text box takes the font of the fields the scope searches.
    void showTextIn(int scope) {
        HFONT font = scope == kScopeSource ? sourceFont_ : scope == kScopeForms ? targetFont_ : nullptr;
        if (!font) font = reinterpret_cast<HFONT>(SendMessageA(dialog(), WM_GETFONT, 0, 0));
        SendDlgItemMessageA(dialog(), kTextBox, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }

    HFONT sourceFont_;
    HFONT targetFont_;
};

}  // namespace

int showFindDialog(SearchText& buffer, HFONT sourceFont, HFONT targetFont) {
    if (remembered.scope == kNoScope) remembered.scope = kScopeSource;
    FindDialog dialog(sourceFont, targetFont);
    // Anything but OK, which ends the dialog with 1, counts as cancelled and leaves the remembered
    // search unchanged.
    if (dialog.run(gApp.frame, gApp.french ? "FIND_DLG_FR" : "FIND_DLG_ENG") != 1) {
        buffer[0] = '\0';
        return kNoScope;
    }
    return getFindNextText(buffer);
}

int getFindNextText(SearchText& buffer) {
    // Copies the whole 80-byte buffer; an empty remembered text reports kNoScope, so confirming an
    // empty box also yields no search.
    std::memcpy(buffer, remembered.text, kFindTextSize);
    return buffer[0] ? remembered.scope : kNoScope;
}

void forgetSearch() { remembered = RememberedSearch{}; }
