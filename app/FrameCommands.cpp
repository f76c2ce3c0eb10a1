// The frame's commands: New, Open, Close, Exit, Help and About here; the document's
// commands and the navigation keys go to the open document window.
#include <optional>
#include <string>

#include "app/CommandTable.h"
#include "app/DocumentClose.h"
#include "app/Frame.h"
#include "app/Splash.h"
#include "grid/DocumentWindow.h"
#include "ui/CommandIds.h"
#include "ui/FileDialogs.h"
#include "ui/FrameTitle.h"
#include "ui/Ui.h"

namespace {
constexpr UINT kFrenchHelpFailure = 65;
constexpr char kHelpFailure[] =
    "Unable to load the file \"Vorlix.hlp\".\r\n\nMake sure this file is placed in the same "
    "folder as Vorlix.exe.";

// Closes the open document through the save question; false when the user cancelled.
bool closeWithQuestion() {
    if (gApp.document == nullptr) return true;
    return confirmClose(*gApp.document, CloseMode::AskToSave, true) != 0;
}

void showProperties() {
    if (gApp.document != nullptr) gApp.document->handleMessage(WM_COMMAND, kCmdProperties, 0);
}

void onNew() {
    if (!closeWithQuestion()) return;
    discardDocument();
    enableDocumentMenus(gApp.mainMenu);
    EnableMenuItem(gApp.mainMenu, kCmdSave, MF_BYCOMMAND | MF_GRAYED);
    setTitleNewDocument();
    gApp.document = DocumentWindow::create(gApp.frame, gApp.french, nullptr);
    showProperties();
}

void onOpen() {
    const bool fromCommandLine = gApp.pendingFile.has_value();
    std::optional<std::string> path =
        fromCommandLine ? gApp.pendingFile : openFileDialog(gApp.frame, true);
    if (!path) {
        if (gApp.document == nullptr) focusSeparator();
        return;
    }
    if (gApp.document != nullptr) {
        if (!closeWithQuestion()) return;
        setTitleNoDocument();
        discardDocument();
    }
    setTitleForFile(path->c_str());
    gApp.document = DocumentWindow::create(gApp.frame, gApp.french, path->c_str());
    enableDocumentMenus(gApp.mainMenu);
    if (fromCommandLine) {
        gApp.pendingFile.reset();
        return;
    }
    showProperties();
}

void onClose() {
    if (gApp.document == nullptr || !closeWithQuestion()) return;
    setTitleNoDocument();
    discardDocument();
    focusSeparator();
}

void onExit() {
    if (!closeWithQuestion()) return;
    discardDocument();
    PostQuitMessage(0);
}

// Set once help has been shown, so that the editor closes it when it ends.
bool helpOpened = false;

// WinHelp with a missing file can block for a long time instead of failing, so a missing
// file counts as the failure without calling it.
void onHelp() {
    const char* path = gApp.helpPath.c_str();
    bool opened = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES &&
                  WinHelpA(gApp.frame, path, HELP_CONTENTS, 0);
    if (opened) helpOpened = true;
    if (!opened) {
        std::string text = localText(kHelpFailure, kFrenchHelpFailure);
        showMessage(text.c_str(), gApp.french ? "Vorlix Aide" : "Vorlix Help", MB_OK);
    }
    focusSeparator();
}

// Page and line keys become the scroll bar's actions.
LRESULT scrollDocument(int command) {
    static constexpr int kScrollCodes[] = {SB_PAGEUP, SB_PAGEDOWN, SB_TOP,
                                           SB_BOTTOM, SB_LINEUP,   SB_LINEDOWN};
    if (gApp.document != nullptr) {
        gApp.document->handleMessage(WM_VSCROLL, kScrollCodes[command - kCmdPageUp], 0);
    }
    return 0;
}

LRESULT passToDocument(WPARAM wParam, LPARAM lParam) {
    if (gApp.document == nullptr) return 0;
    return gApp.document->handleMessage(WM_COMMAND, wParam, lParam);
}
}  // namespace

void closeHelp() {
    if (!helpOpened) return;
    WinHelpA(gApp.frame, gApp.helpPath.c_str(), HELP_QUIT, 0);
    helpOpened = false;
}

LRESULT onFrameCommand(WPARAM wParam, LPARAM lParam) {
    const int command = LOWORD(wParam);
    switch (command) {
    case kCmdNew: onNew(); return 0;
    case kCmdOpen: onOpen(); return 0;
    case kCmdClose: onClose(); return 0;
    case kCmdExit: onExit(); return 0;
    case kCmdHelp: onHelp(); return 0;
    case kCmdAbout: showSplash(kAboutSplashMilliseconds); return 0;
    case kCmdPageUp:
    case kCmdPageDown:
    case kCmdFirst:
    case kCmdLast:
    case kCmdLineUp:
    case kCmdLineDown:
        return scrollDocument(command);
    default:
        break;
    }
    if (findMenuItem(command) != nullptr || command == kCmdNextRow) {
        return passToDocument(wParam, lParam);
    }
    return forwardRowNotification(wParam, lParam);
}
