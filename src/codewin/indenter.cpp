#include "codewin/indenter.h"

#include "text/strings.h"

#include <algorithm>

namespace tk {

Indenter::Line Indenter::NextInFull(std::string_view raw, LineMarks marks) {
    if (!started_) {
        started_ = true;
        std::string_view unindented = raw.substr(LeadingBlanks(raw));
        bool procedure = StartsWith(unindented, "Sub ") || StartsWith(unindented, "Func");
        levels_.current = procedure ? 0 : width_;
        levels_.next = width_;
    }
    std::string_view line = raw.substr(0, raw.find_last_not_of(' ') + 1);
    if (line.empty())
        return {0, {}};
    bool firstColumnComment = line.front() == '\'';
    // Tabs are rare; a line without one is used where it stands.
    if (marks.mayHoldTab && line.find('\t') != std::string_view::npos) {
        line_.assign(line);
        std::erase(line_, '\t');
        line = line_;
    }
    line.remove_prefix(LeadingBlanks(line));

    // A comment in the first column keeps the level where it is.
    if (firstColumnComment)
        return {std::max<std::int64_t>(levels_.current, 0), line};
    return Levels(line, marks.mayHoldColon);
}

Indenter::Line Indenter::Levels(std::string_view line, bool mayHoldColon) {
    // A label needs a colon.
    if (mayHoldColon && IsLabelLine(line)) {
        levels_.next = levels_.current;
        levels_.current = 0;
    }
    ApplyKeywordRules(line, levels_, width_);
    Line out{std::max<std::int64_t>(levels_.current, 0), line};
    levels_.current = levels_.next;
    return out;
}

} // namespace tk
