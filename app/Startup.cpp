// Start-up in its fixed order, the message loop and shutdown.
#include "app/Startup.h"

#include <cstring>

#include "app/DocumentClose.h"
#include "app/FileType.h"
#include "app/Frame.h"
#include "app/Language.h"
#include "app/Splash.h"
#include "dialogs/PropertiesDialog.h"
#include "grid/DocumentWindow.h"
#include "grid/FindDialog.h"
#include "grid/TypeSelector.h"
#include "render/TestAndRender.h"
#include "ui/CommandIds.h"
#include "ui/Ui.h"

namespace {
constexpr DWORD kModulePathSize = 260;
constexpr char kWin31Warning[] =
    "This program was not designed to run on Windows 3.1.\nSome features will not work properly.";

std::string modulePath(HINSTANCE instance) {
    char path[kModulePathSize] = {};
    DWORD length = GetModuleFileNameA(instance, path, kModulePathSize);
    // GetModuleFileNameA returns the full buffer size when the path is cut off, so the length is
    // clamped to 259 characters.
    return std::string(path, length < kModulePathSize ? length : kModulePathSize - 1);
}

// The executable's path with "hlp" over its last three characters.
std::string helpPathFor(const std::string& executable) {
    std::string help = executable;
    // For example "editor.exe" becomes "editor.hlp"; a name shorter than three characters is kept
    // as is.
    if (help.size() >= 3) help.replace(help.size() - 3, 3, "hlp");
    return help;
}

// Warns on Windows 3.1; true on Windows NT.
bool checkWindowsVersion() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return false;
    // The warning only informs; start-up carries on either way.
    if (version.dwPlatformId == VER_PLATFORM_WIN32s) {
        MessageBoxA(GetDesktopWindow(), kWin31Warning, "QFM Editor", MB_OK | MB_ICONSTOP);
    }
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void attachMenuAndAccelerators() {
    // Runs after decideLanguage, since the menu resource is picked by gApp.french.
    gApp.mainMenu = LoadMenuA(gApp.instance, gApp.french ? "MAINMENU_FRENCH" : "MAINMENU");
    SetMenu(gApp.frame, gApp.mainMenu);
    gApp.accelerators = LoadAcceleratorsA(gApp.instance, "MAINACCEL");
}
}  // namespace

std::optional<std::string> commandLineFile(const char* commandLine) {
    if (commandLine == nullptr || commandLine[0] == '\0') return std::nullopt;
    std::string name = commandLine;
    // Only a leading quote triggers stripping, and then one trailing quote as well: a quoted "a b"
    // gives a b, while a lone quote leaves an empty name and no file.
    if (name.front() == '"') {
        name.erase(0, 1);
        if (!name.empty() && name.back() == '"') name.pop_back();
    }
    if (name.empty()) return std::nullopt;
    return name;
}

bool startEditor(HINSTANCE instance, const char* commandLine, int showCommand) {
    computeScaleFactors();
    const std::string executable = modulePath(instance);
    gApp.helpPath = helpPathFor(executable);
    if (!registerFrameClass(instance)) return false;

    // gApp.instance is set only once the class is registered; handleLowMemory is stored for the
    // document's low-memory handling.
    gApp.instance = instance;
    gApp.closeForLowMemory = handleLowMemory;
    gApp.frame = createFrameWindow(instance);
    ShowWindow(gApp.frame, showCommand);
    UpdateWindow(gApp.frame);

    // The version check and the language dialog run with the frame already shown, since the dialog
    // is owned by it.
    decideLanguage(checkWindowsVersion());
    attachMenuAndAccelerators();

    gApp.separator = createSeparatorLine();
    SetFocus(gApp.separator);
    InvalidateRect(gApp.frame, nullptr, TRUE);
    UpdateWindow(gApp.frame);

    // The open is posted rather than called, so onOpen runs inside the message loop and reads
    // pendingFile there; file registration and the splash happen only when no file was given.
    gApp.pendingFile = commandLineFile(commandLine);
    if (gApp.pendingFile) {
        PostMessageA(gApp.frame, WM_COMMAND, kCmdOpen, 0);
    } else {
        registerFileType(executable.c_str(), ".qfm", "Vorlix", "Quillform File");
        showSplash(kStartupSplashMilliseconds);
    }
    return true;
}

void processLoopMessage(MSG& message) {
    // Accelerators are tried before dialog navigation, so their keys never reach IsDialogMessageA.
    if (TranslateAcceleratorA(gApp.frame, gApp.accelerators, &message)) return;
    if (IsDialogMessageA(gApp.frame, &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

int runMessageLoop() {
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) processLoopMessage(message);
    return static_cast<int>(message.wParam);
}

void shutdownEditor() {
    delete gApp.document;
    gApp.document = nullptr;
    // closeHelp uses gApp.frame and the help path, so it must come before the frame is destroyed
    // and gApp is reset.
    closeHelp();
    if (gApp.frame != nullptr && IsWindow(gApp.frame)) DestroyWindow(gApp.frame);
    UnregisterClassA(kFrameClassName, gApp.instance);
    // Destroying the frame posts a quit message of its own; it must not end the next loop.
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // Resetting gApp and the other modules' state lets runEditor start again from nothing.
    gApp = AppState{};
    forgetSearch();
    forgetTestAndRender();
    forgetFontChoices();
    releaseTypeMenu();
}

int runEditor(HINSTANCE instance, const char* commandLine, int showCommand) {
    if (!startEditor(instance, commandLine, showCommand)) return 0;
    int exitCode = runMessageLoop();
    shutdownEditor();
    return exitCode;
}
