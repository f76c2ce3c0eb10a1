// How the reader and the writer tell their caller about problems. They never show
// anything themselves: the editor turns each report into a message box, qfm prints it,
// the rendering engine ignores it.
#pragma once

#include <string>

enum class ReportKind {
    OpenFailure,     // "Error opening file"; French text in string 69
    NewerVersion,    // \qfm above the supported versions; French text in string 77
    FileMessage,     // the text of a \msg line
    DefinitionLine,  // one of the ten \ch line messages
    Truncation,      // "String limited to 8 characters, ..."
    CreateFailure,   // "Unable to create file" (stop icon)
};

enum class ReportIcon { Information, Stop };

struct Report {
    ReportKind kind;
    std::string caption;  // the file name, or "Truncation warning"
    std::string text;     // English text; "\n" is a real line break
    int line = 0;         // 0: the report has no line
    int position = -1;    // -1: the report has no position
    ReportIcon icon = ReportIcon::Information;
};

class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    virtual void report(const Report& report) = 0;
};

// Discards every report (the rendering engine).
class IgnoreDiagnostics : public Diagnostics {
public:
    void report(const Report&) override {}
};
