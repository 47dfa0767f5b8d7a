#include "codewin/indent_rules.h"

#include "text/blank.h"
#include "text/strings.h"
#include "text/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>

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

bool Matches(const KeywordRule& rule, std::string_view line) {
    return std::any_of(rule.texts.begin(), rule.texts.end(), [&](std::string_view text) {
        return !text.empty() && line.front() == text.front() && MatchesText(rule.match, line, text);
    });
}

// For each first byte of a line, the rules with a text that starts with it:
// most lines are tried against two or three rules, not all of them.
using RuleSet = std::uint32_t;
static_assert(kKeywordRules.size() <= 32);

std::array<RuleSet, 256> RulesByFirstByte() {
    std::array<RuleSet, 256> table{};
    for (std::size_t r = 0; r < kKeywordRules.size(); ++r)
        for (std::string_view text : kKeywordRules[r].texts)
            if (!text.empty())
                table[static_cast<unsigned char>(text.front())] |= RuleSet{1} << r;
    return table;
}

const std::array<RuleSet, 256> kRulesByFirstByte = RulesByFirstByte();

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

void ApplyKeywordRules(std::string_view line, IndentLevels& levels, int width) {
    if (line.empty())
        return;
    // The rules keep their order: the lowest matching one applies.
    for (RuleSet left = kRulesByFirstByte[static_cast<unsigned char>(line.front())]; left != 0;
         left &= left - 1) {
        const KeywordRule& rule = kKeywordRules[static_cast<std::size_t>(std::countr_zero(left))];
        if (Matches(rule, line)) {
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
