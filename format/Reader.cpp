#include "format/Reader.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "format/DefinitionLine.h"
#include "format/DefinitionLines.h"
#include "format/LineInput.h"
#include "format/SecondHalfReader.h"
#include "model/Collation.h"

namespace {

std::FILE* openBinary(const char* fileName) { return std::fopen(fileName, "rb"); }

InputOpener openInput = openBinary;

// Below this size a second thread costs more than it saves.
constexpr std::size_t kDefaultTwoHalvesBytes = 1 << 20;
std::size_t twoHalvesBytes = kDefaultTwoHalvesBytes;

// A file that is missing or may not be read is an empty document; anything else means
// the input could not be set up at all (no handles or memory left, for instance).
bool isMissingOrDenied(int error) {
    switch (error) {
    case ENOENT: case EACCES: case EPERM: case ENOTDIR: case EISDIR:
    case ENAMETOOLONG: case EINVAL: case ENXIO:
#ifdef ELOOP
    case ELOOP:
#endif
        return true;
    default:
        return false;
    }
}

enum class MarkerAction { Definition, Message, Text, RightToLeft, TargetFont, SourceFont, Version };

struct Marker {
    const char* prefix;  // compared byte for byte, trailing blank included
    MarkerAction action;
    std::optional<std::string> ScriptProperties::*text;
};

// The first prefix that a line begins with decides; other lines are ignored.
const Marker kMarkers[] = {
    {"\\ch", MarkerAction::Definition, nullptr},
    {"\\msg ", MarkerAction::Message, nullptr},
    {"\\id ", MarkerAction::Text, &ScriptProperties::description},
    {"\\rtl", MarkerAction::RightToLeft, nullptr},
    {"\\font ", MarkerAction::TargetFont, nullptr},
    {"\\sfont ", MarkerAction::SourceFont, nullptr},
    {"\\abc ", MarkerAction::Text, &ScriptProperties::abc},
    {"\\define_diacr ", MarkerAction::Text, &ScriptProperties::predefinedDiacritics},
    {"\\define_char2 ", MarkerAction::Text, &ScriptProperties::predefinedNonConnectors},
    {"\\define_char4 ", MarkerAction::Text, &ScriptProperties::predefinedConnectors},
    {"\\qfm ", MarkerAction::Version, nullptr},
};

const char kNewerVersionText[] =
    "This quillform file appears to have been created with a newer version of Vorlix.  "
    "Some information may be lost in the conversion.";

bool isSpace(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

// Leading white space and a sign, then digits up to the first other byte; no digits
// give 0. Values beyond 32 bits are clamped.
std::int32_t parseInteger(const char* text) {
    while (isSpace(*text)) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT_MAX) value = value * 10 + (*text - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<std::int32_t>(value);
}

// The face is the rest of the line up to its first comma, cut to its capacity; the text
// after the comma is the size, and a size of 0 leaves the old one. The comma is looked
// for in the whole line, so a face of 78 or 79 bytes keeps the size it was written with.
void readFont(const char* value, char (&face)[kFaceCapacity + 1], std::int32_t& size) {
    const char* comma = std::strchr(value, ',');
    std::size_t length = comma ? static_cast<std::size_t>(comma - value) : std::strlen(value);
    if (length > kFaceCapacity) length = kFaceCapacity;
    std::memcpy(face, value, length);
    face[length] = '\0';
    if (comma == nullptr) return;
    std::int32_t given = parseInteger(comma + 1);
    if (given != 0) size = given;
}

// "0" followed by a byte not above "2" (or by nothing) is a version this program knows.
bool isKnownVersion(const char* value) {
    return value[0] == '0' && static_cast<unsigned char>(value[1]) <= '2';
}

class DocumentReader {
public:
    DocumentReader(ScriptDocument& document, DefinitionSink& definitions, Diagnostics& diagnostics)
        : document_(document), definitions_(definitions), caption_(*document.fileName),
          diagnostics_(diagnostics) {}

    const DefinitionSink& definitions() const { return definitions_; }

    // Reads lines from the stream's position, at most limit bytes.
    void read(std::FILE* stream, std::size_t limit = SIZE_MAX) {
        LineInput input(stream, limit);
        LineBuffer line;
        while (input.next(line)) {
            ++lineNumber_;
            handleLine(line);
        }
    }

    // Goes on with the second half as parsed by its own thread: its records in order,
    // each line it left over handled where it stands.
    void takeSecondHalf(SecondHalfReader& half) {
        const int start = lineNumber_;
        std::size_t taken = 0;
        for (const DeferredLine& line : half.deferred()) {
            definitions_.takeFrom(half.records(), line.recordsBefore - taken);
            taken = line.recordsBefore;
            lineNumber_ = start + line.lineNumber;
            handleLine(line.text.c_str());
        }
        definitions_.takeFrom(half.records(), half.records().size());
        lineNumber_ = start + half.lineCount();
    }

private:
    void handleLine(const char* line) {
        for (const Marker& marker : kMarkers) {
            std::size_t length = std::strlen(marker.prefix);
            if (std::strncmp(line, marker.prefix, length) == 0) {
                handleMarker(marker, line, line + length);
                return;
            }
        }
    }

    void handleMarker(const Marker& marker, const char* line, const char* value) {
        ScriptProperties& properties = document_.properties;
        switch (marker.action) {
        case MarkerAction::Definition: {
            CharDef record;
            if (parseDefinitionLine(line, lineNumber_, caption_, diagnostics_, record))
                definitions_.add(record);
            break;
        }
        case MarkerAction::Message:
            report(ReportKind::FileMessage, value);
            break;
        case MarkerAction::Text:
            properties.*marker.text = std::string(value);
            break;
        case MarkerAction::RightToLeft:
            properties.rightToLeft = 1;
            break;
        case MarkerAction::TargetFont:
            readFont(value, properties.targetFontFace, properties.targetFontSize);
            break;
        case MarkerAction::SourceFont:
            readFont(value, properties.sourceFontFace, properties.sourceFontSize);
            break;
        case MarkerAction::Version:
            if (!isKnownVersion(value)) report(ReportKind::NewerVersion, kNewerVersionText);
            break;
        }
    }

    void report(ReportKind kind, const char* text) {
        diagnostics_.report(Report{kind, caption_, text, lineNumber_});
    }

    ScriptDocument& document_;
    DefinitionSink& definitions_;
    const std::string caption_;
    Diagnostics& diagnostics_;
    int lineNumber_ = 0;
};

// A large file is read in two halves at once when the file can be opened a second time.
void readLines(std::FILE* stream, DocumentReader&& reader, const char* fileName) {
    std::size_t split = findSecondHalf(stream, twoHalvesBytes);
    std::FILE* secondStream = split ? openInput(fileName) : nullptr;
    SecondHalfReader half(reader.definitions());
    if (secondStream == nullptr || !half.start(secondStream, split)) return reader.read(stream);
    reader.read(stream, split);
    // A read error ends the input where it happened, in either half.
    if (std::ferror(stream)) return;
    if (half.finish())
        reader.takeSecondHalf(half);
    else
        reader.read(stream);
}

void readFile(ScriptDocument& document, DefinitionSink& definitions, Diagnostics& diagnostics) {
    const char* fileName = document.fileName->c_str();
    errno = 0;
    std::FILE* stream = openInput(fileName);
    if (stream == nullptr) {
        if (!isMissingOrDenied(errno))
            diagnostics.report(Report{ReportKind::OpenFailure, fileName, "Error opening file"});
        return;
    }
    readLines(stream, DocumentReader(document, definitions, diagnostics), fileName);
    std::fclose(stream);
}

// The document's properties, its definitions in definitions, and the program's collation
// built from its ABC text.
ScriptDocument readInto(const char* fileName, DefinitionSink& definitions,
                        Diagnostics& diagnostics) {
    ScriptDocument document;
    buildCollation(std::nullopt);
    if (fileName != nullptr) {
        document.fileName = fileName;
        readFile(document, definitions, diagnostics);
        buildCollation(document.properties.abc);
    }
    return document;
}

}  // namespace

void setInputOpener(InputOpener open) { openInput = open ? open : openBinary; }

void setTwoHalvesBytes(std::size_t bytes) {
    twoHalvesBytes = bytes ? bytes : kDefaultTwoHalvesBytes;
}

ScriptDocument readDocument(const char* fileName, Diagnostics& diagnostics) {
    DefinitionTable table;
    TableSink definitions(table);
    ScriptDocument document = readInto(fileName, definitions, diagnostics);
    document.table = std::move(table);
    document.table.sort();
    // Also when the input could not be set up: the grid always needs seven rows.
    document.table.padToMinimum();
    return document;
}

ScriptDocument readDocument(const char* fileName, Diagnostics& diagnostics, LineTable& lines) {
    return readInto(fileName, lines, diagnostics);
}
