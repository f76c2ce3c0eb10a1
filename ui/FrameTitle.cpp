/*
 * Sets the frame window's caption from the document state. A file's title keeps only the part
 * after the last '\' or '/', so "C:\a\b.qfm" gives "b.qfm : Vorlix".
 */
#include "ui/FrameTitle.h"

#include <string>

#include "ui/Ui.h"

namespace {
constexpr char kTitle[] = "Vorlix";
}

const char* fileNamePart(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') name = c + 1;
    return name;
}

void setTitleNoDocument() { SetWindowTextA(gApp.frame, kTitle); }

void setTitleNewDocument() { SetWindowTextA(gApp.frame, "Vorlix <\xD7>"); }

void setTitleForFile(const char* path) {
    const std::string title = std::string(fileNamePart(path)) + " : " + kTitle;
    SetWindowTextA(gApp.frame, title.c_str());
}
