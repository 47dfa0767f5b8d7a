#pragma once
// Line ends as the add-in sees text: CR LF, as the clipboard holds it; and
// back again for files that come from elsewhere: a file whose lines end in
// LF (or in both, mixed) gets its own convention back once an engine that
// works on CR LF lines is done.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// The bytes with every bare LF made CR LF; CR LF stays, and a lone CR
// (no line end where Basic reads text) stays as it is.
std::string ToCrLfLines(std::string_view bytes);

// `crlfResult` is what an engine made of `original` after ToCrLfLines.
// Each of its lines that ends in CR LF takes the line end of the original
// line it came from: `origins[j]` is that line's index (from 0) for output
// line j, or -1 for a line the engine added; with no origins, output line j
// came from original line j. A line with no original one to follow, or
// whose original had no line end, takes the original's majority (CR LF
// when equal, or when the original has no line end at all). Other bytes
// are copied as they are.
std::string RestoreLineEnds(std::string_view original, std::string_view crlfResult,
                            const std::vector<long>* origins = nullptr);

// Origins for RestoreLineEnds when an engine kept, dropped and inserted
// whole lines without saying which: each output line is matched with the
// next original line of the same text, a jump over original lines (a
// deleted block) only when the line after it matches too; an unmatched
// line counts as inserted (-1).
std::vector<long> MatchLines(std::string_view original, std::string_view crlfResult);

// RestoreLineEnds with the origins MatchLines finds, so a file checked out
// with LF lines does not change on every line. Where the original
// keeps to one convention no line needs matching: all CR LF (or no line
// end at all) leaves the result as it is, all LF makes each CR LF of it LF,
// in place.
std::string KeepLineEnds(std::string_view original, std::string crlfResult);

// Whether every line end of the text is LF: one at least, and no CR LF.
bool EndsAreLf(std::string_view text);

// The text with each CR LF made LF, in place: what RestoreLineEnds gives,
// whatever the origins, when the original's ends are all LF.
std::string WithLfEnds(std::string crlfText);

// KeepLineEnds for an original whose line ends are all LF, on a result
// given piece by piece, so it need not be held whole: each CR LF goes on
// as LF, in blocks; a CR that ends a piece waits for the next.
class LfLineEnds {
public:
    explicit LfLineEnds(std::function<void(std::string_view)> out) : out_(std::move(out)) {}
    void Put(std::string_view piece);
    // Passes on what is still held.
    void Finish();

private:
    void Pass(std::string_view bytes);

    std::function<void(std::string_view)> out_;
    std::string block_;
    bool heldCr_ = false;
};

} // namespace tk
