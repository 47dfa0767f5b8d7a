#include "text/crlf_scan.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tk
