// What in a well-formed description can never take effect: a shadowed definition, a byte
// in two predefined lists, a predefined byte that a definition overrides, a byte repeated
// in the ABC order, special forms that a punctuation definition never uses; and forms
// that two definitions share, so that what is written with one reads back as the other.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "format/Diagnostics.h"

// Each finding as a report on the line of the file where it stands (no position),
// in the order of the lines. With passingBytes, also each form whose bytes no definition
// takes, so that they pass through unchanged and write that form too.
std::vector<Report> lintDescription(std::FILE* stream, const std::string& caption,
                                    bool passingBytes = false);
