// The ZIP container of DOCX and ODT packages, read and written in memory over zlib:
// local headers, the central directory, stored and deflated entries, data descriptors.
// Only what office packages use: one disk, no encryption, no ZIP64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class ZipStatus {
    Done,
    NotZip,        // no end of central directory: some other file
    Damaged,       // truncated, inconsistent, or an entry that does not inflate to its size
    Encrypted,     // an entry is encrypted
    Zip64,         // a ZIP64 package
    Unsupported,   // a compression method other than stored and deflated, or several disks
    TooLarge,      // an entry past kZipEntryLimit
};

// What an entry may inflate to at most: a larger declared size is refused before any
// memory is taken, and an entry that inflates past its declared size is damaged. Nor
// may it declare more than deflate can give from its compressed size (at most 1032
// bytes from each, and a little for the stream's ends), so that a small package cannot
// make it take much memory.
constexpr std::uint32_t kZipEntryLimit = 512u << 20;
constexpr std::uint32_t kDeflateRatio = 1032;

constexpr std::uint16_t kZipStored = 0;
constexpr std::uint16_t kZipDeflated = 8;

struct ZipEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::size_t localOffset = 0;    // its local header in the archive
    std::size_t dataOffset = 0;     // its compressed bytes
    std::size_t recordEnd = 0;      // past its data and data descriptor
    std::size_t centralOffset = 0;  // its record in the central directory
    std::size_t centralLength = 0;
};

class ZipArchive {
public:
    // Takes the bytes of a whole package and reads its directory.
    ZipStatus open(std::string bytes);

    const std::vector<ZipEntry>& entries() const { return entries_; }
    const ZipEntry* find(std::string_view name) const;
    const std::string& bytes() const { return bytes_; }

    // The entry's contents, inflated and checked against its size and CRC.
    ZipStatus read(const ZipEntry& entry, std::string& contents) const;
    // The same, telling ready(bytes) each time more of contents is there, so that
    // another thread can work on it meanwhile: contents is sized before the first call
    // and keeps its place, with one byte more than the entry's size, which the caller
    // takes off once no other thread looks at it.
    ZipStatus read(const ZipEntry& entry, std::string& contents,
                   const std::function<void(std::size_t)>& ready) const;

    // Where the end of central directory record starts: the archive's comment follows it.
    std::size_t endRecord() const { return endRecord_; }

private:
    ZipStatus readCentralEntry(std::size_t& at, std::size_t end, ZipEntry& entry);
    ZipStatus readLocalRecord(ZipEntry& entry, std::size_t end) const;

    std::string bytes_;
    std::vector<ZipEntry> entries_;
    std::size_t endRecord_ = 0;
};

// Writes a package entry by entry, in memory. Entries copied from an archive keep their
// local record byte for byte; replaced entries keep the original's name, time and
// attributes with new contents.
class ZipWriter {
public:
    // Compression level of the parts written anew: zlib's fastest. Deflating a large
    // part costs about as much as converting it, and level 1 leaves it about a quarter
    // larger than level 6 would (16 MB against 12.6 MB for the benchmark's main part).
    static constexpr int kLevel = 1;

    explicit ZipWriter(const ZipArchive& archive) : archive_(archive) {}

    void copy(const ZipEntry& entry);
    // New contents for entry, stored when the original was stored, else deflated (large
    // contents on two threads).
    void replace(const ZipEntry& entry, std::string_view contents);
    // New contents for a deflated entry, deflated already a piece at a time.
    void replaceDeflated(const ZipEntry& entry, const std::vector<struct DeflatedPiece>& pieces);
    // The whole package: the entries, the central directory and its end record.
    std::string finish();

private:
    const ZipArchive& archive_;
    std::string out_;
    std::string central_;
    std::uint16_t count_ = 0;
};

// A stretch of an entry's contents deflated on its own, to be joined with the others
// into one stream: each ends with a sync flush, but the last, which ends the stream.
struct DeflatedPiece {
    std::string bytes;
    std::uint32_t crc = 0;  // of the contents
    std::size_t size = 0;   // of the contents
};
void deflatePiece(std::string_view data, bool last, int level, DeflatedPiece& piece);

// A piece deflated as its contents come, a span at a time, through a small buffer.
class PieceDeflater {
public:
    PieceDeflater(bool last, int level, DeflatedPiece& piece);
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    void write(const char* bytes, std::size_t length);
    // Deflates what is left and ends the piece.
    void finish();

private:
    void deflateBuffer(bool end);

    bool last_;
    DeflatedPiece& piece_;
    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::string buffer_;
};

// Raw deflate of data at level, on two threads when it is large enough to pay; the
// halves join into one stream. crc gets the CRC-32 of data.
void deflateData(std::string_view data, int level, std::string& out, std::uint32_t& crc);
