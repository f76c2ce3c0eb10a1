// One pattern for every modal dialog of the editor: the dialog procedure captures the
// object at WM_INITDIALOG and forwards each message to a handler of that object.
#pragma once

#include <windows.h>

class ModalDialog {
public:
    virtual ~ModalDialog() = default;
    ModalDialog() = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Runs the dialog of this resource name, owned by owner, until end(); returns the
    // value given to end(), or -1 when the dialog could not be created.
    INT_PTR run(HWND owner, const char* resourceName);

protected:
    // The controls exist; false when onInit has placed the focus itself.
    virtual bool onInit() { return true; }
    // A WM_COMMAND; true when handled. Unhandled, Cancel (and the close box) end with 0.
    virtual bool onCommand(int id, int notification) {
        (void)id;
        (void)notification;
        return false;
    }
    // F1 on a control (WM_HELP); true when handled.
    virtual bool onHelp(int controlId) {
        (void)controlId;
        return false;
    }

    void end(INT_PTR result) { EndDialog(dialog_, result); }
    HWND dialog() const { return dialog_; }
    HWND item(int id) const { return GetDlgItem(dialog_, id); }

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND dialog_ = nullptr;
};
