/*
 * Pins the string helpers to fixed inputs: trimming, case mapping, and searches that return a
 * one-based position, with 0 for no hit. Accented letters and signs are written as Windows-1252
 * byte escapes, since case folding has to cover them too. FoldedText counts offsets from zero and
 * returns npos for no hit, so its test converts both ways and takes InStrNoCase as the reference.
 */
#include "text/folded_text.h"
#include "text/strings.h"

#include <gtest/gtest.h>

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

TEST(Strings, InStrNoCaseOnWindows1252) {
    EXPECT_EQ(InStrNoCase("se\xF1or", "\xD1"), 3);
    EXPECT_EQ(InStrNoCase("abc", "ABC", 2), 0);
    EXPECT_EQ(InStrNoCase("abcabc", "ABC", 2), 4);
    // Windows-1252 keeps this letter pair 60 hex apart, not the usual 20, whereas the two signs
    // below are 20 apart and no pair.
    EXPECT_EQ(InStrNoCase("\x9F", "\xFF"), 1);
    EXPECT_EQ(InStrNoCase("\xF7", "\xD7"), 0) << "division and multiplication signs are not a pair";
}
