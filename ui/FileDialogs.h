// The Open and Save common dialogs that the frame and file rendering share.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The chosen full path, or nothing when the user cancels. With the filter, the Quillform
// filter (string 99) and the default extension "qfm"; when that string cannot be loaded,
// nothing is shown and nothing returned.
std::optional<std::string> openFileDialog(HWND owner, bool useFilter);
// currentName, when given and not empty, is proposed in the name box.
std::optional<std::string> saveFileDialog(HWND owner, const char* currentName, bool useFilter);
