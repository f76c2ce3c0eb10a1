// qfm fmt FILE [-o OUT | -i]: FILE written back as the editor saves it.
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/InputFile.h"
#include "cli/ReportPrinter.h"
#include "format/DefinitionLines.h"
#include "format/Reader.h"
#include "format/Writer.h"

namespace {

int runFmt(const CommandArgs& args, CommandIo& io);

}  // namespace

extern const Command fmtCommand = {
    "fmt",
    "FILE [-o OUT | -i]",
    "write FILE sorted and in canonical form, as the editor saves it",
    "Reads FILE as the editor does and writes it as the editor saves it: definitions sorted,\n"
    "every line in canonical form, CR LF line ends. Writes to standard output, to OUT with\n"
    "-o, or back to FILE with -i; a file is replaced only once the new one is complete.\n"
    "Reports go to standard error as FILE:LINE:POSITION: TEXT.\n"
    "\n"
    "Exit status: 0 written (also with reports), 2 FILE cannot be read or the output\n"
    "cannot be written.\n",
    runFmt,
};

namespace {

int writeToStream(ScriptDocument& document, LineTable& lines, CommandIo& io) {
    useBinaryMode(io.out);  // the writer writes its own CR LF
    if (!writeDocumentTo(document, lines, io.out))
        return failure("cannot write standard output", io);
    return kExitClean;
}

int writeToFile(ScriptDocument& document, LineTable& lines, const std::string& target,
                CommandIo& io) {
    ReportPrinter printer(target, io.err);
    if (writeDocument(document, lines, target.c_str(), printer)) return kExitClean;
    // "Unable to create file" has been printed; a write that failed part-way says nothing.
    if (printer.count() == 0) failure("cannot write " + target, io);
    return kExitFailure;
}

int runFmt(const CommandArgs& args, CommandIo& io) {
    ParsedArguments parsed = parseArguments(args, {"-o"}, {"-i"});
    if (parsed.help) return printHelp(fmtCommand, io);
    if (!parsed.error.empty()) return usageError(fmtCommand, parsed.error, io);
    if (parsed.files.size() != 1) return usageError(fmtCommand, "expects one FILE", io);
    bool inPlace = parsed.flags.count("-i") != 0;
    if (inPlace && parsed.values.count("-o")) return usageError(fmtCommand, "-o and -i exclude each other", io);

    const std::string& fileName = parsed.files[0];
    if (!checkReadable(fileName, io)) return kExitFailure;
    ReportPrinter printer(fileName, io.err);
    // Nothing shows the table: each definition is kept only as its line and sort key, and
    // the lines are sorted as they are written.
    LineTable lines;
    ScriptDocument document = readDocument(fileName.c_str(), printer, lines);
    if (printer.openFailed()) return failure("cannot read " + fileName, io);

    if (inPlace) return writeToFile(document, lines, fileName, io);
    if (parsed.values.count("-o")) return writeToFile(document, lines, parsed.values["-o"], io);
    return writeToStream(document, lines, io);
}

}  // namespace
