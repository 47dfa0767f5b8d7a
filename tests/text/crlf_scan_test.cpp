#include "text/crlf_scan.h"

#include "text/basic_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tk {
namespace {

// A bare LF at every offset, so each of the scan's block sizes and its
// tail sees one, with a CR LF just before it in the same block.
TEST(CrLfScan, FindsABareLineFeedAnywhere) {
    EXPECT_TRUE(EndsAreCrLf(""));
    EXPECT_TRUE(EndsAreCrLf("no end"));
    EXPECT_FALSE(EndsAreCrLf("\n"));
    EXPECT_TRUE(EndsAreCrLf("\r\n"));
    EXPECT_TRUE(EndsAreCrLf("\r"));
    for (std::size_t size = 2; size < 70; ++size) {
        std::string text(size, 'a');
        for (std::size_t at = 0; at + 1 < size; at += 2) {
            text[at] = '\r';
            text[at + 1] = '\n';
        }
        ASSERT_TRUE(EndsAreCrLf(text)) << size;
        for (std::size_t at = 0; at < size; ++at) {
            if (text[at] != '\n')
                continue;
            std::string bare = text;
            bare[at - 1] = 'x';
            ASSERT_FALSE(EndsAreCrLf(bare)) << size << " at " << at;
        }
    }
}

TEST(CrLfScan, FindsTheFirstLineBreakFromAnyOffset) {
    for (std::size_t size = 0; size < 40; ++size) {
        for (char mark : {'\r', '\n'}) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string text(size, 'a');
                text[at] = mark;
                for (std::size_t pos = 0; pos <= size; ++pos)
                    ASSERT_EQ(FindLineBreak(text, pos), pos <= at ? at : std::string::npos)
                        << size << " " << at << " " << pos;
            }
        }
    }
    EXPECT_EQ(FindLineBreak("", 0), std::string::npos);
}

// The line-at-a-time reading that FindLineWhere must agree with: lines cut
// by BasicLineAt, each asked about at its first byte past the blanks.
std::size_t FirstWantedLine(std::string_view text, std::size_t pos, char wanted) {
    while (pos < text.size()) {
        LineSpan span = BasicLineAt(text, pos);
        std::size_t i = span.begin;
        while (i < span.end && text[i] == ' ')
            ++i;
        if (i < span.end && text[i] == wanted)
            return pos;
        pos = span.next;
    }
    return text.size();
}

// Texts of blanks, CR, LF and letters, long enough to cross the scan's
// 64-byte blocks, with lines that begin on, end on and span their edges.
TEST(CrLfScan, FindsTheSameWantedLineAsReadingLineByLine) {
    std::mt19937 random(7);
    const std::string_view pieces[] = {"\r\n", "\n", "\r", "F", "a", "Fa", "\r\r\n"};
    for (int round = 0; round < 3000; ++round) {
        // Runs of blanks, in every other text long enough to pass a block.
        const unsigned longest = round % 2 ? 80 : 3;
        std::string text;
        while (text.size() < 200) {
            text.append(random() % (longest + 1), ' ');
            text.append(pieces[random() % std::size(pieces)]);
        }
        text.resize(random() % 200);
        for (std::size_t pos = 0; pos <= text.size();
             pos = pos == text.size() ? pos + 1 : BasicLineAt(text, pos).next) {
            std::size_t got = FindLineWhere(text, pos, [&](std::string_view t, std::size_t i) {
                EXPECT_NE(t[i], ' ');
                EXPECT_NE(t[i], '\r');
                EXPECT_NE(t[i], '\n');
                return t[i] == 'F';
            });
            ASSERT_EQ(got, FirstWantedLine(text, pos, 'F'))
                << "round " << round << " from " << pos << " in [" << text << "]";
        }
    }
}

} // namespace
} // namespace tk
