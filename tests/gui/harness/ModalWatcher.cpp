/*
 * Watches window creation and activation on this thread through a CBT hook, so tests can answer
 * the editor's modal dialogs in order. The constructor installs the hook and makes this watcher
 * the one the static hook procedure forwards to. onCreate logs the text of every static control,
 * and onActivate checks each dialog-class window against the front of the expectation queue and
 * runs its answer. The helpers post messages instead of sending them, so an answer only queues
 * input that the dialog's own modal loop handles after the hook has returned.
 */
#include "harness/ModalWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// The static hook procedure has no other way to find its watcher: each new watcher takes this
// over, and destroying any watcher clears it.
ModalWatcher* current = nullptr;

std::string className(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

BOOL CALLBACK collectStaticText(HWND child, LPARAM result) {
    auto& text = *reinterpret_cast<std::string*>(result);
    // Icon statics are skipped; the other texts are joined with newlines in enumeration order, so
    // statics "A" and "B" give "A\nB".
    if (className(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
        std::string piece = windowText(child);
        if (!piece.empty()) text = text.empty() ? piece : text + "\n" + piece;
    }
    return TRUE;
}

// Presses the gentlest button there is, or closes the window.
void dismiss(HWND window) {
    // Tried in this order, so a Yes/No box gets No and an OK-only box gets OK.
    for (int id : {IDCANCEL, IDNO, IDOK}) {
        if (GetDlgItem(window, id) != nullptr) {
            clickButton(window, id);
            return;
        }
    }
    closeWithSystemMenu(window);
}
}  // namespace

std::string windowText(HWND window) {
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string itemText(HWND dialog, int id) { return windowText(GetDlgItem(dialog, id)); }

std::string messageBoxText(HWND box) {
    std::string text;
    EnumChildWindows(box, collectStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

void clickButton(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void pressDialogKey(HWND dialog, WPARAM virtualKey) {
    // An lParam of 1 is a repeat count of one; 0xC0000001 adds the previous-state and transition
    // bits that mark a key release.
    PostMessageA(dialog, WM_KEYDOWN, virtualKey, 1);
    PostMessageA(dialog, WM_KEYUP, virtualKey, 0xC0000001);
}

void closeWithSystemMenu(HWND dialog) { PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

ModalWatcher::ModalWatcher() {
    current = this;
    hook_ = SetWindowsHookExA(WH_CBT, hookProcedure, nullptr, GetCurrentThreadId());
}

// The hook stays installed; clearing failed_ lets the next windows be checked again instead of
// being dismissed.
void ModalWatcher::reset() {
    expected_.clear();
    answered_.clear();
    seen_.clear();
    createdStatics_.clear();
    failed_ = false;
}

ModalWatcher::~ModalWatcher() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    current = nullptr;
}

void ModalWatcher::expect(ModalExpectation expectation) {
    expected_.push_back(std::move(expectation));
}

void ModalWatcher::expectMessageBox(const std::string& caption,
                                    const std::optional<std::string>& text, int button) {
    expect({caption, text, [button](HWND box) { clickButton(box, button); }});
}

void ModalWatcher::verifyAllMet() {
    for (const ModalExpectation& missing : expected_) {
        ADD_FAILURE() << "expected a modal window \"" << missing.caption << "\" that never appeared";
    }
    expected_.clear();
}

int ModalWatcher::createdStatics(const std::string& text) const {
    return static_cast<int>(std::count(createdStatics_.begin(), createdStatics_.end(), text));
}

LRESULT CALLBACK ModalWatcher::hookProcedure(int code, WPARAM wParam, LPARAM lParam) {
    if (current != nullptr && code == HCBT_ACTIVATE) {
        current->onActivate(reinterpret_cast<HWND>(wParam));
    } else if (current != nullptr && code == HCBT_CREATEWND) {
        current->onCreate(*reinterpret_cast<CBT_CREATEWNDA*>(lParam));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void ModalWatcher::onCreate(const CBT_CREATEWNDA& creation) {
    const CREATESTRUCTA& window = *creation.lpcs;
    // A class or name given as an atom or resource ordinal cannot be read as a string, so such
    // creations are not recorded; the class comparison ignores case, so "Static" counts too.
    bool isStatic = !IS_INTRESOURCE(window.lpszClass) && lstrcmpiA(window.lpszClass, "STATIC") == 0;
    if (isStatic && !IS_INTRESOURCE(window.lpszName) && window.lpszName != nullptr) {
        createdStatics_.push_back(window.lpszName);
    }
}

void ModalWatcher::onActivate(HWND window) {
    // Dialogs and message boxes only, each answered once however often it is activated;
    // after a failure every one is dismissed as it comes back, so the test cannot hang.
    if (className(window) != "#32770") return;
    if (failed_) {
        dismiss(window);
        return;
    }
    if (answered_.count(window) != 0) return;
    answered_.insert(window);
    const std::string caption = windowText(window);
    const std::string text = messageBoxText(window);
    seen_.push_back(caption);
    if (expected_.empty()) {
        ADD_FAILURE() << "unexpected modal window \"" << caption << "\": " << text;
        failed_ = true;
        dismiss(window);
        return;
    }
    // Expectations are met strictly in order. If the Open dialog appears while the prefix dialog
    // is at the front, that is a mismatch, and failed_ then dismisses every later dialog, which
    // leaves the remaining expectations for verifyAllMet to report.
    ModalExpectation expectation = std::move(expected_.front());
    expected_.pop_front();
    bool matches = expectation.caption == caption && (!expectation.text || *expectation.text == text);
    if (!matches) {
        ADD_FAILURE() << "expected modal window \"" << expectation.caption << "\": "
                      << expectation.text.value_or("(any text)") << "\n     but got \"" << caption
                      << "\": " << text;
        failed_ = true;
        dismiss(window);
        return;
    }
    if (expectation.answer) expectation.answer(window);
}
