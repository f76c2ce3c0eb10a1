// Base fixture of the GUI tests: runs the editor's own start-up in this process, drives it
// through the real message loop, answers its modal windows and records its beeps.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/CommandIds.h"
#include "ui/Ui.h"
#include "harness/ModalWatcher.h"
#include "harness/Registry.h"

constexpr UINT kSimpleBeep = 0xFFFFFFFF;

class EditorTest : public testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Start-up as WinMain runs it, then the loop until idle. Expect start-up's modal
    // windows before calling it.
    void start(const char* commandLine = nullptr);
    // English interface, no first-run messages.
    void startQuiet(const char* commandLine = nullptr);

    // Runs the editor's message loop until no message has arrived for idleMilliseconds.
    void pump(DWORD idleMilliseconds = 150);
    // A menu command or accelerator as the frame receives it.
    void command(int id);
    // A key press as the user types it (modifiers: any of VK_CONTROL, VK_SHIFT, VK_MENU).
    void pressKey(WORD virtualKey, std::vector<WORD> modifiers = {});
    void postToFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    std::string title() const;
    bool grayed(int id) const;
    std::string menuLabel(int position) const;  // of the menu bar
    bool quitPosted() const { return quitPosted_; }
    const std::vector<UINT>& beeps() const { return beeps_; }
    void clearBeeps() { beeps_.clear(); }

    // A file in this test's temporary folder, and its full path.
    std::string writeFile(const std::string& name, const std::string& contents);
    std::string tempPath(const std::string& name) const;
    std::string readFile(const std::string& path) const;

    // Puts text into a grid control (row r, column k: identifier 1000 + 10 r + k) as if
    // the user had typed it; commits pick it up.
    void typeIntoGrid(int row, int column, const std::string& text);
    // Commits the rows as the user does, with Ctrl+End (the alert looks only at modified).
    void commitRows() { pressKey(VK_END, {VK_CONTROL}); }

    ModalWatcher modals;

private:
    static void recordBeep(UINT type);
    std::string folder_;
    bool quitPosted_ = false;
    static std::vector<UINT> beeps_;
};

// The clipboard's text (CF_TEXT), empty when there is none.
std::string clipboardText();

// Answers for the common dialogs: type a path into the name box and press OK, or Cancel.
void answerFileDialog(HWND dialog, const std::string& path);
ModalExpectation openDialogChoosing(const std::string& path,
                                    const std::string& caption = "Vorlix - Open file");
ModalExpectation saveDialogChoosing(const std::string& path,
                                    const std::string& caption = "Vorlix - Save file");
ModalExpectation fileDialogCancelled(const std::string& caption);
