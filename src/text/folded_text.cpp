#include "text/folded_text.h"

#include "text/strings.h"

#include <algorithm>
#include <functional>

namespace tk {

void FoldedText::Fold(std::string_view text) {
    // Comparing costs far less than folding, and most searches in a row
    // are in the same text.
    if (text == source_)
        return;
    // string::assign's general case costs more than the copy, when the
    // text is no part of source_.
    std::less_equal<const char*> atOrBefore; // defined for pointers into different texts
    if (atOrBefore(source_.data(), text.data()) &&
        atOrBefore(text.data(), source_.data() + source_.size())) {
        source_.assign(text);
    } else {
        source_.clear();
        source_.append(text);
    }
    folded_.resize(text.size());
    char* out = folded_.data();
    ByteKinds kinds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = UpperChar(text[i]);
        out[i] = c;
        kinds |= KindOf(c);
    }
    kinds_ = kinds;
}

void FoldedText::Replaced(std::size_t at, std::size_t length, std::string_view replacement) {
    // Most rewrites of a line swap one sign for another in place.
    if (length == replacement.size()) {
        std::copy(replacement.begin(), replacement.end(), source_.begin() + static_cast<long>(at));
    } else {
        source_.replace(at, length, replacement);
        folded_.replace(at, length, replacement);
    }
    char* out = folded_.data();
    for (std::size_t i = at; i < at + replacement.size(); ++i) {
        out[i] = UpperChar(replacement[i - at]);
        kinds_ |= KindOf(out[i]);
    }
}

std::size_t FoldedText::Find(std::string_view text, std::string_view find, std::size_t from) {
    if (from > text.size() || (!find.empty() && find.size() > text.size() - from))
        return std::string_view::npos;
    if (find.empty())
        return from;
    Fold(text);
    return FindFolded(find, from);
}

std::size_t FoldedText::FindFolded(std::string_view find, std::size_t from) {
    if (from > folded_.size())
        return std::string_view::npos;
    if (find.empty())
        return from;
    if (find.size() > folded_.size() - from)
        return std::string_view::npos;
    needle_.resize(find.size());
    for (std::size_t i = 0; i < find.size(); ++i)
        needle_[i] = UpperChar(find[i]);
    return std::string_view(folded_).find(needle_, from);
}

} // namespace tk
