// A file for a copy of standard input, which qfm render --unmapped reads twice. It is
// made in the system's temporary folder and removed when done: the C library's tmpfile
// puts its file in the drive's root under Windows, where a user may not write.
#pragma once

#include <cstdio>
#include <string>

class ScratchCopy {
public:
    ScratchCopy() = default;
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    // Closes and removes the file.
    ~ScratchCopy();

    // Creates the file for reading and writing; false when it cannot be made.
    bool open();
    std::FILE* get() const { return stream_; }

private:
    std::string path_;
    std::FILE* stream_ = nullptr;
};
