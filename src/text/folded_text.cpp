#include "text/folded_text.h"

#include "text/strings.h"

#include <algorithm>
#include <functional>

namespace tk {

namespace {

constexpr unsigned PairBit(char a, char b) {
    std::uint32_t pair = static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 8 |
                         static_cast<unsigned char>(b);
    return (pair * 2654435761u) >> 25; // 7 bits: 128 pairs
}

} // namespace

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
    // Many texts are folded for the kinds alone, and never searched.
    pairsReady_ = false;
}

void FoldedText::TakePairs() {
    pairs_.fill(0);
    const char* out = folded_.data();
    for (std::size_t i = 1; i < folded_.size(); ++i)
        pairs_[PairBit(out[i - 1], out[i])] = 1;
    pairsReady_ = true;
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
    if (!pairsReady_)
        return;
    // The pairs inside the replacement and the two at its edges.
    std::size_t end = std::min(at + replacement.size() + 1, folded_.size());
    for (std::size_t i = at == 0 ? 1 : at; i < end; ++i) {
        pairs_[PairBit(out[i - 1], out[i])] = 1;
    }
}

bool FoldedText::MayHold(std::string_view needle) {
    if (!pairsReady_)
        TakePairs();
    for (std::size_t i = 1; i < needle.size(); ++i) {
        unsigned bit = PairBit(UpperChar(needle[i - 1]), UpperChar(needle[i]));
        if (!pairs_[bit])
            return false;
    }
    return true;
}

bool FoldedText::MayContainAny(std::string_view text, std::span<const std::string_view> needles) {
    Fold(text);
    for (std::string_view needle : needles)
        if (needle.size() <= text.size() && MayHold(needle))
            return true;
    return false;
}

NeedlePairs::NeedlePairs(std::span<const std::string_view> needles) {
    for (std::string_view needle : needles) {
        Needle n{needle.size(), {}, 0};
        for (std::size_t i = 1; i < needle.size() && n.count < n.pairs.size(); ++i)
            n.pairs[n.count++] =
                static_cast<std::uint8_t>(PairBit(UpperChar(needle[i - 1]), UpperChar(needle[i])));
        needles_.push_back(n);
    }
}

bool FoldedText::MayContainAny(std::string_view text, const NeedlePairs& needles) {
    Fold(text);
    if (!pairsReady_)
        TakePairs();
    for (const NeedlePairs::Needle& n : needles.needles_) {
        if (n.size > text.size())
            continue;
        std::uint8_t all = 1;
        for (std::uint8_t k = 0; k < n.count; ++k)
            all &= pairs_[n.pairs[k]];
        if (all)
            return true;
    }
    return false;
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
    if (find.size() > folded_.size() - from || !MayHold(find))
        return std::string_view::npos;
    needle_.resize(find.size());
    for (std::size_t i = 0; i < find.size(); ++i)
        needle_[i] = UpperChar(find[i]);
    return std::string_view(folded_).find(needle_, from);
}

} // namespace tk
