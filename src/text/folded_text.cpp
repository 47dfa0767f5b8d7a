/*
 * Searches without regard to case by comparing upper-case copies of the text and the needle. Find
 * answers the trivial cases itself, has Fold refresh the kept copy, then searches that copy. The
 * copies live in the object, so a call changes it even though its answer depends on the arguments
 * alone.
 */
#include "text/folded_text.h"

#include "text/strings.h"

namespace tk {

namespace {

constexpr std::size_t PairBit(char a, char b) {
    std::uint32_t pair = static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 8 |
                         static_cast<unsigned char>(b);
    return (pair * 2654435761u) >> 22; // 10 bits: 1024 pairs
}

} // namespace

void FoldedText::Fold(std::string_view text) {
    // Comparing costs far less than folding, and most searches in a row
    // are in the same text.
    if (text == source_)
        return;
    source_.assign(text);
    folded_.resize(text.size());
    pairs_.fill(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        folded_[i] = UpperChar(text[i]);
        if (i > 0) {
            std::size_t bit = PairBit(folded_[i - 1], folded_[i]);
            pairs_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
}

bool FoldedText::MayHold(std::string_view needle) const {
    for (std::size_t i = 1; i < needle.size(); ++i) {
        std::size_t bit = PairBit(UpperChar(needle[i - 1]), UpperChar(needle[i]));
        if (!(pairs_[bit / 64] >> (bit % 64) & 1))
            return false;
    }
    return true;
}

// Positions in the folded copy are positions in `text`, because case mapping replaces one byte by
// one byte.
std::size_t FoldedText::Find(std::string_view text, std::string_view find, std::size_t from) {
    if (from > text.size())
        return std::string_view::npos;
    if (find.empty())
        return from;
    // `from` is at most the size here, so the subtraction cannot wrap.
    if (find.size() > text.size() - from)
        return std::string_view::npos;
    Fold(text);
    if (!MayHold(find))
        return std::string_view::npos;
    needle_.resize(find.size());
    for (std::size_t i = 0; i < find.size(); ++i)
        needle_[i] = UpperChar(find[i]);
    return std::string_view(folded_).find(needle_, from);
}

} // namespace tk
