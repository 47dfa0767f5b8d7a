#pragma once
// Searches without regard to case in one text for many needles: the text is
// folded to upper case once, and folded again only when it has changed, so
// a rule that looks for a dozen words in a line folds the line once.

#include "text/byte_kinds.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// The pairs of adjacent bytes of some needles, worked out once for the
// quick test of FoldedText.
class NeedlePairs {
public:
    explicit NeedlePairs(std::span<const std::string_view> needles);

private:
    friend class FoldedText;
    struct Needle {
        std::size_t size;
        // The first pairs of the needle; testing fewer only makes more
        // false alarms.
        std::array<std::uint8_t, 15> pairs;
        std::uint8_t count;
    };
    std::vector<Needle> needles_;
};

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

    // False when no needle can be in `text` (without regard to case); true
    // when one may be: a quick test before a costlier search.
    bool MayContainAny(std::string_view text, std::span<const std::string_view> needles);

    bool MayContainAny(std::string_view text, const NeedlePairs& needles);

    // Whether the text folded last is `text`.
    bool Holds(std::string_view text) const { return text == source_; }

    // `text`, which must be the text folded last, had `length` bytes at
    // `at` replaced by `replacement`: the fold follows without folding the
    // whole text again. The pairs of the bytes removed stay set, which is
    // a false alarm at worst.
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
    bool MayHold(std::string_view needle);
    void TakePairs();

    std::string source_; // the text `folded_` was made from
    std::string folded_;
    std::string needle_; // reused for the folded needle
    ByteKinds kinds_ = 0;
    // Which pairs of adjacent folded bytes the text holds (hashed, so a set
    // bit may be a false alarm, a clear one never is): most needles are
    // absent from most lines, and one missing pair rules them out without
    // a search.
    // One byte each: setting one does not wait for the one before.
    std::array<std::uint8_t, 128> pairs_{};
    bool pairsReady_ = false; // pairs_ is for the text folded last
};

} // namespace tk
