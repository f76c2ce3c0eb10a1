/*
 * Resolves the line-filter commands' file arguments: empty or "-" selects a standard stream, and
 * any other name is opened and owned by a FileHandle that closes it. takeLineFilterFiles checks
 * the file count, the prefix length and overlapping files before anything is opened, and
 * loadEngine turns a description file into a RenderEngine or a message.
 */
#include "cli/CommandStreams.h"

#include <filesystem>

#include "cli/InputFile.h"
#include "convert/RenderLoop.h"

bool isStandardStream(const std::string& name) { return name.empty() || name == "-"; }

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // The error_code overload does not throw; any failure, including an OUTPUT that does not exist
    // yet, gives false.
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::FILE* openStream(const std::string& name, const char* mode, std::FILE* standard,
                      FileHandle& owner) {
    if (isStandardStream(name)) {
        useBinaryMode(standard);  // the loops handle line ends themselves
        return standard;
    }
    owner.reset(std::fopen(name.c_str(), mode));
    return owner.get();
}

std::string streamName(const std::string& name, const char* standard) {
    return isStandardStream(name) ? standard : name;
}

int takeLineFilterFiles(const Command& command, ParsedArguments& parsed, LineFilterFiles& files,
                        std::string& prefix, CommandIo& io) {
    if (parsed.files.empty() || parsed.files.size() > 3)
        return usageError(command, "expects DEF.qfm and at most INPUT and OUTPUT", io);
    // operator[] inserts an empty value when --prefix was not given, so prefix is empty then; this
    // is why parsed is not const.
    prefix = parsed.values["--prefix"];
    if (prefix.size() > kRenderPrefixBytes)
        return usageError(command, "the prefix holds more than 20 bytes", io);
    files.description = parsed.files[0];
    files.input = parsed.files.size() > 1 ? parsed.files[1] : "";
    files.output = parsed.files.size() > 2 ? parsed.files[2] : "";
    if (!isStandardStream(files.output)) {
        // Standard input cannot be the output file, so only a named INPUT is compared with OUTPUT.
        if (!isStandardStream(files.input) && sameFile(files.input, files.output))
            return failure("INPUT and OUTPUT are the same file: " + files.output, io);
        if (sameFile(files.description, files.output))
            return failure("OUTPUT is the description itself: " + files.output, io);
    }
    return kExitClean;
}

std::unique_ptr<RenderEngine> loadEngine(const std::string& description, CommandIo& io) {
    if (!checkReadable(description, io)) return nullptr;
    std::unique_ptr<RenderEngine> engine = RenderEngine::load(description.c_str());
    if (!engine) failure("cannot read " + description, io);
    return engine;
}
