// The rendering engine library for the length of one Test or Render command: TESSRA32
// loaded by its module name, its entry points looked up by name (__stdcall,
// undecorated), the engine started on one Quillform file, and the library released when
// the object goes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

class EngineLibrary {
public:
    // The engine started on fileName, or null once the user has been told why: a library
    // that cannot be loaded or lacks iInit or iEncode (simple beep, "not found or
    // corrupted"), or an iInit that refuses the file.
    static std::unique_ptr<EngineLibrary> start(const char* fileName);
    ~EngineLibrary();
    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    // iEncode into output. The buffer is cleared first, so that a call that fails
    // without writing leaves an empty text rather than the previous one.
    bool encode(const char* input, char* output, std::size_t outputSize) const;

    enum class Version { Absent, Failed, Written };
    // iInfo's version text (at most 4 characters and a terminator) into destination,
    // asked with handle 0 first and then with the engine's handle. Only the Test dialog
    // asks, so only it looks iInfo up.
    Version writeVersion(char* destination) const;

private:
    using EncodeFunction = std::uint32_t(__stdcall*)(std::uint32_t, const char*, std::uint32_t, char*);

    EngineLibrary(HMODULE library, EncodeFunction encode, std::uint32_t handle)
        : library_(library), encode_(encode), handle_(handle) {}

    HMODULE library_;
    EncodeFunction encode_;
    std::uint32_t handle_;
};
