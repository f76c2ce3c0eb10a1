/*
 * Fills a message's %d fields through snprintf into 256 bytes, cutting anything longer.
 */
#include "format/ReportText.h"

#include <cstdio>

std::string formatMessage(const char* format, int first, int second) {
    char text[256];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}
