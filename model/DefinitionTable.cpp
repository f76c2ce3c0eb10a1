/*
 * Holds a document's definitions in a deque that grows at the end and sorts them through
 * stableSortDefinitions. Any failure to allocate while appending ends the program through
 * exitOutOfMemory, so callers never see a partial append.
 */
#include "model/DefinitionTable.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "model/MergeSort.h"

void exitOutOfMemory() {
    std::fputs("out of memory\n", stderr);
    std::exit(1);
}

void DefinitionTable::append(const CharFields& values) {
    // Starting from a blank record means that anything setFields leaves unchanged stays empty or
    // zero.
    CharDef record = blankCharDef();
    record.setFields(values);
    appendRecord(record);
}

void DefinitionTable::appendRecord(const CharDef& record) {
    try {
        records_.push_back(record);
    } catch (const std::bad_alloc&) {
        exitOutOfMemory();
    }
}

void DefinitionTable::appendBlank() { appendRecord(blankCharDef()); }

void DefinitionTable::removeLast() {
    if (!records_.empty()) records_.pop_back();
}

void DefinitionTable::appendTakenFrom(DefinitionTable& other, std::size_t count) {
    // Each record is copied before it is popped, so it is in one table or the other, never lost.
    // The loop stops early when other runs out.
    for (; count > 0 && !other.records_.empty(); --count) {
        appendRecord(other.records_.front());
        other.records_.pop_front();
    }
}

void DefinitionTable::padToMinimum() {
    while (records_.size() < kMinimumRecords) appendBlank();
}

void DefinitionTable::sort() { sort(programCollation()); }

void DefinitionTable::sort(const CollationTable& collation) {
    stableSortDefinitions(records_, collation);
}

std::optional<std::size_t> DefinitionTable::indexOf(const CharFields& values) const {
    // The first match wins, so with duplicate records the lowest index is returned.
    for (std::size_t index = 0; index < records_.size(); ++index)
        if (records_[index].sameFields(values)) return index;
    return std::nullopt;
}

// Removal is by position rather than by marking the record with the sentinel source, so a
// record whose source the user set to the sentinel bytes can never take another's place.
void DefinitionTable::removeAt(std::size_t index) {
    if (index >= records_.size()) return;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
    // After the erase, a table that was in order costs stableSortDefinitions only one scan.
    sort();
    padToMinimum();
}
