// qfm lint FILE: the reader's reports, then what in the description never takes effect.
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/InputFile.h"
#include "cli/Lint.h"
#include "cli/ReportPrinter.h"
#include "format/Reader.h"

namespace {

// Declared ahead so that the command table below can name it before its body.
int runLint(const CommandArgs& args, CommandIo& io);

}  // namespace

// extern gives this namespace-scope const object external linkage, which a const would otherwise
// lack, so it can be named from outside this file.
extern const Command lintCommand = {
    "lint",
    "FILE [--pass-through]",
    "print what in FILE can never take effect or reads back as something else",
    "Prints the reports of 'qfm check FILE', then one line for each thing in the\n"
    "description that can never take effect, or that reads back as something else, as\n"
    "FILE:LINE: TEXT at the line where it stands:\n"
    "\n"
    "  a shadowed definition     an earlier definition in the engine's order has the same\n"
    "                            source and context, so this one never matches:\n"
    "                              \\ch 98 > 66      (first)\n"
    "                              \\ch 98 > 67      never used\n"
    "  a byte in two lists       only the first of \\define_diacr, \\define_char2 and\n"
    "                            \\define_char4 that holds a byte gives its class:\n"
    "                              \\define_diacr ~   and   \\define_char4 ~\n"
    "  a predefined byte that    a one-byte definition without context always wins over\n"
    "  a definition overrides    the lists:   \\define_char2 a   and   \\ch 97 > 65\n"
    "  a byte repeated in \\abc   only its first place counts:   \\abc abca\n"
    "  unused special forms      a punctuation/numeral definition never uses them:\n"
    "                              \\ch 46 > 46 ( 1, 0, 0, 0 )\n"
    "  a form of two sources     a definition writes the same bytes in the same form as an\n"
    "                            earlier one with another source, so text written with one\n"
    "                            reads back as the other (reported once for each pair, at\n"
    "                            the later line):\n"
    "                              \\ch 98 > { 66, 67 }   and   \\ch 99 > { 68, 67 }\n"
    "                            The forms are those the definition's type writes, an empty\n"
    "                            one counting as the isolate form it falls back to. One\n"
    "                            source may share forms between its contexts, and a\n"
    "                            definition that is never used collides with nothing.\n"
    "\n"
    "  --pass-through  also report each form whose bytes no one-byte definition without\n"
    "              context takes: such bytes pass through unchanged, so they and text\n"
    "              written with the form read back as each other:\n"
    "                \\ch 98 > { 66 }   (byte 66 undefined)\n"
    "\n"
    "Exit status: 0 nothing found, 1 something found, 2 FILE cannot be read.\n",
    runLint,
};

namespace {

int runLint(const CommandArgs& args, CommandIo& io) {
    // No option takes a value; --pass-through is the only flag.
    ParsedArguments parsed = parseArguments(args, {}, {"--pass-through"});
    if (parsed.help) return printHelp(lintCommand, io);
    if (!parsed.error.empty()) return usageError(lintCommand, parsed.error, io);
    if (parsed.files.size() != 1) return usageError(lintCommand, "expects one FILE", io);

    const std::string& fileName = parsed.files[0];
    if (!checkReadable(fileName, io)) return kExitFailure;
    // The reader's reports and the findings both go to standard output through one printer, so
    // printer.count() below covers both for the exit status.
    ReportPrinter printer(fileName, io.out);
    // The reader is run only for its reports, in the form 'qfm check' gives them; the document it
    // returns is dropped.
    readDocument(fileName.c_str(), printer);
    // lintDescription reads the raw bytes itself, so the file is opened a second time; when the
    // reader could not open it, the open is not tried.
    std::FILE* stream = printer.openFailed() ? nullptr : std::fopen(fileName.c_str(), "rb");
    if (stream == nullptr) return failure("cannot read " + fileName, io);
    const bool passingBytes = parsed.flags.count("--pass-through") != 0;
    // The findings come back ordered by line and are printed after every reader report.
    for (const Report& finding : lintDescription(stream, fileName, passingBytes))
        printer.report(finding);
    std::fclose(stream);
    // Exit 1 when the reader or the linter reported anything, 0 only when neither did.
    return printer.count() == 0 ? kExitClean : kExitReports;
}

}  // namespace
