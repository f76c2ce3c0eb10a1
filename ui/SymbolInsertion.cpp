/*
 * Puts a byte into an edit control, either as a typed character or, for control codes, through a
 * one-byte CF_TEXT clipboard paste. Also shows decimal codes in a message box.
 */
#include "ui/SymbolInsertion.h"

#include "ui/Ui.h"

namespace {

constexpr UINT kFrenchShowDecimal = 72;

bool placeOnClipboard(HWND owner, char byte) {
    if (!OpenClipboard(owner)) return false;
    bool placed = false;
    if (EmptyClipboard()) {
        // Two bytes hold the symbol and its terminator. Once SetClipboardData succeeds the
        // clipboard owns the memory, so it is freed only on failure.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 2);
        if (char* text = memory ? static_cast<char*>(GlobalLock(memory)) : nullptr) {
            text[0] = byte;
            text[1] = '\0';
            GlobalUnlock(memory);
            placed = SetClipboardData(CF_TEXT, memory) != nullptr;
        }
        if (memory && !placed) GlobalFree(memory);
    }
    CloseClipboard();
    return placed;
}

}  // namespace

void insertSymbol(HWND control, unsigned char byte) {
    if (byte >= ' ') {
        SendMessageA(control, WM_CHAR, byte, 0);
    } else if (placeOnClipboard(GetParent(control), static_cast<char>(byte))) {
        SendMessageA(control, WM_PASTE, 0, 0);
    }
}

void showDecimalCodes(HWND owner, const std::string& codes) {
    const std::string caption = localText("Show decimal", kFrenchShowDecimal);
    MessageBoxA(owner, codes.c_str(), caption.c_str(), MB_OK);
}
