/*
 * Formats each report as one FILE:LINE:POSITION: TEXT line on the printer's stream, counting every
 * report and remembering whether one was an open failure.
 */
#include "cli/ReportPrinter.h"

std::string formatReport(const std::string& fileName, const Report& report) {
    std::string line = fileName;
    // A line of zero or less means the report has no line, and then its position is left out too,
    // even when it is set.
    if (report.line > 0) line += ":" + std::to_string(report.line);
    if (report.line > 0 && report.position >= 0) line += ":" + std::to_string(report.position);
    line += ": ";
    for (char byte : report.text) line += byte == '\n' ? ' ' : byte;
    return line;
}

void ReportPrinter::report(const Report& report) {
    ++count_;
    if (report.kind == ReportKind::OpenFailure) openFailed_ = true;
    std::fprintf(stream_, "%s\n", formatReport(fileName_, report).c_str());
}
