// Frame window class, creation, title bar and the window procedure's message dispatch.
#include "app/Frame.h"

#include "app/CommandTable.h"
#include "app/DocumentClose.h"
#include "grid/DocumentWindow.h"
#include "ui/CommandIds.h"
#include "ui/Ui.h"

namespace {
constexpr char kTitle[] = "Vorlix";

LRESULT onVerticalScroll(HWND window, WPARAM wParam, LPARAM lParam) {
    if (gApp.document != nullptr && gApp.document->handleMessage(WM_VSCROLL, wParam, lParam)) {
        return 1;
    }
    return DefWindowProcA(window, WM_VSCROLL, wParam, lParam);
}

LRESULT onCompacting(WPARAM wParam, LPARAM lParam) {
    if (gApp.document != nullptr && gApp.document->handleMessage(WM_COMPACTING, wParam, lParam)) {
        discardDocument();
    }
    return 0;
}

// Closing the window: the save question without destroying the controls (they go with the
// frame), then the loop ends. Nothing closes when the user cancels.
LRESULT onClose() {
    if (gApp.document != nullptr) {
        if (!confirmClose(*gApp.document, CloseMode::AskToSave, false)) return 0;
        discardDocument();
    }
    PostQuitMessage(0);
    return 0;
}
}  // namespace

bool registerFrameClass(HINSTANCE instance) {
    WNDCLASSA frameClass = {};
    frameClass.style = 0;
    frameClass.lpfnWndProc = frameWndProc;
    frameClass.hInstance = instance;
    frameClass.hIcon = LoadIconA(instance, "Vorlix");
    frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frameClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    frameClass.lpszClassName = kFrameClassName;
    return RegisterClassA(&frameClass) != 0;
}

HWND createFrameWindow(HINSTANCE instance) {
    return CreateWindowExA(WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE | WS_EX_NOPARENTNOTIFY,
                           kFrameClassName, kTitle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                           scaleX(10), scaleY(10), scaleX(620), scaleY(380) + 60, nullptr,
                           nullptr, instance, nullptr);
}

HWND createSeparatorLine() {
    return CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE | SS_GRAYRECT, 0, 0, scaleX(614), 1,
                         gApp.frame, reinterpret_cast<HMENU>(kSeparatorId), gApp.instance,
                         nullptr);
}

void focusSeparator() {
    if (gApp.separator != nullptr) SetFocus(gApp.separator);
}

void discardDocument() {
    delete gApp.document;
    gApp.document = nullptr;
    disableDocumentMenus(gApp.mainMenu);
}

LRESULT forwardRowNotification(WPARAM wParam, LPARAM lParam) {
    if (gApp.document == nullptr) return 0;
    return gApp.document->handleMessage(kRowNotification, wParam, lParam) != 0 ? 1 : 0;
}

LRESULT CALLBACK frameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id >= kFirstMenuCommand && id <= kLastMenuCommand) return onFrameCommand(wParam, lParam);
        if (forwardRowNotification(wParam, lParam)) return 1;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_VSCROLL:
        return onVerticalScroll(window, wParam, lParam);
    case WM_COMPACTING:
        return onCompacting(wParam, lParam);
    case WM_CLOSE:
        return onClose();
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        // Without a document the separator line keeps the focus, so keys reach the loop;
        // only while the frame is active, so that no other window loses its activation,
        // and not from a child: a document being created gives the focus to its grid.
        if (gApp.document == nullptr && GetActiveWindow() == window && !IsChild(window, GetFocus()))
            focusSeparator();
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
