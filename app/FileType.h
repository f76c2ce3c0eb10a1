// The shell association of the Quillform file type with this executable.
#pragma once

// Writes extension -> typeName -> description, DefaultIcon and shell\Open\command under
// HKEY_CLASSES_ROOT. On any failure removes the extension and type keys again; 1 on
// success, 0 on failure.
int registerFileType(const char* executablePath, const char* extension, const char* typeName,
                     const char* description);
