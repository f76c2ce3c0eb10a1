#include "format/FileReplacement.h"

#include <cerrno>

namespace {

bool exists(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// A name beside target that no file has yet.
std::string unusedName(const std::string& target, const char* suffix) {
    std::string name;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        name = target + suffix + std::to_string(attempt);
        if (!exists(name)) break;
    }
    return name;
}

// Keep the old behaviour for a target that exists but may not be written (read-only,
// locked, a folder): it cannot be created, even though its folder may be writable.
bool targetWritable(const std::string& target) {
    std::FILE* file = std::fopen(target.c_str(), "r+b");
    if (file != nullptr) {
        std::fclose(file);
        return true;
    }
    return errno == ENOENT;
}

// rename replaces an existing target on POSIX systems but not on Windows: there the old
// file is moved aside first and moved back when the new one cannot take its place.
bool moveIntoPlace(const std::string& temporary, const std::string& target) {
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    if (!exists(target)) return false;
    std::string aside = unusedName(target, ".old~");
    if (std::rename(target.c_str(), aside.c_str()) != 0) return false;
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::rename(aside.c_str(), target.c_str());
        return false;
    }
    std::remove(aside.c_str());
    return true;
}

}  // namespace

ReplaceResult replaceFile(const std::string& target,
                          const std::function<bool(std::FILE*)>& write) {
    if (target.empty() || !targetWritable(target)) return ReplaceResult::CannotCreate;
    std::string temporary = unusedName(target, ".new~");
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return ReplaceResult::CannotCreate;
    bool written = write(file);
    written = std::fclose(file) == 0 && written;
    if (written && moveIntoPlace(temporary, target)) return ReplaceResult::Replaced;
    std::remove(temporary.c_str());
    return ReplaceResult::Failed;
}
