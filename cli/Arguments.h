// Splits a command's arguments into --help, options and file names.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/Command.h"

struct ParsedArguments {
    bool help = false;
    std::vector<std::string> files;
    std::map<std::string, std::string> values;  // options that take a value, like -o OUT
    std::set<std::string> flags;                // options without one, like -i
    std::string error;                          // empty when the arguments were usable
};

ParsedArguments parseArguments(const CommandArgs& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions);
