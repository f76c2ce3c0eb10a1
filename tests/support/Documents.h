// Reading and writing documents through real files, for the format and CLI tests.
#pragma once

#include <cstdio>
#include <string>

#include "format/DefinitionLines.h"
#include "format/Reader.h"
#include "format/Writer.h"
#include "tests/support/Files.h"

// The bytes that writeDocumentTo produces for document.
inline std::string writtenBytes(ScriptDocument& document, const ScratchFolder& folder) {
    std::string path = folder.file("written.qfm");
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    writeDocumentTo(document, stream);
    std::fclose(stream);
    return readBytes(path);
}

// The bytes that qfm fmt writes for a document read with its lines kept apart.
inline std::string writtenBytes(const ScriptDocument& document, LineTable& lines,
                                const ScratchFolder& folder) {
    std::string path = folder.file("written.qfm");
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    writeDocumentTo(document, lines, stream);
    std::fclose(stream);
    return readBytes(path);
}

// Reads bytes as the file name.qfm in folder.
inline ScriptDocument readBytesAsDocument(const std::string& bytes, const ScratchFolder& folder,
                                          Diagnostics& diagnostics,
                                          const std::string& name = "input.qfm") {
    std::string path = folder.file(name, bytes);
    return readDocument(path.c_str(), diagnostics);
}

// The \ch lines of a written document, each ended by "\n" instead of CR LF.
inline std::string definitionLines(const std::string& written) {
    std::string lines;
    std::size_t start = 0;
    while (start < written.size()) {
        std::size_t end = written.find("\r\n", start);
        if (end == std::string::npos) end = written.size();
        std::string line = written.substr(start, end - start);
        if (line.compare(0, 3, "\\ch") == 0) lines += line + "\n";
        start = end + 2;
    }
    return lines;
}
