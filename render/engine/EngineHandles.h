// The engine's library interface behind the exported iInit, iEncode and iInfo: engines
// reached through 32-bit handles that stay valid as long as the library is loaded.
// Nothing throws out of these functions.
#pragma once

#include <cstdint>

#include "render/engine/RenderEngine.h"

constexpr char kEngineVersion[] = "1.00";

// A non-zero handle, or 0 when the file cannot be opened or read.
std::uint32_t engineInit(const char* fileName);

// Non-zero on success; 0 for an unknown handle, a null pointer, a size of 0 or an output
// that does not fit (output then holds the longest whole prefix, terminated).
std::uint32_t engineEncode(std::uint32_t handle, const char* input, std::uint32_t outputSize,
                           char* output);

// Writes the version text and its terminator when size allows; works with handle 0.
std::uint32_t engineInfo(std::uint32_t handle, std::uint32_t what, std::uint32_t size,
                         char* destination);

// The engine behind a handle, or nullptr.
const RenderEngine* engineForHandle(std::uint32_t handle);
