#pragma once
// Indent one line at a time: the block levels carried from line to line, so
// a text of any length can be re-indented as it is read.

#include "codewin/indent_rules.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// What a caller that looked at many lines at once knows a line lacks,
// saving the indenter a look of its own.
struct LineMarks {
    bool mayHoldTab = true;
    bool mayHoldColon = true;
};

class Indenter {
public:
    explicit Indenter(int width) : width_(width) {}

    struct Line {
        std::int64_t indent;   // blanks to write before the text (never negative)
        std::string_view text; // valid until the next call and while `raw` is
    };

    // The next line of the text, without its CR LF. The first line decides
    // whether the text starts inside a procedure or at its header.
    // The text it returns is a view into `raw` or into the indenter.
    Line Next(std::string_view raw, LineMarks marks = {});

private:
    int width_;
    bool started_ = false;
    IndentLevels levels_;
    std::string line_; // reused, so a line costs no allocation of its own
};

} // namespace tk
