// qfm check FILE: every report the editor would show when opening FILE.
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/InputFile.h"
#include "cli/ReportPrinter.h"
#include "format/Reader.h"

namespace {

// Declared ahead so that checkCommand can point at it while the definition follows the table
// entry.
int runCheck(const CommandArgs& args, CommandIo& io);

}  // namespace

extern const Command checkCommand = {
    "check",
    "FILE",
    "print every problem the editor reports when it opens FILE",
    "Reads FILE as the editor does and prints each report on standard output, one per line,\n"
    "as FILE:LINE:POSITION: TEXT (FILE:LINE: TEXT or FILE: TEXT when the report has no\n"
    "position or no line).\n"
    "\n"
    "Exit status: 0 no reports, 1 some reports, 2 FILE cannot be read.\n",
    runCheck,
};

namespace {

int runCheck(const CommandArgs& args, CommandIo& io) {
    // check takes no options, so any dash argument except --help, -h and a lone "-" is an unknown
    // option.
    ParsedArguments parsed = parseArguments(args, {}, {});
    if (parsed.help) return printHelp(checkCommand, io);
    if (!parsed.error.empty()) return usageError(checkCommand, parsed.error, io);
    if (parsed.files.size() != 1) return usageError(checkCommand, "expects one FILE", io);

    const std::string& fileName = parsed.files[0];
    // Tested before the printer exists, so a FILE that fails here returns exit status 2 without
    // any report printed.
    if (!checkReadable(fileName, io)) return kExitFailure;
    ReportPrinter printer(fileName, io.out);
    readDocument(fileName.c_str(), printer);
    // After reading, a failed open becomes exit status 2 with a message, and otherwise the
    // printer's count picks 1 over 0.
    if (printer.openFailed()) return failure("cannot read " + fileName, io);
    return printer.count() == 0 ? kExitClean : kExitReports;
}

}  // namespace
