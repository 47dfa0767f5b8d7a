#pragma once
// The level rules of the Indent commands: which lines open a block, which
// close one, and which reset the level to a procedure's.

#include <array>
#include <cstdint>
#include <string_view>

namespace tk {

// Levels are counted in blanks. They may go negative internally (a closing
// line with nothing open); only the written indentation is clamped at 0.
struct IndentLevels {
    std::int64_t current = 0; // this line's level
    std::int64_t next = 0;    // the level the following line takes
    bool selectOpen = true;   // the next Case opens its Select block
};

// Applies the first keyword rule that matches the start of `line` (tabs and
// leading blanks already removed); lines matching no rule change nothing.
void ApplyKeywordRules(std::string_view line, IndentLevels& levels, int width);

// The first bytes of the rules' texts: a line that begins with none of them
// matches no rule, and need not be tried.
extern const std::array<bool, 256> kKeywordRuleFirstBytes;
inline bool MayMatchAKeywordRule(char first) {
    return kKeywordRuleFirstBytes[static_cast<unsigned char>(first)];
}

// Whether a line beginning with "If " or "#If" opens a block: nothing but a
// comment follows the word Then (or there is no Then on the line).
bool IfOpensBlock(std::string_view line);

// A label line such as "ErrHandler:". A colon counts only before both a
// double quote and an apostrophe when the line has either, and otherwise
// only with nothing but blanks after it.
bool IsLabelLine(std::string_view line);

} // namespace tk
