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
