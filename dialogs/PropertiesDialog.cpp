/*
 * Edits a PropertiesDraft in a modal dialog. The description, direction and four list boxes are
 * read back only on OK, while each font button opens the common font chooser and makes a new HFONT
 * on every choice. The dialog works on a copy, working_, keeping the caller's draft as original_;
 * finish then settles which fonts survive, deleting the draft's replaced fonts on OK or every font
 * made here on Cancel. The chooser's last LOGFONT for each button lives in file-scope globals, so
 * it outlasts the dialog until forgetFontChoices clears it.
 */
#include "dialogs/PropertiesDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ui/ModalDialog.h"
#include "ui/Ui.h"

namespace {

constexpr int kDescriptionBox = 101;
constexpr int kLeftToRightButton = 104;
constexpr int kRightToLeftButton = 105;
constexpr DWORD kChooserFlags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST;
constexpr int kHelpTextBuffer = 512;

// The last font chosen with each button, kept across dialogs and documents.
LOGFONTA sourceChoice = {};
LOGFONTA targetChoice = {};
// When set by setFontFactory it replaces CreateFontIndirectA in makeFont, so every font the dialog
// makes passes through it.
FontFactory fontFactory = nullptr;

HFONT makeFont(const LOGFONTA& font) {
    return fontFactory != nullptr ? fontFactory(font) : CreateFontIndirectA(&font);
}

// Ties a font button's id to the draft's FontSetting it changes and to the remembered LOGFONT its
// chooser opens with.
struct FontButton {
    int id;
    FontSetting PropertiesDraft::*setting;
    LOGFONTA* choice;
};
const FontButton kFontButtons[] = {
    {102, &PropertiesDraft::source, &sourceChoice},
    {103, &PropertiesDraft::target, &targetChoice},
};

struct ListBox {
    int id;
    std::optional<std::string> PropertiesDraft::*text;
};
const ListBox kListBoxes[] = {
    {107, &PropertiesDraft::abc},
    {108, &PropertiesDraft::predefinedDiacritics},
    {109, &PropertiesDraft::predefinedNonConnectors},
    {110, &PropertiesDraft::predefinedConnectors},
};

// F1 help by control: the controls first..last share a text.
struct HelpEntry {
    int first;
    int last;
    const char* english;
    UINT frenchId;
};
// onHelp searches these in order and the first range holding the control wins; IDOK through
// IDCANCEL covers both buttons. Each entry's last number is the string-table id of its French
// text.
const HelpEntry kHelp[] = {
    {kDescriptionBox, kDescriptionBox, "Briefly name or describe the script here.", 55},
    {IDOK, IDCANCEL, "This dialog is for editing various properties of your Quillform", 59},
    {102, 102,
     "This button allows you to select the font used in the \"Source\" editing fields.", 56},
    {103, 103,
     "This button allows you to select the font used in the \"Isolate,\" \"Final,\" \"Medial\" "
     "and \"Initial\" editing fields.",
     57},
    {kLeftToRightButton, kRightToLeftButton,
     "These buttons allows you to choose the orientation of the script you are describing "
     "here, whether it is written right-to-left or left-to-right.",
     58},
    {107, 107,
     "(OPTIONAL) You can put here the characters used in the \"Source\" editing boxes.  If you "
     "do, Vorlix will use the order you describe here when it sorts the file.",
     60},
    {108, 110,
     "These edit boxes are for adding to the Quillform characters which are defined with "
     "certain behavior but which undergo no change during rendering.",
     78},
};

// A face between the LOGFONT's and the document's buffers, cut to the target's size.
template <std::size_t N, std::size_t M>
void copyFace(char (&target)[N], const char (&face)[M]) {
    // Bounding strnlen by M never reads past the source, and by N-1 leaves room for the
    // terminator: a 40-byte face copied into a 32-byte lfFaceName keeps its first 31 bytes.
    const std::size_t length = strnlen(face, std::min(N - 1, M));
    std::memcpy(target, face, length);
    target[length] = '\0';
}

// A font made in the dialog that the draft does not hold.
void releaseUnkept(const FontSetting& working, const FontSetting& kept) {
    if (working.font != nullptr && working.font != kept.font) DeleteObject(working.font);
}

class PropertiesDialog : public ModalDialog {
public:
    explicit PropertiesDialog(const PropertiesDraft& draft) : original_(draft), working_(draft) {}

    // Ends as the user chose: the draft takes the working copies on OK; otherwise every
    // font made here is released.
    bool finish(INT_PTR result, PropertiesDraft& draft) {
        const bool confirmed = result == IDOK;
        // On OK a font the user replaced is deleted, since draft = working_ drops the draft's
        // handle; an unchanged font is the same handle on both sides and stays.
        for (const FontButton& button : kFontButtons) {
            const FontSetting& working = working_.*button.setting;
            const FontSetting& kept = draft.*button.setting;
            if (!confirmed) releaseUnkept(working, kept);
            else if (working.font != kept.font && kept.font != nullptr) DeleteObject(kept.font);
        }
        if (confirmed) draft = working_;
        return confirmed;
    }

private:
    bool onInit() override {
        SendDlgItemMessageA(dialog(), kDescriptionBox, EM_LIMITTEXT, kPropertiesDescriptionCapacity, 0);
        SetDlgItemTextA(dialog(), kDescriptionBox, working_.description);
        CheckRadioButton(dialog(), kLeftToRightButton, kRightToLeftButton,
                         working_.rightToLeft ? kRightToLeftButton : kLeftToRightButton);
        for (const ListBox& box : kListBoxes) {
            SendDlgItemMessageA(dialog(), box.id, EM_LIMITTEXT, kPropertiesListCapacity, 0);
            const std::optional<std::string>& text = working_.*box.text;
            SetDlgItemTextA(dialog(), box.id, text ? text->c_str() : "");
        }
        return true;
    }

    // Each font button is handled here; only OK reads the controls, and every other id, Cancel
    // among them, returns false.
    bool onCommand(int id, int) override {
        for (const FontButton& button : kFontButtons) {
            if (button.id == id) {
                chooseFont(working_.*button.setting, original_.*button.setting, *button.choice);
                return true;
            }
        }
        if (id != IDOK) return false;
        readControls();
        end(IDOK);
        return true;
    }

    bool onHelp(int controlId) override {
        for (const HelpEntry& entry : kHelp) {
            if (controlId < entry.first || controlId > entry.last) continue;
            const std::string text = localText(entry.english, entry.frenchId, kHelpTextBuffer);
            // Owned by the dialog: a box owned by the frame would enable it under the dialog.
            MessageBoxA(dialog(), text.c_str(), gApp.french ? "Vorlix" : "Vorlix Help",
                        MB_OK | MB_ICONINFORMATION);
            break;
        }
        // True even when no range matched, so an unlisted control shows nothing.
        return true;
    }

    void chooseFont(FontSetting& working, const FontSetting& kept, LOGFONTA& choice) {
        // An empty face marks a chooser not used since start or forgetFontChoices: it is seeded
        // from the working face and size, the negative height asking for a character height.
        if (choice.lfFaceName[0] == '\0') {
            copyFace(choice.lfFaceName, working.face);
            choice.lfHeight = -scaleY(working.size);
            choice.lfCharSet = DEFAULT_CHARSET;
        }
        CHOOSEFONTA chooser = {};
        chooser.lStructSize = sizeof chooser;
        chooser.hwndOwner = dialog();
        chooser.lpLogFont = &choice;
        chooser.Flags = kChooserFlags;
        // Cancelled, the size stays: the chooser's height may be another font's.
        if (!ChooseFontA(&chooser)) return;

        // The previous working font is freed first unless it is the draft's, so repeated choices
        // leave only the last alive; if makeFont fails, font is null (the system font) and the
        // face stays as it was.
        releaseUnkept(working, kept);
        working.font = makeFont(choice);
        if (working.font != nullptr) copyFace(working.face, choice.lfFaceName);
        // A positive height (a cell height) is taken as it is.
        working.size = unscaleY(std::abs(static_cast<int>(choice.lfHeight)));
    }

    void readControls() {
        GetDlgItemTextA(dialog(), kDescriptionBox, working_.description,
                        sizeof working_.description);
        working_.rightToLeft = IsDlgButtonChecked(dialog(), kRightToLeftButton) == BST_CHECKED;
        for (const ListBox& box : kListBoxes) {
            // One byte past the capacity for the terminator; an empty box makes the list absent
            // rather than an empty string.
            char text[kPropertiesListCapacity + 1] = {};
            GetDlgItemTextA(dialog(), box.id, text, sizeof text);
            std::optional<std::string>& list = working_.*box.text;
            if (text[0] != '\0') list = text;
            else list.reset();
        }
    }

    const PropertiesDraft& original_;
    PropertiesDraft working_;
};

}  // namespace

bool editProperties(HWND owner, PropertiesDraft& draft) {
    PropertiesDialog dialog(draft);
    // run's result goes straight to finish, which settles the fonts and tells the caller whether
    // OK was pressed.
    return dialog.finish(dialog.run(owner, gApp.french ? "PROP_DLG_FR" : "PROP_DLG_ENG"), draft);
}

void forgetFontChoices() {
    // Emptied choices make the next chooser reseed from the working font.
    sourceChoice = LOGFONTA{};
    targetChoice = LOGFONTA{};
}

void setFontFactory(FontFactory factory) { fontFactory = factory; }
