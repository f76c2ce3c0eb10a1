#include "cli/Command.h"

// Each command is defined in its own file; adding one is a line here.
extern const Command checkCommand;
extern const Command fmtCommand;
extern const Command lintCommand;
extern const Command renderCommand;
extern const Command testCommand;

const std::vector<const Command*>& commandTable() {
    static const std::vector<const Command*> table = {
        &checkCommand,
        &fmtCommand,
        &lintCommand,
        &renderCommand,
        &testCommand,
    };
    return table;
}
