// The handler of every message the frame passes to the open document.
#include "grid/DocumentWindow.h"
#include "ui/CommandIds.h"
#include "ui/Ui.h"

LRESULT DocumentWindow::handleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_VSCROLL: scroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kCmdNextRow) nextRow();
        return 0;
    // The type and special-forms buttons (identifiers ending in 3 and 8) get their
    // dialogs later; until then every row notification goes to the frame's default.
    case kRowNotification: return 0;
    case WM_COMPACTING: return gApp.closeForLowMemory ? gApp.closeForLowMemory(*this) : 0;
    default: return 0;
    }
}
