// The written form of one definition: its \ch line.
#pragma once

#include <string>

#include "model/CharDef.h"

// Appends the record's \ch line, without a line end, in canonical form.
void appendDefinitionLine(std::string& line, const CharDef& record);
