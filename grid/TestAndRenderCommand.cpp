// The steps that Test and Render share: the document written to a temporary Quillform
// file for the engine, which never counts as saving, and the grid kept in line with the
// table that the write sorted.
#include <optional>
#include <string>

#include "format/Writer.h"
#include "grid/DocumentWindow.h"
#include "render/TestAndRender.h"
#include "ui/Ui.h"

namespace {

constexpr DWORD kTemporaryFolderBytes = 127;

// A fresh name from the system with the prefix "Tmp", ending in ".qfm" rather than
// ".tmp"; the empty file the system makes for it is deleted.
std::optional<std::string> temporaryQuillformName() {
    char folder[kTemporaryFolderBytes] = {};
    const DWORD length = GetTempPathA(kTemporaryFolderBytes, folder);
    if (length == 0 || length >= kTemporaryFolderBytes) return std::nullopt;
    char name[MAX_PATH] = {};
    if (GetTempFileNameA(folder, "Tmp", 0, name) == 0) return std::nullopt;
    DeleteFileA(name);
    std::string quillform = name;
    quillform.replace(quillform.size() - 3, 3, "qfm");
    return quillform;
}

}  // namespace

void DocumentWindow::testAndRenderCommand(EngineCommand kind) {
    const HWND previousFocus = GetFocus();
    const std::optional<std::string> temporaryName = temporaryQuillformName();
    if (!temporaryName) {
        exclamationBeep();
        SetFocus(previousFocus);
        return;
    }

    const std::optional<std::string> ownName = document_.fileName;
    const ViewAnchor anchor = commitAndAnchor();
    const int wasModified = modified_;
    MessageBoxDiagnostics diagnostics;
    if (!writeDocument(document_, temporaryName->c_str(), diagnostics)) exclamationBeep();
    document_.fileName = ownName;
    modified_ = wasModified;

    // The write sorted the table: the anchor stays in view as Re-sort keeps it.
    const GridCell placed{showAnchor(anchor).value_or(0), anchor.cell.column};
    restoreFocus(placed);

    if (kind == EngineCommand::Test) {
        runTest(temporaryName->c_str(), sourceFont_, targetFont_, rightToLeft_ != 0);
    } else {
        runRender(temporaryName->c_str(), rightToLeft_ != 0);
    }
    DeleteFileA(temporaryName->c_str());
    restoreFocus(placed);
}
