// Writing a file so that a failure never destroys the previous version.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

enum class ReplaceResult {
    Replaced,
    CannotCreate,  // the target may not be written, or no temporary file beside it
    Failed,        // writing or the final rename failed; the old file is as it was
};

// Writes through write into a temporary file in target's folder, then puts it in
// target's place. write returns false when any of its writes failed.
ReplaceResult replaceFile(const std::string& target, const std::function<bool(std::FILE*)>& write);
