// Small builders for the records and fields that the core tests use.
#pragma once

#include <cstring>
#include <string>

#include "model/CharDef.h"

// A record with the given source, optional context and description; every other field
// blank.
inline CharDef makeRecord(const std::string& source, const std::string& precededBy = "",
                          const std::string& followedBy = "",
                          const std::string& description = "") {
    CharDef record = blankCharDef();
    CharFields values = record.fields();
    values.source = source.c_str();
    values.precededBy = precededBy.c_str();
    values.followedBy = followedBy.c_str();
    values.description = description.c_str();
    record.setFields(values);
    return record;
}

inline bool sameRecord(const CharDef& a, const CharDef& b) { return a.sameFields(b.fields()); }
