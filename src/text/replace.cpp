/*
 * Finds and replaces text in byte strings without regard to case. ReplaceFirst edits the caller's
 * string and hands it back, while ReplaceAllText builds a new string in one pass from front to
 * back. The forms that take a FoldedText search through the fold it keeps, so a caller with
 * several needles for one text can pass the same object each time.
 */
#include "text/replace.h"

#include "text/folded_text.h"
#include "text/strings.h"

namespace tk {

bool ContainsText(std::string_view text, std::string_view find) {
    if (text.empty())
        return false;
    return find.empty() || InStrNoCase(text, find) != 0;
}

const std::string& ReplaceFirst(std::string& text, std::string_view find,
                                std::string_view replacement) {
    long p = text.empty() ? 0 : InStrNoCase(text, find);
    if (p > 0)
        text.replace(static_cast<std::size_t>(p - 1), find.size(), replacement);
    return text;
}

const std::string& ReplaceFirst(std::string& text, std::string_view find,
                                std::string_view replacement, FoldedText& folded) {
    // Replaced may be called only when `text` is the text folded last. The search for a real
    // needle further down sees to that; this path leaves the fold alone.
    if (text.empty() || find.empty()) {
        std::size_t p = text.empty() ? std::string::npos : folded.Find(text, find);
        if (p != std::string::npos)
            text.replace(p, find.size(), replacement);
        return text;
    }
    // A search for a needle folds the text first, so the fold can follow.
    std::size_t p = folded.Find(text, find);
    if (p != std::string::npos) {
        text.replace(p, find.size(), replacement);
        folded.Replaced(p, find.size(), replacement);
    }
    return text;
}

std::string ReplaceAllText(std::string_view source, std::string_view find,
                           std::string_view replacement, FoldedText& folded) {
    // An empty needle is found at `pos` itself and would never move it on, so the loop below would
    // not end.
    if (find.empty())
        return std::string(source);
    std::string result;
    result.reserve(source.size());
    std::size_t pos = 0;
    while (pos < source.size()) {
        std::size_t at = folded.Find(source, find, pos);
        if (at == std::string::npos)
            break;
        result.append(source.substr(pos, at - pos));
        result.append(replacement);
        // Goes on behind the match in the source, not in the result: "a" replaced by "aa" in "aba"
        // gives "aabaa".
        pos = at + find.size();
    }
    if (pos < source.size())
        result.append(source.substr(pos));
    return result;
}

std::string ReplaceAllText(std::string_view source, std::string_view find,
                           std::string_view replacement) {
    FoldedText folded;
    return ReplaceAllText(source, find, replacement, folded);
}

} // namespace tk
