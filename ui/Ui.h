// Process-wide state of the application shell and the small helpers through which every
// window of the editor shows things: scaling, beeps, message boxes, French strings.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "format/Diagnostics.h"

class DocumentWindow;

// The shell's low-memory alert, save and close (the frame's business, above the grid):
// nonzero when the document was saved and its controls destroyed.
using LowMemoryClose = int (*)(DocumentWindow& window);

// Plain process-wide state, set up once by start-up.
struct AppState {
    HINSTANCE instance = nullptr;
    HWND frame = nullptr;
    HWND separator = nullptr;          // takes the focus while no document is open
    HMENU mainMenu = nullptr;
    HACCEL accelerators = nullptr;
    DocumentWindow* document = nullptr;  // owned; at most one open document
    bool french = false;
    std::string helpPath;
    std::optional<std::string> pendingFile;  // the command line's file, consumed by Open
    double horizontalFactor = 1.0;
    double verticalFactor = 1.0;
    LowMemoryClose closeForLowMemory = nullptr;  // set by start-up
};
extern AppState gApp;

// Layout values of the 640 x 429 reference screen to pixels (truncating), unchanged
// when the factor is exactly 1.
void computeScaleFactors();
int scaleX(int value);
int scaleY(int value);
// A pixel height back to layout units: (h + 0.5) / vertical factor, truncated.
int unscaleY(int value);

// All feedback sounds go through playBeep so that tests can observe them.
// simpleBeep: MessageBeep(-1); exclamationBeep: MB_ICONEXCLAMATION; questionBeep: MB_ICONQUESTION.
void playBeep(UINT type);
void simpleBeep();
void exclamationBeep();
void questionBeep();
using BeepObserver = void (*)(UINT type);
void setBeepObserver(BeepObserver observer);  // tests; nullptr restores the real beep

// A message box owned by the frame window.
int showMessage(const char* text, const char* caption, UINT flags);

// format with its first "%s" replaced by value (texts of message boxes).
std::string formatText(const std::string& format, const std::string& value);

// A string-table entry (French texts), read into a buffer of bufferSize bytes.
std::string loadString(UINT id, int bufferSize = 256);
// The English text, or string-table entry frenchId when the interface is French.
std::string localText(const char* english, UINT frenchId, int bufferSize = 256);

// Shows each report of the reader and the writer in a message box owned by the frame,
// in French where the report has a French text and the interface is French.
class MessageBoxDiagnostics : public Diagnostics {
public:
    void report(const Report& report) override;
};
