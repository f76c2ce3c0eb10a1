// qfm render DEF.qfm [INPUT [OUTPUT]] [--prefix P] [--unmapped | --encoding NAME]: the
// editor's Render command for the shell, through the same line loop.
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/CommandStreams.h"
#include "cli/DocumentCommand.h"
#include "cli/EncodedRendering.h"
#include "cli/EncodingOption.h"
#include "cli/InputFile.h"
#include "cli/LineRenderer.h"
#include "cli/ScratchCopy.h"
#include "cli/UnmappedBytes.h"
#include "format/Reader.h"
#include "convert/ConvertLoop.h"
#include "render/engine/RenderEngine.h"
#include "convert/RenderLoop.h"

namespace {

// Declared ahead so that the command table below can name it before its body.
int runRender(const CommandArgs& args, CommandIo& io);

}  // namespace

extern const Command renderCommand = {
    "render",
    "DEF.qfm [INPUT [OUTPUT]] [--prefix P] [--unmapped | --encoding NAME]\n"
    "       qfm render DEF.qfm IN.docx|IN.odt OUT [--font NAME] [--to-font NAME] [--encoding NAME]\n"
    "                  [--charset CP]",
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
    "  --encoding NAME\n"
    "              INPUT is UTF-8 text: the part of each line that is rendered is first\n"
    "              converted to the code page NAME (cp1256, windows-1256, ...). Lines\n"
    "              without the prefix are copied as they are, and the glyph codes written\n"
    "              are never converted. Bytes that are not UTF-8, and characters that the\n"
    "              code page lacks, are reported on standard error as\n"
    "              INPUT:LINE:COLUMN: not valid UTF-8: byte 0xC3 (195)\n"
    "              INPUT:LINE:COLUMN: U+00F8 is not in cp1256\n"
    "              (COLUMN in bytes of the line as read, from 1); such a line is written\n"
    "              unchanged, the other lines are rendered, and the exit status is 1.\n"
    "\n"
    "A line holds at most 4091 bytes (with --encoding, bytes of UTF-8): a longer one is cut\n"
    "and its rest read as the next line. A CR before a line break is dropped, and every\n"
    "output line ends with the platform's line end (CR LF on Windows, LF elsewhere). Each\n"
    "input line gives one output line: a line break at the end of INPUT does not add an\n"
    "empty last line, and an empty INPUT gives an empty OUTPUT. The rendered part of a line\n"
    "is reversed byte for byte when DEF.qfm is right-to-left. OUTPUT may be neither INPUT\n"
    "nor DEF.qfm.\n"
    "\n" QFM_DOCUMENT_HELP
    "\n"
    "Exit status: 0 rendered, 1 a line's rendering does not fit in 8184 bytes (OUTPUT then\n"
    "holds the lines before it) or a line cannot be converted, 2 unusable arguments or a\n"
    "file that cannot be read or written.\n",
    runRender,
};

namespace {

// Counts the bytes of in up to its end.
bool scanInput(std::FILE* in, UnmappedBytes& unmapped) {
    // Reads in 4096-byte chunks until fread returns nothing; the caller rewinds afterwards so the
    // same stream can be read again.
    char buffer[4096];
    std::size_t length;
    while ((length = std::fread(buffer, 1, sizeof buffer, in)) > 0) unmapped.scan(buffer, length);
    return !std::ferror(in);
}

// Standard input can be read only once; --unmapped and --encoding read a copy of it twice.
bool copyStandardInput(std::FILE* in, ScratchCopy& copy) {
    // A short write fails the copy; the flush and rewind leave every byte in the scratch file and
    // the next read at its start.
    if (!copy.open()) return false;
    char buffer[4096];
    std::size_t length;
    while ((length = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        if (std::fwrite(buffer, 1, length, copy.get()) != length) return false;
    if (std::ferror(in) || std::fflush(copy.get()) != 0) return false;
    std::rewind(copy.get());
    return true;
}

int reportOutcome(const RenderOutcome& outcome, const std::string& input, const std::string& output,
                  CommandIo& io) {
    // Messages name the standard streams in words rather than by "-".
    const std::string inputName = isStandardStream(input) ? "standard input" : input;
    const std::string outputName = isStandardStream(output) ? "standard output" : output;
    // EncodeFailed exits 1 with the line that did not fit; ReadFailed prints its own message;
    // WriteFailed leaves the switch for the write message below.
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
    ParsedArguments parsed = parseArguments(args, {"--prefix", "--encoding", "--font", "--to-font", "--charset"}, {"--unmapped"});
    if (parsed.help) return printHelp(renderCommand, io);
    if (!parsed.error.empty()) return usageError(renderCommand, parsed.error, io);
    RenderLoopSettings settings;
    LineFilterFiles files;
    // A nonzero return is the exit status of a usage problem already printed; zero means go on.
    if (int status = takeLineFilterFiles(renderCommand, parsed, files, settings.prefix, io))
        return status;
    // Document inputs leave here for their own conversion, before any check that only text input
    // needs.
    if (isDocumentInput(files.input)) return convertDocumentCommand(renderCommand, parsed, files, true, io);
    // For text input, options that only apply to documents are a usage error.
    if (int status = refuseDocumentOptions(renderCommand, parsed, io)) return status;
    // The bytes --unmapped counts are those of INPUT, which --encoding does not render as read.
    const bool countUnmapped = parsed.flags.count("--unmapped") != 0;
    // Rejected together: with --encoding the rendered bytes differ from those that --unmapped
    // would count.
    if (countUnmapped && parsed.values.count("--encoding"))
        return usageError(renderCommand, "--unmapped goes without --encoding", io);
    // Each of the two threads has its own encoding: a conversion keeps state.
    std::unique_ptr<TextEncoding> encodings[2];
    // Without --encoding both stay empty, so encodings[0] alone tells whether the option was
    // given.
    for (auto& encoding : encodings)
        if (!openEncodingOption(renderCommand, parsed, io, encoding)) return kExitFailure;
    TextEncoding* const encoding = encodings[0].get();

    const std::string &description = files.description, &input = files.input, &output = files.output;
    // Reports about INPUT's lines use "-" for standard input, as the help describes.
    const std::string reportedInput = isStandardStream(input) ? "-" : input;
    std::unique_ptr<RenderEngine> engine = loadEngine(description, io);
    if (!engine) return kExitFailure;
    settings.rightToLeft = engine->rightToLeft();

    FileHandle inputOwner, outputOwner;
    ScratchCopy standardInputCopy;
    // The owner closes a file that was opened here; standard input is used as it is when INPUT is
    // left out or "-".
    std::FILE* in = openStream(input, "rb", stdin, inputOwner);
    if (in == nullptr) return failure("cannot read " + input + ": " + std::strerror(errno), io);
    // Standard input is copied only when it must be read twice: once for the count or the UTF-8
    // check, once for rendering.
    if ((countUnmapped || encoding) && isStandardStream(input)) {
        if (!copyStandardInput(in, standardInputCopy)) return failure("cannot copy standard input", io);
        in = standardInputCopy.get();
    }
    const std::string readName = isStandardStream(input) ? std::string("standard input") : input;
    std::optional<UnmappedBytes> unmapped;
    if (countUnmapped) {
        // The description's reports are discarded here; only what it defines feeds the count of
        // unmapped bytes.
        IgnoreDiagnostics ignore;
        unmapped.emplace(readDocument(description.c_str(), ignore));
        if (!scanInput(in, *unmapped)) return failure("cannot read " + readName, io);
        std::rewind(in);
    }
    LinesCheck lines = LinesCheck::Convertible;
    if (encoding) {
        // All lines are checked and their problems reported before any output is opened; a line
        // that cannot be converted is later written unchanged.
        lines = reportUnconvertibleLines(in, reportedInput, settings.prefix, *encoding, io);
        if (lines == LinesCheck::ReadFailed) return failure("cannot read " + readName, io);
        std::rewind(in);
    }
    // Opened only after every input check, so a read failure above leaves OUTPUT not opened.
    std::FILE* out = openStream(output, "wb", io.out, outputOwner);
    if (out == nullptr) return failure("cannot write " + output + ": " + std::strerror(errno), io);

    // Each thread index gets its own encoder: through that thread's code page conversion with
    // --encoding, else straight to the engine; both capture engine and encodings by reference,
    // which outlive the renderers.
    auto encoder = [&engine, &encodings](int thread) -> LineEncoder {
        if (encodings[thread]) return convertingEncoder(*engine, *encodings[thread]);
        return [&engine](const char* text, char* rendered, std::size_t size) {
            return engine->encode(text, rendered, size);
        };
    };
    // One renderer per thread of the line loop, each with the encoder of its own index.
    LineRenderer first(encoder(0), settings.rightToLeft), second(encoder(1), settings.rightToLeft);
    RenderOutcome outcome = convertLines(in, out, io.err, settings, first, &second);
    // Closing flushes buffered output, so a failed close is a write failure, but only when
    // rendering itself had succeeded; an earlier failure keeps its own status.
    if (outputOwner && std::fclose(outputOwner.release()) != 0 && outcome.status == RenderStatus::Done)
        outcome.status = RenderStatus::WriteFailed;
    // The unmapped-byte report is printed whatever the rendering's outcome, after it.
    if (unmapped) unmapped->print(reportedInput, io.err);
    const int status = reportOutcome(outcome, input, output, io);
    // Lines that could not be converted turn a clean run into exit 1, while a failure status (2)
    // stands as it is.
    return status == kExitClean && lines == LinesCheck::Unconvertible ? kExitReports : status;
}

}  // namespace
