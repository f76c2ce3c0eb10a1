// Entry point: everything lives in the start-up and loop functions the tests share.
#include <windows.h>

#include "app/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    return runEditor(instance, commandLine, showCommand);
}
