// qfm test DEF.qfm TEXT: one text rendered, as the editor's Test dialog shows it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/InputFile.h"
#include "render/engine/RenderEngine.h"

namespace {

int runTest(const CommandArgs& args, CommandIo& io);

// Each token takes at least one input byte and gives at most a form of 8 bytes.
constexpr std::size_t kMaxOutputPerInputByte = kFieldCapacity;

}  // namespace

extern const Command testCommand = {
    "test",
    "DEF.qfm TEXT",
    "print TEXT rendered with DEF.qfm, as the Test dialog does",
    "Renders TEXT with the description DEF.qfm and prints the result and a line break on\n"
    "standard output, its bytes reversed when DEF.qfm is right-to-left, as the editor's\n"
    "Test dialog shows it. TEXT may be of any length.\n"
    "\n"
    "Exit status: 0 rendered, 2 unusable arguments or DEF.qfm cannot be read.\n",
    runTest,
};

namespace {

int runTest(const CommandArgs& args, CommandIo& io) {
    ParsedArguments parsed = parseArguments(args, {}, {});
    if (parsed.help) return printHelp(testCommand, io);
    if (!parsed.error.empty()) return usageError(testCommand, parsed.error, io);
    if (parsed.files.size() != 2) return usageError(testCommand, "expects DEF.qfm and TEXT", io);

    const std::string& description = parsed.files[0];
    const std::string& text = parsed.files[1];
    if (!checkReadable(description, io)) return kExitFailure;
    std::unique_ptr<RenderEngine> engine = RenderEngine::load(description.c_str());
    if (!engine) return failure("cannot read " + description, io);

    std::string output(kMaxOutputPerInputByte * text.size() + 1, '\0');
    if (!engine->encode(text.c_str(), output.data(), output.size()))
        return failure("the rendering of TEXT does not fit", io);
    output.resize(std::strlen(output.c_str()));
    if (engine->rightToLeft()) std::reverse(output.begin(), output.end());
    std::fwrite(output.data(), 1, output.size(), io.out);
    std::fputc('\n', io.out);
    return kExitClean;
}

}  // namespace
