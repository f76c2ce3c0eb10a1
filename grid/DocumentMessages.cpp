// The handler of every message the frame passes to the open document.
#include "grid/DocumentWindow.h"
#include "ui/Ui.h"

LRESULT DocumentWindow::handleMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_VSCROLL: scroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_COMMAND: runCommand(LOWORD(wParam)); return 0;
    case kRowNotification: return onRowNotification(LOWORD(wParam)) ? 1 : 0;
    case WM_COMPACTING: return gApp.closeForLowMemory ? gApp.closeForLowMemory(*this) : 0;
    default: return 0;
    }
}
