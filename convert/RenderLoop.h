// The Render command's line loop, shared by the editor and qfm render: lines that start
// with the prefix are rendered after it, the others copied unchanged.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

constexpr std::size_t kRenderLineBytes = 4091;    // a longer line is cut; its rest is the next line
constexpr std::size_t kRenderOutputBytes = 8184;  // the engine's output buffer per line
constexpr std::size_t kRenderPrefixBytes = 20;

#ifdef _WIN32
constexpr char kPlatformLineEnd[] = "\r\n";
#else
constexpr char kPlatformLineEnd[] = "\n";
#endif

// Renders one zero-terminated text into output; false when the engine fails.
using LineEncoder = std::function<bool(const char* input, char* output, std::size_t outputSize)>;

struct RenderLoopSettings {
    std::string prefix;  // empty: every line is rendered
    bool rightToLeft = false;
    const char* lineEnd = kPlatformLineEnd;
};

enum class RenderStatus { Done, EncodeFailed, ReadFailed, WriteFailed };

struct RenderOutcome {
    RenderStatus status;
    long line;  // the line that failed, from 1; the lines before it are written
};

// Whether the line begins with the prefix; start is then where its rendered part begins,
// after the prefix and the spaces and tabs after it.
bool findRenderedPart(const char* line, std::size_t length, const std::string& prefix,
                      std::size_t& start);

// Both streams in binary mode: the loop drops a CR before a line break itself and ends
// every output line with settings.lineEnd. Every input line gives one output line; a
// line break at the end of the input does not add an empty last line.
RenderOutcome renderLines(std::FILE* input, std::FILE* output, const RenderLoopSettings& settings,
                          const LineEncoder& encode);
