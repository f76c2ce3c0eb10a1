// Real input: keys and mouse clicks through SendInput, which Wine queues for the window
// under the pointer or with the focus, as it does for the X server's own events.
#include "Soak.h"

namespace {

// A running total of the events that SendInput accepted. SendInput counts only the events it
// inserted, so blocked input shows up as a shortfall here.
long sent = 0;

// Each call's events go to SendInput in one batch, so the system queues them together without
// other input in between.
void send(std::vector<INPUT>& inputs) {
    if (inputs.empty()) return;
    sent += static_cast<long>(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)));
}

INPUT keyInput(WORD key, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = flags;
    return input;
}

// With KEYEVENTF_UNICODE the character rides in wScan with wVk left at zero. The window gets it as
// typed text, whatever the keyboard layout.
INPUT characterInput(wchar_t character, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | flags;
    return input;
}

// Pressed in this order and released in the reverse order.
constexpr struct {
    Modifier modifier;
    WORD key;
} kModifierKeys[] = {{kCtrl, VK_CONTROL}, {kShift, VK_SHIFT}, {kAlt, VK_MENU}};

INPUT mouseInput(POINT point, DWORD flags) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute coordinates span 0 to 65535 across the primary screen. For example, with a width of
    // 1920, x = 959 becomes MulDiv(959, 65535, 1919), about 32750. The guard keeps the divisor
    // from being zero.
    input.mi.dx = MulDiv(point.x, 65535, width > 1 ? width - 1 : 1);
    input.mi.dy = MulDiv(point.y, 65535, height > 1 ? height - 1 : 1);
    // Every event also moves, so the button down and up land on the point too.
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

}  // namespace

void pressKey(WORD key, unsigned modifiers) {
    std::vector<INPUT> inputs;
    for (const auto& m : kModifierKeys)
        if (modifiers & m.modifier) inputs.push_back(keyInput(m.key, 0));
    inputs.push_back(keyInput(key, 0));
    inputs.push_back(keyInput(key, KEYEVENTF_KEYUP));
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it)
        if (modifiers & it->modifier) inputs.push_back(keyInput(it->key, KEYEVENTF_KEYUP));
    send(inputs);
}

void typeBytes(const std::string& bytes) {
    std::vector<INPUT> inputs;
    for (char byte : bytes) {
        wchar_t character = 0;
        // Each byte is read as code page 1252 and sent as its Unicode character. A byte that does
        // not convert to exactly one character is dropped.
        if (MultiByteToWideChar(1252, 0, &byte, 1, &character, 1) != 1) continue;
        inputs.push_back(characterInput(character, 0));
        inputs.push_back(characterInput(character, KEYEVENTF_KEYUP));
    }
    send(inputs);
}

void clickAt(POINT point) {
    std::vector<INPUT> inputs = {mouseInput(point, 0), mouseInput(point, MOUSEEVENTF_LEFTDOWN),
                                 mouseInput(point, MOUSEEVENTF_LEFTUP)};
    send(inputs);
}

// Split into three batches with pauses, so the target sees the button held down before the move,
// and the move before the release.
void dragFromTo(POINT from, POINT to) {
    std::vector<INPUT> inputs = {mouseInput(from, 0), mouseInput(from, MOUSEEVENTF_LEFTDOWN)};
    send(inputs);
    Sleep(50);
    inputs = {mouseInput(to, 0)};
    send(inputs);
    Sleep(50);
    inputs = {mouseInput(to, MOUSEEVENTF_LEFTUP)};
    send(inputs);
}

POINT centreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Away from the edges, where a click could land on the neighbour.
POINT pointInside(const RECT& rect, Dice& dice) {
    // Keeps a fifth of the size off each side. For example, left 100 and right 200 give a margin
    // of 20, so x falls between 120 and 179.
    const int marginX = (rect.right - rect.left) / 5;
    const int marginY = (rect.bottom - rect.top) / 5;
    return {dice.between(rect.left + marginX, rect.right - 1 - marginX),
            dice.between(rect.top + marginY, rect.bottom - 1 - marginY)};
}

long inputEventsSent() { return sent; }
