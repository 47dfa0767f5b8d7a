// The editor's Comment and Uncomment, and the search of Find / Find Next.

#include <gtest/gtest.h>

#include "editor/editor_text.h"

namespace tk {
namespace {

// Checks the editor's text functions on plain strings, without a window: commenting, uncommenting
// and searching. Both comment functions end the last line with CR LF even when the input did not.
TEST(EditorComment, EveryLineBlankOnesToo) {
    EXPECT_EQ(EditorCommentText("  x = 1\r\n\r\ny"), "  'x = 1\r\n'\r\n'y\r\n");
    EXPECT_EQ(EditorCommentText("   \r\n"), "   '\r\n");
}

// Three blanks, the apostrophe and one more blank become four blanks: the apostrophe is taken out
// and nothing else closes up.
TEST(EditorUncomment, KeepsTheBlanksAroundTheApostrophe) {
    EXPECT_EQ(EditorUncommentText("   ' note"), "    note\r\n");
    // Only a line that begins with "'" loses one; trailing blanks go.
    EXPECT_EQ(EditorUncommentText("x = 1 ' tail  \r\n''twice"), "x = 1 ' tail\r\n'twice\r\n");
}

// Positions count from 0, and the expected one is -1 when nothing is found.
struct FindCase {
    const char* text;
    const char* what;
    long start;
    SearchDirection direction;
    LetterCase letterCase;
    long at;
};

TEST(EditorFind, DownUpAndCase) {
    // Down takes a match at or after the start; Up takes one that ends at or before it. In "ab ab"
    // the second match covers 3 and 4, so Up from 4 falls back to 0 while Up from 5 finds 3. An
    // empty search text is not found.
    const FindCase cases[] = {
        {"ab ab", "ab", 0, SearchDirection::Down, LetterCase::Match, 0},
        {"ab ab", "ab", 1, SearchDirection::Down, LetterCase::Match, 3},
        {"ab ab", "ab", 4, SearchDirection::Down, LetterCase::Match, -1},
        {"xx ab", "AB", 0, SearchDirection::Down, LetterCase::Ignore, 3},
        {"xx ab", "AB", 0, SearchDirection::Down, LetterCase::Match, -1},
        {"ab ab", "ab", 4, SearchDirection::Up, LetterCase::Match, 0},
        {"ab ab", "ab", 5, SearchDirection::Up, LetterCase::Match, 3},
        {"ab", "ab", 1, SearchDirection::Up, LetterCase::Match, -1},
        {"abc", "", 0, SearchDirection::Down, LetterCase::Match, -1},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(FindInText(c.text, c.what, c.start, c.direction, c.letterCase), c.at)
            << c.text << " / " << c.what << " from " << c.start
            << (c.direction == SearchDirection::Down ? " down" : " up");
}

} // namespace
} // namespace tk
