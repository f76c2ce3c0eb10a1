/*
 * Helpers shared by the commands: a readability probe that opens a file and reads one byte from
 * it, a printer of "qfm: message" errors that returns the failure status, and a switch of a stream
 * to binary mode on Windows.
 */
#include "cli/InputFile.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int failure(const std::string& message, CommandIo& io) {
    std::fprintf(io.err, "qfm: %s\n", message.c_str());
    return kExitFailure;
}

bool checkReadable(const std::string& fileName, CommandIo& io) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr) {
        failure("cannot read " + fileName + ": " + std::strerror(errno), io);
        return false;
    }
    // A folder opens on some systems; reading from it fails.
    errno = 0;
    // One byte is enough: at end of file fgetc sets only the end flag, so the error flag below
    // means a real read failure; errno is kept before fclose can change it.
    std::fgetc(file);
    bool readable = !std::ferror(file);
    int error = errno;
    std::fclose(file);
    if (!readable) failure("cannot read " + fileName + ": " + std::strerror(error), io);
    return readable;
}

void useBinaryMode(std::FILE* stream) {
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#else
    (void)stream;
#endif
}
