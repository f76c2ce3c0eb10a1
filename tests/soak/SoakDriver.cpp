// soak.exe: starts Vorlix.exe on a scratch file, drives it at random for a while, closes
// whatever dialogs are open, saves under a new name with Save As and closes the editor.
// Exit status 0 when all of it went through; 1 with the reason otherwise.
//
//   soak.exe --editor EXE --sample QFM --scratch DIR --save QFM --seconds N --seed S
//            [--journal FILE] [--shot-request FILE --shot-done FILE]
// The editor starts on a copy of the sample in the scratch folder.
#include "Soak.h"

#include <dlgs.h>

#include <cstdio>
#include <cstdlib>

#include "app/Language.h"
#include "ui/CommandIds.h"

namespace {

// Limits in milliseconds: the editor's start, the stretch without dialogs that counts as settled,
// the cap on clearing dialogs or finishing Save As, the wait for the process to end after its
// frame is closed, and the wait for the screenshot script.
constexpr DWORD kStartMilliseconds = 60000;
constexpr DWORD kQuietMilliseconds = 1500;
constexpr DWORD kDialogsMilliseconds = 60000;
constexpr DWORD kCloseMilliseconds = 30000;
constexpr DWORD kShotMilliseconds = 20000;

struct Options {
    std::string editor, sample, scratch, save, journal, shotRequest, shotDone;
    // Kept when the arguments do not name them: a 600 s run on seed 1.
    int seconds = 600;
    unsigned seed = 1;
};

// Fails with the usage line before the journal is open, so only that reason is printed.
Options parseOptions(int argc, char** argv) {
    Options options;
    const struct {
        const char* name;
        // A pointer to a member, so that one loop can fill every string option from the table.
        std::string Options::*value;
    } kTexts[] = {{"--editor", &Options::editor},   {"--sample", &Options::sample},
                  {"--scratch", &Options::scratch}, {"--save", &Options::save},
                  {"--journal", &Options::journal}, {"--shot-request", &Options::shotRequest},
                  {"--shot-done", &Options::shotDone}};
    // Arguments are read as name and value pairs; a last name without a value is ignored, unknown
    // names are skipped, and a repeated name takes its later value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        // std::atoi gives 0 for text that is not a number, and then main takes no random steps at
        // all.
        if (name == "--seconds") options.seconds = std::atoi(argv[i + 1]);
        if (name == "--seed") options.seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        for (const auto& text : kTexts)
            if (name == text.name) options.*text.value = argv[i + 1];
    }
    if (options.editor.empty() || options.sample.empty() || options.scratch.empty() || options.save.empty())
        fail("usage: soak.exe --editor EXE --sample QFM --scratch DIR --save QFM --seconds N --seed S");
    return options;
}

void writeSetting(const char* key, const char* name, const char* value) {
    HKEY opened = nullptr;
    // RegCreateKeyA opens the key, or creates it when it does not exist yet.
    if (RegCreateKeyA(HKEY_CURRENT_USER, key, &opened) != ERROR_SUCCESS)
        fail(std::string("cannot write ") + key);
    // The byte count includes the terminating null that REG_SZ data carries.
    RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), lstrlenA(value) + 1);
    RegCloseKey(opened);
}

// As tools/run-editor.sh seeds them: no first-run messages, and no window manager to wait for.
void seedSettings() {
    writeSetting("Software\\Tarnwell\\Vorlix", "Version", kVersionLabel);
    writeSetting("Software\\Tarnwell\\Vorlix", "Language", "English");
    writeSetting("Software\\Wine\\X11 Driver", "Managed", "N");
}

Editor launch(const Options& options, const std::string& file) {
    // Both paths are quoted so that spaces in them survive; the buffer must be writable for
    // CreateProcessA, hence &commandLine[0].
    std::string commandLine = "\"" + options.editor + "\" \"" + file + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(options.editor.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        options.scratch.c_str(), &startup, &started))
        fail("cannot start " + options.editor);
    // Only the process handle is kept, for the waits and the exit code.
    CloseHandle(started.hThread);
    Editor editor{started.hProcess, started.dwProcessId, nullptr};
    // Polls every 100 ms and returns once the frame exists and shows a document; the process
    // ending first is reported as a crash.
    for (DWORD waited = 0; waited < kStartMilliseconds; waited += 100) {
        if (WaitForSingleObject(editor.process, 0) == WAIT_OBJECT_0)
            fail("crash: Vorlix.exe ended while starting");
        editor.frame = findFrame(editor.processId);
        if (editor.frame && hasDocument(editor.frame)) return editor;
        Sleep(100);
    }
    // fail never returns, so the function needs no return statement here.
    fail("Vorlix.exe showed no grid within 60 s");
}

// Cancels dialog after dialog (and escapes menus) until none has come for a moment.
void closeDialogs(Run& run) {
    const DWORD start = GetTickCount();
    DWORD quietSince = start;
    // Ends only after 1500 ms in which neither a menu nor a dialog appeared; each one handled
    // restarts that count.
    while (GetTickCount() - quietSince < kQuietMilliseconds) {
        // The 60 s cap covers the whole call, and the failure names the dialog still showing, if
        // any.
        if (GetTickCount() - start > kDialogsMilliseconds) {
            HWND dialog = activeDialog(run.editor.processId);
            const std::string shown = dialog ? ": \"" + caption(dialog) + "\"" : "";
            fail("dialogs still open after 60 s" + shown);
        }
        // Menus are escaped before dialogs are looked at, since an open menu keeps the dialog from
        // being answered.
        if (openMenu(run.editor.processId)) {
            pressKey(VK_ESCAPE);
            quietSince = GetTickCount();
        } else if (HWND dialog = activeDialog(run.editor.processId)) {
            noteDialog(run, dialog);
            journal(run, "closing \"" + caption(dialog) + "\"");
            dismissDialog(dialog, false);
            quietSince = GetTickCount();
        }
        Sleep(250);
    }
}

HWND awaitFileDialog(Run& run, const char* title) {
    for (DWORD waited = 0; waited < 10000; waited += 100) {
        HWND dialog = activeDialog(run.editor.processId);
        // The caption alone is not enough: only a file dialog has the file name combo (cmb13) or
        // the file name edit (edt1).
        if (dialog && caption(dialog) == title && (GetDlgItem(dialog, cmb13) || GetDlgItem(dialog, edt1))) {
            noteDialog(run, dialog);
            return dialog;
        }
        Sleep(100);
    }
    fail(std::string("no \"") + title + "\" dialog came");
}

HWND nameBox(HWND dialog) {
    // Some file dialogs have the name as a combo box, others as a plain edit control.
    HWND box = GetDlgItem(dialog, cmb13);
    return box ? box : GetDlgItem(dialog, edt1);
}

// Typed as the user types it; set directly only should the keys not have arrived.
void typePath(Run& run, HWND dialog, const std::string& path) {
    HWND box = nameBox(dialog);
    // A combo box keeps its text in an Edit child; the click goes there so the keys reach the
    // text.
    HWND edit = FindWindowExA(box, nullptr, "Edit", nullptr);
    RECT rect = {};
    GetWindowRect(edit ? edit : box, &rect);
    clickAt(centreOf(rect));
    // End and then Shift+Home select the old name, so the typed path replaces it.
    pressKey(VK_END);
    pressKey(VK_HOME, kShift);
    typeBytes(path);
    // Gives the sent keys time to arrive before the text is compared.
    Sleep(500);
    const bool typed = controlText(box) == path;
    if (!typed) setControlText(box, path);
    journal(run, (typed ? "typed " : "set (the typed keys did not arrive) ") + path);
}

void openSomeDocument(Run& run, const std::string& path) {
    PostMessageA(run.editor.frame, WM_COMMAND, kCmdOpen, 0);
    HWND dialog = awaitFileDialog(run, "Vorlix - Open file");
    // Here the path is set directly, not typed.
    setControlText(nameBox(dialog), path);
    postClick(dialog, IDOK);
    Sleep(1000);
    // Fails when the open did not leave a document, as Save As needs one.
    closeDialogs(run);  // the Properties dialog that follows Open
    if (!hasDocument(run.editor.frame)) fail("no document open for the final save");
}

// Answers what comes after the name: the overwrite question with Yes, any report with OK.
void saveAs(Run& run, const std::string& path) {
    PostMessageA(run.editor.frame, WM_COMMAND, kCmdSaveAs, 0);
    HWND dialog = awaitFileDialog(run, "Vorlix - Save file");
    typePath(run, dialog, path);
    postClick(dialog, IDOK);
    const DWORD start = GetTickCount();
    // quiet grows by 250 each pass with no dialog and drops to 0 when any dialog is active, so six
    // quiet passes in a row (1500 ms) end the loop.
    for (DWORD quiet = 0; quiet < kQuietMilliseconds; Sleep(250)) {
        if (GetTickCount() - start > kDialogsMilliseconds) fail("Save As did not finish within 60 s");
        HWND box = activeDialog(run.editor.processId);
        quiet = box ? 0 : quiet + 250;
        // The file dialog itself, while it is still closing, holds the loop without being clicked.
        if (!box || box == dialog) continue;
        noteDialog(run, box);
        journal(run, "after Save As: \"" + caption(box) + "\"");
        // Yes when the box offers it (the overwrite question), else OK.
        postClick(box, usableItem(box, IDYES) ? IDYES : IDOK);
    }
    // The check runs in this process, so the path must name the saved file as this process sees
    // it.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) fail("no saved file: " + path);
}

// The script takes its screenshot of the editor as the run left it.
void awaitScreenshot(const Options& options) {
    // Without a request path the run takes no screenshot.
    if (options.shotRequest.empty()) return;
    // The empty file is the signal to the script.
    if (std::FILE* request = std::fopen(options.shotRequest.c_str(), "w")) std::fclose(request);
    // After 20 s without the done file the run carries on anyway.
    for (DWORD waited = 0; waited < kShotMilliseconds; waited += 100) {
        if (GetFileAttributesA(options.shotDone.c_str()) != INVALID_FILE_ATTRIBUTES) return;
        Sleep(100);
    }
}

void closeEditor(Run& run) {
    // Set before the close is posted, so that the watch does not report the editor's intended end
    // as a crash or hang.
    expectEditorExit();
    PostMessageA(run.editor.frame, WM_CLOSE, 0, 0);
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(run.editor.process, 250) == WAIT_TIMEOUT) {
        if (GetTickCount() - start > kCloseMilliseconds)
            fail("hang: Vorlix.exe did not end after its frame was closed");
        // Questions at closing are answered with No first, so nothing more is written.
        if (HWND dialog = activeDialog(run.editor.processId)) dismissDialog(dialog, true);
    }
    DWORD code = 0;
    GetExitCodeProcess(run.editor.process, &code);
    // A nonzero exit code fails the run even though the editor did end.
    if (code != 0) fail("crash: Vorlix.exe ended with exit code " + std::to_string(code) + " on closing");
}

void printSummary(const Run& run, const Options& options) {
    int dialogs = 0;
    // The total is the sum of the counts per caption.
    for (const auto& seen : run.tally.dialogs) dialogs += seen.second;
    std::printf("soak: seed %u, %d s: %d events (%ld input events), %d dialogs\n", options.seed,
                options.seconds, run.tally.actions, inputEventsSent(), dialogs);
    std::printf("soak: dialogs:");
    for (const auto& seen : run.tally.dialogs) std::printf(" \"%s\" %d;", seen.first.c_str(), seen.second);
    std::printf("\nsoak: actions:");
    for (const auto& done : run.tally.byAction) std::printf(" %s %d;", done.first.c_str(), done.second);
    std::printf("\n");
    std::fflush(stdout);
}

// Mostly Quillform files, so that the sample's definitions stay in play; now and then a
// text file, a file not there, or the rendered text. The first is the working copy.
std::string prepareFiles(Run& run, const Options& options) {
    run.scratch = options.scratch;
    run.sample = options.sample;
    const std::string& s = options.scratch;
    const std::string working = s + "\\arabic.qfm";
    // Weights total 9, so an empty path (a fresh copy of the sample) comes up 3 times in 9, the
    // working copy 2 times in 9.
    run.openChoices = {{3, ""}, {2, working}, {1, s + "\\saved-1.qfm"}, {1, s + "\\saved-2.qfm"},
                       {1, s + "\\sample.txt"}, {1, s + "\\missing.qfm"}};
    // Weights total 5: the working copy is overwritten in 2 saves of 5.
    run.saveChoices = {{2, working}, {1, s + "\\saved-1.qfm"}, {1, s + "\\saved-2.qfm"},
                       {1, s + "\\rendered.txt"}};
    // FALSE lets the copy replace a working file left from an earlier run.
    if (!CopyFileA(options.sample.c_str(), working.c_str(), FALSE))
        fail("cannot copy the sample to " + working);
    return working;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    openJournal(options.journal);
    Run run(options.seed);
    std::printf("soak: seed %u, %d s\n", options.seed, options.seconds);
    std::fflush(stdout);

    // Settings are written before the launch, as the editor reads them at start.
    seedSettings();
    const std::string working = prepareFiles(run, options);
    run.editor = launch(options, working);
    // Started after the launch, since the watch needs the process and its frame.
    startWatch(run.editor);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(options.seconds) * 1000) step(run);

    journal(run, "the end: closing dialogs, Save As " + options.save);
    // Random actions can leave dialogs or menus open, or no document at all; both are settled
    // before the final Save As.
    closeDialogs(run);
    if (!hasDocument(run.editor.frame)) openSomeDocument(run, working);
    saveAs(run, options.save);
    // The summary is printed before the screenshot and the close, so a failure there still leaves
    // it in the output.
    printSummary(run, options);
    awaitScreenshot(options);
    closeEditor(run);
    std::printf("soak: saved %s; Vorlix.exe closed normally\n", options.save.c_str());
    return 0;
}
