// Whether reading and writing sort the table in place. The editor shows the table, so it
// keeps it sorted; qfm fmt only writes it, and moving a million records that are written
// once costs more than writing them in their sorted order where they stand.
#pragma once

enum class TableSorting {
    InPlace,      // the reader and the writer sort the table itself
    WhenWritten,  // the reader leaves it as read; the writer writes it in sorted order
};
