// Starting the shipped programs as a user would and looking at what they show, from a
// test process in the same Wine prefix.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A program started with CreateProcess; ended (if still running) when it goes.
class Program {
public:
    Program(const std::string& executable, const std::string& arguments);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    DWORD id() const { return process_.dwProcessId; }
    // Waits for the program to end; its exit code, or nothing on a timeout.
    std::optional<DWORD> wait(DWORD milliseconds);
    // The first visible top-level window of this class that the program owns, waiting up
    // to the given time for it.
    HWND waitForWindow(const char* windowClass, DWORD milliseconds) const;

private:
    PROCESS_INFORMATION process_ = {};
};

// Runs a console program to its end; its standard output, or nothing when it did not
// start or end within the time.
std::optional<std::string> runForOutput(const std::string& executable,
                                        const std::string& arguments, DWORD milliseconds);

// A window's text, asked of its owner (so that edit controls of another process answer
// with what they show).
std::string textOf(HWND window);
// A dialog or message box of the given process, when one is shown.
HWND shownDialogOf(DWORD processId);

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

// A registry value as text (REG_SZ) or number (REG_DWORD); nothing when absent.
std::optional<std::string> registryText(HKEY root, const std::string& key, const char* name);
std::optional<DWORD> registryNumber(HKEY root, const std::string& key, const char* name);
bool registryKeyExists(HKEY root, const std::string& key);

// The target and arguments of a shortcut (.lnk).
struct ShortcutTarget {
    std::string path;
    std::string arguments;
};
std::optional<ShortcutTarget> readShortcut(const std::string& linkPath);

// Whether a new process sees the font family: fonts added to the system reach processes
// that start after them.
bool systemListsFont(const std::string& family);

// An environment variable the test run sets; fails the test when it is missing.
std::string requiredEnvironment(const char* name);
