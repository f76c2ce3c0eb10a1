// Splash window: a bitmap STATIC child of the frame, painted at once, left for a fixed time
// (no messages are handled meanwhile) and destroyed.
#include "app/Splash.h"

#include "ui/Ui.h"

namespace {
constexpr int kSplashWidth = 328;
constexpr int kSplashHeight = 224;
}  // namespace

void showSplash(DWORD milliseconds) {
    RECT client;
    GetClientRect(gApp.frame, &client);
    HWND splash = CreateWindowA("STATIC", "SPLASH", WS_CHILD | SS_BITMAP,
                                (client.right - kSplashWidth) / 2,
                                (client.bottom - kSplashHeight) / 2, kSplashWidth,
                                kSplashHeight, gApp.frame, nullptr, gApp.instance, nullptr);
    if (splash == nullptr) return;
    ShowWindow(splash, SW_SHOW);
    UpdateWindow(splash);
    Sleep(milliseconds);
    DestroyWindow(splash);
}
