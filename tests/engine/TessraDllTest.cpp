// Loads the built TESSRA32.DLL by name and renders through its exported entry points,
// exactly as the editor's Test and Render commands will.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/engine/EngineTestSupport.h"

namespace {

using InitFunction = std::uint32_t(__stdcall*)(const char*);
using EncodeFunction = std::uint32_t(__stdcall*)(std::uint32_t, const char*, std::uint32_t, char*);
using InfoFunction = std::uint32_t(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t, char*);

// Through void(*)(), the one function type GCC lets any other be cast from without a warning.
template <typename Function>
Function entryPoint(HMODULE library, const char* name) {
    // GetProcAddress gives null for an absent export; the cast keeps it null, and SetUp asserts on
    // that.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// Each test gets a freshly loaded library and the three __stdcall entry points resolved from it;
// TearDown releases it.
class TessraDll : public ::testing::Test {
protected:
    void SetUp() override {
        // A bare name uses the standard DLL search order, so the built library must be reachable
        // from the test's working setup.
        library_ = LoadLibraryA("TESSRA32");
        ASSERT_NE(library_, nullptr) << "TESSRA32.DLL not found";
        init_ = entryPoint<InitFunction>(library_, "iInit");
        encode_ = entryPoint<EncodeFunction>(library_, "iEncode");
        info_ = entryPoint<InfoFunction>(library_, "iInfo");
        ASSERT_NE(init_, nullptr);
        ASSERT_NE(encode_, nullptr);
        ASSERT_NE(info_, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when SetUp's assertion failed, so the handle may still be null here.
        if (library_ != nullptr) FreeLibrary(library_);
    }

    // The buffer holds size bytes plus four guard bytes set to 0x7F, and only size is passed as
    // capacity. If a guard byte changed, the call wrote out of bounds. A zero return is shown as a
    // "<0>" prefix.
    std::string encode(std::uint32_t handle, const char* input, std::uint32_t size = 280) {
        std::string output(size + 4, '\x7F');
        std::uint32_t ok = encode_(handle, input, size, output.data());
        EXPECT_EQ(output.substr(size), std::string(4, '\x7F')) << "wrote past the buffer";
        // c_str stops at the first zero byte. An expected bare "<0>" therefore also requires the
        // call to write a terminator when it fails.
        return (ok ? "" : "<0>") + std::string(output.c_str());
    }

    HMODULE library_ = nullptr;
    InitFunction init_ = nullptr;
    EncodeFunction encode_ = nullptr;
    InfoFunction info_ = nullptr;
};

TEST_F(TessraDll, RendersThroughTheExportedNames) {
    ScratchFolder scratch;
    // init_ takes a file path, with CRLF line ends, and returns a nonzero handle on success.
    std::uint32_t handle = init_(scratch.file("letters.qfm",
        "\\ch 98 > { 66, 67, 68, 69 }\r\n\\ch 97 > { 65, 70 }\r\n\\ch 126 > { 126 }\r\n").c_str());
    ASSERT_NE(handle, 0u);
    // Three connecting letters give initial D, medial E and final C.
    EXPECT_EQ(encode(handle, "bbb"), "DEC");
    // 'a' links only backward, giving final F; the space breaks the word, so the last b is isolate
    // B.
    EXPECT_EQ(encode(handle, "ba b"), "DF B");
    // The transparent ~ is written as itself while the b's still link across it.
    EXPECT_EQ(encode(handle, "b~b"), "D~C");
    EXPECT_EQ(encode(handle, "ab"), "AB");
    // The undefined '.' is copied through and breaks the link on both sides.
    EXPECT_EQ(encode(handle, "b.b"), "B.B");
    // With capacity 3, only two bytes fit beside the terminator, so the call returns 0 with "DE".
    EXPECT_EQ(encode(handle, "bbb", 3), "<0>DE");
}

TEST_F(TessraDll, HandlesAreIndependentAndUnknownOnesFail) {
    ScratchFolder scratch;
    std::uint32_t one = init_(scratch.file("one.qfm", "\\ch 97 > 49\r\n").c_str());
    std::uint32_t two = init_(scratch.file("two.qfm", "\\ch 97 > 50\r\n").c_str());
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    EXPECT_EQ(encode(one, "aa"), "11");
    EXPECT_EQ(encode(two, "aa"), "22");
    // A handle that init never returned fails and yields empty output.
    EXPECT_EQ(encode(two + 1000, "aa"), "<0>");
    // A file that cannot be opened gives handle 0.
    EXPECT_EQ(init_("C:\\no-such-folder\\none.qfm"), 0u);
}

TEST_F(TessraDll, InfoGivesTheVersionWithHandleZero) {
    char version[5] = {};
    // "1.00" plus its terminator exactly fills the five-byte buffer.
    EXPECT_NE(info_(0, 0, 5, version), 0u);
    EXPECT_STREQ(version, "1.00");
}

}  // namespace
