// qfm test --cases: the case file's lines, "INPUT<tab>EXPECTED" in raw bytes with \xHH
// and \\ escapes, and the quoting of bytes in its reports.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TextEncoding;

struct TestCase {
    long line;  // from 1
    std::string input;
    std::string expected;
    // With an input encoding: why the input cannot be converted and where (its column in
    // the line, from 1); empty when it converted. Such a case is reported, not rendered.
    std::string inputProblem;
    std::size_t inputColumn = 0;
};

struct CaseLineError {
    long line;
    std::string problem;
};

// Splits text into its cases; empty lines and lines that start with # are skipped, a CR
// before a line break is dropped. errors gets each line that is not a case. With an
// inputEncoding, each input is UTF-8 converted to it before its escapes are read, so that
// \xHH still stands for a byte the engine sees; the expected output is never converted.
std::vector<TestCase> parseCases(const std::string& text, std::vector<CaseLineError>& errors,
                                 TextEncoding* inputEncoding = nullptr);

// Bytes as a case file writes them: \xHH for those that are not printable ASCII, and
// \\ for a backslash.
std::string escapeBytes(const std::string& bytes);
// The same between double quotes, so that a report can be pasted back into a case file.
std::string quoteBytes(const std::string& bytes);
