// The editor's windows seen from another process of the same Wine prefix. Messages that
// wait for an answer all have a time limit: a hung editor must not hang the driver.
#include "Soak.h"

#include <tlhelp32.h>

namespace {

// The time limit, in milliseconds, for every message here that waits for an answer; once it
// passes, the call gives up and the caller gets empty text or false.
constexpr UINT kAnswerMilliseconds = 2000;
// The grid control for row 0, column 0 (1000 + 10·0 + 0 + 1). It exists only while a document is
// open.
constexpr int kFirstGridControl = 1001;

// The filter that EnumWindows carries to collect through its LPARAM, together with the windows
// that pass it.
struct Search {
    DWORD processId;
    const char* className;
    bool enabledOnly;
    std::vector<HWND> found;
};

// Keeps a window only if the given process owns it, it is visible, it is enabled when enabledOnly
// asks for that, and its class name matches exactly. It always returns TRUE, so every top-level
// window is visited.
BOOL CALLBACK collect(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
    if (search.enabledOnly && !IsWindowEnabled(window)) return TRUE;
    if (className(window) == search.className) search.found.push_back(window);
    return TRUE;
}

std::vector<HWND> topLevelWindows(DWORD processId, const char* name, bool enabledOnly) {
    Search search{processId, name, enabledOnly, {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string caption(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

HWND findFrame(DWORD processId) {
    const std::vector<HWND> frames = topLevelWindows(processId, "Vorlix", false);
    return frames.empty() ? nullptr : frames.front();
}

// Of several (an owner disabled under its own modal child never counts), the one in front.
HWND activeDialog(DWORD processId) {
    // "#32770" is the standard dialog class. Requiring enabled windows skips an owner that its own
    // modal child has disabled.
    const std::vector<HWND> dialogs = topLevelWindows(processId, "#32770", true);
    const HWND front = GetForegroundWindow();
    for (HWND dialog : dialogs)
        if (dialog == front) return dialog;
    // When no dialog is in the foreground, the first one enumerated is used.
    return dialogs.empty() ? nullptr : dialogs.front();
}

HWND openMenu(DWORD processId) {
    // "#32768" is the class of an open popup or drop-down menu.
    const std::vector<HWND> menus = topLevelWindows(processId, "#32768", false);
    return menus.empty() ? nullptr : menus.front();
}

bool hasDocument(HWND frame) { return GetDlgItem(frame, kFirstGridControl) != nullptr; }

// Returns the control itself, or null when the control is missing, hidden or disabled, so callers
// can test the result as a flag.
HWND usableItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item && IsWindowVisible(item) && IsWindowEnabled(item) ? item : nullptr;
}

std::string controlText(HWND control) {
    char text[512] = {};
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                             SMTO_NORMAL, kAnswerMilliseconds, &length))
        return "";
    // length is how many characters WM_GETTEXT copied. A count that is not below the buffer size
    // gives an empty string.
    return std::string(text, length < sizeof text ? length : 0);
}

bool setControlText(HWND control, const std::string& text) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                               SMTO_NORMAL, kAnswerMilliseconds, &result) != 0;
}

// Posted rather than sent, so the driver never waits on the dialog's handler. The lParam carries
// the control's handle, as a real BN_CLICKED notification does.
void postClick(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Matches exeName without regard to case against a snapshot of all processes. It returns false if
// the snapshot cannot be taken.
bool processRunning(const char* exeName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
        found = lstrcmpiA(entry.szExeFile, exeName) == 0;
    CloseHandle(snapshot);
    return found;
}
