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
    long EndLine() const;
    std::string_view EndTitle();

    // The next matching line after the last one returned; false at the end.
    // The kind may change from call to call.
    bool Next(MatchKind kind, FoundLine& found);

private:
    // Counts the lines that start in [seen_, to) and takes the title of the
    // last header among them; `to` is a line start (or the end).
    void catchUp(std::size_t to);
    // Takes the title of the last header among the lines that start in
    // [seen_, to), looking back from the last line; false when there is
    // none. `lookedAt` gets where the look stopped, `lineFeeds` the line
    // feeds of [lookedAt, to).
    bool lastHeader(std::size_t to, std::size_t& lineFeeds, std::size_t& lookedAt);
    // Takes the title of the line starting at `start` when it is a header;
    // `first` is its first byte after blanks.
    bool takeHeader(std::size_t start, std::size_t first);
    std::string_view lineAt(std::size_t begin, std::size_t end) const;
    // Where the line holding offset `from` ends: its LF, or the end.
    std::size_t lineEnd(std::size_t from) const;

    const TextFinder& finder_;
    std::string_view searchText_;
    std::string_view bytes_;
    bool impossible_;      // a text with a line feed is never inside a line
    std::size_t pos_ = 0;  // start of the next line to look at
    std::size_t seen_ = 0; // lines before this line start are counted, their headers seen
    long lineAtSeen_ = 1;  // number of the line that starts at seen_
    std::string_view title_;
};

} // namespace tk
