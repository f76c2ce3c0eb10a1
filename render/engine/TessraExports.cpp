// The entry points of TESSRA32.DLL, as the editor looks them up by name: __stdcall,
// undecorated, every argument and result 32 bits wide.
#include <cstdint>

#include "render/engine/EngineHandles.h"

static_assert(sizeof(void*) == 4, "TESSRA32.DLL is a 32-bit library");

extern "C" {

__declspec(dllexport) std::uint32_t __stdcall iInit(const char* fileName) {
    return engineInit(fileName);
}

__declspec(dllexport) std::uint32_t __stdcall iEncode(std::uint32_t handle, const char* input,
                                                      std::uint32_t outputSize, char* output) {
    return engineEncode(handle, input, outputSize, output);
}

__declspec(dllexport) std::uint32_t __stdcall iInfo(std::uint32_t handle, std::uint32_t what,
                                                    std::uint32_t size, char* destination) {
    return engineInfo(handle, what, size, destination);
}

}  // extern "C"
