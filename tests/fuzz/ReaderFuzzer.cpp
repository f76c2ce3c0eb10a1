// Reads arbitrary bytes as a Quillform file, writes the document, and checks that the
// written form is stable: reading it back and writing again gives the same bytes, except
// that a list present but empty turns "\qfm 02" into "\qfm 01" once. Also checks that
// reading in two halves, into the table or keeping only each definition's line and key as
// qfm fmt does, gives the reports and the written bytes of one pass.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "format/DefinitionLines.h"
#include "format/Reader.h"
#include "format/Writer.h"
#include "tests/support/WrittenForm.h"

namespace {

void removeScratch();

const std::string& scratchPath() {
    static const std::string path = [] {
        std::atexit(removeScratch);
        return "/tmp/vorlix-reader-fuzz-" + std::to_string(getpid()) + ".qfm";
    }();
    return path;
}

void removeScratch() { std::remove(scratchPath().c_str()); }

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

// Every report as text, in order.
class ReportTexts : public Diagnostics {
public:
    void report(const Report& report) override {
        text += std::to_string(report.line) + ":" + std::to_string(report.position) + ":" +
                report.caption + ":" + report.text + "\n";
    }
    std::string text;
};

void writeScratch(const std::string& bytes) {
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    check(file != nullptr, "scratch file");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Writes bytes to the scratch file and reads them as a document.
ScriptDocument readBytes(const std::string& bytes, Diagnostics& diagnostics) {
    writeScratch(bytes);
    return readDocument(scratchPath().c_str(), diagnostics);
}

ScriptDocument readBytes(const std::string& bytes) {
    IgnoreDiagnostics ignore;
    return readBytes(bytes, ignore);
}

// What writeTo writes to a stream, as bytes.
template <typename WriteTo>
std::string bytesWritten(WriteTo writeTo) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    check(writeTo(stream), "writeDocumentTo failed");
    std::fclose(stream);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

std::string write(ScriptDocument& document) {
    return bytesWritten([&](std::FILE* stream) { return writeDocumentTo(document, stream); });
}

void checkLines(const std::string& written) {
    std::size_t start = 0;
    while (start < written.size()) {
        std::size_t end = written.find("\r\n", start);
        check(end != std::string::npos, "line without CR LF");
        check(end - start <= static_cast<std::size_t>(kMaxLineBytes), "line over 511 bytes");
        start = end + 2;
    }
    const std::string last = "\\End-of-file\r\n";
    check(written.size() >= last.size() &&
              written.compare(written.size() - last.size(), last.size(), last) == 0,
          "no end line");
}

void checkLikeOnePass(const std::string& bytes, const std::string& written) {
    ReportTexts onePass, halves;
    readBytes(bytes, onePass);
    setTwoHalvesBytes(1);
    ScriptDocument document = readBytes(bytes, halves);
    setTwoHalvesBytes(0);
    check(halves.text == onePass.text, "reports differ when read in two halves");
    check(write(document) == written, "writing what was read in two halves differs");

    ReportTexts linesReports;
    LineTable lines;
    writeScratch(bytes);
    setTwoHalvesBytes(1);
    ScriptDocument withLines = readDocument(scratchPath().c_str(), linesReports, lines);
    setTwoHalvesBytes(0);
    check(linesReports.text == onePass.text, "reports differ when only lines are kept");
    std::string linesWritten =
        bytesWritten([&](std::FILE* stream) { return writeDocumentTo(withLines, lines, stream); });
    check(linesWritten == written, "writing the kept lines differs from sorting first");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptDocument document = readBytes(std::string(reinterpret_cast<const char*>(data), size));
    check(document.table.size() >= kMinimumRecords, "fewer than seven records");
    std::string first = write(document);
    checkLines(first);
    checkLikeOnePass(std::string(reinterpret_cast<const char*>(data), size), first);
    ScriptDocument again = readBytes(first);
    std::string second = write(again);
    ScriptDocument third = readBytes(second);
    check(write(third) == second, "second and third writes differ");

    check(sameAfterRereading(first, second), "first and second writes differ beyond the version");
    return 0;
}
