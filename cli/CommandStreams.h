// The input and output files of the line-filter commands (render, unrender, roundtrip):
// a name, or - or nothing for the standard stream, opened in binary mode.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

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
