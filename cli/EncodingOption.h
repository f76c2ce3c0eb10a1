// The --encoding NAME option of the commands that take UTF-8 text, and their reports of
// what the code page cannot take.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/TextEncoding.h"

// The encoding that --encoding names, in encoding (left empty without the option); false
// after a usage error on io.err for a name the system does not know.
bool openEncodingOption(const Command& command, const ParsedArguments& parsed, CommandIo& io,
                        std::unique_ptr<TextEncoding>& encoding);

// "INPUT:LINE:COLUMN: problem" on io.err, COLUMN from 1 in bytes of the line as read.
void reportUnconvertible(const std::string& inputName, long line, std::size_t column,
                         const std::string& problem, CommandIo& io);
