/*
 * Runs the editor inside the test's own thread, with a base class that each GUI test builds on.
 * SetUp clears settings and the beep log, installs the beep observer and gives each test an empty
 * temporary folder named after its suite and test. Input is posted to the frame or sent with
 * SendInput, and pump then dispatches messages until the editor falls idle. TearDown stops
 * answering popups, pumps, checks that every expected modal appeared, then shuts the editor down.
 * The free functions read the clipboard and build answers for file dialogs.
 */
#include "harness/EditorTest.h"

#include <dlgs.h>

#include <fstream>
#include <sstream>

#include "app/Startup.h"
#include "harness/PopupMenu.h"

// Static because recordBeep is handed over as a plain function pointer; SetUp empties it for each
// test.
std::vector<UINT> EditorTest::beeps_;

namespace {
// A test starts from an empty folder, so no file of an earlier run prompts an overwrite.
void removeFolderFiles(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            std::string file = folder + "\\" + found.cFileName;
            SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(file.c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}
}  // namespace

void EditorTest::recordBeep(UINT type) { beeps_.push_back(type); }

void EditorTest::SetUp() {
    clearSettings();
    beeps_.clear();
    setBeepObserver(recordBeep);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Google Test names of parameterised tests contain '/', which would otherwise be read as a
    // path separator.
    folder_ = std::string(temp) + "vorlix-gui-" + test->test_suite_name() + "-" + test->name();
    for (char& c : folder_) {
        if (c == '/') c = '-';
    }
    // If the folder already exists this call fails harmlessly and the cleanup below empties it.
    CreateDirectoryA(folder_.c_str(), nullptr);
    removeFolderFiles(folder_);
}

void EditorTest::TearDown() {
    // Popup answers stop first, and the pump lets posted work finish before the expectations are
    // checked; the beep observer is removed only after shutdown.
    stopAnsweringPopupMenus();
    pump(50);
    modals.verifyAllMet();
    shutdownEditor();
    setBeepObserver(nullptr);
}

void EditorTest::start(const char* commandLine) {
    ASSERT_TRUE(startEditor(GetModuleHandleA(nullptr), commandLine, SW_SHOW));
    pump();
}

void EditorTest::startQuiet(const char* commandLine) {
    seedSetting("Version", "1.1b Field Test");
    seedSetting("Language", "English");
    start(commandLine);
}

// Returns only once no message has arrived for idleMilliseconds; each message restarts the count,
// so pump(50) lasts at least 50 ms past the last one. WM_QUIT is recorded in quitPosted_ instead
// of being dispatched, and an empty queue waits up to 10 ms for new input.
void EditorTest::pump(DWORD idleMilliseconds) {
    DWORD lastMessage = GetTickCount();
    for (;;) {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitPosted_ = true;
            } else {
                processLoopMessage(message);
            }
            lastMessage = GetTickCount();
        } else if (GetTickCount() - lastMessage >= idleMilliseconds) {
            return;
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
}

void EditorTest::postToFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    PostMessageA(gApp.frame, message, wParam, lParam);
    pump();
}

void EditorTest::command(int id) { postToFrame(WM_COMMAND, id); }

// SendInput goes to the foreground window, hence the SetForegroundWindow call; Ctrl+End is sent as
// Ctrl down, End down, End up, Ctrl up, since modifiers are released in reverse order.
void EditorTest::pressKey(WORD virtualKey, std::vector<WORD> modifiers) {
    SetForegroundWindow(gApp.frame);
    pump(50);
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD key, DWORD flags) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD modifier : modifiers) add(modifier, 0);
    add(virtualKey, 0);
    add(virtualKey, KEYEVENTF_KEYUP);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) add(*it, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    pump();
}

std::string EditorTest::title() const { return windowText(gApp.frame); }

bool EditorTest::grayed(int id) const {
    return (GetMenuState(GetMenu(gApp.frame), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

std::string EditorTest::menuLabel(int position) const {
    char label[128] = {};
    GetMenuStringA(GetMenu(gApp.frame), position, label, sizeof label, MF_BYPOSITION);
    return label;
}

std::string EditorTest::tempPath(const std::string& name) const { return folder_ + "\\" + name; }

std::string EditorTest::writeFile(const std::string& name, const std::string& contents) {
    std::string path = tempPath(name);
    // Binary mode writes "\r\n" unchanged.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::string EditorTest::readFile(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// The text is only set on the control, with no focus change or commit, so the grid holds it as an
// uncommitted edit.
void EditorTest::typeIntoGrid(int row, int column, const std::string& text) {
    HWND control = GetDlgItem(gApp.frame, 1000 + 10 * row + column);
    ASSERT_NE(control, nullptr);
    SetWindowTextA(control, text.c_str());
}

// Empty when the clipboard cannot be opened or holds no CF_TEXT data.
std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void answerFileDialog(HWND dialog, const std::string& path) {
    // The explorer-style dialog keeps the name in a combo box; older layouts in an edit.
    HWND name = GetDlgItem(dialog, cmb13);
    if (name == nullptr) name = GetDlgItem(dialog, edt1);
    SetWindowTextA(name, path.c_str());
    clickButton(dialog, IDOK);
}

// Each expectation gives a caption, no message text, and a callback that types the path and
// presses OK.
ModalExpectation openDialogChoosing(const std::string& path, const std::string& caption) {
    return {caption, std::nullopt, [path](HWND dialog) { answerFileDialog(dialog, path); }};
}

ModalExpectation saveDialogChoosing(const std::string& path, const std::string& caption) {
    return {caption, std::nullopt, [path](HWND dialog) { answerFileDialog(dialog, path); }};
}

ModalExpectation fileDialogCancelled(const std::string& caption) {
    return {caption, std::nullopt, [](HWND dialog) { clickButton(dialog, IDCANCEL); }};
}
