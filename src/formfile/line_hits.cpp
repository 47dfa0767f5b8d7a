/*
 * Finds the next line holding one of several strings by caching each string's next hit, so calls
 * must pass a `from` that never goes back.
 */
#include "formfile/line_hits.h"

#include <algorithm>

namespace tk {

LineHits::LineHits(std::string_view text, std::vector<std::string_view> strings)
    : text_(text), strings_(std::move(strings)), next_(strings_.size(), kUnsought) {}

std::size_t LineHits::NextLine(std::size_t from) {
    std::size_t hit = std::string_view::npos;
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        // A cached hit at or past `from` still stands, and npos is final; only unsought or passed
        // hits cost a search.
        if (next_[i] == kUnsought || (next_[i] != std::string_view::npos && next_[i] < from))
            next_[i] = text_.find(strings_[i], from);
        hit = std::min(hit, next_[i]);
    }
    if (hit == std::string_view::npos)
        return text_.size();
    // A hit at `from` is already at a line start; this also keeps `hit - 1` from wrapping at 0.
    std::size_t lf = hit == from ? std::string_view::npos : text_.rfind('\n', hit - 1);
    return lf == std::string_view::npos || lf < from ? from : lf + 1;
}

} // namespace tk
