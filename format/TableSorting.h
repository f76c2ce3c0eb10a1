// Whether reading and writing sort the table in place. The editor shows the table, so it
// keeps it sorted; a caller that only writes a large table saves moving every record by
// having it written in sorted order where it stands. (qfm fmt keeps no table at all: see
// LineTable in DefinitionLines.h.)
#pragma once

enum class TableSorting {
    InPlace,      // the reader and the writer sort the table itself
    WhenWritten,  // the reader leaves it as read; the writer writes it in sorted order
};
