// The check that the commands make before they read a Quillform file.
#pragma once

#include <cstdio>
#include <string>

#include "cli/Command.h"

// True when fileName exists and its bytes can be read; otherwise prints why on io.err.
// The reader itself takes a missing file for a new, empty document.
bool checkReadable(const std::string& fileName, CommandIo& io);

// Prints "qfm: message" on io.err and returns kExitFailure.
int failure(const std::string& message, CommandIo& io);

// Lets bytes through unchanged on Windows, where standard streams start in text mode (a
// CR before every LF written); nothing to do elsewhere.
void useBinaryMode(std::FILE* stream);
