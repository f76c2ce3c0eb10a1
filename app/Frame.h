// The frame window: the one top-level window, owner of the one open document.
#pragma once

#include <windows.h>

constexpr char kFrameClassName[] = "Vorlix";
constexpr int kSeparatorId = 1100;

bool registerFrameClass(HINSTANCE instance);
HWND createFrameWindow(HINSTANCE instance);
LRESULT CALLBACK frameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The grey line at the top of the client area; it holds the focus while no document is open.
HWND createSeparatorLine();
void focusSeparator();

// Deletes the current document window (its controls already destroyed or going with the
// frame), leaves no document and grays the document menus.
void discardDocument();

// The commands 101 to 156 (app/FrameCommands.cpp).
LRESULT onFrameCommand(WPARAM wParam, LPARAM lParam);
// Closes the help window that Help opened, while the frame still exists; the help
// viewer is a process of its own and would otherwise outlive the editor.
void closeHelp();
// A grid control's command, passed on as the row notification; nonzero when handled.
LRESULT forwardRowNotification(WPARAM wParam, LPARAM lParam);
