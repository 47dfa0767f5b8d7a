#pragma once
// Searches without regard to case in one text for many needles: the text is
// folded to upper case once, and folded again only when it has changed, so
// a rule that looks for a dozen words in a line folds the line once.

#include "text/byte_kinds.h"

#include <string>
#include <string_view>

namespace tk {

class FoldedText {
public:
    // 0-based position of `find` in `text` at or after `from`, without
    // regard to case (Windows-1252), or npos; an empty `find` is found at
    // `from` when `from` is within the text. The same answers as
    // InStrNoCase, less one.
    std::size_t Find(std::string_view text, std::string_view find, std::size_t from = 0);

    // The same in the text folded last, for a caller that knows it is the
    // one it means: no comparison to make sure.
    std::size_t FindFolded(std::string_view find, std::size_t from = 0);

    bool Contains(std::string_view text, std::string_view find) {
        return Find(text, find) != std::string_view::npos;
    }

    // Whether the text folded last is `text`.
    bool Holds(std::string_view text) const { return text == source_; }

    // `text`, which must be the text folded last, had `length` bytes at
    // `at` replaced by `replacement`: the fold follows without folding the
    // whole text again.
    void Replaced(std::size_t at, std::size_t length, std::string_view replacement);

    // The kinds of byte in the text folded last; after Replaced, those of
    // the bytes removed may stay.
    ByteKinds kinds() const { return kinds_; }

    // The text folded last, in upper case.
    std::string_view folded() const { return folded_; }

    // `text` in upper case (Windows-1252), valid until the next call.
    std::string_view Folded(std::string_view text) {
        Fold(text);
        return folded_;
    }

private:
    void Fold(std::string_view text);

    std::string source_; // the text `folded_` was made from
    std::string folded_;
    std::string needle_; // reused for the folded needle
    ByteKinds kinds_ = 0;
};

} // namespace tk
