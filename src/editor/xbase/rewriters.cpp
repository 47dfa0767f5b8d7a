#include "editor/xbase/rewriters.h"

#include "text/blank.h"
#include "text/replace.h"
#include "text/strings.h"
#include "text/text.h"
#include "text/word_scanners.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool IsPlainWordChar(char c, std::string_view extra) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    for (char e : extra) // two characters: a loop beats a call to memchr
        if (e == c)
            return true;
    return false;
}

// Appends to `out` what the rounds below make of one word holding the
// operator when nothing else in the line is ever mistaken for it: each
// round takes two characters off the front (a leading operator) or the
// back of what is left, inside its own call, until no operator is left.
void AppendNested(std::string& out, std::string_view word, std::string_view op,
                  std::string_view before, std::string_view after) {
    std::size_t lo = 0, hi = word.size(), calls = 0;
    // The next operator at or after lo; lo only grows, so the search does too.
    std::size_t next = word.find(op);
    while (next != std::string_view::npos && next + op.size() <= hi) {
        if (word.substr(lo, op.size()) == op) {
            out.append(before);
            lo += 2;
        } else {
            out.append(after);
            hi -= 2;
        }
        out.push_back('(');
        ++calls;
        if (next < lo)
            next = word.find(op, lo);
    }
    out.append(word.substr(lo, hi - lo));
    out.append(calls, ')');
}

// The rounds of ConvertInExpression in one pass, when no search of theirs
// can land anywhere but on the word it was made for. A word's round-r text
// is its own length less 2r, and every earlier word holding the operator
// is then 2r + 2 shorter than it was: so long as no word is shorter than
// one before it by two or more, none can be found inside an earlier one
// (only word characters match word characters, in any case). False, with
// the line untouched, when that does not hold.
bool ConvertWordsApart(std::string& line, std::string_view op, std::string_view extra,
                       std::string_view before, std::string_view after) {
    std::size_t longest = 0;
    bool any = false;
    for (std::size_t i = 0; i < line.size();) {
        if (!IsPlainWordChar(line[i], extra)) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && IsPlainWordChar(line[i], extra))
            ++i;
        std::string_view word = std::string_view(line).substr(start, i - start);
        if (word.find(op) == std::string_view::npos)
            continue;
        if (word.size() + 2 <= longest)
            return false;
        longest = std::max(longest, word.size());
        any = true;
    }
    if (!any)
        return true;
    std::string out;
    out.reserve(line.size() + 16);
    for (std::size_t i = 0; i < line.size();) {
        std::size_t start = i;
        while (i < line.size() && !IsPlainWordChar(line[i], extra))
            ++i;
        out.append(line, start, i - start);
        start = i;
        while (i < line.size() && IsPlainWordChar(line[i], extra))
            ++i;
        std::string_view word = std::string_view(line).substr(start, i - start);
        if (word.find(op) == std::string_view::npos)
            out.append(word);
        else
            AppendNested(out, word, op, before, after);
    }
    line.swap(out);
    return true;
}

// The rounds of ConvertInExpression on a line whose words holding the
// operator are all runs of its sign alone (dashes in a string, say), by
// run lengths instead of text: a round's word of k signs is found at the
// first run of k or more, whose first k signs become <before>( k-2 signs ),
// splitting the run there. False, with the line untouched, for any other
// line.
bool ConvertSignRuns(std::string& line, std::string_view op, std::string_view extra,
                     std::string_view before) {
    const char sign = op[0];
    struct Piece {
        std::string text;      // what stands between runs
        std::size_t signs = 0; // a run, when text is empty
        bool run = false;
    };
    std::list<Piece> pieces;
    std::list<std::list<Piece>::iterator> runs; // the runs, in the line's order
    std::string between;
    for (std::size_t i = 0; i < line.size();) {
        if (!IsPlainWordChar(line[i], extra)) {
            between.push_back(line[i++]);
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && IsPlainWordChar(line[i], extra))
            ++i;
        std::string_view word = std::string_view(line).substr(start, i - start);
        if (word.find(op) == std::string_view::npos) {
            between.append(word);
            continue;
        }
        if (word.find_first_not_of(sign) != std::string_view::npos)
            return false;
        pieces.push_back(Piece{std::move(between), 0, false});
        between.clear();
        pieces.push_back(Piece{{}, word.size(), true});
        runs.push_back(std::prev(pieces.end()));
    }
    pieces.push_back(Piece{std::move(between), 0, false});
    const std::string opened = std::string(before) + "(";
    std::vector<std::size_t> round;
    while (true) {
        round.clear();
        for (auto run : runs)
            if (run->signs >= 2)
                round.push_back(run->signs);
        if (round.empty())
            break;
        for (std::size_t k : round) {
            auto found =
                std::find_if(runs.begin(), runs.end(), [&](auto run) { return run->signs >= k; });
            if (found == runs.end())
                continue;
            auto at = *found;
            std::size_t rest = at->signs - k;
            // The run becomes: opened, k-2 signs, ")", the rest of its signs.
            auto next = std::next(at);
            pieces.insert(at, Piece{opened, 0, false});
            if (k > 2)
                runs.insert(found, pieces.insert(at, Piece{{}, k - 2, true}));
            pieces.insert(next, Piece{")", 0, false});
            if (rest > 0)
                runs.insert(found, pieces.insert(next, Piece{{}, rest, true}));
            pieces.erase(at);
            runs.erase(found);
        }
    }
    std::string out;
    out.reserve(line.size() + 16);
    for (const Piece& piece : pieces) {
        if (piece.run)
            out.append(piece.signs, sign);
        else
            out.append(piece.text);
    }
    line.swap(out);
    return true;
}

// Rewrites every word holding the doubled operator inside an expression,
// until none is left: a leading operator gives <before>(x), a trailing one
// <after>(x). Each round searches the line afresh for the word it rewrites,
// which may find it inside an earlier one; where that cannot happen, or
// the words are runs of the sign alone, the rounds are worked out without
// the searches, which keeps a long run of signs linear. A round depends on
// nothing but the line, so a line that comes to suit one of those forms
// after some rounds (a long word split into a run of signs by a shorter
// one found inside it) is finished by it from there: they are tried again
// after 1, 2, 4, ... rounds, which costs a line that never suits them at
// most a few tries.
void ConvertInExpression(std::string& line, std::string_view op, std::string_view extra,
                         std::string_view before, std::string_view after) {
    for (std::size_t round = 0, nextTry = 0;; ++round) {
        if (round == nextTry) {
            if (ConvertWordsApart(line, op, extra, before, after) ||
                ConvertSignRuns(line, op, extra, before))
                return;
            nextTry = std::max<std::size_t>(1, 2 * nextTry);
        }
        if (!Contains(line, op))
            return;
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

constexpr std::array<bool, 256> kWordChar = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    return t;
}();

// The bytes a reserved name starts with, in either case.
constexpr std::array<bool, 256> kReservedFirst = [] {
    std::array<bool, 256> t{};
    for (const auto& [name, replacement] : kRenames) {
        t[static_cast<unsigned char>(name[0])] = true;
        t[static_cast<unsigned char>(name[0] - 'A' + 'a')] = true;
    }
    return t;
}();

// The first letters of the reserved names, in lower case, each once.
constexpr auto kReservedFirstLower = [] {
    std::array<char, kRenames.size()> firsts{};
    std::size_t count = 0;
    for (const auto& [name, replacement] : kRenames) {
        char lower = static_cast<char>(name[0] - 'A' + 'a');
        bool seen = false;
        for (std::size_t i = 0; i < count; ++i)
            seen = seen || firsts[i] == lower;
        if (!seen)
            firsts[count++] = lower;
    }
    return std::pair{firsts, count};
}();

// Bit i of `word` is set when byte i of the block (up to 64 bytes) is a
// word character, bit i of `first` when it is the first letter of a
// reserved name.
void BlockMasks(std::string_view block, std::uint64_t& word, std::uint64_t& first) {
    word = first = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, the rest one by one.
    auto splat = [](char c) { return _mm_set1_epi8(c); };
    std::size_t at = 0;
    for (; at + 16 <= block.size(); at += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + at));
        // With the case bit set a letter is 'a' to 'z'; a byte above 127
        // stays negative and is neither.
        __m128i lower = _mm_or_si128(v, splat(0x20));
        __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, splat('a' - 1)),
                                       _mm_cmpgt_epi8(splat('z' + 1), lower));
        __m128i digit =
            _mm_and_si128(_mm_cmpgt_epi8(v, splat('0' - 1)), _mm_cmpgt_epi8(splat('9' + 1), v));
        __m128i inWord = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, splat('_')));
        // Only a letter of either case gives its lower case with the bit set.
        __m128i starts = [&]<std::size_t... K>(std::index_sequence<K...>) {
            return (_mm_setzero_si128() | ... |
                    _mm_cmpeq_epi8(lower, splat(kReservedFirstLower.first[K])));
        }
        (std::make_index_sequence<kReservedFirstLower.second>{});
        word |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(inWord))} << at;
        first |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(starts))} << at;
    }
    for (; at < block.size(); ++at) {
        auto c = static_cast<unsigned char>(block[at]);
        word |= std::uint64_t{kWordChar[c]} << at;
        first |= std::uint64_t{kReservedFirst[c]} << at;
    }
#else
    for (std::size_t i = 0; i < block.size(); ++i) {
        auto c = static_cast<unsigned char>(block[i]);
        word |= std::uint64_t{kWordChar[c]} << i;
        first |= std::uint64_t{kReservedFirst[c]} << i;
    }
#endif
}

// Whether a word of the line is a reserved name. Every line written comes
// here and few hold one: the starts of words are found 64 bytes at a time
// from masks, and only words that start with a reserved name's first
// letter are measured.
bool HoldsReservedWord(std::string_view line) {
    bool before = false; // the byte before the block is in a word
    for (std::size_t base = 0; base < line.size(); base += 64) {
        std::uint64_t word, first;
        BlockMasks(line.substr(base, 64), word, first);
        std::uint64_t starts = word & ~(word << 1 | std::uint64_t{before});
        before = word >> 63;
        for (std::uint64_t candidates = starts & first; candidates != 0;
             candidates &= candidates - 1) {
            auto i = static_cast<unsigned>(std::countr_zero(candidates));
            std::size_t at = base + i;
            std::size_t end = at + static_cast<unsigned>(std::countr_one(word >> i));
            // A word that runs to the end of the block may go on in the next.
            if (end == base + 64) {
                while (end < line.size() && end - at <= kLongest &&
                       kWordChar[static_cast<unsigned char>(line[end])])
                    ++end;
            }
            std::string_view w = line.substr(at, end - at);
            if (w.size() < kShortest || w.size() > kLongest)
                continue;
            unsigned names =
                kByLengthAndFirst[w.size() - kShortest][static_cast<unsigned char>(w[0])];
            for (std::size_t r = 0; names != 0; ++r, names >>= 1)
                if ((names & 1) && EqualsNoCase(w, kRenames[r].first))
                    return true;
        }
    }
    return false;
}

std::string_view Rename(std::string_view line, std::string& renamed) {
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

std::string_view RenameReserved(std::string_view line, std::string& renamed) {
    // The line is copied only when it has something to rename.
    return HoldsReservedWord(line) ? Rename(line, renamed) : line;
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
