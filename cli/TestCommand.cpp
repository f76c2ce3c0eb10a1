// qfm test DEF.qfm TEXT: one text rendered, as the editor's Test dialog shows it, with
// --trace explained token by token; with --cases, every case of a file checked against
// its expected rendering.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/EncodingOption.h"
#include "cli/InputFile.h"
#include "cli/TestCases.h"
#include "cli/TraceTable.h"
#include "cli/WrittenDescription.h"
#include "render/engine/RenderEngine.h"

namespace {

// Declared ahead so that testCommand below can name it; its body comes at the end of this
// namespace.
int runTest(const CommandArgs& args, CommandIo& io);

// Each token takes at least one input byte and gives at most a form of 8 bytes.
constexpr std::size_t kMaxOutputPerInputByte = kFieldCapacity;

}  // namespace

// extern gives this namespace-scope const object external linkage, so the command table in another
// file can reach it.
extern const Command testCommand = {
    "test",
    "DEF.qfm (TEXT [--trace] | --cases CASES [--visual]) [--encoding NAME]",
    "print TEXT rendered with DEF.qfm, as the Test dialog does, or check CASES",
    "Renders TEXT with the description DEF.qfm and prints the result and a line break on\n"
    "standard output, its bytes reversed when DEF.qfm is right-to-left, as the editor's\n"
    "Test dialog shows it. TEXT may be of any length.\n"
    "\n"
    "  --trace        then print a table of what the engine did with each token of TEXT,\n"
    "                 one row per token in input order (see below).\n"
    "  --cases CASES  instead, render the input of each case in the file CASES and compare\n"
    "                 it with the case's expected output. A case is one line: the input, a\n"
    "                 tab, the expected output, both raw bytes where \\xHH (two hex digits,\n"
    "                 not 00) stands for any byte and \\\\ for a backslash. Empty lines and\n"
    "                 lines that begin with # are skipped. Each failing case prints\n"
    "                 CASES:LINE: expected \"...\" got \"...\" (other bytes than printable\n"
    "                 ASCII as \\xHH, a backslash as \\\\), then a last line says\n"
    "                 N passed, M failed.\n"
    "  --visual       compare with the output reversed when DEF.qfm is right-to-left, as\n"
    "                 TEXT is printed; without it, in the engine's (logical) order.\n"
    "  --encoding NAME\n"
    "                 TEXT, or the input of each case, is UTF-8 text, converted to the\n"
    "                 code page NAME (cp1256, windows-1256, ...) before it is rendered;\n"
    "                 the expected output of a case is glyph bytes and is never converted.\n"
    "                 A case's input is converted before its escapes are read, so \\xHH\n"
    "                 still stands for a byte of the code page. Bytes that are not UTF-8\n"
    "                 and characters the code page lacks are reported on standard error\n"
    "                 as TEXT:1:COLUMN: ... or CASES:LINE:COLUMN: ... (COLUMN in bytes as\n"
    "                 written, from 1), for example\n"
    "                   TEXT:1:3: U+00F8 is not in cp1256\n"
    "                 TEXT is then not rendered, and such a case counts as failed: exit\n"
    "                 status 1. The --trace table shows the converted text.\n"
    "\n"
    "The --trace table has these columns:\n"
    "  pos         where the token starts in TEXT, from 1\n"
    "  bytes, text its source bytes as a code list and as text (\\xHH for bytes other than\n"
    "              printable ASCII, \\\\ for a backslash)\n"
    "  definition  the definition that matched, by its line in DEF.qfm as written and its\n"
    "              description; or, for a byte no definition matches, undefined or the\n"
    "              predefined list that gives its class (diacritic, non-connector,\n"
    "              connector) with the list's line\n"
    "  class       U non-joining, T transparent, R joins the previous letter, D both\n"
    "  word        the place of the token's letter in its word: alone, first, inner, last\n"
    "              (- for a U token, which is in no word)\n"
    "  links       its links to the previous and the next letter: none, prev, next, both\n"
    "  form        isolate, final, medial, initial, a word-level special form (word\n"
    "              alone, word initial, word final connected, word final non-connected),\n"
    "              \"isolate (final empty)\" and the like when the isolate form stands in\n"
    "              for an empty one, unchanged for a byte no definition matches\n"
    "  output      the bytes written, as a code list (nothing when none)\n"
    "\n"
    "For example, with \\ch 98 > { 66, 67, 68, 69 } | b on line 2 of DEF.qfm and\n"
    "\\ch 97 > { 65, 70 } | a on line 3:\n"
    "    $ qfm test DEF.qfm 'ba b' --trace\n"
    "    DF B\n"
    "    pos  bytes  text  definition  class  word   links  form       output\n"
    "    1    98     \"b\"   line 2 \"b\"  D      first  next   initial    68\n"
    "    2    97     \"a\"   line 3 \"a\"  R      last   prev   final      70\n"
    "    3    32     \" \"   undefined   U      -      -      unchanged  32\n"
    "    4    98     \"b\"   line 2 \"b\"  D      alone  none   isolate    66\n"
    "\n"
    "Exit status: 0 rendered or every case passed, 1 a case failed or TEXT cannot be\n"
    "converted, 2 unusable arguments, a file that cannot be read or a line of CASES that is\n"
    "not a case.\n",
    runTest,
};

namespace {

// The engine's rendering of text, reversed when visual and the description is
// right-to-left; false when it does not fit, which the bound makes impossible.
bool render(const RenderEngine& engine, const std::string& text, bool visual, std::string& output) {
    // The buffer holds kMaxOutputPerInputByte bytes per input byte plus one for the terminating
    // zero, so an empty text still gets one byte.
    output.assign(kMaxOutputPerInputByte * text.size() + 1, '\0');
    if (!engine.encode(text.c_str(), output.data(), output.size())) return false;
    // The engine zero-terminates its output, so the string is cut at the first zero byte.
    output.resize(std::strlen(output.c_str()));
    // Reversal works on bytes, which matches single-byte code pages; the logical order is kept
    // when visual is false or the description is left-to-right.
    if (visual && engine.rightToLeft()) std::reverse(output.begin(), output.end());
    return true;
}

bool readFile(const std::string& fileName, std::string& bytes) {
    // Bytes are appended to whatever bytes already holds, and a file that fails to open leaves it
    // unchanged.
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    std::size_t length;
    while ((length = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, length);
    // fread returns 0 both at end of file and on an error, so ferror tells the two apart.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

int runCases(const RenderEngine& engine, const std::string& casesFile, bool visual,
             TextEncoding* encoding, CommandIo& io) {
    std::string text;
    // checkReadable is asked first, and its failure returns kExitFailure with no message here.
    if (!checkReadable(casesFile, io)) return kExitFailure;
    if (!readFile(casesFile, text)) return failure("cannot read " + casesFile, io);
    std::vector<CaseLineError> errors;
    // Every line error is printed before any case is rendered, and a single one stops the run with
    // the exit status the help text gives as 2.
    const std::vector<TestCase> cases = parseCases(text, errors, encoding);
    for (const CaseLineError& error : errors)
        std::fprintf(io.err, "%s:%ld: %s\n", casesFile.c_str(), error.line, error.problem.c_str());
    if (!errors.empty()) return kExitFailure;

    long passed = 0, failed = 0;
    std::string output;
    for (const TestCase& testCase : cases) {
        // A case whose input could not be converted counts as failed and is reported with its
        // column instead of being rendered.
        if (!testCase.inputProblem.empty()) {
            reportUnconvertible(casesFile, testCase.line, testCase.inputColumn, testCase.inputProblem, io);
            ++failed;
            continue;
        }
        // A rendering that does not fit ends the whole run at once, without the passed and failed
        // line.
        if (!render(engine, testCase.input, visual, output))
            return failure("the rendering of a case does not fit", io);
        // Cases compare byte for byte, and with --visual after the reversal.
        if (output == testCase.expected) {
            ++passed;
            continue;
        }
        ++failed;
        // Both texts are quoted with escapes, so the expected and actual outputs can be pasted
        // back into a case file.
        std::fprintf(io.out, "%s:%ld: expected %s got %s\n", casesFile.c_str(), testCase.line,
                     quoteBytes(testCase.expected).c_str(), quoteBytes(output).c_str());
    }
    std::fprintf(io.out, "%ld passed, %ld failed\n", passed, failed);
    return failed == 0 ? kExitClean : kExitReports;
}

// The definitions are named by their lines, which only the file as written still has.
int printTrace(const RenderEngine& engine, const std::string& description,
               const std::string& text, CommandIo& io) {
    // The description is opened again because the engine keeps no lines as written; the trace rows
    // name definitions by those lines.
    std::FILE* stream = std::fopen(description.c_str(), "rb");
    if (stream == nullptr) return failure("cannot read " + description, io);
    const WrittenDescription written = readAsWritten(stream, description);
    std::fclose(stream);
    // The trace is made from the same text that was rendered, so with an encoding the table shows
    // the converted bytes.
    printTraceTable(text, engine.trace(text), written, io.out);
    return kExitClean;
}

// TEXT as the engine takes it, converted when there is an encoding; false after a report.
bool engineText(const std::string& text, TextEncoding* encoding, std::string& converted,
                CommandIo& io) {
    // Without an encoding, TEXT goes to the engine unchanged.
    if (encoding == nullptr) {
        converted = text;
        return true;
    }
    Conversion conversion = encoding->fromUtf8(text);
    if (!conversion.converted)
        reportUnconvertible("TEXT", 1, conversion.badOffset + 1, conversion.problem, io);
    // The partial bytes are kept in converted, but the caller stops when false is returned.
    converted = std::move(conversion.bytes);
    return conversion.converted;
}

int runTest(const CommandArgs& args, CommandIo& io) {
    ParsedArguments parsed =
        parseArguments(args, {"--cases", "--encoding"}, {"--visual", "--trace"});
    if (parsed.help) return printHelp(testCommand, io);
    if (!parsed.error.empty()) return usageError(testCommand, parsed.error, io);
    // Whether --cases was given decides which argument shapes are valid: DEF.qfm alone with it,
    // DEF.qfm and TEXT without it.
    const bool withCases = parsed.values.count("--cases") != 0;
    if (withCases && parsed.files.size() != 1)
        return usageError(testCommand, "expects DEF.qfm alone with --cases", io);
    if (!withCases && parsed.files.size() != 2)
        return usageError(testCommand, "expects DEF.qfm and TEXT", io);
    // --visual and --trace each belong to one mode only; given in the other, they are usage errors
    // rather than being ignored.
    if (!withCases && parsed.flags.count("--visual"))
        return usageError(testCommand, "--visual goes with --cases", io);
    if (withCases && parsed.flags.count("--trace"))
        return usageError(testCommand, "--trace goes with TEXT, not --cases", io);
    std::unique_ptr<TextEncoding> encoding;
    // The encoding is opened before the description is loaded, so a bad --encoding stops the run
    // before any file is read.
    if (!openEncodingOption(testCommand, parsed, io, encoding)) return kExitFailure;

    const std::string& description = parsed.files[0];
    // checkReadable reports an unreadable description itself; a file that exists but does not load
    // gets the message below.
    if (!checkReadable(description, io)) return kExitFailure;
    std::unique_ptr<RenderEngine> engine = RenderEngine::load(description.c_str());
    if (!engine) return failure("cannot read " + description, io);
    // parsed is not const, so operator[] on its values can be used to fetch the --cases file name.
    if (withCases)
        return runCases(*engine, parsed.values["--cases"], parsed.flags.count("--visual") != 0,
                        encoding.get(), io);

    std::string text, output;
    // An unconvertible TEXT is exit status 1, as a failed case is, not the 2 of unusable
    // arguments.
    if (!engineText(parsed.files[1], encoding.get(), text, io)) return kExitReports;
    // TEXT is always rendered in visual order, as the Test dialog shows it; --visual only matters
    // for cases.
    if (!render(*engine, text, true, output))
        return failure("the rendering of TEXT does not fit", io);
    // The bytes are written raw with fwrite, whatever glyph bytes they hold, followed by one line
    // break.
    std::fwrite(output.data(), 1, output.size(), io.out);
    std::fputc('\n', io.out);
    // The trace table comes after the rendered line, and its exit status replaces kExitClean.
    if (parsed.flags.count("--trace")) return printTrace(*engine, description, text, io);
    return kExitClean;
}

}  // namespace
