// Keeps every report for the test to look at.
#pragma once

#include <string>
#include <vector>

#include "format/Diagnostics.h"

class RecordingDiagnostics : public Diagnostics {
public:
    void report(const Report& report) override { reports.push_back(report); }

    // "line:position: text|" for each report, for compact expectations.
    std::string summary() const {
        std::string text;
        for (const Report& report : reports)
            text += std::to_string(report.line) + ":" + std::to_string(report.position) + ": " +
                    report.text + "|";
        return text;
    }

    std::vector<Report> reports;
};
