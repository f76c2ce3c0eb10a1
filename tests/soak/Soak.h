// The soak driver: runs the real Vorlix.exe in its own Wine prefix and drives it with
// seeded random input for a while, watching it for crashes and hangs (tools/soak.sh).
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// Every choice of a run comes from here, so that a seed names a run.
class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool percent(int chance) { return between(1, 100) <= chance; }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }
    // An entry of a table drawn by its weight member.
    template <class Entry>
    const Entry& weighted(const std::vector<Entry>& table) {
        int total = 0;
        for (const Entry& entry : table) total += entry.weight;
        int roll = between(1, total);
        for (const Entry& entry : table) {
            roll -= entry.weight;
            if (roll <= 0) return entry;
        }
        return table.back();
    }

private:
    std::mt19937 engine_;
};

struct Editor {
    HANDLE process = nullptr;
    DWORD processId = 0;
    HWND frame = nullptr;
};

// What a run has done, for the summary.
struct Tally {
    int actions = 0;
    std::map<std::string, int> byAction;
    std::map<std::string, int> dialogs;  // each dialog counted once, by caption
    std::set<HWND> dialogsSeen;
};

// A name for a file dialog; an empty path stands for a fresh copy of the sample.
struct FileChoice {
    int weight;
    std::string path;
};

struct Run {
    explicit Run(unsigned seed) : dice(seed) {}
    Editor editor;
    Dice dice;
    std::string scratch;  // Windows path of the folder the editor may write to
    std::string sample;   // the sample, only ever copied into the scratch folder
    int sampleCopies = 0;
    std::vector<FileChoice> openChoices;
    std::vector<FileChoice> saveChoices;
    Tally tally;
    // Set by a click on a type button: the popup menu beside it is the type selector.
    bool typeMenuExpected = false;
    RECT typeButton = {};
};

// Input.cpp: real input through SendInput, to whichever window has the focus.
enum Modifier : unsigned { kNoModifier = 0, kCtrl = 1, kShift = 2, kAlt = 4 };
void pressKey(WORD key, unsigned modifiers = kNoModifier);
// Code page 1252 bytes, typed as the characters they stand for.
void typeBytes(const std::string& bytes);
void clickAt(POINT point);
void dragFromTo(POINT from, POINT to);
POINT centreOf(const RECT& rect);
POINT pointInside(const RECT& rect, Dice& dice);
long inputEventsSent();

// EditorWindows.cpp: the editor's windows seen from this process.
std::string className(HWND window);
std::string caption(HWND window);
HWND findFrame(DWORD processId);
// The dialog or message box the user would answer now: visible and enabled.
HWND activeDialog(DWORD processId);
HWND openMenu(DWORD processId);
bool hasDocument(HWND frame);
// The dialog's control when the user can reach it (visible and enabled), else null.
HWND usableItem(HWND dialog, int id);
std::string controlText(HWND control);
bool setControlText(HWND control, const std::string& text);
// A button's click as its dialog receives it.
void postClick(HWND dialog, int id);
bool processRunning(const char* exeName);

// Watch.cpp: the journal of actions, failure and the watch for crashes and hangs.
void openJournal(const std::string& path);
void journal(const Run& run, const std::string& what);
[[noreturn]] void fail(const std::string& why);
void startWatch(const Editor& editor);
void expectEditorExit();

// Actions.cpp: one random action, on the open menu, the active dialog or the frame.
void step(Run& run);
// The gentlest way out of a dialog: Cancel (or No first), No, OK, else the close box.
void dismissDialog(HWND dialog, bool preferNo);
void noteDialog(Run& run, HWND dialog);
