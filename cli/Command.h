// The qfm tool's commands: each one lives in its own file and is listed once in
// CommandTable.cpp.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Where a command writes: standard output and error in qfm, files in the tests.
struct CommandIo {
    std::FILE* out;
    std::FILE* err;
};

// The arguments after the command's name.
using CommandArgs = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;    // its arguments, as in "FILE [-o OUT | -i]"
    const char* summary;  // one line for qfm --help
    const char* help;     // what qfm NAME --help prints after the usage line
    int (*run)(const CommandArgs& args, CommandIo& io);
};

constexpr int kExitClean = 0;
constexpr int kExitReports = 1;
constexpr int kExitFailure = 2;  // unusable arguments, unreadable input, failed output

// Every command, in the order qfm --help lists them.
const std::vector<const Command*>& commandTable();

// Runs qfm with its arguments (the program name left out).
int runQfm(const CommandArgs& args, CommandIo& io);

// Prints "qfm NAME: problem" and the command's usage on io.err; returns kExitFailure.
int usageError(const Command& command, const std::string& problem, CommandIo& io);
// Prints the command's usage and help on io.out; returns kExitClean.
int printHelp(const Command& command, CommandIo& io);
