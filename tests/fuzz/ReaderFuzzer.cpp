// Reads arbitrary bytes as a Quillform file, writes the document, and checks that the
// written form is stable: reading it back and writing again gives the same bytes, except
// that a list present but empty turns "\qfm 02" into "\qfm 01" once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

// Writes bytes to the scratch file and reads them as a document.
ScriptDocument readBytes(const std::string& bytes) {
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    check(file != nullptr, "scratch file");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    IgnoreDiagnostics ignore;
    return readDocument(scratchPath().c_str(), ignore);
}

std::string write(ScriptDocument& document) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    check(writeDocumentTo(document, stream), "writeDocumentTo failed");
    std::fclose(stream);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptDocument document = readBytes(std::string(reinterpret_cast<const char*>(data), size));
    check(document.table.size() >= kMinimumRecords, "fewer than seven records");
    std::string first = write(document);
    checkLines(first);
    ScriptDocument again = readBytes(first);
    std::string second = write(again);
    ScriptDocument third = readBytes(second);
    check(write(third) == second, "second and third writes differ");

    check(sameAfterRereading(first, second), "first and second writes differ beyond the version");
    return 0;
}
