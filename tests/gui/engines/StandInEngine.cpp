// Stand-ins for TESSRA32.DLL in the Test and Render tests: the real engine behind the
// entry points, with one of them missing (exported under another name) or failing, as
// the build's definition says.
#include <cstdint>
#include <cstring>

#include "render/engine/EngineHandles.h"

#ifdef WITHOUT_ENCODE
#define iEncode iEncodeUnderAnotherName
#endif
#ifdef WITHOUT_INFO
#define iInfo iInfoUnderAnotherName
#endif

extern "C" {

__declspec(dllexport) std::uint32_t __stdcall iInit(const char* fileName) {
#ifdef REFUSES_FILES
    (void)fileName;
    return 0;
#else
    return engineInit(fileName);
#endif
}

__declspec(dllexport) std::uint32_t __stdcall iEncode(std::uint32_t handle, const char* input,
                                                      std::uint32_t outputSize, char* output) {
#ifdef FAILS_ON_MARKER
    // Fails without writing a byte: the caller shows whatever its buffer held.
    if (input != nullptr && std::strstr(input, "<fail>") != nullptr) return 0;
#endif
    return engineEncode(handle, input, outputSize, output);
}

__declspec(dllexport) std::uint32_t __stdcall iInfo(std::uint32_t handle, std::uint32_t what,
                                                    std::uint32_t size, char* destination) {
#ifdef INFO_FAILS
    (void)handle, (void)what, (void)size, (void)destination;
    return 0;
#else
    return engineInfo(handle, what, size, destination);
#endif
}

}  // extern "C"
