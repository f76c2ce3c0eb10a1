#include "cli/Command.h"

// Each command is defined in its own file; adding one is a line here.
extern const Command checkCommand;
extern const Command fmtCommand;
extern const Command lintCommand;
extern const Command newCommand;
extern const Command renderCommand;
extern const Command roundtripCommand;
extern const Command testCommand;
extern const Command unrenderCommand;

const std::vector<const Command*>& commandTable() {
    static const std::vector<const Command*> table = {
        &checkCommand,
        &fmtCommand,
        &lintCommand,
        &newCommand,
        &renderCommand,
        &roundtripCommand,
        &testCommand,
        &unrenderCommand,
    };
    return table;
}
