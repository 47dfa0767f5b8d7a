#include "codewin/indent_rules.h"

#include "text/blank.h"
#include "text/strings.h"
#include "text/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tk {

namespace {

enum class Match {
    Prefix,    // the line begins with one of the texts
    Exact,     // the line is the text
    Word,      // the line is the text, or the text and a blank begin it
    FirstWord, // the line begins with the text and its first word is the text
};

enum class Effect {
    OpenIfBlock,    // opens only when nothing but a comment follows Then
    Open,           // the following lines one level in
    OpenSelect,     // as Open, and the first Case after it opens too
    Case,           // the first Case opens; later ones step back out first
    StartProcedure, // a header is always at level 0, its body at one level
    Else,           // this line one level out, the following lines back in
    Close,          // this line and the following ones one level out
    CloseSelect,    // out of both the Case and the Select level
};

struct KeywordRule {
    Match match;
    std::array<std::string_view, 6> texts; // unused slots stay empty
    Effect effect;
};

// Case-sensitive, tried in this order; the first rule that matches applies.
// "Loop Until" and "#Else" are ordinary lines on purpose: they match nothing.
constexpr std::array<KeywordRule, 17> kKeywordRules = {{
    {Match::Prefix, {"If ", "#If"}, Effect::OpenIfBlock},
    {Match::Prefix, {"While "}, Effect::Open},
    {Match::Prefix, {"For "}, Effect::Open},
    {Match::Prefix, {"With "}, Effect::Open},
    {Match::Prefix, {"Do While"}, Effect::Open},
    {Match::FirstWord, {"Do"}, Effect::Open},
    {Match::Prefix, {"Select Case"}, Effect::OpenSelect},
    {Match::Prefix, {"Case "}, Effect::Case},
    {Match::Prefix,
     {"Sub ", "Function ", "Private Sub", "Public Sub", "Private Function", "Public Function"},
     Effect::StartProcedure},
    {Match::Prefix, {"Else"}, Effect::Else},
    {Match::Prefix, {"End Sub", "End Fun", "End With", "End If", "#End If"}, Effect::Close},
    {Match::Prefix, {"End Select"}, Effect::CloseSelect},
    {Match::Word, {"Wend"}, Effect::Close},
    {Match::Exact, {"Loop"}, Effect::Close},
    {Match::Prefix, {"Loop While"}, Effect::Close},
    {Match::Word, {"Next"}, Effect::Close},
    {Match::Prefix,
     {"Static Sub", "Static Function ", "Static Private Sub", "Static Public Sub",
      "Static Private Function", "Static Public Function"},
     Effect::StartProcedure},
}};

bool MatchesText(Match match, std::string_view line, std::string_view text) {
    switch (match) {
    case Match::Prefix:
        return StartsWith(line, text);
    case Match::Exact:
        return line == text;
    case Match::Word:
        return line == text ||
               (line.size() > text.size() && StartsWith(line, text) && line[text.size()] == ' ');
    case Match::FirstWord: {
        if (!StartsWith(line, text))
            return false;
        std::string rest(line);
        return GetNextPlainWord(rest) == text;
    }
    }
    return false;
}

// Up to the first eight bytes of a text, as one word, and which bytes of
// the word they fill: every match starts with the rule's text, so a line
// whose first bytes differ is turned down in one comparison.
struct Opening {
    std::uint64_t bytes = 0, mask = 0;
};

Opening OpeningOf(std::string_view text) {
    Opening o;
    const std::size_t n = std::min<std::size_t>(text.size(), 8);
    std::memcpy(&o.bytes, text.data(), n);
    std::memset(&o.mask, 0xFF, n);
    return o;
}

std::uint64_t FirstEight(std::string_view line) {
    std::uint64_t w = 0;
    if (line.size() >= 8) {
        std::memcpy(&w, line.data(), 8);
    } else {
        // Byte by byte, as the words were made: a call to copy so few
        // would cost more.
        unsigned char bytes[8] = {};
        for (std::size_t i = 0; i < line.size(); ++i)
            bytes[i] = static_cast<unsigned char>(line[i]);
        std::memcpy(&w, bytes, 8);
    }
    return w;
}

// For each first byte of a line, the rule texts that start with it, in the
// rules' order: most lines are tried against a few texts, or none.
struct Candidate {
    Opening opening;
    std::uint8_t rule, text;
};

struct CandidateIndex {
    std::vector<Candidate> all;
    std::array<std::uint16_t, 257> begin{}; // byte c's are [begin[c], begin[c + 1])
};

CandidateIndex IndexCandidates() {
    CandidateIndex index;
    for (std::size_t r = 0; r < kKeywordRules.size(); ++r)
        for (std::size_t t = 0; t < kKeywordRules[r].texts.size(); ++t)
            if (!kKeywordRules[r].texts[t].empty())
                index.all.push_back({OpeningOf(kKeywordRules[r].texts[t]),
                                     static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(t)});
    // By first byte, keeping the rules' order within each.
    auto first = [](const Candidate& c) {
        return static_cast<unsigned char>(kKeywordRules[c.rule].texts[c.text].front());
    };
    std::stable_sort(index.all.begin(), index.all.end(),
                     [&](const Candidate& a, const Candidate& b) { return first(a) < first(b); });
    std::size_t i = 0;
    for (std::size_t c = 0; c <= 256; ++c) {
        while (i < index.all.size() && first(index.all[i]) < c)
            ++i;
        index.begin[c] = static_cast<std::uint16_t>(i);
    }
    return index;
}

const CandidateIndex kCandidates = IndexCandidates();

std::array<bool, 256> FirstBytesOfRules() {
    std::array<bool, 256> firsts{};
    for (std::size_t c = 0; c < 256; ++c)
        firsts[c] = kCandidates.begin[c] != kCandidates.begin[c + 1];
    return firsts;
}

void ApplyEffect(Effect effect, std::string_view line, IndentLevels& lv, int width) {
    switch (effect) {
    case Effect::OpenIfBlock:
        if (IfOpensBlock(line))
            lv.next = lv.current + width;
        break;
    case Effect::Open:
        lv.next = lv.current + width;
        break;
    case Effect::OpenSelect:
        lv.selectOpen = true;
        lv.next = lv.current + width;
        break;
    case Effect::Case:
        if (lv.selectOpen) {
            lv.selectOpen = false;
        } else {
            lv.current -= width;
        }
        lv.next = lv.current + width;
        break;
    case Effect::StartProcedure:
        lv.current = 0;
        lv.next = width;
        break;
    case Effect::Else:
        lv.next = lv.current;
        lv.current -= width;
        break;
    case Effect::Close:
        lv.current -= width;
        lv.next = lv.current;
        break;
    case Effect::CloseSelect:
        lv.current -= 2 * static_cast<std::int64_t>(width);
        lv.next = lv.current;
        break;
    }
}

bool IsWordChar(char c) {
    std::string_view one(&c, 1);
    return IsLetterChar(one) || IsDigitChar(one);
}

} // namespace

const std::array<bool, 256> kKeywordRuleFirstBytes = FirstBytesOfRules();

void ApplyKeywordRules(std::string_view line, IndentLevels& levels, int width) {
    if (line.empty())
        return;
    const unsigned char first = static_cast<unsigned char>(line.front());
    const std::size_t end = kCandidates.begin[first + 1];
    std::size_t i = kCandidates.begin[first];
    if (i == end)
        return;
    const std::uint64_t firstEight = FirstEight(line);
    // The rules keep their order: the lowest matching one applies.
    for (; i < end; ++i) {
        const Candidate& c = kCandidates.all[i];
        if (((firstEight ^ c.opening.bytes) & c.opening.mask) != 0)
            continue;
        const KeywordRule& rule = kKeywordRules[c.rule];
        const std::string_view text = rule.texts[c.text];
        // The eight bytes settle a prefix that short: a line shorter than
        // the text has a zero where the text has none.
        const bool settled = rule.match == Match::Prefix && text.size() <= 8;
        if (settled || MatchesText(rule.match, line, text)) {
            ApplyEffect(rule.effect, line, levels, width);
            return;
        }
    }
}

bool IfOpensBlock(std::string_view line) {
    // Taking the line apart word by word with the plain-word scanner would
    // cost time quadratic in the line's length. A word is a run of letters
    // and digits, so the first run that is exactly "Then" is the word the
    // scanner stops at, and the character after it goes with it, as the
    // scanner consumes the delimiter that ends a word. No Then at all leaves
    // nothing after the condition.
    constexpr std::string_view kThen = "Then";
    std::string_view rest;
    for (std::size_t pos = line.find(kThen); pos != std::string_view::npos;
         pos = line.find(kThen, pos + 1)) {
        std::size_t end = pos + kThen.size();
        bool starts = pos == 0 || !IsWordChar(line[pos - 1]);
        bool ends = end == line.size() || !IsWordChar(line[end]);
        if (starts && ends) {
            rest = line.substr(std::min(end + 1, line.size()));
            break;
        }
    }
    std::string_view left = TrimView(rest);
    return left.empty() || left.front() == '\'';
}

bool IsLabelLine(std::string_view line) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::size_t quote = line.find('"');
    std::size_t apostrophe = line.find('\'');
    constexpr auto none = std::string_view::npos;
    if (quote != none || apostrophe != none) {
        // An absent mark counts as position 0, which no colon comes before.
        return quote != none && apostrophe != none && colon < quote && colon < apostrophe;
    }
    return IsBlank(line.substr(colon + 1));
}

} // namespace tk
