// TextEncoding: UTF-8 to a code page and back through the system's converter (iconv here,
// the code page functions under Wine), with the place and the reason of what cannot be
// converted. Both builds run the same cases.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cli/TextEncoding.h"

namespace {

// The check is nonfatal so it can name the encoding. Callers still assert on the result, because a
// null is returned.
std::unique_ptr<TextEncoding> openEncoding(const char* name) {
    std::unique_ptr<TextEncoding> encoding = TextEncoding::open(name);
    EXPECT_NE(encoding, nullptr) << name;
    return encoding;
}

// One conversion and its expected outcome. badOffset counts bytes into the input, so multi-byte
// UTF-8 characters move it by more than one.
struct Case {
    const char* what;
    std::string text;
    bool converted;
    std::string bytes;      // when converted
    std::size_t badOffset;  // otherwise
    const char* problem;
};

// Compares the output bytes only on success, and the offset and message only on failure.
void expectConversion(const Conversion& conversion, const Case& c) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(conversion.converted, c.converted);
    if (c.converted) {
        EXPECT_EQ(conversion.bytes, c.bytes);
    } else {
        EXPECT_EQ(conversion.badOffset, c.badOffset);
        EXPECT_EQ(conversion.problem, c.problem);
    }
}

// Offsets are byte offsets in the UTF-8 text. In "كøب", kaf takes two bytes, so ø is at 2; in
// "/\xC0\xAF", the overlong sequence starts at 1.
TEST(TextEncoding, FromUtf8ToCp1256) {
    const Case cases[] = {
        {"nothing", "", true, "", 0, ""},
        {"ASCII", "a b\t~", true, "a b\t~", 0, ""},
        {"kaf teh alef beh", "كتاب", true, "\xDF\xCA\xC7\xC8", 0, ""},
        {"peh and the euro sign, at 0x81 and 0x80", "€پ", true, "\x80\x81", 0, ""},
        {"a character cp1256 lacks", "كøب", false, "", 2, "U+00F8 is not in cp1256"},
        {"one beyond the 16 bits", "a😀", false, "", 1, "U+1F600 is not in cp1256"},
        {"a byte that starts nothing", "ab\xFF", false, "", 2, "not valid UTF-8: byte 0xFF (255)"},
        {"a stray continuation byte", "\x80", false, "", 0, "not valid UTF-8: byte 0x80 (128)"},
        {"a sequence cut at the end", "ك\xD9", false, "", 2, "not valid UTF-8: byte 0xD9 (217)"},
        {"a sequence cut by ASCII", "\xD9" "a", false, "", 0, "not valid UTF-8: byte 0xD9 (217)"},
        {"an overlong slash", "/\xC0\xAF", false, "", 1, "not valid UTF-8: byte 0xC0 (192)"},
        {"a surrogate", "\xED\xA0\x80", false, "", 0, "not valid UTF-8: byte 0xED (237)"},
    };
    std::unique_ptr<TextEncoding> cp1256 = openEncoding("cp1256");
    ASSERT_NE(cp1256, nullptr);
    // One encoding object converts every case in turn, so a failed conversion must not disturb the
    // next case.
    for (const Case& c : cases) expectConversion(cp1256->fromUtf8(c.text), c);
}

TEST(TextEncoding, ToUtf8ReportsBytesTheCodePageLeavesUndefined) {
    std::unique_ptr<TextEncoding> cp1256 = openEncoding("cp1256");
    std::unique_ptr<TextEncoding> cp1253 = openEncoding("cp1253");
    ASSERT_TRUE(cp1256 && cp1253);
    expectConversion(cp1256->toUtf8("\xDF\xCA\xC7\xC8 \x80\x81"),
                     {"kitab, euro, peh", "", true, "كتاب €پ", 0, ""});
    expectConversion(cp1253->toUtf8("\xE1\xE2"), {"alpha beta", "", true, "αβ", 0, ""});
    // The hole is the second byte, so the offset is 1.
    expectConversion(cp1253->toUtf8("\xE1\xAA"),
                     {"a hole in cp1253", "", false, "", 1, "byte 0xAA (170) is not defined in cp1253"});
}

// cp1256 gives every byte a character: each comes back from UTF-8 as it was.
TEST(TextEncoding, EveryCp1256ByteSurvivesTheWayThereAndBack) {
    std::unique_ptr<TextEncoding> cp1256 = openEncoding("cp1256");
    ASSERT_NE(cp1256, nullptr);
    std::string bytes;
    // Bytes 1 to 255, 255 in all.
    for (int byte = 1; byte < 256; ++byte) bytes += static_cast<char>(byte);
    const Conversion utf8 = cp1256->toUtf8(bytes);
    ASSERT_TRUE(utf8.converted) << utf8.problem;
    const Conversion back = cp1256->fromUtf8(utf8.bytes);
    ASSERT_TRUE(back.converted) << back.problem;
    EXPECT_EQ(back.bytes, bytes);
}

// Longer than any buffer the converters work in, and a problem far into the line.
TEST(TextEncoding, LongLines) {
    std::unique_ptr<TextEncoding> cp1256 = openEncoding("cp1256");
    ASSERT_NE(cp1256, nullptr);
    std::string utf8, bytes;
    // Each "كتاب " is 9 UTF-8 bytes and 5 cp1256 bytes, so the lines reach 13500 and 7500 bytes.
    // The ø then sits at offset 13500, utf8.size().
    for (int repeat = 0; repeat < 1500; ++repeat) {
        utf8 += "كتاب ";
        bytes += "\xDF\xCA\xC7\xC8 ";
    }
    expectConversion(cp1256->fromUtf8(utf8), {"long", "", true, bytes, 0, ""});
    expectConversion(cp1256->toUtf8(bytes), {"long back", "", true, utf8, 0, ""});
    expectConversion(cp1256->fromUtf8(utf8 + "ø"),
                     {"long, then ø", "", false, "", utf8.size(), "U+00F8 is not in cp1256"});
}

TEST(TextEncoding, NamesOfACodePage) {
    for (const char* name : {"cp1256", "CP1256", "windows-1256", "WINDOWS-1256"}) {
        std::unique_ptr<TextEncoding> encoding = TextEncoding::open(name);
        ASSERT_NE(encoding, nullptr) << name;
        // name() gives back the spelling that was passed to open, case included.
        EXPECT_EQ(encoding->name(), name);
        EXPECT_EQ(encoding->fromUtf8("ك").bytes, "\xDF") << name;
    }
    // Suffixes that would replace or drop what cannot be converted are not names.
    for (const char* name : {"", "cp", "cp99999", "no-such-code-page", "cp1256//TRANSLIT",
                             "cp1256//IGNORE"})
        EXPECT_EQ(TextEncoding::open(name), nullptr) << name;
}

}  // namespace
