#include "text/line_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// What the lines are matched for: the short cut must give the same bytes.
std::string Matched(const std::string& original, const std::string& result) {
    std::vector<long> origins = tk::MatchLines(original, result);
    return tk::RestoreLineEnds(original, result, &origins);
}

TEST(KeepLineEnds, GivesWhatMatchingTheLinesGives) {
    struct Case {
        const char* name;
        std::string original, result;
    };
    const Case cases[] = {
        {"LF, a line inserted", "a\nb\nc\n", "a\r\nnew\r\nb\r\nc\r\n"},
        {"LF, a line dropped", "a\nb\nc\n", "a\r\nc\r\n"},
        {"LF, last line without an end", "a\nb", "a\r\nx\r\nb"},
        {"LF, the engine ended the last line", "a\nb", "a\r\nb\r\n"},
        {"LF, bare LF and a CR inside the result", "a\nb\n", "a\nq\rr\r\nb\r\n"},
        {"LF, a lone CR in the original", "a\rb\nc\n", "a\rb\r\nc\r\n"},
        {"LF, the result ends in CR", "a\n", "a\r\nb\r"},
        {"CR LF throughout", "a\r\nb\r\n", "a\r\nx\r\nb\r\n"},
        {"no line end at all", "abc", "abc\r\nd\r\n"},
        {"empty original", "", "x\r\ny\r\n"},
        {"empty result", "a\nb\n", ""},
        {"mixed", "a\r\nb\nc\n", "a\r\nb\r\nz\r\nc\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tk::KeepLineEnds(c.original, c.result), Matched(c.original, c.result)) << c.name;
}

TEST(KeepLineEnds, AgreesOnRandomTexts) {
    std::mt19937 random(26);
    const std::string pieces[] = {"a", "b", "\r", "\n", "\r\n", "End", " "};
    auto text = [&](std::size_t most) {
        std::string t;
        for (std::size_t n = random() % most; n > 0; --n)
            t += pieces[random() % std::size(pieces)];
        return t;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string original = text(24), result = text(24);
        // Most originals are kept to LF, the case with a path of its own.
        if (i % 3 != 0)
            for (std::size_t at; (at = original.find("\r\n")) != std::string::npos;)
                original.erase(at, 1);
        ASSERT_EQ(tk::KeepLineEnds(original, result), Matched(original, result))
            << "original " << testing::PrintToString(original) << " result "
            << testing::PrintToString(result);
    }
}

} // namespace
