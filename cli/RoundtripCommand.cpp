// qfm roundtrip DEF.qfm [TEXT] [--encoding NAME]: does a description lose information? Each line of a
// source text is rendered, unrendered, and compared with what it was.
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/CommandStreams.h"
#include "cli/EncodingOption.h"
#include "cli/InputFile.h"
#include "cli/TestCases.h"
#include "convert/LineReader.h"
#include "render/engine/RenderEngine.h"
#include "convert/RenderLoop.h"
#include "convert/Unrenderer.h"

namespace {

// Declared ahead so that roundtripCommand below can name it; its body comes at the end of this
// namespace.
int runRoundtrip(const CommandArgs& args, CommandIo& io);

}  // namespace

// extern gives this namespace-scope const object external linkage, which a const would otherwise
// lack, so other files can reach the command table entry.
extern const Command roundtripCommand = {
    "roundtrip",
    "DEF.qfm [TEXT] [--encoding NAME]",
    "check that each line of a text survives render and unrender",
    "Renders each line of TEXT (source text; standard input when left out or -) with\n"
    "DEF.qfm, unrenders the result as qfm unrender does, and compares it with the line.\n"
    "Lines are read as qfm render reads them, and their leading spaces and tabs are kept\n"
    "out of it. Each line that comes back different is reported as\n"
    "  TEXT:LINE:COLUMN: \"original\" comes back as \"other\"\n"
    "with the column of the first byte that differs and both texts with \\xHH for bytes\n"
    "other than printable ASCII (a backslash as \\\\). A line comes back different when\n"
    "another source renders the same, for instance when two definitions give the same\n"
    "form (qfm lint reports those) or a definition deletes its source. The last line says\n"
    "N passed, M failed.\n"
    "\n"
    "  --encoding NAME  read TEXT as UTF-8 and convert each line to the code page NAME (for\n"
    "              instance cp1256) first; a line it cannot convert is reported as\n"
    "              TEXT:LINE:COLUMN: and the reason on standard error, and fails. Columns\n"
    "              are then counted in the UTF-8 line as read.\n"
    "\n"
    "Exit status: 0 every line came back, 1 a line did not, 2 unusable arguments or a file\n"
    "that cannot be read.\n",
    runRoundtrip,
};

namespace {

// Counted over the whole text; lines that fail to convert or to fit the render buffer count as
// failed, like lines that come back different.
struct Tally {
    long passed = 0;
    long failed = 0;
};

// What the round trip of a file needs besides each line.
struct Roundtrip {
    // The engine and unrenderer are owned by runRoundtrip, whose scope outlives every use of this
    // struct.
    const RenderEngine& engine;
    Unrenderer& unrenderer;
    TextEncoding* encoding;  // null: TEXT is in the code page already
    std::string textName;
    Tally tally;
};

// Length of the common prefix: "abc" and "abd" give 2, and when one text starts the other, as "ab"
// and "abc", the shorter one's length, 2.
std::size_t firstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return at;
}

// Where a byte of the converted line stands in the line as read.
std::size_t columnAsRead(Roundtrip& run, const std::string& converted, std::size_t offset) {
    // Without an encoding the converted bytes are the bytes as read. With one, the prefix before
    // offset is converted back to UTF-8 and its length is the column: if two code page bytes came
    // from two UTF-8 bytes each, offset 2 becomes 4. When the prefix does not convert back, the
    // offset is used as it stands.
    if (run.encoding == nullptr) return offset;
    Conversion back = run.encoding->toUtf8(converted.substr(0, offset));
    return back.converted ? back.bytes.size() : offset;
}

// Renders and unrenders one line's text; reports it when it does not come back.
void checkLine(Roundtrip& run, long number, const char* line, std::size_t length, CommandIo& io) {
    // Leading spaces and tabs are skipped and never checked; start is added back to each reported
    // column so that columns count in the line as read.
    std::size_t start = 0;
    while (start < length && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::string original(line + start, length - start);
    if (run.encoding != nullptr) {
        Conversion conversion = run.encoding->fromUtf8(original);
        if (!conversion.converted) {
            // badOffset counts from 0 in the stripped line, so start restores the skipped blanks
            // and + 1 makes the column count from 1.
            reportUnconvertible(run.textName, number, start + conversion.badOffset + 1,
                                conversion.problem, io);
            ++run.tally.failed;
            return;
        }
        original = std::move(conversion.bytes);
    }
    // encode returns false when the rendering does not fit in this buffer; the line then fails
    // without being unrendered.
    std::vector<char> rendered(kRenderOutputBytes);
    if (!run.engine.encode(original.c_str(), rendered.data(), rendered.size())) {
        std::fprintf(io.out, "%s:%ld: the rendered line does not fit in %zu bytes\n",
                     run.textName.c_str(), number, kRenderOutputBytes);
        ++run.tally.failed;
        return;
    }
    // The rendering is read up to its zero terminator, and its bytes go to the unrenderer as
    // unsigned char.
    const std::size_t renderedLength = std::strlen(rendered.data());
    const SourceFound found = run.unrenderer.unrender(
        reinterpret_cast<const unsigned char*>(rendered.data()), renderedLength);
    // A pass needs the found source to equal the stripped, and when there is an encoding
    // converted, line byte for byte.
    if (found.source == original) {
        ++run.tally.passed;
        return;
    }
    // The first differing byte is found in the converted line and mapped back to its place in the
    // line as read.
    const std::size_t differs = columnAsRead(run, original, firstDifference(original, found.source));
    std::fprintf(io.out, "%s:%ld:%zu: %s comes back as %s\n", run.textName.c_str(), number,
                 start + differs + 1, quoteBytes(original).c_str(), quoteBytes(found.source).c_str());
    ++run.tally.failed;
}

int runRoundtrip(const CommandArgs& args, CommandIo& io) {
    // --encoding is the only option that takes a value, and no flags are accepted.
    ParsedArguments parsed = parseArguments(args, {"--encoding"}, {});
    if (parsed.help) return printHelp(roundtripCommand, io);
    if (!parsed.error.empty()) return usageError(roundtripCommand, parsed.error, io);
    std::unique_ptr<TextEncoding> encoding;
    // A null encoding means each line is taken as code page bytes already.
    if (!openEncodingOption(roundtripCommand, parsed, io, encoding)) return kExitFailure;
    if (parsed.files.empty() || parsed.files.size() > 2)
        return usageError(roundtripCommand, "expects DEF.qfm and at most TEXT", io);
    const std::string& description = parsed.files[0];
    // An absent TEXT becomes an empty name, which the help text treats as standard input, like -.
    const std::string text = parsed.files.size() > 1 ? parsed.files[1] : "";
    std::unique_ptr<RenderEngine> engine = loadEngine(description, io);
    if (!engine) return kExitFailure;
    // textOwner holds the opened file while this function runs; in points at it or at stdin.
    FileHandle textOwner;
    std::FILE* in = openStream(text, "rb", stdin, textOwner);
    // errno still holds the cause of the failed open when strerror reads it here.
    if (in == nullptr) return failure("cannot read " + text + ": " + std::strerror(errno), io);

    // The unrenderer is built on the loaded engine, so it can only be made after loadEngine
    // succeeds.
    Unrenderer unrenderer(*engine);
    // Reports name standard input as - whichever way it was chosen.
    Roundtrip run{*engine, unrenderer, encoding.get(), isStandardStream(text) ? "-" : text, {}};
    auto reader = std::make_unique<LineReader>(in, kRenderLineBytes);
    std::vector<char> line(kRenderLineBytes + 1);
    std::size_t length = 0;
    long number = 0;
    LineReader::Result result;
    // The loop ends at the first result that is not a line; number is incremented before each
    // call, so the first line is 1.
    while ((result = reader->read(line.data(), length)) == LineReader::Result::Line)
        checkLine(run, ++number, line.data(), length, io);
    // A read error abandons the run with exit failure, and the tally of the lines already checked
    // is never printed.
    if (result == LineReader::Result::Error)
        return failure("cannot read " + streamName(text, "standard input"), io);
    std::fprintf(io.out, "%ld passed, %ld failed\n", run.tally.passed, run.tally.failed);
    // Any failed line, including an unconvertible or oversized one, gives kExitReports.
    return run.tally.failed > 0 ? kExitReports : kExitClean;
}

}  // namespace
