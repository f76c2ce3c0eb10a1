#include "format/Writer.h"

#include <string>

#include "format/CodeList.h"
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

void writeForms(std::string& line, const CharDef& record) {
    if (record.type != kPunctuation) line += " {";
    appendCodeList(line, record.isolateForm);
    if (record.type == kNonConnector || record.type == kConnector) {
        line += ',';
        appendCodeList(line, record.finalForm);
    }
    if (record.type == kConnector) {
        // The group lists the initial form before the medial one.
        line += ',';
        appendCodeList(line, record.initialForm);
        line += ',';
        appendCodeList(line, record.medialForm);
    }
    if (record.type != kPunctuation) line += " }";
}

void writeSpecialForms(std::string& line, const CharDef& record) {
    if (!record.hasSpecialForms()) return;
    line += " (";
    appendCodeList(line, record.wordAloneForm);
    line += ',';
    appendCodeList(line, record.wordInitialForm);
    line += record.connectsNext ? ',' : ':';
    appendCodeList(line, record.wordFinalConnectedForm);
    line += ',';
    appendCodeList(line, record.wordFinalNonConnectedForm);
    line += " )";
}

void writeContext(std::string& line, const CharDef& record) {
    if (!record.hasContext()) return;
    line += " /";
    if (record.precededBy[0] != '\0') appendCodeList(line, record.precededBy);
    line += " _";
    if (record.followedBy[0] != '\0') appendCodeList(line, record.followedBy);
}

void writeDefinition(LineOutput& out, const CharDef& record) {
    std::string& line = out.line();
    line += "\\ch";
    appendCodeList(line, record.source);
    line += " >";
    writeForms(line, record);
    writeSpecialForms(line, record);
    writeContext(line, record);
    if (record.description[0] != '\0') {
        line += " | ";
        line += record.description;
    }
    out.endLine();
}

}  // namespace

bool writeDocumentTo(ScriptDocument& document, std::FILE* stream) {
    document.table.sort();
    LineOutput out(stream);
    writeProperties(out, document.properties);
    const DefinitionTable& table = document.table;
    for (std::size_t index = 0; index < table.size(); ++index)
        if (table.at(index).source[0] != '\0') writeDefinition(out, table.at(index));
    out.writeLine("\\End-of-file");
    return out.ok();
}

bool writeDocument(ScriptDocument& document, const char* fileName, Diagnostics& diagnostics) {
    document.table.sort();
    if (fileName != nullptr) document.fileName = fileName;
    const std::string target = document.fileName.value_or("");
    ReplaceResult result = replaceFile(
        target, [&document](std::FILE* stream) { return writeDocumentTo(document, stream); });
    if (result == ReplaceResult::CannotCreate)
        diagnostics.report(Report{ReportKind::CreateFailure, target, "Unable to create file", 0, -1,
                                  ReportIcon::Stop});
    return result == ReplaceResult::Replaced;
}
