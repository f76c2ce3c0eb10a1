#include "harness/PopupMenu.h"

namespace {

constexpr UINT kPollMilliseconds = 50;

PopupMenuAnswer pending;
HHOOK creationHook = nullptr;
UINT_PTR timer = 0;
bool answered = false;

void sendKey(WORD key) {
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// Runs inside the menu's own loop once its window shows.
void CALLBACK poll(HWND, UINT, UINT_PTR, DWORD) {
    HWND menuWindow = FindWindowA("#32768", nullptr);
    if (!menuWindow || !IsWindowVisible(menuWindow) || !pending) return;
    auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    PopupMenuAnswer answer = std::move(pending);
    stopAnsweringPopupMenus();
    answered = true;
    answer(menuWindow, menu);
}

// The timer starts only once a menu window exists: a timer that fires all the time would
// hold back the keyboard input that opens the menu.
LRESULT CALLBACK watchCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !timer) {
        char name[16] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (lstrcmpA(name, "#32768") == 0) timer = SetTimer(nullptr, 0, kPollMilliseconds, poll);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void answerNextPopupMenu(PopupMenuAnswer answer) {
    stopAnsweringPopupMenus();
    pending = std::move(answer);
    answered = false;
    creationHook = SetWindowsHookExA(WH_CBT, watchCreation, nullptr, GetCurrentThreadId());
}

bool popupMenuAnswered() { return answered; }

void stopAnsweringPopupMenus() {
    if (creationHook) UnhookWindowsHookEx(creationHook);
    creationHook = nullptr;
    if (timer) KillTimer(nullptr, timer);
    timer = 0;
    pending = nullptr;
}

void chooseMenuItem(int position) {
    for (int i = 0; i <= position; ++i) sendKey(VK_DOWN);
    sendKey(VK_RETURN);
}

void dismissMenu() { sendKey(VK_ESCAPE); }
