/*
 * Creates a file with a fresh name in the system's temporary folder, opened for reading and
 * writing, and closes and deletes it when the object is destroyed.
 */
#include "cli/ScratchCopy.h"

#include <chrono>
#include <filesystem>
#include <system_error>

ScratchCopy::~ScratchCopy() {
    if (stream_ != nullptr) std::fclose(stream_);
    // path_ stays empty unless open succeeded, so nothing is removed for a file that was never
    // made.
    if (!path_.empty()) std::remove(path_.c_str());
}

bool ScratchCopy::open() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) return false;
    // A name no other run takes: the clock, and the next free number after it.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // Names that already exist are skipped; after 100 taken names, or on the first open that
    // fails, no file is made.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            folder / ("qfm-" + std::to_string(stamp) + "-" + std::to_string(attempt) + ".tmp");
        if (std::filesystem::exists(candidate, error)) continue;
        stream_ = std::fopen(candidate.string().c_str(), "w+b");
        if (stream_ == nullptr) return false;
        path_ = candidate.string();
        return true;
    }
    return false;
}
