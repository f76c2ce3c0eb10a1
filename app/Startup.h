// Start-up, the message loop and shutdown, shared by WinMain and the GUI tests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Start-up up to the loop: scale factors, help path, frame, language, menu and
// accelerators, separator line, then the command line's file or the file type and the
// splash. False (nothing shown) when the frame class cannot be registered.
bool startEditor(HINSTANCE instance, const char* commandLine, int showCommand);

// Accelerators first (they act whichever child has the focus), then dialog navigation
// over the frame, then ordinary dispatch.
void processLoopMessage(MSG& message);
// Until the quit message; returns its exit code.
int runMessageLoop();

// Destroys the frame and the document, unregisters the class and forgets the process-wide
// state, so that start-up can run again in the same process.
void shutdownEditor();

// WinMain's body: start-up, loop, shutdown.
int runEditor(HINSTANCE instance, const char* commandLine, int showCommand);

// The file named by the command line: the whole line, or the text after an opening
// double quote without a closing one; nothing for an absent or empty name.
std::optional<std::string> commandLineFile(const char* commandLine);
