// The library interface: handles, several engines at once, refused files, version text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/engine/EngineHandles.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

// The buffer is pre-filled with text so that a call that writes nothing shows; a zero return adds
// a "<0>" prefix, so "<0>" alone means the call failed but left an empty string.
std::string encodeWith(std::uint32_t handle, const char* input) {
    char output[64] = "garbage";
    if (engineEncode(handle, input, sizeof output, output) == 0) return std::string("<0>") + output;
    return output;
}

TEST(EngineHandles, SeveralEnginesLiveAtOnceIndependently) {
    ScratchFolder scratch;
    std::uint32_t one =
        engineInit(scratch.file("one.qfm", "\\abc ba\n\\ch 97 > 49\n\\ch 97 98 > 50\n").c_str());
    std::uint32_t two =
        engineInit(scratch.file("two.qfm", "\\rtl\n\\ch 97 > 51\n\\define_char4 b\n").c_str());
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    EXPECT_NE(one, two);
    EXPECT_EQ(encodeWith(one, "aab"), "12");
    EXPECT_EQ(encodeWith(two, "aab"), "33b");
    EXPECT_EQ(encodeWith(one, "a"), "1");  // the first stays valid after the second
    // Only the second description has the \rtl line.
    EXPECT_FALSE(engineForHandle(one)->rightToLeft());
    EXPECT_TRUE(engineForHandle(two)->rightToLeft());
}

TEST(EngineHandles, UnreadableFilesAreRefused) {
    // A null path, a missing file and a directory each give handle zero.
    EXPECT_EQ(engineInit(nullptr), 0u);
    EXPECT_EQ(engineInit("no-such-directory/none.qfm"), 0u);
    EXPECT_EQ(engineInit(std::filesystem::temp_directory_path().string().c_str()), 0u);
    ScratchFolder scratch;
    std::uint32_t handle = engineInit(scratch.file("empty.qfm", "").c_str());
    ASSERT_NE(handle, 0u);  // an empty description renders every byte unchanged
    EXPECT_EQ(encodeWith(handle, "abc"), "abc");
}

TEST(EngineHandles, UnknownHandlesFailWithATerminatedOutput) {
    // Handle zero and a handle that was never issued both fail, and the buffer is left empty
    // rather than holding its old text.
    EXPECT_EQ(encodeWith(0, "a"), "<0>");
    EXPECT_EQ(encodeWith(0xFFFFFFu, "a"), "<0>");
}

TEST(EngineHandles, InfoWritesTheVersionWithHandleZero) {
    char destination[8] = "xxxxxxx";
    // Five bytes hold the four-byte version text and its terminator. Four bytes do not, and the
    // call then fails without touching the destination, as it also does for a null one.
    EXPECT_NE(engineInfo(0, 0, 5, destination), 0u);
    EXPECT_STREQ(destination, "1.00");
    char small[4] = "xyz";
    EXPECT_EQ(engineInfo(0, 0, 4, small), 0u);
    EXPECT_STREQ(small, "xyz");
    EXPECT_EQ(engineInfo(0, 0, 5, nullptr), 0u);
}

}  // namespace
