/*
 * Starts programs through CreateProcessA and looks at them from the test process. Program owns one
 * started process, ends it on destruction if it still runs, and finds its windows by enumerating
 * every top-level window and matching owner, visibility and class. runForOutput sends a console
 * program's standard output and error into one anonymous pipe and reads it only after the program
 * has ended. The remaining helpers read files, registry values, shortcut targets through the shell
 * link COM object, and environment variables. systemListsFont starts a fresh copy of the test
 * executable and reads its answer from the exit code.
 */
#include "Programs.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>
#include <vector>

namespace {
// Poll step for waitForWindow; the wait is counted in these steps rather than clocked, so time
// spent searching adds to the real wait.
constexpr DWORD kPollMilliseconds = 100;

// The executable is quoted so that a path with spaces stays one argument; ("C:\a b\x.exe",
// "--version") gives "\"C:\a b\x.exe\" --version". Arguments go in as given, so callers quote
// their own.
std::string commandLine(const std::string& executable, const std::string& arguments) {
    std::string line = "\"" + executable + "\"";
    if (!arguments.empty()) line += " " + arguments;
    return line;
}

// Carried through EnumWindows' LPARAM to matchWindow; found stays null until a window matches.
struct WindowSearch {
    DWORD processId;
    const char* windowClass;
    HWND found;
};

// Returning FALSE stops the enumeration, so found holds the first match in enumeration order.
// Class names are read into a 63-character buffer.
BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (owner == search->processId && IsWindowVisible(window) &&
        std::string(name) == search->windowClass) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findWindowOf(DWORD processId, const char* windowClass) {
    WindowSearch search{processId, windowClass, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
}  // namespace

// When CreateProcessA fails, process_ is zeroed so that started() is false and the destructor
// closes nothing. The command line is passed as a writable buffer because CreateProcessA takes a
// non-const one.
Program::Program(const std::string& executable, const std::string& arguments) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string line = commandLine(executable, arguments);
    if (!CreateProcessA(executable.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process_)) {
        process_ = {};
    }
}

// A zero-timeout wait tells whether the process still runs; only then is it killed, and it gets up
// to 5 seconds to go before both handles are closed.
Program::~Program() {
    if (!started()) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

// Gives nothing both for a process that never started and on a timeout. The exit code is read only
// after the process has signalled its end.
std::optional<DWORD> Program::wait(DWORD milliseconds) {
    if (!started() || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

// Checks about milliseconds / 100 times, with a last check after the final sleep, so a window that
// appears during that sleep is still found. With 0 milliseconds only the last check runs.
HWND Program::waitForWindow(const char* windowClass, DWORD milliseconds) const {
    if (!started()) return nullptr;
    for (DWORD waited = 0; waited < milliseconds; waited += kPollMilliseconds) {
        if (HWND window = findWindowOf(process_.dwProcessId, windowClass)) return window;
        Sleep(kPollMilliseconds);
    }
    return findWindowOf(process_.dwProcessId, windowClass);
}

std::optional<std::string> runForOutput(const std::string& executable,
                                        const std::string& arguments, DWORD milliseconds) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return std::nullopt;
    // The child inherits the write end only. Once this process closes its own copy (below),
    // ReadFile reports end of file when the child's copy closes.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    std::string line = commandLine(executable, arguments);
    BOOL started = CreateProcessA(executable.c_str(), line.data(), nullptr, nullptr, TRUE,
                                  CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return std::nullopt;
    }
    // The output of --version and the like fits the pipe; read it after the end.
    bool ended = WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0;
    std::string output;
    char buffer[4096];
    DWORD got = 0;
    while (ended && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    // On a timeout nothing was read; the child is killed and its partial output is discarded.
    if (!ended) TerminateProcess(process.hProcess, 1);
    CloseHandle(readEnd);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ended) return std::nullopt;
    return output;
}

// The answer is limited to 5 seconds, and SMTO_ABORTIFHUNG gives up on a hung owner. If the call
// fails, length stays 0 and the result is empty. A length that does not fit the buffer also gives
// an empty string.
std::string textOf(HWND window) {
    char text[512] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, &length);
    return std::string(text, length < sizeof text ? length : 0);
}

// "#32770" is the system class of dialog boxes, which message boxes use too.
HWND shownDialogOf(DWORD processId) { return findWindowOf(processId, "#32770"); }

bool fileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool folderExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {
// size goes in as the buffer capacity and comes back as the stored byte count. A value over 1024
// bytes, or one of another type, gives nothing.
std::optional<std::vector<BYTE>> registryValue(HKEY root, const std::string& key,
                                               const char* name, DWORD wantedType) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<BYTE> data(1024);
    DWORD type = 0, size = static_cast<DWORD>(data.size());
    LONG result = RegQueryValueExA(opened, name, nullptr, &type, data.data(), &size);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS || type != wantedType) return std::nullopt;
    data.resize(size);
    return data;
}
}  // namespace

// Every trailing zero byte is dropped, whether or not the stored value was terminated; "abc\0" of
// size 4 gives "abc".
std::optional<std::string> registryText(HKEY root, const std::string& key, const char* name) {
    auto data = registryValue(root, key, name, REG_SZ);
    if (!data) return std::nullopt;
    std::string text(data->begin(), data->end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// A REG_DWORD whose stored size is not four bytes is refused before it is read.
std::optional<DWORD> registryNumber(HKEY root, const std::string& key, const char* name) {
    auto data = registryValue(root, key, name, REG_DWORD);
    if (!data || data->size() != sizeof(DWORD)) return std::nullopt;
    return *reinterpret_cast<const DWORD*>(data->data());
}

bool registryKeyExists(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// COM is started and stopped on each call. The result is nothing if COM fails, if the link object
// or its IPersistFile cannot be obtained, or if Load fails. Interfaces are released in the reverse
// order of acquisition.
std::optional<ShortcutTarget> readShortcut(const std::string& linkPath) {
    if (FAILED(CoInitialize(nullptr))) return std::nullopt;
    std::optional<ShortcutTarget> target;
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    std::wstring widePath(linkPath.begin(), linkPath.end());
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkA, reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(widePath.c_str(), STGM_READ))) {
        char path[MAX_PATH] = {}, arguments[MAX_PATH] = {};
        link->GetPath(path, MAX_PATH, nullptr, 0);
        link->GetArguments(arguments, MAX_PATH);
        target = ShortcutTarget{path, arguments};
    }
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
    return target;
}

// The test executable itself answers --lists-font in a new process. Only exit code 0 within 30
// seconds counts; a timeout yields nothing, which never equals 0.
bool systemListsFont(const std::string& family) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    Program check(self, "--lists-font \"" + family + "\"");
    return check.wait(30000) == std::optional<DWORD>(0);
}

// An empty value counts as unset. ADD_FAILURE fails the test but lets it go on, so callers receive
// "" and carry on.
std::string requiredEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        ADD_FAILURE() << name << " is not set: run the installation tests through ctest";
        return "";
    }
    return value;
}
