#pragma once
// The protocol's framing: "Content-Length: N" headers, a blank line, then
// N bytes of JSON. Reading never trusts the peer: a header block that is
// too long, lacks a usable length or asks for more than kMaxContent is
// reported and skipped, and reading goes on with the next message; a body
// that a wrong length ran into the next header ends before that header.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace tk::lsp {

inline constexpr std::size_t kMaxHeader = 8192;
inline constexpr std::size_t kMaxContent = std::size_t{64} << 20;

struct Frame {
    enum Kind { Message, BadHeader, End } kind = End;
    std::string body;  // Message: the JSON text
    std::string error; // BadHeader: what was wrong
};

// Reads frames from a byte source: `read` fills up to `size` bytes and
// returns how many, 0 at the end of the input.
class FrameReader {
public:
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;
    explicit FrameReader(Source read) : read_(std::move(read)) {}

    Frame Next();

private:
    bool Fill(); // false at the end of the input
    bool ReadHeaderBlock(std::string& block, bool& tooLong);

    Source read_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t blockStart_ = 0; // where the last header block began
    bool ended_ = false;
};

// The header block's content length; false with `error` set when it has
// none that can be used.
bool ParseHeaders(std::string_view block, std::size_t& length, std::string& error);

// Writes whole frames; safe to call from several threads.
class FrameWriter {
public:
    using Sink = std::function<bool(std::string_view bytes)>;
    explicit FrameWriter(Sink write) : write_(std::move(write)) {}
    // False when the output is gone.
    bool Write(std::string_view body);

private:
    Sink write_;
    std::mutex mutex_;
};

} // namespace tk::lsp
