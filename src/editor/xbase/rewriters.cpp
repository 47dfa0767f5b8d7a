#include "editor/xbase/rewriters.h"

#include "text/blank.h"
#include "text/folded_text.h"
#include "text/replace.h"
#include "text/strings.h"
#include "text/text.h"
#include "text/word_scanners.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tk {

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
            if (d > q1 && d < q2)
                return copy;
        }
        std::string before = copy.substr(0, static_cast<std::size_t>(d - 1));
        TextCursor operands(before);
        while (true) {
            std::string word = GetNextPSOWord(operands, reporter);
            if (IsBlank(word))
                break;
            left = word;
        }
        std::string after = copy.substr(static_cast<std::size_t>(d));
        std::string right = Trim(GetNextPSOWord(after, reporter));
        if (IsBlank(right))
            return copy;
        ReplaceFirst(copy, left, "");
        ReplaceFirst(copy, right, "");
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

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kRenames{{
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

constexpr std::array<std::string_view, kRenames.size()> kReserved = [] {
    std::array<std::string_view, kRenames.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = kRenames[i].first;
    return names;
}();

constexpr std::size_t kShortest = 4, kLongest = 8;

// For each length and first byte (either case), the reserved names that
// may match, one bit each: most words have none.
constexpr auto kByLengthAndFirst = [] {
    std::array<std::array<std::uint16_t, 256>, kLongest - kShortest + 1> t{};
    for (std::size_t r = 0; r < kRenames.size(); ++r) {
        std::string_view name = kRenames[r].first;
        auto& row = t[name.size() - kShortest];
        unsigned char upper = static_cast<unsigned char>(name[0]);
        row[upper] |= static_cast<std::uint16_t>(1u << r);
        row[upper - 'A' + 'a'] |= static_cast<std::uint16_t>(1u << r);
    }
    return t;
}();

std::string_view Rename(std::string_view line, std::string& renamed) {
    // Every line written goes through here and few hold a reserved name, so
    // words are found with a table and the line is copied only on a hit.
    static constexpr std::array<bool, 256> kWordChar = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                             (c >= '0' && c <= '9') || c == '_';
        return t;
    }();
    auto inWord = [&](std::size_t i) { return kWordChar[static_cast<unsigned char>(line[i])]; };
    bool copied = false;
    std::size_t i = 0;
    while (i < line.size()) {
        if (!inWord(i)) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && inWord(i))
            ++i;
        std::string_view word = line.substr(start, i - start);
        if (word.size() < kShortest || word.size() > kLongest)
            continue; // no reserved name is shorter or longer
        unsigned candidates =
            kByLengthAndFirst[word.size() - kShortest][static_cast<unsigned char>(word[0])];
        for (std::size_t r = 0; candidates != 0; ++r, candidates >>= 1) {
            const auto& [reserved, replacement] = kRenames[r];
            if (!(candidates & 1) || !EqualsNoCase(word, reserved))
                continue;
            if (!copied) {
                renamed.assign(line);
                copied = true;
            }
            // The first occurrence in the line as it now stands, which may
            // be inside a longer word.
            ReplaceFirst(renamed, word, replacement);
            break;
        }
    }
    return copied ? std::string_view(renamed) : line;
}

} // namespace

std::string_view RenameReserved(std::string_view line, std::string& renamed, FoldedText& folded) {
    // A word that is a reserved name is a piece of the line; when the line
    // is folded already, that rules most lines out without a look at words.
    static const NeedlePairs kReservedPairs(kReserved);
    if (folded.Holds(line) && !folded.MayContainAny(line, kReservedPairs))
        return line;
    return Rename(line, renamed);
}

bool MayHoldReserved(ByteKinds kinds) {
    static constexpr auto kNeeded = [] {
        std::array<ByteKinds, kRenames.size()> needed{};
        for (std::size_t r = 0; r < needed.size(); ++r)
            needed[r] = KindsOf(kRenames[r].first);
        return needed;
    }();
    for (ByteKinds needed : kNeeded)
        if (MayHoldKinds(kinds, needed))
            return true;
    return false;
}

std::string RenameReserved(std::string_view line) {
    std::string renamed;
    return std::string(Rename(line, renamed));
}

} // namespace tk
