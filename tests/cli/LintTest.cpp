// qfm lint: one small description for each kind of finding, each reported on its own
// line of the file, look-alikes that are no finding, and the Arabic sample.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cli/Command.h"
#include "tests/support/Files.h"
#include "tests/support/QfmRun.h"

namespace {

struct Case {
    const char* finding;
    const char* body;  // between the header and the end marker
    const char* expected;  // after "FILE:"
};

const Case kCases[] = {
    {"a shadowed definition", "\\ch 98 > 66\r\n\\ch 98 > 67\r\n",
     "3: never used: the definition on line 2 has the same source and context and comes first\n"},
    {"a shadowed definition with a context",
     "\\ch 99 > 1 / 98 _\r\n\\ch 99 > 3\r\n\\ch 99 > 2 / 98 _\r\n",
     "4: never used: the definition on line 2 has the same source and context and comes first\n"},
    {"a byte in two lists", "\\define_diacr ~\r\n\\define_char4 x~\r\n",
     "3: byte 126 is also in \\define_diacr, which gives its class\n"},
    {"a predefined byte a definition overrides", "\\define_char2 a\r\n\\ch 97 > 65\r\n",
     "3: defines byte 97, which \\define_char2 also lists: the definition wins\n"},
    {"a byte repeated in the ABC order", "\\abc abcab\r\n",
     "2: byte 97 is repeated in \\abc: only its first place counts\n"
     "2: byte 98 is repeated in \\abc: only its first place counts\n"},
    {"special forms on punctuation", "\\ch 46 > 46 ( 1, 0, 0, 0 )\r\n",
     "2: special forms on a punctuation/numeral definition are never used\n"},
    {"two sources with one form", "\\ch 98 > { 66, 67, 68, 69 }\r\n\\ch 99 > { 70, 67 }\r\n",
     "3: the final form 67 is also that of the definition on line 2: text written with one "
     "reads back as the other\n"},
    {"an empty form, written as the isolate form", "\\ch 98 > { 66, 0, 68, 69 }\r\n\\ch 97 > { 65, 66 }\r\n",
     "3: the final form 66 is also that of the definition on line 2: text written with one "
     "reads back as the other\n"},
    // Once for each pair, however many forms they share, and always naming the first.
    {"special forms and several shared forms",
     "\\ch 98 > { 66 } ( 49 50, 0, 0, 0 )\r\n\\ch 99 > { 66 } ( 49 50, 0, 0, 0 )\r\n"
     "\\ch 100 > { 67 } ( 49 50, 0, 0, 0 )\r\n",
     "3: the isolate form 66 is also that of the definition on line 2: text written with one "
     "reads back as the other\n"
     "4: the word alone form 49 50 is also that of the definition on line 2: text written with "
     "one reads back as the other\n"},
    // A definition that is never used writes nothing, so it collides with nothing.
    {"a shadowed definition with another's form", "\\ch 98 > 66\r\n\\ch 99 > 67\r\n\\ch 99 > 66\r\n",
     "4: never used: the definition on line 3 has the same source and context and comes first\n"},
    {"special forms that punctuation never writes", "\\ch 46 > 46 ( 1, 0, 0, 0 )\r\n\\ch 44 > 44 ( 1, 0, 0, 0 )\r\n",
     "2: special forms on a punctuation/numeral definition are never used\n"
     "3: special forms on a punctuation/numeral definition are never used\n"},
};

// Byte choices that look alike but take effect: other contexts, a context beside the
// list, sources that differ in length; forms that one source shares between its
// contexts, the same bytes in other forms, and forms that write nothing.
const char kCleanBody[] =
    "\\define_char2 a\r\n\\ch 97 > 65 / 98 _\r\n\\ch 99 > 1 / 98 _\r\n\\ch 99 > 2 / _ 98\r\n"
    "\\ch 99 99 > 3\r\n\\ch 99 > 4\r\n\\ch 46 > { 46 } ( 1, 0, 0, 0 )\r\n"
    "\\ch 100 > { 70, 71 } / 98 _\r\n\\ch 100 > { 70, 71 }\r\n"
    "\\ch 101 > { 72, 73 }\r\n\\ch 102 > { 73, 72 }\r\n\\ch 103 > 0\r\n\\ch 104 > 0\r\n";

class QfmLint : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string out;
    };
    Result lint(const std::string& path) {
        const QfmResult result = runQfmCaptured({"lint", path}, folder);
        return {result.status, result.out};
    }
    std::string describe(const std::string& body) {
        return folder.file("lint.qfm", "\\qfm 02\r\n" + body + "\r\n\\End-of-file\r\n");
    }
    ScratchFolder folder;
};

TEST_F(QfmLint, EachFindingOnItsLine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.finding);
        const std::string path = describe(c.body);
        std::string expected;
        for (const char* at = c.expected; *at; ) {
            const char* end = std::strchr(at, '\n') + 1;
            expected += path + ":" + std::string(at, end);
            at = end;
        }
        const Result result = lint(path);
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.status, 1);
    }
}

TEST_F(QfmLint, CleanDescriptionsGiveNothing) {
    const Result result = lint(describe(kCleanBody));
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.status, 0);
}

// The sample writes shadda with fatha, and shadda with kasra, alike in either typing
// order, so text typed vowel first reads back shadda first. Nothing else is found.
TEST_F(QfmLint, TheArabicSampleGivesItsTwoMarkOrders) {
    const std::string sample = VORLIX_SAMPLES "/arabic.qfm";
    const Result result = lint(sample);
    EXPECT_EQ(result.out,
              sample + ":72: the isolate form 85 is also that of the definition on line 71: text "
                       "written with one reads back as the other\n" +
                  sample + ":74: the isolate form 86 is also that of the definition on line 73: "
                           "text written with one reads back as the other\n");
    EXPECT_EQ(result.status, 1);
}

// With --pass-through, a form whose every byte no one-byte definition without context takes:
// such bytes pass through as themselves. A form is named once, whatever forms share it.
TEST_F(QfmLint, FormsOfBytesPassingThrough) {
    const std::string path = describe(
        "\\ch 98 > { 66, 67 }\r\n"        // 2: B and C pass through
        "\\ch 99 > { 98 }\r\n"            // 3: b is defined
        "\\ch 100 > 100 101\r\n"          // 4: d is defined
        "\\ch 102 > 65 68\r\n"            // 5: A and D pass through
        "\\ch 120 > 2 / 98 _\r\n"         // 6: byte 2 passes through
        "\\ch 106 > 120\r\n"              // 7: x is defined only after b
        "\\ch 107 > { 69, 69 }\r\n");     // 8: E in two forms
    const std::string tail = " through undefined: text written with one reads back as the other\n";
    const QfmResult result = runQfmCaptured({"lint", path, "--pass-through"}, folder);
    EXPECT_EQ(result.out,
              path + ":2: the isolate form 66 is also what byte 66 writes as it passes" + tail +
              path + ":2: the final form 67 is also what byte 67 writes as it passes" + tail +
              path + ":5: the isolate form 65 68 is also what bytes 65 68 write as they pass" + tail +
              path + ":6: the isolate form 02 is also what byte 02 writes as it passes" + tail +
              path + ":7: the isolate form 120 is also what byte 120 writes as it passes" + tail +
              path + ":8: the isolate form 69 is also what byte 69 writes as it passes" + tail);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lint(path).out, "");  // only when asked
}

TEST_F(QfmLint, ReaderReportsComeFirstAndAnUnreadableFileFails) {
    const std::string path = describe("\\ch 98 > {\r\n\\ch 98 > 1\r\n\\ch 98 > 2\r\n");
    const Result mixed = lint(path);
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out.rfind(path + ":2:10: Expecting", 0), 0u);
    EXPECT_NE(mixed.out.find(path + ":4: never used"), std::string::npos);
    EXPECT_EQ(lint(folder.file("missing.qfm")).status, 2);
}

}  // namespace
