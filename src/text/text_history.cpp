/*
 * Keeps undo and redo as two stacks of whole texts. Record compares the new text with the one seen
 * last, then either pushes that older text as a step or lets the change join the step on top. Undo
 * and Redo share one routine, which moves between the stacks in opposite directions.
 */
#include "text/text_history.h"

#include <algorithm>

namespace tk {

namespace {

// The part of `before` that `after` replaced: [start, start + oldLength)
// became [start, start + newLength).
struct Changed {
    int start, oldLength, newLength;
};
Changed Difference(const std::string& before, const std::string& after) {
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // The suffix may not reach into the prefix, or a length would go negative: "aa" to "aaa" has
    // prefix 2 and suffix 0, so one character was added at 2.
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {static_cast<int>(prefix), static_cast<int>(before.size() - prefix - suffix),
            static_cast<int>(after.size() - prefix - suffix)};
}

} // namespace

void TextHistory::Reset(std::string text) {
    undo_.clear();
    redo_.clear();
    shown_ = std::move(text);
    typedTo_ = -1;
    action_ = 0;
}

void TextHistory::Record(const std::string& now, std::uint64_t action) {
    if (now == shown_)
        return;
    Changed d = Difference(shown_, now);
    char c = d.newLength == 1 ? now[static_cast<std::size_t>(d.start)] : '\0';
    bool typed = d.oldLength == 0 && d.newLength == 1 && c != '\r' && c != '\n';
    bool joins =
        !undo_.empty() && ((typed && d.start == typedTo_) || (action != 0 && action == action_));
    // A change that joins pushes nothing: the text from before the whole run stays on top, and one
    // Undo goes back to it.
    if (!joins)
        undo_.push_back(shown_);
    redo_.clear();
    typedTo_ = typed ? d.start + 1 : -1;
    action_ = action;
    shown_ = now;
}

std::optional<TextHistory::Restored> TextHistory::restore(std::vector<std::string>& from,
                                                          std::vector<std::string>& to,
                                                          const std::string& current) {
    if (from.empty())
        return std::nullopt;
    std::string text = std::move(from.back());
    from.pop_back();
    to.push_back(current);
    Changed d = Difference(current, text);
    shown_ = text;
    // Forgets the typing position and the action, so the next change starts a step of its own.
    typedTo_ = -1;
    action_ = 0;
    return Restored{std::move(text), d.start, d.newLength};
}

std::optional<TextHistory::Restored> TextHistory::Undo(const std::string& current) {
    return restore(undo_, redo_, current);
}

std::optional<TextHistory::Restored> TextHistory::Redo(const std::string& current) {
    return restore(redo_, undo_, current);
}

} // namespace tk
