// Where the reader puts the definitions it reads: the document's table, or for qfm fmt,
// which only writes them, each one's line and sort key (LineTable in DefinitionLines.h).
#pragma once

#include <cstddef>
#include <memory>

#include "model/CharDef.h"
#include "model/DefinitionTable.h"

class DefinitionSink {
public:
    virtual ~DefinitionSink() = default;
    // Keeps one definition, after those before it.
    virtual void add(const CharDef& record) = 0;
    // How many definitions it holds.
    virtual std::size_t size() const = 0;
    // An empty sink of the same kind, for the half of a file that another thread reads.
    virtual std::unique_ptr<DefinitionSink> emptyLike() const = 0;
    // Moves the first count definitions of other (all it has, at most), a sink that
    // emptyLike made, to the end of this one.
    virtual void takeFrom(DefinitionSink& other, std::size_t count) = 0;
};

// The definitions as records of a table: the document's, or one of its own.
class TableSink : public DefinitionSink {
public:
    TableSink() : table_(own_) {}
    explicit TableSink(DefinitionTable& table) : table_(table) {}

    void add(const CharDef& record) override { table_.appendRecord(record); }
    std::size_t size() const override { return table_.size(); }
    std::unique_ptr<DefinitionSink> emptyLike() const override {
        return std::make_unique<TableSink>();
    }
    void takeFrom(DefinitionSink& other, std::size_t count) override {
        table_.appendTakenFrom(static_cast<TableSink&>(other).table_, count);
    }

private:
    DefinitionTable own_;
    DefinitionTable& table_;
};
