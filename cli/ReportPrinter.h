// Prints the reader's and writer's reports for the shell.
#pragma once

#include <cstdio>
#include <string>

#include "format/Diagnostics.h"

// "FILE:LINE:POSITION: TEXT", "FILE:LINE: TEXT" without a position, "FILE: TEXT" without a
// line; each line break of the text becomes one space.
std::string formatReport(const std::string& fileName, const Report& report);

// Prints every report as one line of formatReport on stream, and counts them.
class ReportPrinter : public Diagnostics {
public:
    ReportPrinter(std::string fileName, std::FILE* stream)
        : fileName_(std::move(fileName)), stream_(stream) {}

    void report(const Report& report) override;

    int count() const { return count_; }
    // True when the file could not be opened at all ("Error opening file").
    bool openFailed() const { return openFailed_; }

private:
    std::string fileName_;
    std::FILE* stream_;
    int count_ = 0;
    bool openFailed_ = false;
};
