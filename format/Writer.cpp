#include "format/Writer.h"

#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "format/DefinitionText.h"
#include "format/FileReplacement.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

// Collects lines and writes them in large blocks; stops writing at the first failed write.
class LineOutput {
public:
    explicit LineOutput(std::FILE* stream) : stream_(stream) { pending_.reserve(kBlock + 512); }

    // The line being built goes straight after the pending ones.
    std::string& line() { return pending_; }
    void endLine() {
        pending_ += kLineEnd;
        if (pending_.size() >= kBlock) writePending();
    }
    void writeLine(const std::string& text) {
        pending_ += text;
        endLine();
    }
    // Whole lines, their ends included.
    void writeLines(const std::string& lines) {
        writePending();
        if (ok_ && std::fwrite(lines.data(), 1, lines.size(), stream_) != lines.size()) ok_ = false;
    }
    bool ok() {
        writePending();
        return ok_ && std::fflush(stream_) == 0;
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    void writePending() {
        if (ok_ && std::fwrite(pending_.data(), 1, pending_.size(), stream_) != pending_.size())
            ok_ = false;
        pending_.clear();
    }

    std::FILE* stream_;
    std::string pending_;
    bool ok_ = true;
};

struct TextMarker {
    const char* marker;
    std::optional<std::string> ScriptProperties::*text;
};

// The written order of the text properties after the fonts.
const TextMarker kListMarkers[] = {
    {"\\abc ", &ScriptProperties::abc},
    {"\\define_diacr ", &ScriptProperties::predefinedDiacritics},
    {"\\define_char2 ", &ScriptProperties::predefinedNonConnectors},
    {"\\define_char4 ", &ScriptProperties::predefinedConnectors},
};

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// A list that is present, even empty, makes the file version 02.
const char* version(const ScriptProperties& properties) {
    bool lists = properties.predefinedDiacritics || properties.predefinedNonConnectors ||
                 properties.predefinedConnectors;
    return lists ? "02" : "01";
}

void writeFont(LineOutput& out, const char* marker, const char* face, std::int32_t size) {
    if (*face == '\0') return;
    out.writeLine(std::string(marker) + face + ", " + std::to_string(size));
}

void writeProperties(LineOutput& out, const ScriptProperties& properties) {
    if (hasText(properties.description)) out.writeLine("\\id " + *properties.description);
    out.writeLine(std::string("\\qfm ") + version(properties));
    if (properties.rightToLeft) out.writeLine("\\rtl");
    writeFont(out, "\\font ", properties.targetFontFace, properties.targetFontSize);
    writeFont(out, "\\sfont ", properties.sourceFontFace, properties.sourceFontSize);
    for (const TextMarker& list : kListMarkers)
        if (hasText(properties.*list.text)) out.writeLine(list.marker + *(properties.*list.text));
    out.writeLine("");
}

void writeDefinition(LineOutput& out, const CharDef& record) {
    if (record.source[0] == '\0') return;
    appendDefinitionLine(out.line(), record);
    out.endLine();
}

// The records in the order they are written: the table's own, or the records at the
// given positions.
class WriteOrder {
public:
    explicit WriteOrder(const DefinitionTable& table) : table_(table) {}

    // Writes the records at these positions in turn instead; false when there are none or
    // memory is short.
    bool follow(const std::vector<std::uint32_t>& positions) {
        try {
            // Looked up once, in a loop whose lookups do not wait on each other.
            sorted_.reserve(positions.size());
            for (std::uint32_t position : positions) sorted_.push_back(&table_.at(position));
            return !sorted_.empty();
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    std::size_t size() const { return table_.size(); }
    // The record to write index-th. Records in sorted order are scattered over memory, so
    // one a few places further on is fetched meanwhile.
    const CharDef& at(std::size_t index) const {
        if (sorted_.empty()) return table_.at(index);
        if (index + kLookahead < sorted_.size()) prefetch(sorted_[index + kLookahead]);
        return *sorted_[index];
    }

private:
    static constexpr std::size_t kLookahead = 16;

    static void prefetch(const CharDef* record) {
#if defined(__GNUC__)
        const char* address = reinterpret_cast<const char*>(record);
        for (std::size_t offset = 0; offset < sizeof *record; offset += 64)
            __builtin_prefetch(address + offset);
#else
        (void)record;
#endif
    }

    const DefinitionTable& table_;
    std::vector<const CharDef*> sorted_;
};

// The lines of the records from begin to end, for a thread of its own, in blocks that
// are never copied to grow; false when memory ran out.
bool formatDefinitions(const WriteOrder& order, std::size_t begin, std::size_t end,
                       std::vector<std::string>& blocks) {
    constexpr std::size_t kBlock = 1 << 20;
    try {
        for (std::size_t index = begin; index < end; ++index) {
            const CharDef& record = order.at(index);
            if (record.source[0] == '\0') continue;
            if (blocks.empty() || blocks.back().size() > kBlock - 1024) {
                blocks.emplace_back();
                blocks.back().reserve(kBlock);
            }
            appendDefinitionLine(blocks.back(), record);
            blocks.back() += kLineEnd;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Below this many records a second thread does not pay for itself.
constexpr std::size_t kSharedWriteRecords = 1 << 16;

// A large table's second half is formatted by a second thread while the first is written.
class SecondHalfFormatter {
public:
    explicit SecondHalfFormatter(const WriteOrder& order) : order_(order) {
        std::size_t count = order.size();
        if (count < kSharedWriteRecords || std::thread::hardware_concurrency() < 2) return;
        try {
            thread_ = std::thread([this, count] {
                formatted_ = formatDefinitions(order_, count / 2, count, blocks_);
            });
            begin_ = count / 2;
        } catch (const std::exception&) {
            // No second thread: the first formats everything.
        }
    }
    ~SecondHalfFormatter() {
        if (thread_.joinable()) thread_.join();
    }

    std::size_t begin() const { return begin_; }
    // Writes the second half: as formatted, or record by record when that failed.
    void write(LineOutput& out) {
        if (thread_.joinable()) thread_.join();
        if (formatted_) {
            for (const std::string& block : blocks_) out.writeLines(block);
            return;
        }
        for (std::size_t index = begin_; index < order_.size(); ++index)
            writeDefinition(out, order_.at(index));
    }

private:
    const WriteOrder& order_;
    std::size_t begin_ = order_.size();
    std::thread thread_;
    std::vector<std::string> blocks_;
    bool formatted_ = false;
};

void writeDefinitions(LineOutput& out, const WriteOrder& order) {
    SecondHalfFormatter secondHalf(order);
    for (std::size_t index = 0; index < secondHalf.begin(); ++index)
        writeDefinition(out, order.at(index));
    secondHalf.write(out);
}

// The sorted order without moving the records when asked and possible, else the table's
// own once it is sorted.
WriteOrder sortedOrder(DefinitionTable& table, TableSorting sorting) {
    WriteOrder order(table);
    if (sorting == TableSorting::WhenWritten && order.follow(table.sortedPositions()))
        return order;
    table.sort();
    return order;
}

}  // namespace

bool writeDocumentTo(ScriptDocument& document, std::FILE* stream, TableSorting sorting) {
    WriteOrder order = sortedOrder(document.table, sorting);
    LineOutput out(stream);
    writeProperties(out, document.properties);
    writeDefinitions(out, order);
    out.writeLine("\\End-of-file");
    return out.ok();
}

bool writeDocument(ScriptDocument& document, const char* fileName, Diagnostics& diagnostics,
                   TableSorting sorting) {
    // Sorted even when the file cannot be created: the editor shows the table as saved.
    if (sorting == TableSorting::InPlace) document.table.sort();
    if (fileName != nullptr) document.fileName = fileName;
    const std::string target = document.fileName.value_or("");
    ReplaceResult result = replaceFile(target, [&document, sorting](std::FILE* stream) {
        return writeDocumentTo(document, stream, sorting);
    });
    if (result == ReplaceResult::CannotCreate)
        diagnostics.report(Report{ReportKind::CreateFailure, target, "Unable to create file", 0, -1,
                                  ReportIcon::Stop});
    return result == ReplaceResult::Replaced;
}
