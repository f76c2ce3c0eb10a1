#include "dialogs/SymbolDialogs.h"

#include "ui/ModalDialog.h"
#include "ui/Ui.h"

namespace {

constexpr int kFirstButton = 1008;  // in both dialogs, of the lowest value shown
constexpr int kBitmap = 12345;      // the symbol dialog's door to the special one
constexpr int kNote = 1004;
constexpr UINT kFrenchCancel = 100;

// What differs between the two dialogs: their buttons' values and their French texts.
struct SymbolSheet {
    const char* resource;
    int firstValue;
    int lastValue;
    UINT frenchCaption;
    UINT frenchNote;  // 0: the dialog has no note
};
constexpr SymbolSheet kSymbolSheet = {"CHAR_DLG", 32, 255, 53, 0};
constexpr SymbolSheet kSpecialSheet = {"SPECIAL_CHAR_DLG", 0, 31, 62, 101};

// A sheet of character buttons: each ends the dialog with its value.
class SymbolButtons : public ModalDialog {
public:
    SymbolButtons(const SymbolSheet& sheet, HFONT font) : sheet_(sheet), font_(font) {}

    int choose(HWND owner) {
        INT_PTR value = run(owner, sheet_.resource);
        return value > 0 ? static_cast<int>(value) : 0;
    }

protected:
    bool onInit() override {
        // The crossed-out buttons keep the dialog font so that their X stays readable.
        for (int id = kFirstButton; font_ != nullptr && id <= lastButton(); ++id) {
            HWND button = item(id);
            if (IsWindowEnabled(button)) {
                SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
            }
        }
        if (gApp.french) {
            SetWindowTextA(dialog(), loadString(sheet_.frenchCaption).c_str());
            SetDlgItemTextA(dialog(), IDCANCEL, loadString(kFrenchCancel).c_str());
            if (sheet_.frenchNote != 0) {
                SetDlgItemTextA(dialog(), kNote, loadString(sheet_.frenchNote).c_str());
            }
        }
        return true;
    }

    bool onCommand(int id, int notification) override {
        if (id < kFirstButton || id > lastButton() || notification != BN_CLICKED) return false;
        end(sheet_.firstValue + id - kFirstButton);
        return true;
    }

    HFONT font() const { return font_; }

private:
    int lastButton() const { return kFirstButton + sheet_.lastValue - sheet_.firstValue; }

    const SymbolSheet& sheet_;
    HFONT font_;
};

// The printable bytes, with the bitmap that opens the control codes.
class SymbolDialog : public SymbolButtons {
public:
    explicit SymbolDialog(HFONT font) : SymbolButtons(kSymbolSheet, font) {}

protected:
    bool onCommand(int id, int notification) override {
        if (id != kBitmap) return SymbolButtons::onCommand(id, notification);
        if (notification == STN_CLICKED) {
            // Cancelled there, the user is back here to choose again.
            int value = SymbolButtons(kSpecialSheet, font()).choose(dialog());
            if (value != 0) end(value);
        }
        return true;
    }
};

}  // namespace

int chooseSymbol(const char* face) {
    HFONT font = nullptr;
    if (face != nullptr && face[0] != '\0') {
        font = CreateFontA(scaleY(-23), 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, face);
    }
    int value = SymbolDialog(font).choose(gApp.frame);
    // Both dialogs and their buttons are gone by now.
    if (font != nullptr) DeleteObject(font);
    return value;
}
