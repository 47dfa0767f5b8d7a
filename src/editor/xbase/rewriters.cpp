/*
 * Rewrites single xBase lines as Basic by text substitution, with separate functions for comments,
 * the $ operator, ++ and --, += and -=, and reserved names. They read words from the line or a
 * copy of it and put the result in a string of their own, so no state passes from one call to the
 * next. A line without the expected shape mostly comes back as it was.
 */
#include "editor/xbase/rewriters.h"

#include "editor/xbase/replace.h"
#include "editor/xbase/word_scanners.h"
#include "text/blank.h"
#include "text/strings.h"
#include "text/text.h"

#include <array>
#include <utility>

namespace tk {

// Slashes and digits are left out for the count only. "// 12/05 fix" has 3 other characters, under
// the 10 needed, and gives an empty string; a longer comment is returned trimmed, digits included.
std::string FilterComment(std::string_view comment) {
    std::string kept;
    for (char c : comment)
        if (c != '/' && !(c >= '0' && c <= '9'))
            kept.push_back(c);
    if (TrimView(kept).size() < 10)
        return {};
    return Trim(comment);
}

std::string ConvertContains(std::string_view line, ErrorReporter& reporter) {
    std::string copy(line);
    std::string left;
    while (Contains(copy, "$")) {
        long d = InStr(copy, "$");
        long q1 = InStr(copy, "\"");
        if (q1 > 0) {
            long q2 = InStr(copy, "\"", q1 + 1);
            // Inside the first quoted text a $ is an ordinary character, so conversion stops here
            // and keeps what earlier passes rewrote.
            if (d > q1 && d < q2)
                return copy;
        }
        std::string before = copy.substr(0, static_cast<std::size_t>(d - 1));
        TextCursor operands(before);
        while (true) {
            std::string word = GetNextPSOWord(operands, reporter);
            if (IsBlank(word))
                break;
            // The last word before the $ wins as left operand. InStr takes the searched text
            // first, so the operands swap: "x $ y" becomes InStr(1, y, x, 1) > 0.
            left = word;
        }
        std::string after = copy.substr(static_cast<std::size_t>(d));
        std::string right = Trim(GetNextPSOWord(after, reporter));
        if (IsBlank(right))
            return copy;
        ReplaceFirst(copy, left, "");
        ReplaceFirst(copy, right, "");
        // The removals above take the leftmost match, which need not be the operand itself. If
        // either text still occurs, the original line is returned and earlier passes are dropped
        // too. A missing left operand also ends here, since an empty text is found in any
        // non-empty one.
        if (ContainsText(copy, left) || ContainsText(copy, right))
            return std::string(line);
        ReplaceFirst(copy, "$", "InStr(1, " + right + ", " + left + ", 1) > 0");
    }
    return copy;
}

namespace {

// Rewrites every word holding the doubled operator inside an expression,
// until none is left: a leading operator gives <before>(x), a trailing one
// <after>(x).
void ConvertInExpression(std::string& line, std::string_view op, std::string_view extra,
                         std::string_view before, std::string_view after) {
    while (Contains(line, op)) {
        // Words come from a snapshot because line itself is edited during the walk.
        std::string copy = line;
        TextCursor words(copy);
        while (!words.AtBlank()) {
            std::string word(NextPlainWord(words, extra));
            if (!Contains(word, op))
                continue;
            std::string replacement =
                StartsWith(word, op)
                    ? std::string(before) + "(" + word.substr(2) + ")"
                    : std::string(after) + "(" + word.substr(0, word.size() - 2) + ")";
            ReplaceFirst(line, word, replacement);
        }
    }
}

} // namespace

// The first word decides: "i++" alone is a statement and gives "Inc i", while "x = i++" gives "x =
// IncA(i)" and "x = ++i" gives "x = IncB(i)".
std::string ConvertIncDec(std::string_view line) {
    std::string copy(line);
    std::string first = GetNextPlainWord(copy, "+_-");
    if (!Contains(first, "++") && !Contains(first, "--")) {
        std::string result(line);
        ConvertInExpression(result, "++", "+_", "IncB", "IncA");
        ConvertInExpression(result, "--", "-_", "DecB", "DecA");
        return result;
    }
    if (Contains(line, "++")) {
        copy = std::string(line);
        return "Inc " + ReplaceAll(GetNextPlainWord(copy, "+_"), "++", "");
    }
    copy = std::string(line);
    std::string word = GetNextPlainWord(copy, "-_");
    if (!Contains(word, "--"))
        return std::string(line);
    return "Dec " + ReplaceAll(word, "--", "");
}

namespace {

std::string ConvertCompoundAssign(std::string_view line, std::string_view op, char sign,
                                  std::string_view binary) {
    std::string copy(line);
    std::string name = GetNextPlainWord(copy, "_");
    std::string opExtra = std::string("_") + sign + "=\x7f";
    if (GetNextPlainWord(copy, opExtra) != op)
        return std::string(line);
    std::string expression = GetNextPlainWord(copy, "_() +-");
    if (IsBlank(expression))
        return std::string(line);
    // Text left over after the expression would be lost in the rebuilt line, so the line is then
    // returned unchanged. "n += 5" leaves nothing and gives "n = n + 5".
    if (!IsBlank(GetNextPlainWord(copy, "_() +-")))
        return std::string(line);
    return name + " = " + name + std::string(binary) + expression;
}

} // namespace

std::string ConvertAddAssign(std::string_view line) {
    return ConvertCompoundAssign(line, "+=", '+', " + ");
}

std::string ConvertSubAssign(std::string_view line) {
    return ConvertCompoundAssign(line, "-=", '-', " - ");
}

std::string RenameReserved(std::string_view line) {
    // The length test below relies on these names having 4 (LINE) to 8 (CURRENCY) letters; widen
    // it when adding one outside that range.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kRenames{{
        {"LINE", "pString"},
        {"STRING", "cString"},
        {"RIGHT", "nRight"},
        {"LEFT", "nLeft"},
        {"DATA", "cData"},
        {"CSTR", "cstrg"},
        {"CURRENCY", "currncy"},
        {"EMPTY", "emty"},
        {"ERROR", "lError"},
        {"COUNT", "nCount"},
    }};
    std::string result(line);
    TextCursor words(line);
    while (!words.AtBlank()) {
        std::string_view word = NextPlainWord(words, "_");
        if (word.size() < 4 || word.size() > 8)
            continue; // no reserved name is shorter or longer
        for (const auto& [reserved, renamed] : kRenames) {
            if (EqualsNoCase(word, reserved)) {
                ReplaceFirst(result, LCase(word), renamed);
                break;
            }
        }
    }
    return result;
}

} // namespace tk
