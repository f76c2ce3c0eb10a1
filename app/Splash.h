// The splash bitmap, shown centred in the frame while the thread sleeps.
#pragma once

#include <windows.h>

constexpr DWORD kStartupSplashMilliseconds = 2000;
constexpr DWORD kAboutSplashMilliseconds = 3000;

void showSplash(DWORD milliseconds);
