// Small helpers for the engine tests: a description written to a temporary file, and
// rendering through an engine into a string.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "render/engine/RenderEngine.h"

// A file in the temporary folder holding the given bytes, removed with the object.
class TempFile {
public:
    explicit TempFile(const std::string& contents, const char* extension = ".qfm") {
        path_ = (std::filesystem::temp_directory_path() /
                 ("vorlix-engine-" + std::to_string(std::random_device{}()) + extension))
                    .string();
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file != nullptr) {
            std::fwrite(contents.data(), 1, contents.size(), file);
            std::fclose(file);
        }
    }
    ~TempFile() { std::remove(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

inline std::unique_ptr<RenderEngine> engineFor(const std::string& description) {
    TempFile file(description);
    return RenderEngine::load(file.path());
}

inline std::string render(const RenderEngine& engine, const std::string& input,
                          std::size_t outputSize = 1024) {
    std::vector<char> output(outputSize + 1, '\x7F');
    if (!engine.encode(input.c_str(), output.data(), outputSize)) return "<failed>";
    return output.data();
}
