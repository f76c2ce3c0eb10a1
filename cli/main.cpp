// qfm: the Quillform tools for the shell.
#include "cli/Command.h"

int main(int argc, char** argv) {
    CommandIo io{stdout, stderr};
    return runQfm(CommandArgs(argv + 1, argv + argc), io);
}
