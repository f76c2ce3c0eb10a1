// The ordered table of a document's definitions; never fewer than kMinimumRecords once
// a document owns it.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "model/CharDef.h"

struct CollationTable;

constexpr std::size_t kMinimumRecords = 7;  // the rows of the grid

class DefinitionTable {
public:
    std::size_t size() const { return records_.size(); }
    CharDef& at(std::size_t index) { return records_[index]; }
    const CharDef& at(std::size_t index) const { return records_[index]; }

    // Appending never moves existing records. Out of memory ends the program
    // ("out of memory" on standard error, exit status 1).
    void append(const CharFields& values);
    void appendRecord(const CharDef& record);
    void appendBlank();
    void removeLast();
    // Moves the first count records of other (all it has, at most) to the end of this
    // table; other gives back its memory as they go.
    void appendTakenFrom(DefinitionTable& other, std::size_t count);
    // Appends blank records until the table holds kMinimumRecords.
    void padToMinimum();

    // Stable sort with precedes under the program's collation (or the given one).
    void sort();
    void sort(const CollationTable& collation);

    std::optional<std::size_t> indexOf(const CharFields& values) const;
    // Removes the record at index (nothing when index >= size), leaves the table sorted
    // and at least kMinimumRecords long.
    void removeAt(std::size_t index);

private:
    std::deque<CharDef> records_;
};

// Writes "out of memory" to standard error and ends the program with status 1.
[[noreturn]] void exitOutOfMemory();
