// qfm test --cases: the case file's lines, "INPUT<tab>EXPECTED" in raw bytes with \xHH
// and \\ escapes, and the quoting of bytes in its reports.
#pragma once

#include <string>
#include <vector>

struct TestCase {
    long line;  // from 1
    std::string input;
    std::string expected;
};

struct CaseLineError {
    long line;
    std::string problem;
};

// Splits text into its cases; empty lines and lines that start with # are skipped, a CR
// before a line break is dropped. errors gets each line that is not a case.
std::vector<TestCase> parseCases(const std::string& text, std::vector<CaseLineError>& errors);

// Bytes as a case file writes them: \xHH for those that are not printable ASCII, and
// \\ for a backslash.
std::string escapeBytes(const std::string& bytes);
// The same between double quotes, so that a report can be pasted back into a case file.
std::string quoteBytes(const std::string& bytes);
