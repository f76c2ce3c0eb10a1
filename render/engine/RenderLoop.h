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

// Where a line's rendered part stands: the line's number (from 1) and the part's first
// byte in the line (from 0).
struct LinePlace {
    long line;
    std::size_t start;
};

// Turns one line's rendered part (length bytes, not terminated) into what the line
// shows instead; for loops that convert lines otherwise than by rendering them.
using LineConverter = std::function<void(const char* part, std::size_t length,
                                         const LinePlace& place, std::string& converted)>;

// The loop of renderLines, with convert in place of the engine: the same lines and
// prefixes, line ends and cut lines. The part is passed as read, never reversed.
RenderOutcome convertLines(std::FILE* input, std::FILE* output, const RenderLoopSettings& settings,
                           const LineConverter& convert);

// Both streams in binary mode: the loop drops a CR before a line break itself and ends
// every output line with settings.lineEnd. Every input line gives one output line; a
// line break at the end of the input does not add an empty last line.
RenderOutcome renderLines(std::FILE* input, std::FILE* output, const RenderLoopSettings& settings,
                          const LineEncoder& encode);
