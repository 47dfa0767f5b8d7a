#pragma once
// Checks shared by the form-file tests: that a text is what the IDE would
// load (every line ends in CR LF, the first block is the form's, blocks
// balance and the description closes) and that the engine reads it back
// unchanged.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tk::test {

// The lines joined, each followed by CR LF.
std::string CrLfText(std::initializer_list<std::string_view> lines);
std::string CrLfText(const std::vector<std::string>& lines);

// The lines of a text that ends lines in CR LF or LF.
std::vector<std::string> SplitLines(std::string_view text);

// The text parses as a form with balanced blocks, in the IDE's line format.
testing::AssertionResult IsWellFormedForm(std::string_view text);

// Well formed, and equal to the expected lines.
testing::AssertionResult VerifyForm(std::string_view actual,
                                    const std::vector<std::string>& expected);

// Every line of `part` occurs in `whole` in the same order.
testing::AssertionResult IsSubsequence(const std::vector<std::string>& part,
                                       const std::vector<std::string>& whole);

} // namespace tk::test
