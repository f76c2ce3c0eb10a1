// The interface language: decided once at start-up from the settings, or asked with the
// language dialog.
#pragma once

#include <windows.h>

constexpr char kVersionLabel[] = "1.1b Field Test";

// Language dialog controls.
constexpr int kEnglishRadio = 1001;
constexpr int kFrenchRadio = 1002;
constexpr int kPermanentCheck = 1005;

// Reads "Version" and "Language", greets a first run of this version (with the Windows NT
// warning on NT) and sets gApp.french, asking with the dialog when nothing is known.
void decideLanguage(bool windowsNT);

// Runs the language dialog owned by the frame and stores the choice.
void chooseLanguage();

INT_PTR CALLBACK languageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
