/*
 * Runs a modal dialog resource with its object passed as the init parameter, then routes each
 * message through that object's virtual handlers.
 */
#include "ui/ModalDialog.h"

#include "ui/Ui.h"

INT_PTR ModalDialog::run(HWND owner, const char* resourceName) {
    return DialogBoxParamA(gApp.instance, resourceName, owner, procedure,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK ModalDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<ModalDialog*>(lParam);
        // Stored in DWLP_USER so later messages find the object; messages that arrive before
        // WM_INITDIALOG find null and return FALSE.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        self->dialog_ = dialog;
    }
    auto* self = reinterpret_cast<ModalDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return self != nullptr ? self->handle(message, wParam, lParam) : FALSE;
}

INT_PTR ModalDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return onInit() ? TRUE : FALSE;
    case WM_COMMAND:
        if (onCommand(LOWORD(wParam), HIWORD(wParam))) return TRUE;
        // Checked only after onCommand declines, so a subclass can handle IDCANCEL itself.
        if (LOWORD(wParam) == IDCANCEL) {
            end(0);
            return TRUE;
        }
        return FALSE;
    case WM_HELP: {
        const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
        return onHelp(help->iCtrlId) ? TRUE : FALSE;
    }
    default: return FALSE;
    }
}
