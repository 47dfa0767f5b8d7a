// Topic entries read from an RTF help source, and the number an entry or a
// typed text names.

#include <gtest/gtest.h>

#include "help/help_topics.h"

namespace tk {
namespace {

using Entries = std::vector<std::string>;

TEST(HelpTopics, EntriesFollowTheTwoFootnoteLines) {
    const struct {
        const char* what;
        const char* rtf;
        Entries entries;
    } cases[] = {
        {"no title lines", "{\\rtf1\r\n#{\\footnote x}\r\nplain\r\n", {}},
        {"lower-case keywords, CR LF",
         "${\\footnote Main Topic}\r\n+{\\footnote index:00042}\r\n",
         {"Main Topic, 00042"}},
        {"LF and lone CR end lines too",
         "${\\FOOTNOTE A}\n+{\\FOOTNOTE INDEX:00001\r${\\footnote B}",
         {"A, 00001", "B"}},
        {"title on the last line", "x\r\n${\\footnote Last}", {"Last"}},
        {"both footnotes on one line", "${\\footnote A}+{\\footnote index:00007}\r\n", {"A"}},
        // The line after a title is used up, even when it is a title itself.
        {"title after title",
         "${\\footnote A}\r\n${\\footnote B}\r\n${\\footnote C}\r\n",
         {"A", "C"}},
        {"no closing brace", "${\\footnote Open title\r\n", {"Open title"}},
        {"short ID field taken as it is", "${\\footnote S}\r\n+{\\footnote index:12", {"S, 12"}},
        {"keyword not at the start", " ${\\footnote A}\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadHelpTopics(c.rtf), c.entries);
    }
}

TEST(HelpTopics, TheNumberIsFiveCharactersTwoAfterTheFirstComma) {
    const struct {
        const char* entry;
        std::optional<int> id;
    } cases[] = {
        {"Main Topic, 00042", 42},
        {"T, 32767", 32767},
        {"T, 32768", std::nullopt},
        {"T, 00000", 0},
        {"T, 12", 12},
        {"No comma", std::nullopt},
        {"T, abcde", std::nullopt},
        {"T, -0001", std::nullopt},
        {"T,", std::nullopt},
        {"a, b, 00001", std::nullopt}, // the first comma counts
        {"T, 000421", 42},             // only five characters are read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(HelpContextIdOf(c.entry), c.id);
    }
}

} // namespace
} // namespace tk
