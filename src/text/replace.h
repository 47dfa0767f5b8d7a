#pragma once
// First-occurrence and all-occurrence replacement, searching without regard
// to case (Windows-1252).

#include <string>
#include <string_view>

namespace tk {

class FoldedText;

// Replaces the first occurrence of `find` in `text` and returns the
// caller's text, changed in place. An empty `find` matches at the
// start of a non-empty text, as Basic's InStr does.
const std::string& ReplaceFirst(std::string& text, std::string_view find,
                                std::string_view replacement);
// The same, searching through `folded`, which keeps the folded text for the
// next search in it.
const std::string& ReplaceFirst(std::string& text, std::string_view find,
                                std::string_view replacement, FoldedText& folded);

// Every occurrence of `find` (non-empty) replaced; the replacement text is
// never searched again.
std::string ReplaceAllText(std::string_view source, std::string_view find,
                           std::string_view replacement);
std::string ReplaceAllText(std::string_view source, std::string_view find,
                           std::string_view replacement, FoldedText& folded);

// InStr without regard to case, with Basic's answers for empty texts: an
// empty `text` contains nothing, an empty `find` is found in any other.
bool ContainsText(std::string_view text, std::string_view find);

} // namespace tk
