#pragma once
// Stability of the text engines, checked on the rows of their case tables:
// an engine run again on its own output changes nothing (indent, convert,
// format), and a command followed by its inverse gives the text back
// (comment, uncomment). A failure names the first line that differs.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tk::test {

// The first line (from 1) where two texts differ, with both versions.
inline std::string FirstDifference(std::string_view a, std::string_view b) {
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    auto lineOf = [start](std::string_view t) {
        std::string_view rest = t.substr(std::min(start, t.size()));
        return std::string(rest.substr(0, rest.find('\n')));
    };
    return "line " + std::to_string(line) + ": \"" + lineOf(a) + "\" then \"" + lineOf(b) + "\"";
}

// engine(engine(input)) == engine(input).
template <class Engine>
::testing::AssertionResult VerifyStable(Engine&& engine, std::string_view input) {
    std::string once = engine(input);
    std::string twice = engine(once);
    if (once == twice)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "a second run changed its own output at " << FirstDifference(once, twice);
}

// back(forward(input)) == expected (the input itself, unless the forward
// command drops something by its rule).
template <class Forward, class Back>
::testing::AssertionResult VerifyRoundTrip(Forward&& forward, Back&& back, std::string_view input,
                                           std::string_view expected) {
    std::string there = forward(input);
    std::string again = back(there);
    if (again == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the round trip did not give the text back at " << FirstDifference(expected, again);
}

} // namespace tk::test
