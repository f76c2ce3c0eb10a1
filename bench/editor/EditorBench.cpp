// Times the editor's commands on a large file as a user triggers them: the editor runs in
// this process through the same start-up as WinMain, each command reaches the frame as a
// WM_COMMAND, and its message boxes and dialogs are answered the moment they are activated.
// After every command the result is checked, so a command that did nothing fails the run
// instead of giving a fast figure.
// Usage: editor_bench FILE FIND_TEXT [RUNS]
//   FIND_TEXT: a description only the last record of FILE (in sorted order) holds.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Startup.h"
#include "grid/DocumentWindow.h"
#include "model/Collation.h"
#include "ui/CommandIds.h"
#include "ui/Ui.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kWatchdogMilliseconds = 300000;
constexpr int kFindTextBox = 1004;
constexpr int kDescriptionScopeButton = 1000;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void fail(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("editor_bench: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::fflush(stderr);
    ExitProcess(1);
}

// A stuck modal loop or a wrong answer must end the run, not hang the benchmark.
DWORD WINAPI watchdog(void*) {
    Sleep(kWatchdogMilliseconds);
    std::fprintf(stderr, "editor_bench: no result after %lu s\n", kWatchdogMilliseconds / 1000);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

// Settings as after an earlier run, so no first-run question interrupts start-up.
void seedSettings() {
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Tarnwell\\Vorlix", &key) != ERROR_SUCCESS)
        fail("cannot create the settings key");
    using Setting = std::pair<const char*, const char*>;
    for (const auto& [name, value] :
         {Setting{"Version", "1.1b Field Test"}, Setting{"Language", "English"}}) {
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
    }
    RegCloseKey(key);
}

std::string windowText(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

BOOL CALLBACK appendStaticText(HWND child, LPARAM result) {
    char name[16] = {};
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0)
        *reinterpret_cast<std::string*>(result) += windowText(child);
    return TRUE;
}

void click(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A WH_CBT hook on this thread. It answers the one modal window the running command may
// show: sees it activated, checks its caption and text and answers it; anything else is
// dismissed and fails the run after the command returns. It also notes when the next
// window is created, which splits the Open command into reading and building the grid.
class WindowWatch {
public:
    WindowWatch() {
        instance_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, procedure, nullptr, GetCurrentThreadId());
    }
    ~WindowWatch() {
        UnhookWindowsHookEx(hook_);
        instance_ = nullptr;
    }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    void expect(std::string caption, std::string textStart, std::function<void(HWND)> answer) {
        caption_ = std::move(caption);
        textStart_ = std::move(textStart);
        answer_ = std::move(answer);
        met_ = false;
    }
    void expectNone() { expect("", "", nullptr); }

    // After the command: the expected window came and nothing else did.
    void verify(const char* command) {
        if (!unexpected_.empty())
            fail("%s: unexpected modal window %s", command, unexpected_.c_str());
        if (answer_ && !met_)
            fail("%s: the modal window \"%s\" never came", command, caption_.c_str());
    }

    void watchNextCreation() {
        watching_ = true;
        nextCreation_.reset();
    }
    std::optional<Clock::time_point> nextCreation() const { return nextCreation_; }

private:
    static LRESULT CALLBACK procedure(int code, WPARAM wParam, LPARAM lParam) {
        if (instance_ != nullptr && code == HCBT_ACTIVATE)
            instance_->onActivate(reinterpret_cast<HWND>(wParam));
        else if (instance_ != nullptr && code == HCBT_CREATEWND && instance_->watching_) {
            instance_->nextCreation_ = Clock::now();
            instance_->watching_ = false;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void onActivate(HWND window) {
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::strcmp(name, "#32770") != 0 || !answered_.insert(window).second) return;
        std::string text;
        EnumChildWindows(window, appendStaticText, reinterpret_cast<LPARAM>(&text));
        const std::string caption = windowText(window);
        const bool expected = answer_ && !met_ && caption == caption_ &&
                              text.compare(0, textStart_.size(), textStart_) == 0;
        if (expected) {
            met_ = true;
            answer_(window);
            return;
        }
        unexpected_ = "\"" + caption + "\": " + text;
        for (int id : {IDCANCEL, IDNO, IDOK})
            if (GetDlgItem(window, id)) return click(window, id);
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    static WindowWatch* instance_;
    HHOOK hook_ = nullptr;
    std::string caption_;
    std::string textStart_;
    std::function<void(HWND)> answer_;
    bool met_ = false;
    std::set<HWND> answered_;
    std::string unexpected_;
    bool watching_ = false;
    std::optional<Clock::time_point> nextCreation_;
};
WindowWatch* WindowWatch::instance_ = nullptr;

int beeps = 0;
void countBeep(UINT) { ++beeps; }

// Settles the editor between measurements: the loop runs until nothing arrives for a while.
void pumpUntilIdle(DWORD idleMilliseconds = 100) {
    DWORD last = GetTickCount();
    for (;;) {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) fail("the editor quit");
            processLoopMessage(message);
            last = GetTickCount();
        } else if (GetTickCount() - last >= idleMilliseconds) {
            return;
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
}

// Handles every message already queued, without waiting for more.
void drainQueue() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) fail("the editor quit");
        processLoopMessage(message);
    }
}

DocumentWindow& document() {
    if (gApp.document == nullptr) fail("no document is open");
    return *gApp.document;
}
std::size_t recordCount() { return document().document().table.size(); }
const CharDef& record(std::size_t index) { return document().document().table.at(index); }

// The record index and column of the focused grid control.
std::pair<std::size_t, int> focusedRecord(const char* command) {
    const std::optional<GridCell> cell = document().focusedCell();
    if (!cell) fail("%s: no grid row has the focus", command);
    return {document().topIndex() + static_cast<std::size_t>(cell->row), cell->column};
}

void focusTopRow(int column) {
    SendMessageA(gApp.frame, WM_COMMAND, kCmdFirst, 0);
    SetFocus(GetDlgItem(gApp.frame, rowControlId(0, column)));
    pumpUntilIdle(50);
}

void checkSorted(const char* command) {
    for (std::size_t index = 1; index < recordCount(); ++index)
        if (precedes(record(index), record(index - 1)))
            fail("%s: records %zu and %zu are out of order", command, index - 1, index);
}

// The command's synchronous work: SendMessage returns once the command has run, its
// modal windows included; what it only posts for later (repaints) is not counted.
double timeCommand(WindowWatch& watch, int id, const char* name) {
    beeps = 0;
    const Clock::time_point start = Clock::now();
    SendMessageA(gApp.frame, WM_COMMAND, id, 0);
    const double elapsed = millisecondsSince(start);
    watch.verify(name);
    if (beeps != 0) fail("%s: the editor beeped", name);
    pumpUntilIdle();
    return elapsed;
}

struct Figures {
    std::vector<double> runs;
    void add(double milliseconds) { runs.push_back(milliseconds); }
    void print(const char* name) {
        std::sort(runs.begin(), runs.end());
        const std::size_t half = runs.size() / 2;
        const double median = runs.size() % 2 ? runs[half] : (runs[half - 1] + runs[half]) / 2;
        std::printf("editor %s: median %.0f ms, max %.0f ms (%zu runs)\n", name, median,
                    runs.back(), runs.size());
        std::fflush(stdout);
    }
};

void measureOpen(WindowWatch& watch, const char* file) {
    watch.expectNone();
    const Clock::time_point start = Clock::now();
    if (!startEditor(GetModuleHandleA(nullptr), file, SW_SHOW)) fail("start-up failed");
    const double startUp = millisecondsSince(start);
    // Start-up posted Open; the loop reaches it without waiting for anything. The first
    // window the command creates is the grid's first control, made once the file is read.
    watch.watchNextCreation();
    while (gApp.document == nullptr) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            fail("start-up posted no Open command");
        if (message.message == WM_QUIT) fail("the editor quit");
        processLoopMessage(message);
    }
    const double opened = millisecondsSince(start);
    if (!watch.nextCreation()) fail("open: the Open command created no window");
    const double read =
        std::chrono::duration<double, std::milli>(*watch.nextCreation() - start).count();
    // The fonts are posted to the rows; then every control paints once.
    drainQueue();
    RedrawWindow(gApp.frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    const double shown = millisecondsSince(start);
    pumpUntilIdle();
    watch.verify("open");
    if (windowText(GetDlgItem(gApp.frame, rowControlId(0, kSourceColumn))).empty() &&
        record(0).source[0] != '\0')
        fail("open: the grid does not show the first record");
    std::printf("editor open %zu definitions: %.0f ms\n", recordCount(), shown);
    std::printf("  start-up %.0f ms, Open command %.0f ms (reading and sorting %.0f ms, "
                "then the grid's windows %.0f ms), first paint %.0f ms\n",
                startUp, opened - startUp, read - startUp, opened - read, shown - opened);
    std::fflush(stdout);
}

void checkFindText(const char* text) {
    std::size_t holders = 0;
    for (std::size_t index = 0; index < recordCount(); ++index)
        if (std::strstr(record(index).description, text) != nullptr) ++holders;
    if (holders != 1 || std::strstr(record(recordCount() - 1).description, text) == nullptr)
        fail("\"%s\" is in %zu descriptions; it must be in the last record's only", text, holders);
}

// Focus on the top record; the copy goes in just after it and the view keeps the original.
void measureDuplicate(WindowWatch& watch, int runs) {
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        focusTopRow(kDescriptionColumn);
        const std::size_t before = recordCount();
        const CharDef original = record(0);
        watch.expectNone();
        figures.add(timeCommand(watch, kCmdDuplicate, "Duplicate"));
        if (recordCount() != before + 1 || !record(1).sameFields(original.fields()))
            fail("Duplicate: %zu records instead of %zu, or no copy after the original",
                 recordCount(), before + 1);
    }
    figures.print("Duplicate");
}

// Removes the copies Duplicate made. The question is answered Yes the moment it is
// activated, so the figure is the command's own work plus showing the message box.
void measureRemove(WindowWatch& watch, int runs) {
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        focusTopRow(kDescriptionColumn);
        const std::size_t before = recordCount();
        watch.expect("Vorlix", "Remove the character [", [](HWND box) { click(box, IDYES); });
        figures.add(timeCommand(watch, kCmdRemove, "Remove"));
        if (recordCount() != before - 1)
            fail("Remove: %zu records instead of %zu", recordCount(), before - 1);
    }
    figures.print("Remove");
}

// As a user re-sorts after an edit: the top record's source becomes that of a record in
// the middle of the table, so the record has to move there and keep the focus.
void measureResort(WindowWatch& watch, int runs) {
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        focusTopRow(kSourceColumn);
        const std::size_t before = recordCount();
        const std::string source = record(before / 2).source;
        SetWindowTextA(GetDlgItem(gApp.frame, rowControlId(0, kSourceColumn)), source.c_str());
        watch.expectNone();
        figures.add(timeCommand(watch, kCmdResort, "Re-sort"));
        const auto [index, column] = focusedRecord("Re-sort");
        if (recordCount() != before || index == 0 || source != record(index).source ||
            column != kSourceColumn)
            fail("Re-sort: the edited record did not move to its place with the focus");
        checkSorted("Re-sort");
    }
    figures.print("Re-sort now");
}

// From the top of the table, a description only the last record holds.
void measureFind(WindowWatch& watch, int runs, const std::string& text) {
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        focusTopRow(kSourceColumn);
        watch.expect("Vorlix: Find", "", [text](HWND dialog) {
            SetDlgItemTextA(dialog, kFindTextBox, text.c_str());
            PostMessageA(GetDlgItem(dialog, kDescriptionScopeButton), BM_CLICK, 0, 0);
            click(dialog, IDOK);
        });
        figures.add(timeCommand(watch, kCmdFind, "Find"));
        const auto [index, column] = focusedRecord("Find");
        if (index != recordCount() - 1 || column != kDescriptionColumn)
            fail("Find: the focus is on record %zu column %d, not on the last record's description",
                 index, column);
    }
    figures.print("Find (last record)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: editor_bench FILE FIND_TEXT [RUNS]\n", stderr);
        return 2;
    }
    const char* file = argv[1];
    const std::string findText = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr);
    seedSettings();
    setBeepObserver(countBeep);
    WindowWatch watch;

    measureOpen(watch, file);
    checkFindText(findText.c_str());
    measureDuplicate(watch, runs);
    measureRemove(watch, runs);
    measureResort(watch, runs);
    measureFind(watch, runs, findText);

    shutdownEditor();
    return 0;
}
