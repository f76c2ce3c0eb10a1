// The frame's title bar, which the shell and the document's Save As both set.
#pragma once

// "Vorlix" without a document, "Vorlix <x>" for a new one, "name : Vorlix" for a file.
void setTitleNoDocument();
void setTitleNewDocument();
void setTitleForFile(const char* path);

// The part of a path after its last separator; Windows takes '/' as well as '\'.
const char* fileNamePart(const char* path);
