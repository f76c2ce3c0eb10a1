// The ZIP container: what the writer makes reads back, large entries deflate on two
// threads into one stream, and damaged or hostile packages are refused before they
// take memory or are read past their ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Packages.h"

namespace {

using packages::RawEntry;

// Text that compresses as documents do, large enough for two deflating threads.
std::string largeText() {
    std::string text;
    for (unsigned k = 0; text.size() < (3u << 20); ++k)
        text += "<w:p><w:r><w:t>" + std::to_string(k * 2654435761u) + "</w:t></w:r></w:p>";
    return text;
}

TEST(Zip, WrittenPackagesReadBackWithCopiedEntriesUnchanged) {
    const std::string large = largeText();
    const std::string original = packages::zipOf({packages::storedEntry("mimetype", "text"),
                                                  packages::deflatedEntry("part.xml", "<a/>"),
                                                  packages::deflatedEntry("kept.xml", "<kept/>")});
    ZipArchive archive;
    ASSERT_EQ(archive.open(original), ZipStatus::Done);
    ZipWriter writer(archive);
    writer.copy(archive.entries()[0]);
    writer.replace(archive.entries()[1], large);
    writer.copy(archive.entries()[2]);
    const std::string written = writer.finish();

    ZipArchive back;
    ASSERT_EQ(back.open(written), ZipStatus::Done);
    ASSERT_EQ(back.entries().size(), 3u);
    const std::string expected[] = {"text", large, "<kept/>"};
    for (std::size_t k = 0; k < 3; ++k) {
        std::string contents;
        EXPECT_EQ(back.read(back.entries()[k], contents), ZipStatus::Done) << k;
        EXPECT_EQ(contents, expected[k]) << k;
        EXPECT_EQ(back.entries()[k].method, archive.entries()[k].method) << k;
    }
    // A copied entry keeps its local record byte for byte.
    const ZipEntry &before = archive.entries()[2], &after = back.entries()[2];
    EXPECT_EQ(written.substr(after.localOffset, after.recordEnd - after.localOffset),
              original.substr(before.localOffset, before.recordEnd - before.localOffset));
}

TEST(Zip, DamagedAndHostilePackagesAreRefused) {
    const std::string good = packages::storedZip({{"a.xml", "<a/>"}});
    RawEntry bomb = packages::deflatedEntry("a.xml", std::string(100000, 'a'));
    bomb.size = 1000;  // inflates past what it declares
    RawEntry claims = packages::deflatedEntry("a.xml", "<a/>");
    claims.size = 100000000;  // more than deflate can give from a few bytes
    RawEntry huge = claims;
    huge.size = kZipEntryLimit + 1;
    RawEntry wrongCrc = packages::storedEntry("a.xml", "<a/>");
    wrongCrc.crc ^= 1;
    RawEntry encrypted = packages::storedEntry("a.xml", "<a/>");
    encrypted.flags = 1;
    RawEntry unknownMethod = packages::storedEntry("a.xml", "<a/>");
    unknownMethod.method = 12;  // bzip2
    // Two records of one name, the second pointing at the first's local header.
    std::string overlapping = packages::zipOf({packages::storedEntry("a.xml", "<a/>"),
                                               packages::storedEntry("a.xml", "<a/>")});
    overlapping.replace(overlapping.rfind("a.xml") - 4, 4, std::string(4, '\0'));
    std::string zip64 = good;
    zip64.replace(zip64.size() - 10, 4, "\xff\xff\xff\xff");  // the central directory's size
    std::string renamed = good;
    renamed[30] = 'b';  // the local header's name differs from the central one

    struct Case {
        const char* name;
        std::string bytes;
        ZipStatus open, read;
    };
    const Case cases[] = {
        {"text", "hello, world\n", ZipStatus::NotZip, ZipStatus::Done},
        {"truncated", good.substr(0, good.size() - 5), ZipStatus::NotZip, ZipStatus::Done},
        {"central directory cut", good.substr(0, 40) + good.substr(good.size() - 22), ZipStatus::Damaged,
         ZipStatus::Done},
        {"zip64", zip64, ZipStatus::Zip64, ZipStatus::Done},
        {"encrypted", packages::zipOf({encrypted}), ZipStatus::Encrypted, ZipStatus::Done},
        {"unknown method", packages::zipOf({unknownMethod}), ZipStatus::Unsupported, ZipStatus::Done},
        {"overlapping entries", overlapping, ZipStatus::Damaged, ZipStatus::Done},
        {"local name differs", renamed, ZipStatus::Damaged, ZipStatus::Done},
        {"inflates past its size", packages::zipOf({bomb}), ZipStatus::Done, ZipStatus::Damaged},
        {"declares more than deflate gives", packages::zipOf({claims}), ZipStatus::Done, ZipStatus::Damaged},
        {"past the limit", packages::zipOf({huge}), ZipStatus::Done, ZipStatus::TooLarge},
        {"wrong CRC", packages::zipOf({wrongCrc}), ZipStatus::Done, ZipStatus::Damaged},
    };
    for (const Case& c : cases) {
        ZipArchive archive;
        EXPECT_EQ(archive.open(c.bytes), c.open) << c.name;
        if (c.open != ZipStatus::Done) continue;
        std::string contents;
        EXPECT_EQ(archive.read(archive.entries()[0], contents), c.read) << c.name;
        EXPECT_LE(contents.capacity(), 200000u) << c.name;
    }
}

}  // namespace
