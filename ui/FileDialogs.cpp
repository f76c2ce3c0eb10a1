// Open and Save dialogs: 256-byte name buffers, the filter from the string table with its
// '|' separators turned into zero bytes.
#include "ui/FileDialogs.h"

#include <commdlg.h>

#include "ui/Ui.h"

namespace {
// The string-table entry that holds the Quillform filter; loadFilter turns it into the
// zero-separated form the dialogs expect.
constexpr UINT kFilterString = 99;
constexpr UINT kFrenchOpenTitle = 64;
constexpr UINT kFrenchSaveTitle = 63;
constexpr DWORD kNameBufferSize = 256;

// The filter as pairs separated by zero bytes, or nothing when the entry is missing.
std::optional<std::string> loadFilter() {
    // The last character of the entry serves as the separator, so "Q|*.qfm|" becomes Q\0*.qfm\0,
    // and the std::string's own terminator adds the second zero that ends the list.
    std::string filter = loadString(kFilterString);
    // A missing entry or failed load gives an empty string, and so no filter.
    if (filter.empty()) return std::nullopt;
    const char separator = filter.back();
    for (char& c : filter) {
        if (c == separator) c = '\0';
    }
    return filter;
}

// The OPENFILENAMEA built by describeDialog points into these members, so the buffers must outlive
// the dialog call and stay unchanged until it returns. A zeroed name means no proposed file name.
struct FileDialogBuffers {
    char name[kNameBufferSize] = {};
    char title[kNameBufferSize] = {};
    std::string filter;
    std::string caption;
};

OPENFILENAMEA describeDialog(HWND owner, FileDialogBuffers& buffers, bool withFilter) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = buffers.name;
    dialog.nMaxFile = kNameBufferSize;
    dialog.lpstrFileTitle = buffers.title;
    dialog.nMaxFileTitle = kNameBufferSize;
    // An empty initial directory; no default extension is set without the filter.
    dialog.lpstrInitialDir = "";
    dialog.lpstrTitle = buffers.caption.c_str();
    if (withFilter) {
        dialog.lpstrFilter = buffers.filter.c_str();
        dialog.lpstrDefExt = "qfm";
    }
    return dialog;
}

// Prepares the buffers; false when the filter is wanted but cannot be loaded.
bool prepareBuffers(FileDialogBuffers& buffers, bool useFilter, const char* english,
                    UINT frenchId) {
    if (useFilter) {
        std::optional<std::string> filter = loadFilter();
        if (!filter) return false;
        buffers.filter = *filter;
    }
    // The caption is set only after the filter has loaded, because a failed load returns before
    // the dialog exists.
    buffers.caption = localText(english, frenchId);
    return true;
}
}  // namespace

std::optional<std::string> openFileDialog(HWND owner, bool useFilter) {
    FileDialogBuffers buffers;
    if (!prepareBuffers(buffers, useFilter, "Vorlix - Open file", kFrenchOpenTitle)) {
        return std::nullopt;
    }
    OPENFILENAMEA dialog = describeDialog(owner, buffers, useFilter);
    // Index 1 selects the first description and pattern pair of the filter.
    dialog.nFilterIndex = 1;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP |
                   OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&dialog)) return std::nullopt;
    // On success the dialog has written the full path into the name buffer.
    return std::string(buffers.name);
}

std::optional<std::string> saveFileDialog(HWND owner, const char* currentName, bool useFilter) {
    FileDialogBuffers buffers;
    if (!prepareBuffers(buffers, useFilter, "Vorlix - Save file", kFrenchSaveTitle)) {
        return std::nullopt;
    }
    // The copy is truncated to 255 characters plus a terminator; a null name leaves the box empty.
    if (currentName != nullptr) lstrcpynA(buffers.name, currentName, kNameBufferSize);
    OPENFILENAMEA dialog = describeDialog(owner, buffers, useFilter);
    dialog.nFilterIndex = 0;
    dialog.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // Cancel and dialog errors both give nothing.
    if (!GetSaveFileNameA(&dialog)) return std::nullopt;
    return std::string(buffers.name);
}
