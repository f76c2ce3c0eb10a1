// A Quillform file read as it is written, before the sort: each definition with the line
// it stands on, and the ABC order and predefined lists with theirs. qfm lint and
// qfm test --trace name what they talk about by these lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "model/DefinitionTable.h"

// The predefined lists in the order the engine asks them for an undefined byte's class.
struct ListMarker {
    const char* prefix;
    const char* name;
};
constexpr ListMarker kPredefinedLists[] = {
    {"\\define_diacr ", "\\define_diacr"},
    {"\\define_char2 ", "\\define_char2"},
    {"\\define_char4 ", "\\define_char4"},
};
constexpr std::size_t kListCount = std::size(kPredefinedLists);

// A text the file gives on its own line; the reader keeps the last one.
struct PlacedText {
    std::string text;
    int line = 0;
};

struct WrittenDescription {
    DefinitionTable table;             // in the file's order
    std::vector<int> definitionLines;  // by table index
    PlacedText abc;
    PlacedText lists[kListCount];
};

// Reads stream with the reader's own line and definition parsers, ignoring its reports.
WrittenDescription readAsWritten(std::FILE* stream, const std::string& caption);

// Definitions with equal keys (source and context) match at the same places. The sort
// keeps them in the file's order and the engine only ever takes the first of them.
std::string matchKey(const CharDef& record);
