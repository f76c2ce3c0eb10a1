#include "EditorWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr char kSettingsKey[] = "Software\\Tarnwell\\Vorlix";
constexpr DWORD kStartMilliseconds = 60000;
// The description of grid row r is the frame's child 1001 + 10 r.
constexpr int kFirstDescription = 1001;
constexpr int kGridRows = 7;
// The sample's first definition in the engine's order.
constexpr char kFirstSampleDescription[] = "alef";

void writeSetting(const char* name, const char* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kSettingsKey, &key), ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(lstrlenA(value) + 1));
    RegCloseKey(key);
}

HWND helpWindow() { return FindWindowA("MS_WINHELP", nullptr); }
}  // namespace

void seedQuietSettings() {
    writeSetting("Version", "1.1b Field Test");
    writeSetting("Language", "English");
}

HWND waitForFrame(const Program& editor) {
    return editor.waitForWindow("Vorlix", kStartMilliseconds);
}

void expectSampleShown(HWND frame) {
    // The frame shows before the document is read; the title names it once it is.
    const std::string title = "arabic.qfm : Vorlix";
    for (int tries = 0; tries < 300 && textOf(frame) != title; ++tries) Sleep(100);
    ASSERT_EQ(textOf(frame), title);
    EXPECT_EQ(textOf(GetDlgItem(frame, kFirstDescription)), kFirstSampleDescription);
    for (int row = 0; row < kGridRows; ++row)
        EXPECT_NE(textOf(GetDlgItem(frame, kFirstDescription + 10 * row)), "") << "row " << row;
}

void expectHelpOpensOnF1(const Program& editor, HWND frame) {
    // A posted key goes through the editor's own loop and its accelerators, as a typed one.
    PostMessageA(frame, WM_KEYDOWN, VK_F1, 1);
    PostMessageA(frame, WM_KEYUP, VK_F1, 0xC0000001);
    HWND help = nullptr;
    for (int tries = 0; tries < 200 && help == nullptr; ++tries) {
        help = helpWindow();
        if (help == nullptr) Sleep(100);
    }
    ASSERT_NE(help, nullptr) << "F1 opened no help window";
    Sleep(1000);  // a failure message would come with or just after the window
    DWORD viewer = 0;
    GetWindowThreadProcessId(help, &viewer);
    EXPECT_EQ(shownDialogOf(editor.id()), nullptr) << "the editor shows a message";
    EXPECT_EQ(shownDialogOf(viewer), nullptr) << "the help viewer shows a message";
    PostMessageA(help, WM_CLOSE, 0, 0);
}

void closeEditor(Program& editor, HWND frame) {
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(editor.wait(20000), std::optional<DWORD>(0)) << "the editor did not end";
}
