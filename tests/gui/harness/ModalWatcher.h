// Answers the modal windows of a test as a user would: a hook sees every dialog and
// message box as it is activated, checks it against the next expected one, and runs that
// expectation's answer (set controls, press a button). An unexpected or mismatching modal
// window fails the test and is dismissed, so that nothing waits for a user.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a test does with a modal window when it is activated.
using ModalAnswer = std::function<void(HWND)>;

struct ModalExpectation {
    std::string caption;
    std::optional<std::string> text;  // message box text; nothing: not checked
    ModalAnswer answer;               // runs when the window is activated
};

class ModalWatcher {
public:
    ModalWatcher();
    ~ModalWatcher();
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    void expect(ModalExpectation expectation);
    // A message box with this caption and text, answered with button (IDYES, IDOK, ...).
    void expectMessageBox(const std::string& caption, const std::optional<std::string>& text,
                          int button);
    // Fails the test for every expectation that no window met, and forgets them.
    void verifyAllMet();
    // Forgets everything seen, for the next start of the editor in the same test.
    void reset();

    // Captions of the modal windows seen so far, in order.
    const std::vector<std::string>& seen() const { return seen_; }
    // Text of every STATIC window created with the given text (the splash is one).
    int createdStatics(const std::string& text) const;

private:
    static LRESULT CALLBACK hookProcedure(int code, WPARAM wParam, LPARAM lParam);
    void onActivate(HWND window);
    void onCreate(const CBT_CREATEWNDA& creation);

    HHOOK hook_ = nullptr;
    std::deque<ModalExpectation> expected_;
    std::set<HWND> answered_;
    std::vector<std::string> seen_;
    std::vector<std::string> createdStatics_;
    bool failed_ = false;
};

// What a message box or dialog shows.
std::string windowText(HWND window);
// The text of a dialog's control.
std::string itemText(HWND dialog, int id);
std::string messageBoxText(HWND box);
// Posts a click on the button with this identifier, as the mouse would.
void clickButton(HWND dialog, int id);
// Posts a key press to the dialog, as its modal loop would receive it.
void pressDialogKey(HWND dialog, WPARAM virtualKey);
// Closes a dialog through its system menu (the title bar's close box).
void closeWithSystemMenu(HWND dialog);
