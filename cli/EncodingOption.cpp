/*
 * Turns --encoding into an opened TextEncoding, leaving encoding null and returning true when the
 * option is absent, and prints conversion failures as INPUT:LINE:COLUMN: problem.
 */
#include "cli/EncodingOption.h"

bool openEncodingOption(const Command& command, const ParsedArguments& parsed, CommandIo& io,
                        std::unique_ptr<TextEncoding>& encoding) {
    const auto option = parsed.values.find("--encoding");
    if (option == parsed.values.end()) return true;
    encoding = TextEncoding::open(option->second);
    if (encoding) return true;
    // usageError's returned status is discarded; false is all the caller sees.
    usageError(command, "unknown encoding '" + option->second + "'", io);
    return false;
}

void reportUnconvertible(const std::string& inputName, long line, std::size_t column,
                         const std::string& problem, CommandIo& io) {
    std::fprintf(io.err, "%s:%ld:%zu: %s\n", inputName.c_str(), line, column, problem.c_str());
}
