// What Test and Render remember from one command to the next for the whole run, whatever
// document is open.
#pragma once

#include <string>

struct RenderMemory {
    std::string lastTestText;      // the Test dialog's input when it was last closed
    bool copyToClipboard = false;  // the Test dialog's check box as last left
    std::string renderPrefix = "\\ks";
};
extern RenderMemory gRenderMemory;
