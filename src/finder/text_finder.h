#pragma once
// Finds a search text in a whole buffer without regard to case
// (Windows-1252 case pairs). Built once per search: the folded text and the
// two bytes the scan tests first are worked out here, not per file.

#include <cstddef>
#include <string>
#include <string_view>

namespace tk {

class TextFinder {
public:
    explicit TextFinder(std::string_view needle);

    // Offset of the first occurrence at or after `from`, npos when none.
    // An empty needle is found at `from`.
    std::size_t Find(std::string_view haystack, std::size_t from = 0) const;

    std::size_t size() const { return needle_.size(); }

private:
    bool matchesAt(const char* p) const;

    std::string needle_; // folded to upper case
    // The two needle positions scanned for (pos1_ < pos2_, the pair least
    // likely to occur by chance), and each one's two spellings (the same
    // byte twice when it has no other case).
    std::size_t pos1_ = 0, pos2_ = 0;
    unsigned char a1_ = 0, b1_ = 0, a2_ = 0, b2_ = 0;
    bool oneBit_ = false; // each pair differs in one bit at most
    // The rarer byte is rare enough to be tested alone first; it is the
    // one at pos2_ when rareSecond_.
    bool rareFirst_ = false, rareSecond_ = false;
};

// Number of LF bytes in [begin, end).
std::size_t CountLineFeeds(const char* begin, const char* end);

} // namespace tk
