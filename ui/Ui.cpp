// The small helpers every window uses to give feedback: beeps, message boxes, French
// strings, and the reader's and writer's reports as message boxes.
#include "ui/Ui.h"

#include <vector>

AppState gApp;

namespace {
// Null sends sounds to MessageBeep; tests install an observer through setBeepObserver.
BeepObserver beepObserver = nullptr;

constexpr UINT kFrenchOpenFailure = 69;
constexpr UINT kFrenchNewerVersion = 77;
}  // namespace

void playBeep(UINT type) {
    if (beepObserver != nullptr) {
        beepObserver(type);
    } else {
        MessageBeep(type);
    }
}

void simpleBeep() { playBeep(0xFFFFFFFF); }
void exclamationBeep() { playBeep(MB_ICONEXCLAMATION); }
void questionBeep() { playBeep(MB_ICONQUESTION); }
void setBeepObserver(BeepObserver observer) { beepObserver = observer; }

int showMessage(const char* text, const char* caption, UINT flags) {
    return MessageBoxA(gApp.frame, text, caption, flags);
}

std::string formatText(const std::string& format, const std::string& value) {
    std::string text = format;
    // Only the first "%s" is replaced and a format without one comes back unchanged, so "Save %s?"
    // with "a.qfm" gives "Save a.qfm?".
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string loadString(UINT id, int bufferSize) {
    // The buffer is always at least one byte. When start-up has not set the instance, the process
    // module is used instead, and a missing entry (length 0) gives an empty string.
    std::vector<char> buffer(bufferSize > 0 ? bufferSize : 1, '\0');
    HINSTANCE instance = gApp.instance != nullptr ? gApp.instance : GetModuleHandleA(nullptr);
    int length = LoadStringA(instance, id, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), length > 0 ? length : 0);
}

std::string localText(const char* english, UINT frenchId, int bufferSize) {
    return gApp.french ? loadString(frenchId, bufferSize) : std::string(english);
}

void MessageBoxDiagnostics::report(const Report& report) {
    std::string text = report.text;
    // In French only these two report kinds swap their text for string-table entries; every other
    // report keeps its own text, and the caption is never translated.
    if (gApp.french && report.kind == ReportKind::OpenFailure) {
        text = loadString(kFrenchOpenFailure);
    } else if (gApp.french && report.kind == ReportKind::NewerVersion) {
        text = loadString(kFrenchNewerVersion);
    }
    // Any icon other than Stop shows as information.
    UINT icon = report.icon == ReportIcon::Stop ? MB_ICONSTOP : MB_ICONINFORMATION;
    showMessage(text.c_str(), report.caption.c_str(), MB_OK | icon);
}
