#include "text/byte_kinds.h"
#include "text/folded_text.h"
#include "text/strings.h"

#include <gtest/gtest.h>

#include <array>

using namespace tk;

TEST(Strings, TrimRemovesBlanksButNotTabs) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("\ta "), "\ta");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Strings, CaseMappingCoversWindows1252Letters) {
    EXPECT_EQ(UCase("ni\xF1o \xE9t\xE9"), "NI\xD1O \xC9T\xC9");
    EXPECT_EQ(LCase("NI\xD1O"), "ni\xF1o");
    EXPECT_EQ(UCase("\xF7"), "\xF7") << "the division sign has no case";
}

TEST(Strings, InStrIsOneBasedAndHonoursStart) {
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    EXPECT_EQ(InStr("abcabc", "c", 4), 6);
    EXPECT_EQ(InStr("abc", "x"), 0);
    EXPECT_EQ(InStrNoCase("Microsoft OFFICE", "office"), 11);
    EXPECT_TRUE(ContainsNoCase("xCOMMAND1_Click", "command1"));
    EXPECT_FALSE(Contains("xCOMMAND1_Click", "command1"));
}

// FoldedText answers as InStrNoCase does (less one), whatever the text and
// needle, and notices when it is handed a changed text.
TEST(FoldedText, FindsAsInStrNoCaseDoes) {
    struct Case {
        std::string_view text, find;
        std::size_t from;
    };
    const Case cases[] = {
        {"Microsoft OFFICE", "office", 0},
        {"abcABCabc", "CaB", 1},
        {"abcABCabc", "cab", 6},
        {"abc", "abcd", 0},
        {"abc", "", 3},
        {"abc", "", 4},
        {"", "a", 0},
        {"NI\xD1O", "\xF1o", 0},
        {"\xF7", "\xD7", 0},
        {"x .AND. y", ".and.", 0},
        {"go top", "GO TOP", 0},
        {"aaaa", "aa", 3},
    };
    FoldedText folded;
    for (const Case& c : cases) {
        // The offset becomes a one-based start: "CaB" from offset 1 is searched from position 2
        // and found at offset 2, which is position 3.
        long expected = InStrNoCase(c.text, c.find, static_cast<long>(c.from) + 1);
        std::size_t got = folded.Find(c.text, c.find, c.from);
        EXPECT_EQ(got == std::string_view::npos ? 0 : static_cast<long>(got) + 1, expected)
            << "'" << c.text << "' '" << c.find << "' from " << c.from;
    }
    // The same string object, changed in place, is folded again.
    std::string line = "do while x";
    EXPECT_TRUE(folded.Contains(line, "WHILE"));
    // Both texts are ten characters long, so a check of the length alone would miss the change.
    line = "do until x";
    EXPECT_FALSE(folded.Contains(line, "WHILE"));
    EXPECT_TRUE(folded.Contains(line, "UNTIL"));
}

// A fold kept in step with a rewrite answers as a fresh fold of the new
// text: the pairs made at the edges of the replacement are the ones a
// missed update would lose.
TEST(FoldedText, FollowsARewrite) {
    struct Case {
        std::string_view text;
        std::size_t at, length;
        std::string_view replacement, find;
    };
    const Case cases[] = {
        {"x = 'a'", 4, 1, "\"", "\"A"},          // same length, pair after the edge
        {"if eof() go", 3, 5, "oTB.EOF", "B.E"}, // longer, inside
        {"ab cd", 2, 1, "", "BC"},               // a deletion joins two bytes
        {"ab", 0, 0, "go ", "O A"},              // at the start
        {"ab", 2, 0, " top", "B T"},             // at the end
        {"local x", 0, 5, "Dim", "LOCAL"},       // the old pair may stay set, the text not
        {"se\xF1or", 2, 1, "\xF1", "\xD1O"},
    };
    for (const Case& c : cases) {
        FoldedText kept;
        std::string text(c.text);
        ASSERT_TRUE(kept.Contains(text, text.substr(0, 1))); // folds `text`
        text.replace(c.at, c.length, c.replacement);
        kept.Replaced(c.at, c.length, c.replacement);
        EXPECT_TRUE(kept.Holds(text)) << text;
        // The kinds may keep those of the bytes removed, never lack one.
        EXPECT_EQ(KindsOf(text) & ~kept.kinds(), 0u) << text;
        FoldedText fresh;
        for (std::size_t from = 0; from <= text.size(); ++from) {
            EXPECT_EQ(kept.Find(text, c.find, from), fresh.Find(text, c.find, from))
                << text << " '" << c.find << "' from " << from;
            EXPECT_EQ(kept.FindFolded(c.find, from), fresh.Find(text, c.find, from))
                << text << " '" << c.find << "' from " << from;
        }
    }
}

// The kinds of a text are those of its fold, so that they rule a needle
// out whatever the case of either.
TEST(ByteKinds, AByteAndItsUpperCaseAreOfOneKind) {
    for (int c = 0; c < 256; ++c) {
        char byte = static_cast<char>(c);
        EXPECT_EQ(KindOf(byte), KindOf(UpperChar(byte))) << c;
        EXPECT_EQ(KindOf(byte), KindOf(LowerChar(byte))) << c;
    }
    EXPECT_NE(KindOf('['), KindOf('('));
    EXPECT_FALSE(MayHoldKinds(KindsOf("x := a[1]"), KindsOf("->")));
    EXPECT_TRUE(MayHoldKinds(KindsOf("Go Top"), KindsOf("GO TOP")));
}

TEST(Strings, InStrNoCaseOnWindows1252) {
    EXPECT_EQ(InStrNoCase("se\xF1or", "\xD1"), 3);
    EXPECT_EQ(InStrNoCase("abc", "ABC", 2), 0);
    EXPECT_EQ(InStrNoCase("abcabc", "ABC", 2), 4);
    // Windows-1252 keeps this letter pair 60 hex apart, not the usual 20, whereas the two signs
    // below are 20 apart and no pair.
    EXPECT_EQ(InStrNoCase("\x9F", "\xFF"), 1);
    EXPECT_EQ(InStrNoCase("\xF7", "\xD7"), 0) << "division and multiplication signs are not a pair";
}
