// One document as data: its file name, properties and table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "model/DefinitionTable.h"
#include "model/ScriptProperties.h"

struct ScriptDocument {
    std::optional<std::string> fileName;
    ScriptProperties properties;
    DefinitionTable table;

    std::size_t recordCount() const { return table.size(); }
};
