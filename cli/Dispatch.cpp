/*
 * Routes the first argument to a command from commandTable and hands it the remaining arguments,
 * after top-level --help, -h, help and --version are answered. usageError and printHelp give every
 * command the same message layout and exit status, and the usage listing aligns all commands'
 * summaries in one column.
 */
#include <algorithm>
#include <cstring>

#include "Version.h"
#include "cli/Command.h"

namespace {

void printUsage(std::FILE* stream) {
    std::fprintf(stream, "usage: qfm COMMAND [ARGUMENTS]\n\nCommands:\n");
    std::size_t width = 0;
    // width is the longest "name usage" string, e.g. "check FILE" is 10 characters, so each
    // summary starts in the same column.
    for (const Command* command : commandTable())
        width = std::max(width, std::strlen(command->name) + 1 + std::strlen(command->usage));
    for (const Command* command : commandTable()) {
        std::string call = std::string(command->name) + " " + command->usage;
        std::fprintf(stream, "  %-*s  %s\n", static_cast<int>(width), call.c_str(), command->summary);
    }
    std::fprintf(stream, "  %-*s  %s\n", static_cast<int>(width), "--version",
                 "the release version");
    std::fprintf(stream, "\nRun 'qfm COMMAND --help' for more about a command.\n");
}

const Command* findCommand(const std::string& name) {
    for (const Command* command : commandTable())
        if (name == command->name) return command;
    return nullptr;
}

}  // namespace

int usageError(const Command& command, const std::string& problem, CommandIo& io) {
    std::fprintf(io.err, "qfm %s: %s\nusage: qfm %s %s\n", command.name, problem.c_str(),
                 command.name, command.usage);
    return kExitFailure;
}

int printHelp(const Command& command, CommandIo& io) {
    std::fprintf(io.out, "usage: qfm %s %s\n\n%s", command.name, command.usage, command.help);
    return kExitClean;
}

int runQfm(const CommandArgs& args, CommandIo& io) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        printUsage(io.out);
        return kExitClean;
    }
    if (!args.empty() && args[0] == "--version") {
        std::fprintf(io.out, "qfm %s\n", VORLIX_VERSION);
        return kExitClean;
    }
    // No command at all is an error: the listing goes to io.err with exit status 2, unlike an
    // explicit --help.
    if (args.empty()) {
        printUsage(io.err);
        return kExitFailure;
    }
    const Command* command = findCommand(args[0]);
    if (command == nullptr) {
        std::fprintf(io.err, "qfm: unknown command '%s'\n", args[0].c_str());
        printUsage(io.err);
        return kExitFailure;
    }
    // The command sees only the arguments after its name.
    return command->run(CommandArgs(args.begin() + 1, args.end()), io);
}
