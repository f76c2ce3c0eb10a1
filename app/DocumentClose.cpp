// The save question, the save under a new name and the low-memory save.
#include "app/DocumentClose.h"

#include <cstdio>
#include <string>

#include "grid/DocumentWindow.h"
#include "ui/FileDialogs.h"
#include "ui/Ui.h"

namespace {
// Resource string numbers handed to localText as the French counterparts of the English texts
// below.
constexpr UINT kFrenchSaveQuestion = 54;
constexpr UINT kFrenchSaveQuestionWithBlanks = 71;
constexpr char kNewDocumentName[] = "<\xD7>";

constexpr char kSaveQuestion[] = "Save the file %s?";
constexpr char kSaveQuestionWithBlanks[] =
    "(The lines of this file which have nothing in the\n\"Source\" box will not be "
    "saved.)\n\nSave the file %s?";
constexpr char kLowMemoryQuestion[] =
    "System memory is getting quite low.\n\nShould Vorlix try to save this file and close it?";

// Stops at the first row whose findText call returns nonzero; an empty table gives false.
bool hasEmptySource(const DefinitionTable& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table.at(i).findText("", 2, 0) != 0) return true;
    }
    return false;
}

// Returns the button pressed, IDYES, IDNO or IDCANCEL; the longer question is chosen when any row
// is flagged by hasEmptySource.
int askToSave(DocumentWindow& window) {
    bool blanks = hasEmptySource(window.document().table);
    std::string format = blanks ? localText(kSaveQuestionWithBlanks, kFrenchSaveQuestionWithBlanks)
                                : localText(kSaveQuestion, kFrenchSaveQuestion);
    // A document without a file name shows the placeholder name instead.
    const std::string name = window.fileName() ? *window.fileName() : kNewDocumentName;
    return showMessage(formatText(format, name).c_str(), "Vorlix",
                       MB_YESNOCANCEL | MB_ICONQUESTION);
}

// Writes the document (under its own name when fileName is null). A failure beeps and
// keeps modified set; the writer has already shown why.
bool saveDocument(DocumentWindow& window, const char* fileName) {
    return window.writeTable(fileName, window.commitAndAnchor());
}

bool saveUnderNewName(DocumentWindow& window) {
    const char* current = window.fileName() ? window.fileName()->c_str() : nullptr;
    std::optional<std::string> path = saveFileDialog(gApp.frame, current, true);
    if (!path) return false;
    return saveDocument(window, path->c_str());
}
}  // namespace

// Trace for AskToSave on a modified, never-saved document: Yes sets newName, so the save dialog
// runs below and cancelling it returns 0; No falls to default and closes without saving.
int confirmClose(DocumentWindow& window, CloseMode mode, bool destroyControls) {
    bool newName = mode == CloseMode::SaveUnderNewName;
    // Rows are committed before modified() is checked; the SaveUnderNewName mode skips this step.
    if (!newName) window.commitRows();
    if (mode == CloseMode::AskToSave && window.modified()) {
        switch (askToSave(window)) {
        case IDCANCEL:
            return 0;
        case IDYES:
            if (!window.fileName()) {
                newName = true;
                break;
            }
            if (!saveDocument(window, nullptr)) return 0;
            break;
        default:
            break;
        }
    }
    // Reached from SaveUnderNewName or from Yes without a file name; a cancelled dialog or a
    // failed write keeps the document open.
    if (newName && !saveUnderNewName(window)) return 0;
    if (destroyControls) window.destroyControls();
    return 1;
}

int handleLowMemory(DocumentWindow& window) {
    // An unmodified document is left alone and nothing is asked.
    if (!window.modified()) return 0;
    SetForegroundWindow(gApp.frame);
    if (showMessage(kLowMemoryQuestion, "Vorlix ALERT!", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
        return 0;
    }
    // An unnamed document goes through the save dialog; a named one is written in place and then
    // closed with NoQuestion, which skips the save question.
    if (!window.fileName()) return confirmClose(window, CloseMode::SaveUnderNewName, true);
    if (!saveDocument(window, nullptr)) return 0;
    return confirmClose(window, CloseMode::NoQuestion, true);
}
