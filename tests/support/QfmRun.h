// Runs the qfm tool in-process with its standard output and error captured in files of a
// scratch folder, so that the same tests also run under Wine.
#pragma once

#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "tests/support/Files.h"

struct QfmResult {
    int status;
    std::string out;
    std::string err;
};

inline QfmResult runQfmCaptured(const CommandArgs& args, const ScratchFolder& folder) {
    const std::string outPath = folder.file("qfm-stdout.txt"), errPath = folder.file("qfm-stderr.txt");
    CommandIo io{std::fopen(outPath.c_str(), "wb"), std::fopen(errPath.c_str(), "wb")};
    const int status = runQfm(args, io);
    std::fclose(io.out);
    std::fclose(io.err);
    return QfmResult{status, readBytes(outPath), readBytes(errPath)};
}
