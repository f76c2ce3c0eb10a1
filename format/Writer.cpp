/*
 * Writes a document in the order: header comment lines, properties, a blank line, the definitions
 * in sorted order, then \End-of-file. Every line goes through LineOutput, whose ok() flushes the
 * last block and tells whether any write failed. writeDocumentTo writes the table, with each
 * definition's comments if there are any, or a LineTable sorted by the program's collation.
 * writeDocument wraps this in replaceFile, so the output goes to a temporary file first and the
 * old file is kept when writing fails.
 */
#include "format/Writer.h"

#include <cstdint>
#include <functional>
#include <string>

#include "format/DefinitionLines.h"
#include "format/FileReplacement.h"
#include "format/LineOutput.h"
#include "model/Collation.h"

namespace {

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

// Properties that are absent and properties that are empty both leave out their line.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// A list that is present, even empty, makes the file version 02.
const char* version(const ScriptProperties& properties) {
    // Unlike hasText, this asks only whether an optional is set, so a present empty \define_char2
    // list still gives "02" even though its line is not written.
    bool lists = properties.predefinedDiacritics || properties.predefinedNonConnectors ||
                 properties.predefinedConnectors;
    return lists ? "02" : "01";
}

void writeFont(LineOutput& out, const char* marker, const char* face, std::int32_t size) {
    // A face gives a line such as "\font Face, 12": the marker, the face, a comma, a blank and the
    // size.
    if (*face == '\0') return;
    out.writeLine(std::string(marker) + face + ", " + std::to_string(size));
}

void writeProperties(LineOutput& out, const ScriptProperties& properties) {
    // The \id line goes before the version line.
    if (hasText(properties.description)) out.writeLine("\\id " + *properties.description);
    out.writeLine(std::string("\\qfm ") + version(properties));
    if (properties.rightToLeft) out.writeLine("\\rtl");
    writeFont(out, "\\font ", properties.targetFontFace, properties.targetFontSize);
    writeFont(out, "\\sfont ", properties.sourceFontFace, properties.sourceFontSize);
    for (const TextMarker& list : kListMarkers)
        if (hasText(properties.*list.text)) out.writeLine(list.marker + *(properties.*list.text));
    // A blank line separates the properties from the definitions.
    out.writeLine("");
}

constexpr char kCommentMark[] = "# ";

// The table's records in their own order, each after its comment lines.
class CommentedLines : public DefinitionLines {
public:
    // Holds references only, so the table and the comments map must outlive it.
    CommentedLines(const DefinitionTable& table,
                   const std::map<std::string, std::vector<std::string>>& comments)
        : table_(table), lines_(table), comments_(comments) {}
    std::size_t size() const override { return table_.size(); }
    void append(std::string& out, std::size_t index) const override {
        // Comments are found by the record's source codes; each one is written as "# " plus its
        // text and a CRLF, directly before its definition.
        const auto found = comments_.find(table_.at(index).source);
        if (found != comments_.end())
            for (const std::string& comment : found->second) out += kCommentMark + comment + kLineEnd;
        lines_.append(out, index);
    }

private:
    const DefinitionTable& table_;
    TableLines lines_;
    const std::map<std::string, std::vector<std::string>>& comments_;
};

// The header comments, the properties, the definitions as writeDefinitions puts them,
// then the last line.
template <typename WriteDefinitions>
bool writeLines(const ScriptDocument& document, std::FILE* stream,
                const std::vector<std::string>& header, WriteDefinitions writeDefinitions) {
    LineOutput out(stream);
    // Header comments come before everything else, even the \id line.
    for (const std::string& comment : header) out.writeLine(kCommentMark + comment);
    writeProperties(out, document.properties);
    writeDefinitions(out);
    out.writeLine("\\End-of-file");
    // This flushes the pending lines, so it must come last; it returns false if any earlier write
    // failed.
    return out.ok();
}

// Writes to fileName (the document's own name when null, which a given name replaces
// first, whatever the outcome) through a temporary file, reporting a file that cannot be
// created.
bool replaceDocumentFile(ScriptDocument& document, const char* fileName, Diagnostics& diagnostics,
                         const std::function<bool(std::FILE*)>& write) {
    // The new name is kept even when the write fails. With no name at all the target is empty, and
    // replaceFile returns CannotCreate.
    if (fileName != nullptr) document.fileName = fileName;
    const std::string target = document.fileName.value_or("");
    ReplaceResult result = replaceFile(target, write);
    // Only CannotCreate is reported; a failed write or rename returns false and says nothing.
    if (result == ReplaceResult::CannotCreate)
        diagnostics.report(Report{ReportKind::CreateFailure, target, "Unable to create file", 0, -1,
                                  ReportIcon::Stop});
    return result == ReplaceResult::Replaced;
}

}  // namespace

bool writeDocumentTo(ScriptDocument& document, std::FILE* stream, const DocumentComments& comments) {
    return writeLines(document, stream, comments.header, [&](LineOutput& out) {
        // Sorting happens here too, so a caller that writes straight to a stream also gets its
        // table sorted in place.
        document.table.sort();
        if (comments.bySource.empty())
            writeDefinitionLines(out, TableLines(document.table));
        else
            writeDefinitionLines(out, CommentedLines(document.table, comments.bySource));
    });
}

// A LineTable has no header comments, so an empty header is passed.
bool writeDocumentTo(const ScriptDocument& document, LineTable& lines, std::FILE* stream) {
    return writeLines(document, stream, {}, [&](LineOutput& out) {
        SortedLines sorted;
        // The lines are sorted as they are taken, by the collation built from the file's ABC text
        // when it was read.
        sorted.take(lines, programCollation());
        writeDefinitionLines(out, sorted);
    });
}

bool writeDocument(ScriptDocument& document, const char* fileName, Diagnostics& diagnostics,
                   const DocumentComments& comments) {
    // Sorted even when the file cannot be created: the editor shows the table as saved.
    document.table.sort();
    // The lambda writes into the temporary file that replaceFile opened.
    return replaceDocumentFile(document, fileName, diagnostics, [&](std::FILE* stream) {
        return writeDocumentTo(document, stream, comments);
    });
}

bool writeDocument(ScriptDocument& document, LineTable& lines, const char* fileName,
                   Diagnostics& diagnostics) {
    // Same as above, but for a LineTable: the document supplies the properties and the name, lines
    // supplies the definitions.
    return replaceDocumentFile(document, fileName, diagnostics, [&](std::FILE* stream) {
        return writeDocumentTo(document, lines, stream);
    });
}
