#pragma once
// One file's pass of the code search, match by match. The whole buffer is
// searched for the text; line starts, line numbers and the procedure title
// are worked out only around the lines the search lands on, so the cost of
// a file with few matches is the cost of the text search.

#include <cstddef>
#include <string_view>

#include "finder/match_rules.h"
#include "finder/text_finder.h"

namespace tk {

struct FoundLine {
    long number = 0;        // from 1
    std::string_view text;  // as read, without its line end
    std::string_view title; // the procedure the line is in, "declarations" before any
};

class FileScan {
public:
    // `finder` must be built from `searchText` with case ignored; both and
    // `bytes` must outlive the scan.
    FileScan(const TextFinder& finder, std::string_view searchText, std::string_view bytes);
    // One piece of a file searched a piece at a time: `bytes` holds whole
    // lines (the last piece may end without a line end), the first of them
    // numbered `firstLine`, in the procedure `title`.
    FileScan(const TextFinder& finder, std::string_view searchText, std::string_view bytes,
             long firstLine, std::string_view title);

    // After the last Next, for the piece that follows: the number of the
    // line after this piece, and the title in force at its end (a view into
    // this piece or into the title it was given).
    long EndLine();
    std::string_view EndTitle();

    // The next matching line after the last one returned; false at the end.
    // The kind may change from call to call.
    bool Next(MatchKind kind, FoundLine& found);

private:
    // Brings the title up to date for the line at [begin, end).
    void trackTitle(std::size_t begin, std::size_t end);
    std::string_view lineAt(std::size_t begin, std::size_t end) const;

    const TextFinder& finder_;
    std::string_view searchText_;
    std::string_view bytes_;
    bool impossible_;         // a text with a line feed is never inside a line
    std::size_t pos_ = 0;     // start of the next line to look at
    std::size_t counted_ = 0; // line feeds before this offset are counted
    long lineAtCounted_ = 1;  // number of the line that starts at counted_
    std::size_t titled_ = 0;  // headers before this offset have been seen
    std::string_view title_;
};

} // namespace tk
