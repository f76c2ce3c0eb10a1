// The \ch lines of a table as the writer writes them, in table order or in sorted order,
// with a second thread doing half the work for a large table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "format/DefinitionSink.h"
#include "format/LineOutput.h"
#include "model/Collation.h"
#include "model/DefinitionTable.h"
#include "model/KeySort.h"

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

// The definitions of a file as qfm fmt keeps them, since it only writes them: each one's
// written line and sort key, in file order, without the record (a line takes a third of
// a record's memory, and the lines are made on the reading threads).
class LineTable : public DefinitionSink {
public:
    // Out of memory ends the program, as for a table's records.
    void add(const CharDef& record) override;
    std::size_t size() const override { return keys_.size() - taken_; }
    std::unique_ptr<DefinitionSink> emptyLike() const override {
        return std::make_unique<LineTable>();
    }
    void takeFrom(DefinitionSink& other, std::size_t count) override;

private:
    friend class SortedLines;

    std::vector<std::string> blocks_;
    std::vector<const char*> lineOf_;
    std::vector<SortKey> keys_;  // unranked
    std::size_t taken_ = 0;      // moved to another table from the front
};

// The lines of a LineTable in sorted order. They were formatted as they were read, where
// reading the records is fast; only the short lines are taken in the sorted order that
// scatters them over memory.
class SortedLines : public DefinitionLines {
public:
    // The lines of table in the order of precedes under collation; table is left empty.
    // Out of memory ends the program.
    void take(LineTable& table, const CollationTable& collation);
    std::size_t size() const override { return positions_.size(); }
    void append(std::string& out, std::size_t index) const override;

private:
    std::vector<std::string> blocks_;
    std::vector<const char*> lineOf_;  // by position in the file
    std::vector<std::uint32_t> positions_;
};

// Writes every line, a second thread preparing the second half of a large table.
void writeDefinitionLines(LineOutput& out, const DefinitionLines& lines);
