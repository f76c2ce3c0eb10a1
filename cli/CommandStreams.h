// The input and output files of the line-filter commands (render, unrender, roundtrip):
// a name, or - or nothing for the standard stream, opened in binary mode.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "render/engine/RenderEngine.h"

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool isStandardStream(const std::string& name);
// Two names of one file, also through links or another spelling.
bool sameFile(const std::string& a, const std::string& b);
// The named file (owned by owner) or the standard stream; null when it cannot be opened.
std::FILE* openStream(const std::string& name, const char* mode, std::FILE* standard,
                      FileHandle& owner);
// "standard input" or "standard output" for -, else the name: for messages.
std::string streamName(const std::string& name, const char* standard);

// The files of a line filter (render, unrender): DEF.qfm [INPUT [OUTPUT]].
struct LineFilterFiles {
    std::string description;
    std::string input;
    std::string output;
};

// Takes the files and --prefix from parsed and checks them before anything is opened,
// since opening OUTPUT destroys what it held: kExitClean when usable, otherwise the exit
// status after the message on io.err.
int takeLineFilterFiles(const Command& command, ParsedArguments& parsed, LineFilterFiles& files,
                        std::string& prefix, CommandIo& io);
// The engine of the description; null after the message on io.err.
std::unique_ptr<RenderEngine> loadEngine(const std::string& description, CommandIo& io);
