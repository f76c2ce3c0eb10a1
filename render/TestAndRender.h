// Test and Render: the rendering engine on a document written to a temporary Quillform
// file. The document window writes the file and hands over its fonts and direction;
// these run the rest, and release the engine before they return.
#pragma once

#include <windows.h>

// The Test dialog: typed text rendered on demand and shown in the target font.
void runTest(const char* temporaryName, HFONT sourceFont, HFONT targetFont, bool rightToLeft);
// The prefix dialog, then a whole text file rendered line by line into another.
void runRender(const char* temporaryName, bool rightToLeft);

// Forgets what both remember for the rest of the run (the last test text, the check box,
// the prefix), so that start-up can run again in the same process.
void forgetTestAndRender();
