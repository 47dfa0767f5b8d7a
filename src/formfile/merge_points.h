#pragma once
// Where a copy's pieces go in its target, found by one look at the
// target's description: the copied controls before its first menu block,
// the copied menus before the description's closing line. The text after
// that line is taken as it stands, so a large target's code is never looked
// at line by line.

#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>

namespace tk {

struct MergePoints {
    std::size_t controlsAt = 0; // the first menu block's line, or closeAt
    std::size_t closeAt = 0;    // the description's closing line
    std::size_t restAt = 0;     // the line after it
    bool crlf = true;           // every line before closeAt ends in CR LF
    bool closeBareLf = false;   // the closing line ends in LF alone
    bool restCrlf = false;      // known (to a caller that looked) for the lines after it
    // What a merge into this target raises (not a form, no closing line);
    // kept, not raised, so the caller decides when it is reported.
    std::exception_ptr fault;
    // The target's bytes before this went out already, to the look's
    // `onUnchanged`; the merge writes from here on.
    std::size_t sentTo = 0;
};

// `onName`, when given, is called with the name of every control the
// description holds (the form left out), the way a lenient reader takes
// them: it goes on past a fault to the description's end. `onUnchanged`,
// when given, is called in order, as the look passes them, with the ranges
// at the target's start that a merge writes as they stand (before its first
// menu block, while every line so far ends in CR LF), so a caller can write
// them out while the rest is looked at.
MergePoints
FindMergePoints(std::string_view target,
                const std::function<void(std::string_view name)>& onName = {},
                const std::function<void(std::size_t from, std::size_t to)>& onUnchanged = {});

} // namespace tk
