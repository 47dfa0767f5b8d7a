#pragma once
// The converter over a stream of lines too large to hold, keeping each
// line's own end, and on several threads when there are several: the text
// is cut into pieces of whole lines, each converted on a worker from a
// guessed start state, and a piece's output is used only when its guess
// proves to be the state the piece really starts in and it reported
// nothing; otherwise the piece is converted again in order. Either way the
// bytes written are those of one pass over the whole text.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace tk {

struct ErrorReporter;

struct XBaseStreamOptions {
    // 1 converts everything on the caller's thread, as it comes.
    unsigned threads = 1;
    // A piece ends after about this many bytes, before a line that starts a
    // routine when one comes soon after (the state there is most likely
    // settled).
    std::size_t pieceBytes = std::size_t{1} << 20;
    // How many lines before a piece are converted from a fresh state, their
    // output thrown away, to guess the state the piece starts in.
    std::size_t warmLines = 1500;
};

// What a run did with its pieces.
struct XBaseStreamCounts {
    long pieces = 0; // converted on the workers
    long redone = 0; // of those, converted again in order
};

class XBaseStreamConversion {
public:
    // `sink` gets the output in order, always on the caller's thread.
    using Sink = std::function<void(std::string_view)>;
    XBaseStreamConversion(ErrorReporter& reporter, Sink sink, XBaseStreamOptions options = {});
    ~XBaseStreamConversion();
    XBaseStreamConversion(const XBaseStreamConversion&) = delete;
    XBaseStreamConversion& operator=(const XBaseStreamConversion&) = delete;

    // `bytes` holds whole lines, each ended by LF (a CR before it makes the
    // line's end CR LF). Each converted line takes the end of the input
    // line it came from.
    void Lines(std::string_view bytes);
    // The text's last line, which has no line end: its lines, and those
    // Finish writes, take the end most lines had (CR LF on a tie).
    void Last(std::string_view line);
    // Closes the routine left open and hands out the rest. False when a
    // run-time error ended the conversion (the reporter has it); the output
    // then ends with the lines written before it.
    bool Finish();

    XBaseStreamCounts Counts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The cores this process may run on.
unsigned UsableCores();

} // namespace tk
