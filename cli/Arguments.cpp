/*
 * Walks the arguments once, left to right, sorting each into help, a value option with the
 * argument after it, a flag, an unknown dash option or a file name. It stops at the first error,
 * so error names the earliest problem.
 */
#include "cli/Arguments.h"

ParsedArguments parseArguments(const CommandArgs& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions) {
    ParsedArguments parsed;
    for (std::size_t index = 0; index < args.size(); ++index) {
        const std::string& arg = args[index];
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
        } else if (valueOptions.count(arg)) {
            if (index + 1 == args.size()) {
                parsed.error = "option " + arg + " needs a value";
            } else if (parsed.values.count(arg)) {
                parsed.error = "option " + arg + " given twice";
            } else {
                parsed.values[arg] = args[++index];
            }
        } else if (flagOptions.count(arg)) {
            parsed.flags.insert(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            parsed.error = "unknown option " + arg;
        } else {
            parsed.files.push_back(arg);
        }
        if (!parsed.error.empty()) break;
    }
    return parsed;
}
