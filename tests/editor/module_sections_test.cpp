// The section list and a section's text, on small modules that show each
// rule: where sections start, what ends them, and the limits.

#include <gtest/gtest.h>

#include <random>

#include "editor/module_sections.h"
#include "text/basic_error.h"
#include "text/basic_lines.h"

namespace tk {
namespace {

// Tests how a module's bytes are split into named sections, how one section's text is cut out, and
// how SectionLister reaches the same list when it is fed piecemeal. Small tables fix the rules
// with exact positions; random texts then compare faster or divided ways of listing with the plain
// one. Names turns a list into one string of name|start entries joined by commas, so that a
// mismatch in name, position or order shows in a single comparison.
std::string Names(const std::vector<ModuleSection>& sections) {
    std::string out;
    for (const auto& s : sections)
        out += (out.empty() ? "" : ",") + SectionIndexEntry(s);
    return out;
}

// The content comes from bytes; path is there for its extension, which decides among other things
// whether a declarations section is listed.
struct ListCase {
    const char* name;
    const char* path;
    std::string bytes;
    const char* sections;
};

class SectionList : public ::testing::TestWithParam<ListCase> {};

// Positions follow from the line lengths. In the CR LF case "Dim x" takes 7 bytes, so A starts at
// 8, and its two lines take 10 + 9, so B starts at 27. With LF alone the same lines give 7 and 24.
// Declarations are listed even when empty: with a header on the first line they share start 1 with
// it.
TEST_P(SectionList, NamesAndStarts) {
    const ListCase& c = GetParam();
    EXPECT_EQ(Names(BuildSectionList(c.bytes, c.path)), c.sections);
}

// Positions count bytes from 1 and come out the same whatever the line ends.
INSTANTIATE_TEST_SUITE_P(
    Modules, SectionList,
    ::testing::Values(
        ListCase{"CrLf", "C:\\SRC\\MAIN.BAS",
                 "Dim x\r\nSub A ()\r\nEnd Sub\r\nFunction B (y)\r\nEnd Function\r\n",
                 "(declarations)|0000001,A|0000008,B|0000027"},
        ListCase{"LfOnly", "main.bas", "Dim x\nSub A ()\nEnd Sub\nFunction B (y)\nEnd Function\n",
                 "(declarations)|0000001,A|0000007,B|0000024"},
        ListCase{"FirstLineHeader", "m.bas", "Sub A ()\r\nEnd Sub\r\n",
                 "(declarations)|0000001,A|0000001"},
        ListCase{"PublicPrivateStatic", "m.cls",
                 "Option Explicit\r\nPublic Sub P ()\r\nEnd Sub\r\nPrivate Function Q ()\r\nEnd "
                 "Function\r\n"
                 "Static Sub R ()\r\nEnd Sub\r\n",
                 "(declarations)|0000001,P|0000018,Q|0000044,R|0000081"},
        // "Private Static" is no header: the scan takes the word after
        // Private in upper case, which is never exactly "Static".
        ListCase{"PrivateStaticIsNoHeader", "m.bas", "Private Static Sub S ()\r\nEnd Sub\r\n",
                 "(declarations)|0000001"},
        ListCase{"PrgWithoutEnds", "x.prg",
                 "* top\r\nPROCEDURE One\r\nRETURN\r\nFUNCTION Two\r\nRETURN x\r\n",
                 "(declarations)|0000001,One|0000008,Two|0000031"},
        ListCase{"PropertyStaysInItsSection", "m.bas",
                 "Public Property Get V ()\r\nEnd Property\r\nSub A ()\r\nEnd Sub\r\n",
                 "(declarations)|0000001,A|0000041"},
        ListCase{"VariableWithSubInItsNameIsNoHeader", "m.bas",
                 "Static mSubCount As Integer\r\nSub A ()\r\nEnd Sub\r\n",
                 "(declarations)|0000001,A|0000030"},
        ListCase{"OtherExtensionHasNoDeclarations", "notes.txt", "Dim x\r\nSub A ()\r\nEnd Sub\r\n",
                 "A|0000008"},
        ListCase{
            "FormStartsAfterItsDescription", "F.FRM",
            "VERSION 4.00\r\nBegin VB.Form F\r\n   Begin VB.CommandButton C\r\n   End\r\nEnd\r\n"
            "Attribute VB_Name = \"F\"\r\nSub C_Click ()\r\nEnd Sub\r\n",
            "(declarations)|0000074,C_Click|0000099"}),
    [](const auto& info) { return std::string(info.param.name); });

// The start is a byte position counted from 1, as in the section list. The flag picks the rule for
// the end: declarations stop before the first header, a procedure runs through its End Sub or End
// Function or stops before the next header.
struct LoadCase {
    const char* name;
    std::string bytes;
    long start;
    bool declarations;
    std::string text;
};

class SectionText : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SectionText, IsLoaded) {
    const LoadCase& c = GetParam();
    LoadedSection s = LoadSection(c.bytes, c.start, c.declarations);
    EXPECT_FALSE(s.tooLarge);
    EXPECT_EQ(s.text, c.text);
}

// The text comes back with CR LF ends whatever the bytes have, and a last line without an end gets
// one. In LastSectionRunsToTheEnd the two lines before take 14 + 7 = 21 bytes, hence start 22. A
// start one past the last byte, as 8 after the 7 bytes of "Dim x", is still allowed and gives an
// empty section.
INSTANTIATE_TEST_SUITE_P(
    Modules, SectionText,
    ::testing::Values(
        LoadCase{"DeclarationsEndAtTheFirstHeader", "Dim x\nDim y\nSub A ()\nEnd Sub\n", 1, true,
                 "Dim x\r\nDim y\r\n"},
        LoadCase{"EmptyDeclarations", "Sub A ()\r\n  x = 1\r\nEnd Sub\r\n", 1, true, ""},
        LoadCase{"ProcedureThroughItsEnd",
                 "Sub A ()\r\n  x = 1\r\nEnd Sub\r\n' after\r\nSub B ()\r\n", 1, false,
                 "Sub A ()\r\n  x = 1\r\nEnd Sub\r\n"},
        LoadCase{"PrgSectionEndsBeforeTheNextHeader",
                 "PROCEDURE One\nRETURN\nFUNCTION Two\nRETURN x\n", 1, false,
                 "PROCEDURE One\r\nRETURN\r\n"},
        LoadCase{"LastSectionRunsToTheEnd", "PROCEDURE One\nRETURN\nFUNCTION Two\nRETURN x", 22,
                 false, "FUNCTION Two\r\nRETURN x\r\n"},
        LoadCase{"OneLineSectionAtTheEnd", "Dim x\r\nFUNCTION Two", 8, false, "FUNCTION Two\r\n"},
        LoadCase{"EndPropertyDoesNotEndIt", "Sub A ()\r\nEnd Property\r\nEnd Sub\r\n", 1, false,
                 "Sub A ()\r\nEnd Property\r\nEnd Sub\r\n"},
        LoadCase{"BlankFirstLineIsNoHeader", "\r\nDim x\r\nSub A ()\r\n", 1, true, "\r\nDim x\r\n"},
        LoadCase{"EmptySectionAtTheEnd", "Dim x\r\n", 8, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionText, LimitsAndPastTheEnd) {
    std::string big = "Sub A ()\r\n";
    // Ten bytes and then lines of 32 each: the loop stops at 32106, and End Sub brings it to
    // 32115.
    while (big.size() < 32100)
        big += "  x = 1 ' filler filler filler\r\n";
    big += "End Sub\r\n";
    LoadedSection s = LoadSection(big, 1, false);
    EXPECT_TRUE(s.tooLarge);
    // A section over the limit gives no text at all, not the part that would have fitted.
    EXPECT_EQ(s.text, "");
    try {
        // The text has 7 bytes. Start 8 would be an empty section, but 20 lies beyond the end and
        // raises a BASIC error.
        LoadSection("Dim x\r\n", 20, true);
        FAIL() << "no error past the end";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), err::InputPastEndOfFile);
    }
}

TEST(SectionIndexEntries, ReadBack) {
    ModuleSection s{"Report", 1234};
    std::string entry = SectionIndexEntry(s);
    // The number is padded with zeros to seven digits. Reading it back gives 1234 again, and the
    // name is what stands before the bar.
    EXPECT_EQ(entry, "Report|0001234");
    EXPECT_EQ(SectionIndexStart(entry), 1234);
    EXPECT_EQ(SectionIndexName(entry), "Report");
}

TEST(HeaderNames, NameTheProcedure) {
    // Keywords match in any case while the name keeps its own, and a type sign such as % is
    // dropped with the brackets. "Private Static Function" gives a name here, although the section
    // list does not take a line starting with Private Static for a header. A line that is no
    // header gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"Sub A (x)", "A"},          {"Private Static Function Tally%()", "Tally"},
        {"public sub ab ()", "ab"},  {"' Sub A mentioned", ""},
        {"Dim SubA As Integer", ""}, {"PROCEDURE One", "One"},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(HeaderProcedureName(line), name) << line;
}

// Fed a piece at a time, cut after any line feed, the lister finds what it
// finds in the whole file: positions and the state between lines carry on.
TEST(SectionLister, PiecesGiveTheWholeFilesList) {
    // The form mixes CR LF, LF and a lone CR, and its last line has no end, so that a cut can fall
    // beside each kind.
    const std::string form = "VERSION 5.00\r\nBegin VB.Form F\r\n   Begin VB.Label L\r\n   End\r\n"
                             "End\r\nAttribute VB_Name = \"F\"\nDim x\rSub A ()\r\n  x = 1\n"
                             "End Sub\r\n' between\r\nPrivate Function B ()\r\nEnd Function\r\n"
                             "Static Sub C ()\nEnd Sub";
    // The form description takes 14 + 17 + 21 + 8 + 5 = 65 bytes and "Attribute " ten more, so the
    // text from 75 starts inside the attribute line and serves as a module without a description.
    // The last pair is a form file that ends together with its description.
    for (const auto& [text, path] : {std::pair{form, "F.FRM"}, std::pair{form.substr(75), "M.BAS"},
                                     std::pair{std::string("Begin\r\nEnd"), "U.FRM"}}) {
        const std::vector<ModuleSection> whole = BuildSectionList(text, path);
        ASSERT_FALSE(whole.empty()) << path;
        for (std::size_t cut = 0; cut < text.size(); ++cut) {
            if (text[cut] != '\n')
                continue;
            SectionLister lister(path);
            lister.Lines(std::string_view(text).substr(0, cut + 1), 1);
            // The first piece keeps the line feed at offset cut, so the second starts at offset
            // cut + 1, which is position cut + 2 when counting from 1. A cut after the 14 bytes of
            // the first line has cut 13 and the second piece at 15.
            lister.Lines(std::string_view(text).substr(cut + 1), static_cast<long>(cut) + 2);
            // Finish is told the position just past the last byte of the whole text, not the
            // length of the last piece.
            std::vector<ModuleSection> pieces = lister.Finish(static_cast<long>(text.size()) + 1);
            ASSERT_EQ(pieces.size(), whole.size()) << path << " cut after " << cut;
            for (std::size_t i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(pieces[i].name, whole[i].name) << path << " cut after " << cut;
                EXPECT_EQ(pieces[i].start, whole[i].start) << path << " cut after " << cut;
            }
        }
    }
}

// Lines() passes over the lines it can tell change nothing; Line() asked of
// every line is the rule itself. Lines near a keyword (short, cut, with
// trailing blanks, in any case) must not be passed over when they count.
TEST(SectionLister, PassingOverLinesChangesNothing) {
    const std::string_view lines[] = {"Sub A ()",
                                      "sub b",
                                      "SUB ",
                                      "Sub",
                                      "SU",
                                      "su  ",
                                      "S",
                                      "Function F",
                                      "FUNC ",
                                      "Fun",
                                      "End Sub",
                                      "end function",
                                      "END",
                                      "End If",
                                      "EndSub",
                                      "Static Sub S",
                                      "STATIC fun x",
                                      "Stat",
                                      "Private Sub P",
                                      "Public Function Q",
                                      "PUBL",
                                      "priv  ",
                                      "Procedure R",
                                      "Proc T",
                                      "Method M",
                                      "METH",
                                      "_SUB",
                                      "C_SU",
                                      "Begin",
                                      "x = 1",
                                      "",
                                      "' Sub no",
                                      "Property Get G",
                                      "Public x",
                                      "Friend Sub Y",
                                      "E"};
    const std::string_view ends[] = {"\r\n", "\n", "\r"};
    // The seed is fixed, so every run builds the same texts and a failure can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int n = random() % 40; n > 0; --n) {
            // Three indents in four are at most 2 blanks, the fourth kind up to 69, so a header
            // can also stand far from the start of its line.
            text.append(random() % 4 == 0 ? random() % 70 : random() % 3, ' ');
            text.append(lines[random() % std::size(lines)]);
            text.append(random() % 3, ' ');
            text.append(ends[random() % std::size(ends)]);
        }
        // About half the texts are cut at a random byte. The last line can then stop inside a
        // keyword, lack its end, or keep the CR of a CR LF without the LF.
        if (random() % 2)
            text.resize(random() % (text.size() + 1));
        for (const char* path : {"M.BAS", "F.FRM", "X.TXT"}) {
            SectionLister each(path);
            for (std::size_t pos = 0; pos < text.size();) {
                // Builds the list to compare with: each line goes to Line() without its end, at
                // its position counted from 1, and the loop moves on to where the next line
                // begins.
                LineSpan span = BasicLineAt(text, pos);
                each.Line(std::string_view(text).substr(span.begin, span.end - span.begin),
                          static_cast<long>(pos) + 1);
                pos = span.next;
            }
            const long end = static_cast<long>(text.size()) + 1;
            // The assertion ends the test at the first difference and prints the text, since the
            // later ones would add little.
            ASSERT_EQ(Names(BuildSectionList(text, path)), Names(each.Finish(end)))
                << path << " [" << text << "]";
        }
    }
}

// Cut before any line that opens a section whatever the state, a module is
// listed in two pieces apart, the second by a lister that knows nothing of
// the first: joined, the lists are the whole file's, wherever the first
// piece's lister ends up settled.
TEST(SectionLister, PiecesCutBeforeASureHeaderAreListedApart) {
    // Real headers are mixed with near ones and with headers that count only in some states, so
    // that the lister is in varied states when a cut comes.
    const std::string_view lines[] = {"Sub A ()",
                                      "\tSub T ()",
                                      "Method M",
                                      "End Sub",
                                      "END  SUB",
                                      "Func F",
                                      "Public Sub ()",
                                      "Static x As Long",
                                      "Static Sub S",
                                      "Procedure R",
                                      "Function _",
                                      "Total( _",
                                      "Sub",
                                      "x = 1",
                                      "' Sub no",
                                      "",
                                      "Begin",
                                      "End",
                                      "Private Function P ()",
                                      "SUB_X = 1",
                                      "End Function"};
    // Listing CR LF and LF twice leaves the lone CR one chance in five. Cuts are made only after
    // an LF, so this gives more places to cut.
    const std::string_view ends[] = {"\r\n", "\n", "\r", "\r\n", "\n"};
    std::mt19937 random(5);
    int cuts = 0;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int n = 5 + random() % 40; n > 0; --n) {
            text.append(random() % 3, ' ');
            text.append(lines[random() % std::size(lines)]);
            text.append(ends[random() % std::size(ends)]);
        }
        for (const char* path : {"M.BAS", "F.FRM", "X.TXT"}) {
            const std::string whole = Names(BuildSectionList(text, path));
            const long end = static_cast<long>(text.size()) + 1;
            for (std::size_t lf = text.find('\n'); lf != std::string::npos;
                 lf = text.find('\n', lf + 1)) {
                const std::size_t cut = lf + 1;
                const std::size_t next = text.find('\n', cut);
                // Takes what follows the cut through the next LF, end included, or to the end of
                // the text. A lone CR does not stop it, so the stretch may hold more than one
                // line.
                std::string_view line = std::string_view(text).substr(
                    cut, next == std::string::npos ? std::string::npos : next + 1 - cut);
                if (!SectionLister::OpensSectionInAnyState(line))
                    continue;
                SectionLister first(path);
                first.Lines(std::string_view(text).substr(0, cut), 1);
                // If the first lister is not settled at the cut, its open state would be lost to
                // the second, so such a cut is passed over.
                if (!first.Settled())
                    continue;
                // This lister is given no path and must not add a declarations entry of its own,
                // or the joined list would have one too many.
                SectionLister second = SectionLister::ForPieceAtHeader();
                // Positions are counted in the whole text, cut being an offset from 0. The second
                // list can therefore be appended without shifting its numbers.
                second.Lines(std::string_view(text).substr(cut), static_cast<long>(cut) + 1);
                // Both listers are finished with the end of the whole text, although the first has
                // seen only the bytes before the cut.
                std::vector<ModuleSection> joined = first.Finish(end);
                for (ModuleSection& s : second.Finish(end))
                    joined.push_back(std::move(s));
                ASSERT_EQ(Names(joined), whole) << path << " cut at " << cut << " [" << text << "]";
                ++cuts;
            }
        }
    }
    // Two conditions above skip cuts. This makes sure enough were left, so that the test can't
    // pass by comparing nothing.
    EXPECT_GT(cuts, 1000);
    // Headers only one state takes are no place to cut.
    EXPECT_TRUE(SectionLister::OpensSectionInAnyState("Sub B\r\n"));
    EXPECT_FALSE(SectionLister::OpensSectionInAnyState("Method A\r\n"));
    EXPECT_FALSE(SectionLister::OpensSectionInAnyState("\tSub T ()\n"));
}

} // namespace
} // namespace tk
