// qfm render DEF.qfm [INPUT [OUTPUT]] [--prefix P] [--unmapped]: the editor's Render
// command for the shell, through the same line loop.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/InputFile.h"
#include "cli/ScratchCopy.h"
#include "cli/UnmappedBytes.h"
#include "format/Reader.h"
#include "render/engine/RenderEngine.h"
#include "render/engine/RenderLoop.h"

namespace {

int runRender(const CommandArgs& args, CommandIo& io);

}  // namespace

extern const Command renderCommand = {
    "render",
    "DEF.qfm [INPUT [OUTPUT]] [--prefix P] [--unmapped]",
    "render a text file with DEF.qfm, as the Render command does",
    "Renders INPUT with the description DEF.qfm and writes the result to OUTPUT, line by\n"
    "line, as the editor's Render command does. INPUT and OUTPUT are standard input and\n"
    "output when left out or given as -.\n"
    "\n"
    "  --prefix P  render only the lines that begin with P (at most 20 bytes): P and the\n"
    "              spaces and tabs after it are kept and the rest of the line is rendered;\n"
    "              other lines are copied unchanged. Without it every line is rendered\n"
    "              after its leading spaces and tabs, which are kept.\n"
    "  --unmapped  then report on standard error each byte value of INPUT that starts no\n"
    "              definition's source and is in no predefined list, as\n"
    "              INPUT:LINE:COLUMN: byte 0xHH (DDD) not mapped, N times\n"
    "              with its first place (LINE and COLUMN from 1, lines ended by LF, INPUT\n"
    "              - for standard input), most frequent first, ties by byte value. Every\n"
    "              byte of INPUT counts, on rendered lines or not, the prefix included;\n"
    "              spaces, tabs, CR and LF never do. OUTPUT and the exit status are the\n"
    "              same as without it.\n"
    "\n"
    "A line holds at most 4091 bytes: a longer one is cut and its rest read as the next\n"
    "line. A CR before a line break is dropped, and every output line ends with the\n"
    "platform's line end (CR LF on Windows, LF elsewhere). Each input line gives one output\n"
    "line: a line break at the end of INPUT does not add an empty last line, and an empty\n"
    "INPUT gives an empty OUTPUT. The rendered part of a line is reversed byte for byte\n"
    "when DEF.qfm is right-to-left. OUTPUT may be neither INPUT nor DEF.qfm.\n"
    "\n"
    "Exit status: 0 rendered, 1 a line's rendering does not fit in 8184 bytes (OUTPUT then\n"
    "holds the lines before it), 2 unusable arguments or a file that cannot be read or\n"
    "written.\n",
    runRender,
};

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool isStandardStream(const std::string& name) { return name.empty() || name == "-"; }

// Two names of one file, also through links or another spelling.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::FILE* openStream(const std::string& name, const char* mode, std::FILE* standard,
                      FileHandle& owner) {
    if (isStandardStream(name)) {
        useBinaryMode(standard);  // the loop handles line ends itself
        return standard;
    }
    owner.reset(std::fopen(name.c_str(), mode));
    return owner.get();
}

// Counts the bytes of in up to its end; copy, when given, gets them too.
bool scanInput(std::FILE* in, std::FILE* copy, UnmappedBytes& unmapped) {
    char buffer[4096];
    std::size_t length;
    while ((length = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        unmapped.scan(buffer, length);
        if (copy != nullptr && std::fwrite(buffer, 1, length, copy) != length) return false;
    }
    return !std::ferror(in);
}

int reportOutcome(const RenderOutcome& outcome, const std::string& input, const std::string& output,
                  CommandIo& io) {
    const std::string inputName = isStandardStream(input) ? "standard input" : input;
    const std::string outputName = isStandardStream(output) ? "standard output" : output;
    switch (outcome.status) {
    case RenderStatus::Done:
        return kExitClean;
    case RenderStatus::EncodeFailed:
        std::fprintf(io.err, "qfm: %s:%ld: the rendered line does not fit in %zu bytes\n",
                     inputName.c_str(), outcome.line, kRenderOutputBytes);
        return kExitReports;
    case RenderStatus::ReadFailed:
        return failure("cannot read " + inputName, io);
    case RenderStatus::WriteFailed:
        break;
    }
    return failure("cannot write " + outputName, io);
}

int runRender(const CommandArgs& args, CommandIo& io) {
    ParsedArguments parsed = parseArguments(args, {"--prefix"}, {"--unmapped"});
    if (parsed.help) return printHelp(renderCommand, io);
    if (!parsed.error.empty()) return usageError(renderCommand, parsed.error, io);
    if (parsed.files.empty() || parsed.files.size() > 3)
        return usageError(renderCommand, "expects DEF.qfm and at most INPUT and OUTPUT", io);
    RenderLoopSettings settings;
    settings.prefix = parsed.values["--prefix"];
    if (settings.prefix.size() > kRenderPrefixBytes)
        return usageError(renderCommand, "the prefix holds more than 20 bytes", io);

    const std::string& description = parsed.files[0];
    const std::string input = parsed.files.size() > 1 ? parsed.files[1] : "";
    const std::string output = parsed.files.size() > 2 ? parsed.files[2] : "";
    // Checked before anything is opened: opening OUTPUT would destroy the file.
    if (!isStandardStream(output)) {
        if (!isStandardStream(input) && sameFile(input, output))
            return failure("INPUT and OUTPUT are the same file: " + output, io);
        if (sameFile(description, output))
            return failure("OUTPUT is the description itself: " + output, io);
    }

    if (!checkReadable(description, io)) return kExitFailure;
    std::unique_ptr<RenderEngine> engine = RenderEngine::load(description.c_str());
    if (!engine) return failure("cannot read " + description, io);
    settings.rightToLeft = engine->rightToLeft();

    FileHandle inputOwner, outputOwner;
    ScratchCopy standardInputCopy;
    std::FILE* in = openStream(input, "rb", stdin, inputOwner);
    if (in == nullptr) return failure("cannot read " + input + ": " + std::strerror(errno), io);
    std::optional<UnmappedBytes> unmapped;
    if (parsed.flags.count("--unmapped")) {
        IgnoreDiagnostics ignore;
        unmapped.emplace(readDocument(description.c_str(), ignore));
        // Standard input is read once: a copy of it is counted, then rendered.
        const bool copying = isStandardStream(input);
        if (copying && !standardInputCopy.open()) return failure("cannot copy standard input", io);
        if (!scanInput(in, standardInputCopy.get(), *unmapped))
            return failure("cannot read " + (copying ? std::string("standard input") : input), io);
        if (copying) in = standardInputCopy.get();
        std::rewind(in);
    }
    std::FILE* out = openStream(output, "wb", io.out, outputOwner);
    if (out == nullptr) return failure("cannot write " + output + ": " + std::strerror(errno), io);

    RenderOutcome outcome = renderLines(in, out, settings,
        [&engine](const char* text, char* rendered, std::size_t size) {
            return engine->encode(text, rendered, size);
        });
    if (outputOwner && std::fclose(outputOwner.release()) != 0 && outcome.status == RenderStatus::Done)
        outcome.status = RenderStatus::WriteFailed;
    if (unmapped) unmapped->print(isStandardStream(input) ? std::string("-") : input, io.err);
    return reportOutcome(outcome, input, output, io);
}

}  // namespace
