/*
 * Reads a ZIP package held in memory, checking its central directory against each local record,
 * and inflates entries with checks on size and CRC. ZipArchive::open finds the end record, walks
 * every central entry and its local record, and refuses Zip64, multi-disk, encrypted and
 * overlapping archives. ZipWriter appends local records to out_ and matching central records to
 * central_, patching their offsets, and finish joins the two with a new end record that keeps the
 * original comment. Deflation works in pieces, each a raw stream that ends on a sync flush unless
 * it is the last, so pieces made on different threads concatenate into one stream whose CRCs
 * combine with crc32_combine.
 */
#include "convert/document/Zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "model/HelperThread.h"

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
// The fixed sizes of the local, central and end records, before their variable-length fields.
constexpr std::size_t kLocalHeader = 30;
constexpr std::size_t kCentralHeader = 46;
constexpr std::size_t kEndHeader = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
// Bits of the general purpose flag word.
constexpr std::uint16_t kFlagEncrypted = 1 << 0;
constexpr std::uint16_t kFlagDescriptor = 1 << 3;
constexpr std::uint16_t kFlagStrongEncryption = 1 << 6;
// Below this a second deflating thread does not pay for itself.
constexpr std::size_t kSharedDeflateBytes = std::size_t{1} << 20;
// Each inflate call fills at most this much, so ready hears about the output a mebibyte at a time.
constexpr std::size_t kInflateBlock = std::size_t{1} << 20;
// Spans are gathered into this much before they are deflated: small calls to deflate
// cost more than copying.
constexpr std::size_t kDeflateBuffer = std::size_t{1} << 18;

// Little-endian; the caller must have checked that both bytes lie within bytes.
std::uint16_t get16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t get32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(get16(bytes, at)) |
           static_cast<std::uint32_t>(get16(bytes, at + 2)) << 16;
}

void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

void set16(std::string& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

void set32(std::string& out, std::size_t at, std::uint32_t value) {
    set16(out, at, static_cast<std::uint16_t>(value & 0xFFFF));
    set16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t crcOf(std::string_view data) {
    // zlib takes lengths as uInt: large data goes in pieces.
    uLong crc = crc32(0, nullptr, 0);
    for (std::size_t at = 0; at < data.size();) {
        // Pieces of at most 1 GiB stay within zlib's uInt length.
        const std::size_t piece = std::min<std::size_t>(data.size() - at, 1u << 30);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), static_cast<uInt>(piece));
        at += piece;
    }
    return static_cast<std::uint32_t>(crc);
}

// The end of central directory record, searched from the end over the longest comment.
bool findEndRecord(const std::string& bytes, std::size_t& at) {
    if (bytes.size() < kEndHeader) return false;
    const std::size_t lowest = bytes.size() - kEndHeader > kLongestComment
                                   ? bytes.size() - kEndHeader - kLongestComment
                                   : 0;
    // Candidates run backward from size - 22, the last place a whole record fits, down to 65535
    // bytes further back. For a 100-byte file they run from 78 down to 0.
    for (std::size_t candidate = bytes.size() - kEndHeader + 1; candidate-- > lowest;) {
        if (get32(bytes, candidate) != kEndSignature) continue;
        // The comment must reach exactly to the end: a signature inside a comment does not count.
        if (candidate + kEndHeader + get16(bytes, candidate + 20) == bytes.size()) {
            at = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

// Keeps zlib's stream type out of the header.
struct PieceDeflater::Stream {
    z_stream z{};
    bool open = false;
};

// piece_ is reset, so it holds only this deflater's output; negative window bits make a raw
// deflate stream without zlib's header and trailer, because the ZIP records carry the CRC.
PieceDeflater::PieceDeflater(bool last, int level, DeflatedPiece& piece)
    : last_(last), piece_(piece), stream_(std::make_unique<Stream>()) {
    piece_ = DeflatedPiece{};
    piece_.crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    stream_->open = deflateInit2(&stream_->z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    buffer_.reserve(kDeflateBuffer);
}

PieceDeflater::~PieceDeflater() {
    if (stream_->open) deflateEnd(&stream_->z);
}

// Small spans gather in buffer_; one that would overflow it flushes the buffer first. With 200 KiB
// buffered, a 100 KiB span flushes the 200 KiB and then starts a new buffer, while a span of 256
// KiB or more is deflated on its own.
void PieceDeflater::write(const char* bytes, std::size_t length) {
    if (buffer_.size() + length > kDeflateBuffer) deflateBuffer(false);
    if (length >= kDeflateBuffer) {  // large spans go straight through
        buffer_.assign(bytes, length);
        deflateBuffer(false);
        return;
    }
    buffer_.append(bytes, length);
}

void PieceDeflater::finish() { deflateBuffer(true); }

// Size and CRC are taken over the uncompressed bytes before deflating, and they describe this
// piece alone.
void PieceDeflater::deflateBuffer(bool end) {
    piece_.size += buffer_.size();
    piece_.crc = static_cast<std::uint32_t>(
        crc32(piece_.crc, reinterpret_cast<const Bytef*>(buffer_.data()), static_cast<uInt>(buffer_.size())));
    z_stream& z = stream_->z;
    z.next_in = reinterpret_cast<Bytef*>(buffer_.data());
    z.avail_in = static_cast<uInt>(buffer_.size());
    // Mid-piece, nothing is flushed. At its end the last piece finishes the stream, while earlier
    // ones sync-flush, which ends on a byte boundary without a final block, so the next piece's
    // bytes can follow directly.
    const int flush = !end ? Z_NO_FLUSH : last_ ? Z_FINISH : Z_SYNC_FLUSH;
    char block[1 << 16];
    int result = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(block);
        z.avail_out = sizeof block;
        result = deflate(&z, flush);
        piece_.bytes.append(block, sizeof block - z.avail_out);
    } while (result == Z_OK && (z.avail_out == 0 || z.avail_in > 0));
    buffer_.clear();
}

void deflatePiece(std::string_view data, bool last, int level, DeflatedPiece& piece) {
    PieceDeflater deflater(last, level, piece);
    deflater.write(data.data(), data.size());
    deflater.finish();
}

namespace {

// The pieces of data, deflated on two threads when it is large enough to pay.
std::vector<DeflatedPiece> deflatePieces(std::string_view data, int level) {
    const std::size_t half = data.size() >= kSharedDeflateBytes ? data.size() / 2 : data.size();
    std::vector<DeflatedPiece> pieces(half < data.size() ? 2 : 1);
    auto deflateBack = [&] { deflatePiece(data.substr(half), true, level, pieces.back()); };
    HelperThread helper(pieces.size() > 1 ? kSharedWorkRecords : 0, deflateBack);
    deflatePiece(data.substr(0, half), pieces.size() == 1, level, pieces.front());
    helper.join();
    // When the helper did not start, the back half is deflated here after the join, so the pieces
    // come out the same either way.
    if (pieces.size() > 1 && !helper.started()) deflateBack();
    return pieces;
}

// crc32_combine joins the pieces' CRCs in order, using each piece's uncompressed length.
std::uint32_t joinedCrc(const std::vector<DeflatedPiece>& pieces) {
    uLong crc = crc32(0, nullptr, 0);
    for (const DeflatedPiece& piece : pieces)
        crc = crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.size));
    return static_cast<std::uint32_t>(crc);
}

}  // namespace

// The pieces' bytes concatenate into one raw deflate stream.
void deflateData(std::string_view data, int level, std::string& out, std::uint32_t& crc) {
    const std::vector<DeflatedPiece> pieces = deflatePieces(data, level);
    for (const DeflatedPiece& piece : pieces) out += piece.bytes;
    crc = joinedCrc(pieces);
}

// Entries keep offsets into bytes_, so they hold only while this archive keeps those bytes.
ZipStatus ZipArchive::open(std::string bytes) {
    bytes_ = std::move(bytes);
    entries_.clear();
    std::size_t end = 0;
    if (!findEndRecord(bytes_, end)) return ZipStatus::NotZip;
    endRecord_ = end;
    // A Zip64 end locator takes exactly the 20 bytes before the end record.
    if (end >= 20 && get32(bytes_, end - 20) == kZip64LocatorSignature) return ZipStatus::Zip64;
    const std::uint16_t disk = get16(bytes_, end + 4), centralDisk = get16(bytes_, end + 6);
    const std::uint16_t onDisk = get16(bytes_, end + 8), count = get16(bytes_, end + 10);
    const std::uint32_t centralSize = get32(bytes_, end + 12), centralStart = get32(bytes_, end + 16);
    // All-ones values mean that the real value is in Zip64 fields.
    if (count == 0xFFFF || centralSize == 0xFFFFFFFF || centralStart == 0xFFFFFFFF)
        return ZipStatus::Zip64;
    if (disk != 0 || centralDisk != 0 || onDisk != count) return ZipStatus::Unsupported;
    // The central directory must lie wholly before the end record.
    if (centralStart > end || centralSize > end - centralStart) return ZipStatus::Damaged;
    std::size_t at = centralStart;
    const std::size_t centralEnd = static_cast<std::size_t>(centralStart) + centralSize;
    entries_.reserve(count);
    for (std::uint16_t k = 0; k < count; ++k) {
        ZipEntry entry;
        if (ZipStatus status = readCentralEntry(at, centralEnd, entry); status != ZipStatus::Done)
            return status;
        if (ZipStatus status = readLocalRecord(entry, centralStart); status != ZipStatus::Done)
            return status;
        entries_.push_back(std::move(entry));
    }
    // The entries must fill the directory exactly, with no bytes left between the last entry and
    // its end.
    if (at != centralEnd) return ZipStatus::Damaged;
    // Records may not overlap: one stretch of bytes read as two entries is a zip bomb's trick.
    std::vector<const ZipEntry*> byOffset;
    for (const ZipEntry& entry : entries_) byOffset.push_back(&entry);
    std::sort(byOffset.begin(), byOffset.end(),
              [](const ZipEntry* a, const ZipEntry* b) { return a->localOffset < b->localOffset; });
    // Sorted by local offset, each record must end before the next begins.
    for (std::size_t k = 1; k < byOffset.size(); ++k)
        if (byOffset[k - 1]->recordEnd > byOffset[k]->localOffset) return ZipStatus::Damaged;
    return ZipStatus::Done;
}

ZipStatus ZipArchive::readCentralEntry(std::size_t& at, std::size_t end, ZipEntry& entry) {
    // Fields sit at fixed offsets in the 46-byte header, and the variable name, extra and comment
    // fields are checked to fit before at moves past them.
    if (end - at < kCentralHeader || get32(bytes_, at) != kCentralSignature) return ZipStatus::Damaged;
    entry.flags = get16(bytes_, at + 8);
    entry.method = get16(bytes_, at + 10);
    entry.crc = get32(bytes_, at + 16);
    entry.compressedSize = get32(bytes_, at + 20);
    entry.size = get32(bytes_, at + 24);
    const std::size_t nameLength = get16(bytes_, at + 28), extraLength = get16(bytes_, at + 30),
                      commentLength = get16(bytes_, at + 32);
    const std::uint32_t localOffset = get32(bytes_, at + 42);
    const std::size_t length = kCentralHeader + nameLength + extraLength + commentLength;
    if (end - at < length) return ZipStatus::Damaged;
    if (entry.compressedSize == 0xFFFFFFFF || entry.size == 0xFFFFFFFF || localOffset == 0xFFFFFFFF)
        return ZipStatus::Zip64;
    // The entry's starting disk number must be 0.
    if (get16(bytes_, at + 34) != 0) return ZipStatus::Unsupported;
    entry.name.assign(bytes_, at + kCentralHeader, nameLength);
    entry.localOffset = localOffset;
    entry.centralOffset = at;
    entry.centralLength = length;
    at += length;
    if (entry.flags & (kFlagEncrypted | kFlagStrongEncryption)) return ZipStatus::Encrypted;
    if (entry.method != kZipStored && entry.method != kZipDeflated) return ZipStatus::Unsupported;
    // A stored entry's compressed and uncompressed sizes must be equal.
    if (entry.method == kZipStored && entry.compressedSize != entry.size) return ZipStatus::Damaged;
    return ZipStatus::Done;
}

// The local record must agree with the central one and lie before the central directory.
ZipStatus ZipArchive::readLocalRecord(ZipEntry& entry, std::size_t end) const {
    const std::size_t at = entry.localOffset;
    if (at > end || end - at < kLocalHeader || get32(bytes_, at) != kLocalSignature)
        return ZipStatus::Damaged;
    const std::size_t nameLength = get16(bytes_, at + 26), extraLength = get16(bytes_, at + 28);
    // This subtraction cannot wrap, because the line above made sure end - at is at least
    // kLocalHeader.
    if (end - at - kLocalHeader < nameLength + extraLength) return ZipStatus::Damaged;
    if (bytes_.compare(at + kLocalHeader, nameLength, entry.name) != 0) return ZipStatus::Damaged;
    if (get16(bytes_, at + 8) != entry.method) return ZipStatus::Damaged;
    entry.dataOffset = at + kLocalHeader + nameLength + extraLength;
    if (end - entry.dataOffset < entry.compressedSize) return ZipStatus::Damaged;
    std::size_t recordEnd = entry.dataOffset + entry.compressedSize;
    // With a descriptor, the CRC and sizes follow the data in 12 bytes, or in 16 when a signature
    // comes first; the signature is counted only if the word after it equals the CRC, so a CRC
    // whose value matches the signature is not taken for one.
    if (get16(bytes_, at + 6) & kFlagDescriptor) {
        // CRC and sizes after the data, with or without a signature of their own.
        std::size_t length = 12;
        if (end - recordEnd >= 16 && get32(bytes_, recordEnd) == kDescriptorSignature &&
            get32(bytes_, recordEnd + 4) == entry.crc)
            length = 16;
        if (end - recordEnd < length) return ZipStatus::Damaged;
        recordEnd += length;
    } else if (get32(bytes_, at + 14) != entry.crc || get32(bytes_, at + 18) != entry.compressedSize ||
               get32(bytes_, at + 22) != entry.size) {
        return ZipStatus::Damaged;
    }
    entry.recordEnd = recordEnd;
    return ZipStatus::Done;
}

// A linear search; with duplicate names, the first entry wins.
const ZipEntry* ZipArchive::find(std::string_view name) const {
    for (const ZipEntry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

ZipStatus ZipArchive::read(const ZipEntry& entry, std::string& contents) const {
    const ZipStatus status = read(entry, contents, [](std::size_t) {});
    // The byte kept for detecting overruns is dropped once the read has succeeded.
    if (status == ZipStatus::Done) contents.resize(entry.size);
    return status;
}

ZipStatus ZipArchive::read(const ZipEntry& entry, std::string& contents,
                           const std::function<void(std::size_t)>& ready) const {
    if (entry.size > kZipEntryLimit) return ZipStatus::TooLarge;
    // The declared size may be at most kDeflateRatio times the compressed size plus 16, so a tiny
    // entry cannot claim a huge output.
    if (entry.size / kDeflateRatio > entry.compressedSize + 16u) return ZipStatus::Damaged;
    const char* data = bytes_.data() + entry.dataOffset;
    // One byte more than declared: an entry that fills it inflates past its size.
    contents.resize(static_cast<std::size_t>(entry.size) + 1);
    uLong crc = crc32(0, nullptr, 0);
    std::size_t done = 0;
    if (entry.method == kZipStored) {
        std::copy(data, data + entry.size, contents.data());
        crc = crc32(crc, reinterpret_cast<const Bytef*>(contents.data()), entry.size);
        done = entry.size;
        ready(done);
    } else {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return ZipStatus::Damaged;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream.avail_in = entry.compressedSize;
        int result = Z_OK;
        // The loop ends at the stream's end, at an error, or once the size + 1 bytes are full.
        while (result == Z_OK && done < contents.size()) {
            // A block at a time, each told as soon as it is there.
            const std::size_t block = std::min(contents.size() - done, kInflateBlock);
            stream.next_out = reinterpret_cast<Bytef*>(contents.data() + done);
            stream.avail_out = static_cast<uInt>(block);
            result = inflate(&stream, Z_NO_FLUSH);
            const std::size_t made = block - stream.avail_out;
            crc = crc32(crc, reinterpret_cast<const Bytef*>(contents.data() + done), static_cast<uInt>(made));
            done += made;
            // ready hears only of bytes within the declared size, never of the overrun byte.
            if (made > 0 && done <= entry.size) ready(done);
            // Output that stops with no error means the input ran out before the stream's end,
            // which without this check would loop forever.
            if (made == 0 && result == Z_OK) result = Z_DATA_ERROR;  // input used up, stream not ended
        }
        inflateEnd(&stream);
        if (result != Z_STREAM_END) return ZipStatus::Damaged;
    }
    // Both the inflated length and the CRC must match the central directory.
    if (done != entry.size || static_cast<std::uint32_t>(crc) != entry.crc) return ZipStatus::Damaged;
    return ZipStatus::Done;
}

// The local record is copied whole, with any data descriptor, and only the copied central record's
// offset at byte 42 changes, to the record's new place.
void ZipWriter::copy(const ZipEntry& entry) {
    const std::string& bytes = archive_.bytes();
    const std::size_t offset = out_.size();
    out_.append(bytes, entry.localOffset, entry.recordEnd - entry.localOffset);
    const std::size_t record = central_.size();
    central_.append(bytes, entry.centralOffset, entry.centralLength);
    set32(central_, record + 42, static_cast<std::uint32_t>(offset));
    ++count_;
}

// A deflated entry is deflated again at kLevel; a stored one stays stored, as one piece whose
// bytes are the contents, so both go through replaceDeflated.
void ZipWriter::replace(const ZipEntry& entry, std::string_view contents) {
    if (entry.method != kZipStored) {
        replaceDeflated(entry, deflatePieces(contents, kLevel));
        return;
    }
    DeflatedPiece stored;
    stored.bytes.assign(contents.data(), contents.size());
    stored.size = contents.size();
    stored.crc = crcOf(contents);
    replaceDeflated(entry, {stored});
}

// The sizes are the sums over the pieces, and the local header keeps its name and extra fields as
// they were.
void ZipWriter::replaceDeflated(const ZipEntry& entry, const std::vector<DeflatedPiece>& pieces) {
    std::size_t compressed = 0, size = 0;
    for (const DeflatedPiece& piece : pieces) {
        compressed += piece.bytes.size();
        size += piece.size;
    }
    const std::uint32_t crc = joinedCrc(pieces);
    const std::string& bytes = archive_.bytes();
    const std::uint16_t flags = entry.flags & ~kFlagDescriptor;  // sizes go in the header now

    // The local header as it was, without its data descriptor.
    const std::size_t offset = out_.size();
    out_.append(bytes, entry.localOffset, entry.dataOffset - entry.localOffset);
    // The flags, CRC and sizes are patched at the local header's fixed offsets 6, 14, 18 and 22.
    set16(out_, offset + 6, flags);
    set32(out_, offset + 14, crc);
    set32(out_, offset + 18, static_cast<std::uint32_t>(compressed));
    set32(out_, offset + 22, static_cast<std::uint32_t>(size));
    for (const DeflatedPiece& piece : pieces) out_ += piece.bytes;

    const std::size_t record = central_.size();
    central_.append(bytes, entry.centralOffset, entry.centralLength);
    // The central record is patched at 8, 16, 20, 24 and 42 with the same values as the local
    // header, so the two agree when the package is read again.
    set16(central_, record + 8, flags);
    set32(central_, record + 16, crc);
    set32(central_, record + 20, static_cast<std::uint32_t>(compressed));
    set32(central_, record + 24, static_cast<std::uint32_t>(size));
    set32(central_, record + 42, static_cast<std::uint32_t>(offset));
    ++count_;
}

// Moves out_ into the result, so it is called once, after every copy and replace.
std::string ZipWriter::finish() {
    const std::uint32_t centralStart = static_cast<std::uint32_t>(out_.size());
    out_ += central_;
    const std::string& bytes = archive_.bytes();
    const std::size_t end = archive_.endRecord();
    put32(out_, kEndSignature);
    put16(out_, 0);
    put16(out_, 0);
    // The entry count goes in twice, once for this disk and once for the total.
    put16(out_, count_);
    put16(out_, count_);
    put32(out_, static_cast<std::uint32_t>(central_.size()));
    put32(out_, centralStart);
    // From offset 20 of the original end record come the comment's length and the comment itself.
    out_.append(bytes, end + 20, std::string::npos);  // the comment, with its length
    return std::move(out_);
}
