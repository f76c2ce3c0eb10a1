// The journal of a run and the watch beside it: once a second the watch checks that the
// editor still runs, that no debugger has come for it, and that its frame answers.
#include <cstdio>
#include <deque>

#include "Soak.h"

namespace {

constexpr DWORD kHangMilliseconds = 30000;
constexpr UINT kProbeMilliseconds = 2000;
constexpr std::size_t kRecentActions = 40;

// Ready before main, since a failure can come before anything else.
struct Lock {
    Lock() { InitializeCriticalSection(&section); }
    CRITICAL_SECTION section;
} lock;
std::FILE* journalFile = nullptr;
std::deque<std::string> recent;
volatile LONG exitExpected = 0;
Editor watched;
DWORD journalStart = 0;

struct Locked {
    Locked() { EnterCriticalSection(&lock.section); }
    ~Locked() { LeaveCriticalSection(&lock.section); }
};

void checkEditor(DWORD& lastAnswer) {
    if (!exitExpected && WaitForSingleObject(watched.process, 0) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(watched.process, &code);
        char text[96];
        std::snprintf(text, sizeof text, "crash: Vorlix.exe ended by itself, exit code 0x%08lX", code);
        fail(text);
    }
    if (processRunning("winedbg.exe")) fail("crash: Wine's debugger is running (a program faulted)");
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(watched.frame, WM_NULL, 0, 0, SMTO_NORMAL, kProbeMilliseconds, &result)) {
        lastAnswer = GetTickCount();
    } else if (GetTickCount() - lastAnswer >= kHangMilliseconds && !exitExpected) {
        fail("hang: the frame has not answered for 30 s");
    }
}

DWORD WINAPI watch(void*) {
    DWORD lastAnswer = GetTickCount();
    for (;;) {
        Sleep(1000);
        checkEditor(lastAnswer);
    }
}

}  // namespace

void openJournal(const std::string& path) {
    journalStart = GetTickCount();
    if (!path.empty()) journalFile = std::fopen(path.c_str(), "w");
}

void journal(const Run& run, const std::string& what) {
    Locked locked;
    char line[512];
    std::snprintf(line, sizeof line, "%6d %7.1f s  %s", run.tally.actions,
                  (GetTickCount() - journalStart) / 1000.0, what.c_str());
    recent.push_back(line);
    if (recent.size() > kRecentActions) recent.pop_front();
    if (journalFile) {
        std::fprintf(journalFile, "%s\n", line);
        std::fflush(journalFile);
    }
}

void fail(const std::string& why) {
    EnterCriticalSection(&lock.section);
    if (!recent.empty()) std::printf("soak: the last actions:\n");
    for (const std::string& line : recent) std::printf("  %s\n", line.c_str());
    std::printf("soak: FAILED: %s\n", why.c_str());
    std::fflush(stdout);
    if (journalFile) std::fflush(journalFile);
    // Left running for the screenshot; the script ends the prefix's processes.
    TerminateProcess(GetCurrentProcess(), 1);
    for (;;) Sleep(1000);
}

void startWatch(const Editor& editor) {
    watched = editor;
    CloseHandle(CreateThread(nullptr, 0, watch, nullptr, 0, nullptr));
}

void expectEditorExit() { InterlockedExchange(&exitExpected, 1); }
