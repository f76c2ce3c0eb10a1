// The \ch lines of a table as the writer writes them, in table order or in sorted order,
// with a second thread doing half the work for a large table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/LineOutput.h"
#include "model/DefinitionTable.h"

// Where the writer takes the lines from: the index-th line to write, its end included,
// appended to out (nothing for a blank record).
class DefinitionLines {
public:
    virtual ~DefinitionLines() = default;
    virtual std::size_t size() const = 0;
    virtual void append(std::string& out, std::size_t index) const = 0;
};

// The table's records in their own order, each formatted as it is written.
class TableLines : public DefinitionLines {
public:
    explicit TableLines(const DefinitionTable& table) : table_(table) {}
    std::size_t size() const override { return table_.size(); }
    void append(std::string& out, std::size_t index) const override;

private:
    const DefinitionTable& table_;
};

// The table's lines in sorted order. They are formatted first, in table order, where
// reading the records is fast; then only the short lines are taken in the sorted order
// that scatters them over memory.
class SortedLines : public DefinitionLines {
public:
    // False when memory ran out; nothing is kept then.
    bool format(const DefinitionTable& table, std::vector<std::uint32_t> positions);
    std::size_t size() const override { return positions_.size(); }
    void append(std::string& out, std::size_t index) const override;

private:
    std::vector<std::string> blocks_;
    std::vector<const char*> lineOf_;  // by table position; null for a blank record
    std::vector<std::uint32_t> positions_;
};

// Writes every line, a second thread preparing the second half of a large table.
void writeDefinitionLines(LineOutput& out, const DefinitionLines& lines);
