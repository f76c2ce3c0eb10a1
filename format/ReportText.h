// Fills the %d fields of the reader's message texts.
#pragma once

#include <string>

// format holds one or two %d and nothing else of printf's syntax.
std::string formatMessage(const char* format, int first, int second = 0);
