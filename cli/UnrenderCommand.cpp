// qfm unrender DEF.qfm [INPUT [OUTPUT]] [--prefix P] [--logical] [--encoding NAME]: from
// glyph codes back to source text, line by line, through the same line loop as render.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <iterator>
#include <memory>
#include <utility>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/CommandStreams.h"
#include "cli/DocumentCommand.h"
#include "cli/EncodingOption.h"
#include "cli/InputFile.h"
#include "convert/ConvertLoop.h"
#include "render/engine/RenderEngine.h"
#include "convert/RenderLoop.h"
#include "convert/Unrenderer.h"

namespace {

// Declared here so unrenderCommand can name it before its definition below.
int runUnrender(const CommandArgs& args, CommandIo& io);

}  // namespace

// extern gives this const object external linkage, which a namespace-scope const would otherwise
// lack.
extern const Command unrenderCommand = {
    "unrender",
    "DEF.qfm [INPUT [OUTPUT]] [--prefix P] [--logical] [--encoding NAME]\n"
    "       qfm unrender DEF.qfm IN.docx|IN.odt OUT [--font NAME] [--to-font NAME] [--logical]\n"
    "                  [--encoding NAME] [--charset CP]",
    "turn rendered glyph codes back into source text",
    "The inverse of qfm render: reads INPUT as qfm render writes it and writes to OUTPUT,\n"
    "for each line, a source line that qfm render turns back into that line byte for\n"
    "byte; each line is rendered again and compared before it is written. INPUT and\n"
    "OUTPUT are standard input and output when left out or given as -. Lines, prefixes,\n"
    "leading spaces and tabs and line ends are taken as qfm render takes them: N lines in\n"
    "give N lines out, and lines without the prefix are copied unchanged.\n"
    "\n"
    "  --prefix P  unrender only the lines that begin with P (at most 20 bytes)\n"
    "  --logical   read lines in the engine's order; without it the lines of a\n"
    "              right-to-left description are read reversed, as render writes them\n"
    "  --encoding NAME  write the source text in UTF-8, converted from the code page NAME\n"
    "              (for instance cp1256); the prefix and the lines without it are copied\n"
    "              as they are. A source line the code page cannot convert is written\n"
    "              unconverted and reported as INPUT:LINE:COLUMN: and the reason.\n"
    "\n"
    "Where several sources give the same line, the first by one fixed rule is written,\n"
    "so the same input always gives the same output. The rule prefers, in this order:\n"
    "the fewest bytes that no definition matches (each stands for itself), then the\n"
    "fewest tokens; among sources still equal, compared token by token from the start\n"
    "of the text, the first token that differs decides: the one that shows fewer glyph\n"
    "bytes, then the definition first in the engine's order (the order qfm fmt writes),\n"
    "a byte standing for itself last. So a glyph byte is read as a definition's form\n"
    "wherever some source can read it so. A token that shows nothing (an empty isolate\n"
    "form) is put in only where the line needs it; the bytes such a definition deleted\n"
    "never come back.\n"
    "\n"
    "Where no source gives a line, the line is written as well as can be done (what can be\n"
    "explained converted, the other bytes kept as they are) and reported on standard\n"
    "error as\n"
    "  INPUT:LINE:COLUMN: no source renders to this\n"
    "with the column of the first byte, in the text's order, that no source explains,\n"
    "counted in the line as read. The search is linear in the line; where it reaches its\n"
    "bounds before it finds a source the report says so: \"(the search gave up)\". Where\n"
    "it reaches them on a line it does bring back, the line is written and reported as\n"
    "  INPUT:LINE:COLUMN: the search gave up before the rule could choose\n"
    "\n" QFM_DOCUMENT_HELP
    "\n"
    "Exit status: 0 every line came back exactly, by the rule, 1 a line was reported, 2\n"
    "unusable arguments or a file that cannot be read or written.\n",
    runUnrender,
};

namespace {

// Both messages follow the INPUT:LINE:COLUMN: prefix that placeText builds.
constexpr char kNoSource[] = "no source renders to this";
constexpr char kNotSettled[] = "the search gave up before the rule could choose";

// Unrenders the lines' parts and notes those that do not come back.
class LineUnrenderer : public LineConverter {
public:
    // There is one LineUnrenderer per converter handed to convertLines. Each owns its Unrenderer,
    // reusable buffers and a count of reports, which is read through reported() when the loop is
    // done.
    LineUnrenderer(const RenderEngine& engine, bool reversed, std::unique_ptr<TextEncoding> encoding,
                   std::string inputName)
        : unrenderer_(engine), reversed_(reversed), encoding_(std::move(encoding)),
          inputName_(std::move(inputName)) {}

    // Always returns true: a part with no exact source is still written as the best source found,
    // and only a note is added. out ends up holding the source, in UTF-8 when an encoding was
    // opened.
    bool convert(const char* part, std::size_t length, const LinePlace& place, std::string& out,
                 std::string& notes) override {
        // Read in place, or reversed in one pass into a buffer of its own.
        const auto* glyphs = reinterpret_cast<const unsigned char*>(part);
        // Without --logical, a right-to-left description's lines are stored reversed. The part is
        // therefore flipped into glyphs_ to give the unrenderer the engine's order, and glyphs_
        // keeps its capacity between parts.
        if (reversed_) {
            glyphs_.assign(std::make_reverse_iterator(part + length), std::make_reverse_iterator(part));
            glyphs = reinterpret_cast<const unsigned char*>(glyphs_.data());
        }
        // found_ is a member, so its source buffer is reused from line to line.
        SourceFound& found = found_;
        unrenderer_.unrender(glyphs, length, found);
        // place.start is the part's offset in the line, so a source that would end past
        // kRenderLineBytes cannot be rendered back whole. It is treated as having no source, with
        // unexplained 0.
        if (found.exact && place.start + found.source.size() > kRenderLineBytes) {
            found.exact = false;  // render would cut the line: it cannot come back
            found.unexplained = 0;
        }
        // Two cases are reported: no exact source, and an exact source found only after the search
        // hit its bounds.
        if (!found.exact || found.gaveUp) report(place, length, found, notes);
        out.swap(found.source);  // both keep their buffers for the next lines
        if (encoding_ != nullptr) toUtf8(place, out, notes);
        return true;  // a line without a source is written as well as can be done
    }

    long reported() const { return reported_; }

private:
    // Each call counts one report, whichever message it writes.
    void report(const LinePlace& place, std::size_t length, const SourceFound& found,
                std::string& notes) {
        ++reported_;
        // An exact source that the search did not settle is placed at the part's first column.
        if (found.exact) {
            notes += placeText(place.line, place.start + 1) + kNotSettled + "\n";
            return;
        }
        // unexplained indexes the glyphs as the unrenderer saw them; when reversed it is mapped
        // back to the line as read. With length 10 and unexplained 2, inPart is 7 and the column
        // is place.start + 8. The zero set for an overlong source thus points at the part's last
        // byte, and min turns an index at or past the end into the first.
        std::size_t inPart = reversed_ ? length - 1 - std::min(found.unexplained, length - 1)
                                       : found.unexplained;
        notes += placeText(place.line, place.start + inPart + 1) + kNoSource +
                 (found.gaveUp ? " (the search gave up)\n" : "\n");
    }

    // Columns are 1-based; the name is - for a standard stream.
    std::string placeText(long line, std::size_t column) const {
        return inputName_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
    }

    // The source in UTF-8; kept as it is, and reported, where the code page cannot say it.
    void toUtf8(const LinePlace& place, std::string& source, std::string& notes) {
        // On failure the source stays as the unrenderer gave it. The note gives the part's first
        // column, not the failing byte's, followed by the encoding's reason.
        Conversion conversion = encoding_->toUtf8(source);
        if (conversion.converted) {
            source = std::move(conversion.bytes);
            return;
        }
        notes += placeText(place.line, place.start + 1) + conversion.problem + "\n";
        ++reported_;
    }

    Unrenderer unrenderer_;
    bool reversed_;
    std::unique_ptr<TextEncoding> encoding_;  // its own: a conversion keeps state
    std::string inputName_;
    std::string glyphs_;
    SourceFound found_;
    long reported_ = 0;
};

// Help, usage errors and files that cannot be opened end early through printHelp, usageError and
// failure. Otherwise the result is kExitReports when either converter reported something, else
// kExitClean.
int runUnrender(const CommandArgs& args, CommandIo& io) {
    // --prefix, --encoding, --font, --to-font and --charset take a value; --logical is a bare
    // flag.
    ParsedArguments parsed = parseArguments(args, {"--prefix", "--encoding", "--font", "--to-font", "--charset"}, {"--logical"});
    if (parsed.help) return printHelp(unrenderCommand, io);
    if (!parsed.error.empty()) return usageError(unrenderCommand, parsed.error, io);
    // Each of the two converters has its own encoding: a conversion keeps state.
    std::unique_ptr<TextEncoding> encodings[2];
    // openEncodingOption is called once per converter, so each gets a TextEncoding of its own.
    for (auto& encoding : encodings)
        if (!openEncodingOption(unrenderCommand, parsed, io, encoding)) return kExitFailure;
    RenderLoopSettings settings;
    LineFilterFiles files;
    // A nonzero status from takeLineFilterFiles becomes the exit status; otherwise it has filled
    // files and settings.prefix.
    if (int status = takeLineFilterFiles(unrenderCommand, parsed, files, settings.prefix, io))
        return status;
    // Document inputs go to convertDocumentCommand before an engine is loaded; for line input the
    // document-only options are refused.
    if (isDocumentInput(files.input)) return convertDocumentCommand(unrenderCommand, parsed, files, false, io);
    if (int status = refuseDocumentOptions(unrenderCommand, parsed, io)) return status;
    const std::string &input = files.input, &output = files.output;
    std::unique_ptr<RenderEngine> engine = loadEngine(files.description, io);
    if (!engine) return kExitFailure;

    FileHandle inputOwner, outputOwner;
    std::FILE* in = openStream(input, "rb", stdin, inputOwner);
    if (in == nullptr) return failure("cannot read " + input + ": " + std::strerror(errno), io);
    std::FILE* out = openStream(output, "wb", io.out, outputOwner);
    if (out == nullptr) return failure("cannot write " + output + ": " + std::strerror(errno), io);

    // Lines are read reversed only for a right-to-left engine without --logical.
    const bool reversed = engine->rightToLeft() && parsed.flags.count("--logical") == 0;
    const std::string inputName = isStandardStream(input) ? "-" : input;
    LineUnrenderer first(*engine, reversed, std::move(encodings[0]), inputName);
    LineUnrenderer second(*engine, reversed, std::move(encodings[1]), inputName);
    RenderOutcome outcome = convertLines(in, out, io.err, settings, first, &second);
    // The output file is closed before the status is checked, so a failed final flush is caught.
    // That only turns Done into WriteFailed and leaves an earlier failure as it was; a stream not
    // owned here is not closed.
    if (outputOwner && std::fclose(outputOwner.release()) != 0 && outcome.status == RenderStatus::Done)
        outcome.status = RenderStatus::WriteFailed;
    // A read failure is reported ahead of any other status that is not Done; those are taken as
    // write failures.
    if (outcome.status == RenderStatus::ReadFailed)
        return failure("cannot read " + streamName(input, "standard input"), io);
    if (outcome.status != RenderStatus::Done)
        return failure("cannot write " + streamName(output, "standard output"), io);
    // Reports from both converters count, encoding failures included.
    return first.reported() + second.reported() > 0 ? kExitReports : kExitClean;
}

}  // namespace
