/*
 * Gives the definition dialogs edit boxes limited to a field's capacity, plus the Insert symbol,
 * Show decimal and Help commands. Each command acts on whichever of the dialog's edit boxes has
 * the focus. focusedBox finds that box, and boxText reads it with a spare byte so that an overlong
 * text can be told apart and refused.
 */
#include "dialogs/DefinitionDialog.h"

#include <string>

#include "dialogs/SymbolDialogs.h"
#include "format/CodeList.h"
#include "ui/CommandIds.h"
#include "ui/SymbolInsertion.h"
#include "ui/Ui.h"

namespace {

constexpr int kFrenchHelpBuffer = 1024;  // the French help texts run past 256 bytes

// A box's text with room for one byte more than a field holds, so that an overlong text
// (set by a program, not typed) shows as such.
std::string boxText(HWND box) {
    // GetWindowTextA keeps one byte for the terminator, so with a capacity of 8 the buffer is 10
    // and up to 9 bytes come back; a 9-byte result is longer than any field.
    char text[kFieldCapacity + 2] = {};
    GetWindowTextA(box, text, sizeof text);
    return text;
}

}  // namespace

void DefinitionDialog::fillBox(int id, const char* text) const {
    // The limit binds typing only; SetDlgItemTextA can still put a longer text in the box.
    SendDlgItemMessageA(dialog(), id, EM_LIMITTEXT, kFieldCapacity, 0);
    SetDlgItemTextA(dialog(), id, text);
}

void DefinitionDialog::readBox(int id, FieldText& text) const {
    GetDlgItemTextA(dialog(), id, text, sizeof text);
}

void DefinitionDialog::setBoxFont(int id, HFONT font) const {
    SendDlgItemMessageA(dialog(), id, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

bool DefinitionDialog::onCommand(int id, int) {
    // Each of the three commands counts as handled even when no edit box has the focus; any other
    // id returns false.
    switch (id) {
    case kCmdInsertSymbol:
        if (HWND box = focusedBox()) insertSymbolInto(box);
        return true;
    case kCmdShowDecimal:
        if (HWND box = focusedBox()) showDecimalOf(box);
        return true;
    case kCmdHelp: showHelp(); return true;
    default: return false;
    }
}

HWND DefinitionDialog::focusedBox() const {
    HWND focus = GetFocus();
    char className[16] = {};
    if (focus == nullptr || GetParent(focus) != dialog()) return nullptr;
    GetClassNameA(focus, className, sizeof className);
    // The focus must be a direct child of this dialog and of the Edit class, compared without
    // case, so a focused button or a box of another window gives null.
    return lstrcmpiA(className, "Edit") == 0 ? focus : nullptr;
}

void DefinitionDialog::insertSymbolInto(HWND box) const {
    if (boxText(box).size() > kFieldCapacity) return;
    const int symbol = chooseSymbol(symbolFace_);
    if (symbol != 0) insertSymbol(box, static_cast<unsigned char>(symbol));
    SetFocus(box);
}

void DefinitionDialog::showDecimalOf(HWND box) const {
    const std::string text = boxText(box);
    if (text.empty() || text.size() > kFieldCapacity) return;
    showDecimalCodes(dialog(), decimalText(text.c_str()));
    SetFocus(box);
}

void DefinitionDialog::showHelp() const {
    const std::string caption = localText(help_.caption, help_.frenchCaption);
    const std::string text = localText(help_.text, help_.frenchText, kFrenchHelpBuffer);
    MessageBoxA(dialog(), text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}
