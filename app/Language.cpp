// Version check, welcome, and the language dialog with the settings it writes.
#include "app/Language.h"

#include <cstring>

#include "app/Settings.h"
#include "ui/Ui.h"

namespace {
// Stored as the Language or TempLanguage value when French is chosen; its first byte is what
// readLanguageInitial later compares.
constexpr char kFrenchName[] = "Fran\xE7" "ais";
constexpr char kEnglishPermanentLabel[] = "Permanent choice";
constexpr UINT kFrenchPermanentLabel = 70;
// kLanguageBufferSize bounds the Version and Language reads; kTempLanguageBufferSize is the full
// size of the local buffer in readLanguageInitial, so no caller may pass more.
constexpr int kLabelBufferSize = 40;
constexpr DWORD kLanguageBufferSize = 16;
constexpr DWORD kTempLanguageBufferSize = 79;

constexpr char kNTWarning[] =
    "This program has not been tested on Windows NT.\nSome features may not work properly.";
constexpr char kStartupCaption[] = "QFM Editor";

constexpr char kEnglishWelcomeCaption[] = "Welcome!";
constexpr char kEnglishWelcome[] =
    "Welcome to this field test version of the Quillform File Editor, a tool designed for "
    "development of non-Roman script support.\n\nTake time to browse through the online "
    "documentation before you start (simply choose \"Help\" from the \"Help\" menu).  I hope "
    "you find Vorlix helpful to you.";
constexpr char kFrenchWelcomeCaption[] = "Bienvenu!";
constexpr char kFrenchWelcome[] =
    "Bienvenu \xE0 la version 1.1 du \"Quillform File Editor\".\n\nD\xE9sol\xE9, dans cette "
    "\xE9" "dition on aura de tol\xE9rer le fran\xE7" "ais d'un francophile non francophone.  "
    "Si on trouve intol\xE9rable l'interface, ou si on a la bont\xE9 d'aider le pauvre "
    "francophile dans son travail, on peut bien envoyer des corrections \xE0 "
    "<corrections@tarnwell.example>.\n\nMerci beaucoup!";

// First byte of a setting read with the preset "X": 'E', 'F' or anything else.
char readLanguageInitial(const char* valueName, DWORD bufferSize) {
    // The preset "X" stays when the keys cannot be opened, and readSetting writes the same
    // fallback when the value is missing, so either case yields 'X' and leads to the dialog or its
    // default selection.
    char buffer[kTempLanguageBufferSize] = "X";
    readSetting(kSettingsSubkey, valueName, "X", buffer, bufferSize);
    return buffer[0];
}

// 'F' French, 'E' English, anything else asks.
void applyLanguageInitial(char initial) {
    // Only the first byte counts: a stored value beginning with 'F' or 'E' decides without asking,
    // while "?" or "None" falls to the dialog.
    if (initial == 'F') {
        gApp.french = true;
    } else if (initial == 'E') {
        gApp.french = false;
    } else {
        chooseLanguage();
    }
}

void setPermanentLabel(HWND dialog, bool french) {
    std::string label = french ? loadString(kFrenchPermanentLabel, kLabelBufferSize)
                               : std::string(kEnglishPermanentLabel);
    SetDlgItemTextA(dialog, kPermanentCheck, label.c_str());
}

void selectLanguage(HWND dialog, bool french, bool permanent) {
    CheckDlgButton(dialog, french ? kFrenchRadio : kEnglishRadio, BST_CHECKED);
    CheckDlgButton(dialog, kPermanentCheck, permanent ? BST_CHECKED : BST_UNCHECKED);
    // Only a French selection replaces the check box label here.
    if (french) setPermanentLabel(dialog, true);
}

// Both radios are cleared and the check box set first, then one radio is checked: French and
// permanent when French is already current, otherwise from TempLanguage, where a stored one-run
// 'E' or 'F' preselects that language with the box unchecked.
void onInitLanguageDialog(HWND dialog) {
    CheckDlgButton(dialog, kEnglishRadio, BST_UNCHECKED);
    CheckDlgButton(dialog, kFrenchRadio, BST_UNCHECKED);
    CheckDlgButton(dialog, kPermanentCheck, BST_CHECKED);
    if (gApp.french) {
        selectLanguage(dialog, true, true);
        return;
    }
    switch (readLanguageInitial("TempLanguage", kTempLanguageBufferSize)) {
    case 'E': selectLanguage(dialog, false, false); break;
    case 'F': selectLanguage(dialog, true, false); break;
    default: selectLanguage(dialog, false, true); break;
    }
}

// Only closing the window ends the dialog: 1 for a permanent choice, 0 for this run only.
void onCloseLanguageDialog(HWND dialog) {
    // The French radio decides; with neither radio checked the result is English.
    gApp.french = IsDlgButtonChecked(dialog, kFrenchRadio) == BST_CHECKED;
    // This value is what DialogBoxParamA returns to chooseLanguage.
    EndDialog(dialog, IsDlgButtonChecked(dialog, kPermanentCheck) == BST_CHECKED ? 1 : 0);
}
}  // namespace

INT_PTR CALLBACK languageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        onInitLanguageDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        // Enter and Escape arrive here as IDOK and IDCANCEL and are ignored on purpose.
        if (LOWORD(wParam) == kEnglishRadio) setPermanentLabel(dialog, false);
        if (LOWORD(wParam) == kFrenchRadio) setPermanentLabel(dialog, true);
        return TRUE;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are used by the system, so they are masked before comparing
        // with SC_CLOSE; other system commands get default handling.
        if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
        onCloseLanguageDialog(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

void chooseLanguage() {
    INT_PTR permanent = DialogBoxParamA(gApp.instance, "LANG_DLG", gApp.frame, languageDlgProc, 0);
    const char* name = gApp.french ? kFrenchName : "English";
    // A permanent choice stores the name under Language and sets TempLanguage to "None"; a one-run
    // choice stores "?" so the next start asks again, and keeps the name in TempLanguage to
    // preselect it.
    if (permanent == 1) {
        writeSetting(kSettingsSubkey, "Language", name);
        writeSetting(kSettingsSubkey, "TempLanguage", "None");
    } else {
        writeSetting(kSettingsSubkey, "Language", "?");
        writeSetting(kSettingsSubkey, "TempLanguage", name);
    }
}

void decideLanguage(bool windowsNT) {
    char version[kLanguageBufferSize] = "X";
    readSetting(kSettingsSubkey, "Version", "X", version, kLanguageBufferSize);
    // Same version as stored: the stored language applies, or the dialog runs when none is stored,
    // and no greeting is shown.
    if (std::strcmp(version, kVersionLabel) == 0) {
        applyLanguageInitial(readLanguageInitial("Language", kLanguageBufferSize));
        return;
    }
    if (windowsNT) showMessage(kNTWarning, kStartupCaption, MB_OK | MB_ICONSTOP);
    questionBeep();
    // Written before the language is decided, so the next start with this version takes the quiet
    // branch above.
    writeSetting(kSettingsSubkey, "Version", kVersionLabel);
    char language = readLanguageInitial("Language", kLanguageBufferSize);
    // Compares only the first three characters with the label: a never-stored "X" differs and
    // always brings the dialog, while a change past those three characters keeps the stored
    // language.
    if (std::strncmp(version, kVersionLabel, 3) != 0) {
        // A new major version asks again, starting from the stored choice.
        if (language == 'F') gApp.french = true;
        chooseLanguage();
    } else {
        applyLanguageInitial(language);
    }
    // The greeting follows the language just decided.
    if (gApp.french) {
        showMessage(kFrenchWelcome, kFrenchWelcomeCaption, MB_OK | MB_ICONINFORMATION);
    } else {
        showMessage(kEnglishWelcome, kEnglishWelcomeCaption, MB_OK | MB_ICONINFORMATION);
    }
}
