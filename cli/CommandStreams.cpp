#include "cli/CommandStreams.h"

#include <filesystem>

#include "cli/InputFile.h"

bool isStandardStream(const std::string& name) { return name.empty() || name == "-"; }

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

std::FILE* openStream(const std::string& name, const char* mode, std::FILE* standard,
                      FileHandle& owner) {
    if (isStandardStream(name)) {
        useBinaryMode(standard);  // the loops handle line ends themselves
        return standard;
    }
    owner.reset(std::fopen(name.c_str(), mode));
    return owner.get();
}

std::string streamName(const std::string& name, const char* standard) {
    return isStandardStream(name) ? standard : name;
}
