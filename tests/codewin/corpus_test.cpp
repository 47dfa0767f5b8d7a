// Real modules from the corpus through the text commands, checked against
// properties that hold whatever the level rules decide.

#include "codewin/format_module.h"
#include "codewin/text_commands.h"
#include "support/corpus.h"
#include "text/strings.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace tk;

namespace {

// Runs real Visual Basic modules through the indent, comment, uncomment and format commands and
// checks properties rather than fixed output, such as code kept in order and a second run changing
// nothing. The helpers read a file as bytes, split it into lines and join them with CR LF, the
// form the text commands are given here. The indent test first drops the form or class
// description, while the comment test takes the whole file. The last test walks the corpus
// directory and hands each module to the formatter with its own line ends.
std::string ReadCorpus(const std::string& relative) {
    std::ifstream file(std::string(TK_CORPUS_DIR) + "/vb/" + relative, std::ios::binary);
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failed open the result is an empty string.
    EXPECT_TRUE(file) << relative;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The file's lines as the add-in's clipboard would hold them.
std::vector<std::string> FileLines(const std::string& bytes) {
    // Splits at LF and drops one CR before it. For example, "a\r\n\nb" gives "a", "" and "b". A
    // line end at the very end of the file starts no further line.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t lf = bytes.find('\n', pos);
        std::size_t end = lf == std::string::npos ? bytes.size() : lf;
        // The test end > pos keeps an empty line from looking at the byte before it, which belongs
        // to the previous line.
        std::size_t cut = end > pos && bytes[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(bytes.substr(pos, cut - pos));
        pos = lf == std::string::npos ? bytes.size() : lf + 1;
    }
    return lines;
}

// The last line gets a CR LF too, whether or not the file had one. A start at or past the end
// gives an empty text.
std::string JoinCrLf(const std::vector<std::string>& lines, std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < lines.size(); ++i)
        text += lines[i] + "\r\n";
    return text;
}

// The code after a form's or class's description and the Attribute lines.
std::string CodeSection(const std::string& bytes) {
    auto lines = FileLines(bytes);
    std::size_t i = 0;
    if (!lines.empty() && StartsWith(lines[0], "VERSION")) {
        // Only an End in the first column closes the description; the End of a nested control is
        // indented and does not match. Without a closing End, i runs past the last line and the
        // result is empty.
        while (i < lines.size() && lines[i] != "End" && lines[i] != "END")
            ++i;
        ++i;
    }
    while (i < lines.size() && StartsWith(lines[i], "Attribute "))
        ++i;
    return JoinCrLf(lines, i);
}

// Counts spaces only, not tabs. A line of nothing but spaces counts in full.
std::size_t Blanks(std::string_view line) {
    std::size_t n = line.find_first_not_of(' ');
    return n == std::string_view::npos ? line.size() : n;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    long count = CountLines(text);
    // The same cursor goes into each call, and the lines are asked for in rising order, counted
    // from 1.
    LineCursor cursor;
    for (long n = 1; n <= count; ++n)
        lines.push_back(GetLine(text, n, cursor));
    return lines;
}

class CorpusModule : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusModule, IndentChangesOnlyIndentation) {
    TK_REQUIRE_CORPUS();
    std::string code = CodeSection(ReadCorpus(GetParam()));
    // Keeps the test from passing on an unreadable or nearly empty file.
    ASSERT_GT(CountLines(code), 20);
    auto in = Lines(code);
    // At width 1 the number of leading blanks is the level itself, which makes this the reference
    // for the other widths.
    auto byOne = Lines(IndentText(code, 1));
    for (int width : {3, 4}) {
        SCOPED_TRACE("width " + std::to_string(width));
        std::string out = IndentText(code, width);
        // Without this check, size() - 2 below would wrap around on a shorter text.
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
        EXPECT_EQ(out.find('\t'), std::string::npos);
        auto lines = Lines(out);
        // The loop uses one index for all three lists, so their sizes have to agree first.
        ASSERT_EQ(lines.size(), in.size());
        ASSERT_EQ(byOne.size(), in.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + in[i]);
            std::size_t blanks = Blanks(lines[i]);
            EXPECT_EQ(Trim(lines[i]), Trim(in[i])) << "the code itself is kept, in order";
            EXPECT_EQ(blanks % width, 0u);
            // A line at level 2 has 2 blanks in byOne, so it must have 6 at width 3 and 8 at width
            // 4.
            EXPECT_EQ(blanks, width * Blanks(byOne[i])) << "levels do not depend on the width";
            std::string_view content = std::string_view(lines[i]).substr(blanks);
            for (std::string_view header : {"Sub ", "Function ", "Private Sub ", "Public Sub ",
                                            "Private Function ", "Public Function "}) {
                if (StartsWith(content, header)) {
                    EXPECT_EQ(blanks, 0u) << "a header starts at 0";
                }
            }
        }
        EXPECT_EQ(IndentText(out, width), out) << "indenting again changes nothing";
    }
}

TEST_P(CorpusModule, CommentCoversEveryLineAndUncommentUndoesIt) {
    TK_REQUIRE_CORPUS();
    std::string text = JoinCrLf(FileLines(ReadCorpus(GetParam())));
    std::string commented = CommentText(text);
    auto in = Lines(text);
    auto out = Lines(commented);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Only a truly empty line stays without a quote. A line of spaces gets one after its last
        // space, because Blanks counts the whole line.
        if (in[i].empty()) {
            EXPECT_EQ(out[i], "");
            continue;
        }
        std::size_t blanks = Blanks(in[i]);
        EXPECT_EQ(Blanks(out[i]), blanks) << in[i];
        EXPECT_EQ(out[i].substr(blanks, 1), "'") << in[i];
    }
    // This also requires that a line which was a comment already gains a second quote; otherwise
    // uncommenting would strip its own.
    EXPECT_EQ(UncommentText(commented), text);
}

INSTANTIATE_TEST_SUITE_P(Vb, CorpusModule,
                         ::testing::Values("onlyuser-Dex3d/Math.bas", "onlyuser-Dex3d/3D.bas",
                                           "vimac-NetCaravel3/modules/Modules.bas",
                                           "vimac-NetCaravel3/forms/frmMain.frm",
                                           "tannerhelland-Hidden-Markov-model/frmHMM.frm",
                                           "tannerhelland-Hidden-Markov-model/pdOpenSaveDialog.cls",
                                           "jalbam-vb3-tablaboom/H9E1.FRM"),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so a file such as 3D.bas appears as 3D_bas.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!IsLetterChar(std::string_view(&c, 1)) &&
                                     !IsDigitChar(std::string_view(&c, 1)))
                                     c = '_';
                             return name;
                         });

// Every module file of the corpus: formatting again changes nothing, and
// each line keeps its text between its first and last non-blank and its
// line end, so the module means what it did.
TEST(CorpusFormat, FixedPointThatChangesOnlyLeadingAndTrailingBlanks) {
    TK_REQUIRE_CORPUS();
    // In upper case, because the extension is raised to upper case before the lookup; .frm and
    // .FRM both match.
    const std::vector<std::string> kinds = {".BAS", ".CLS", ".FRM", ".CTL", ".PAG", ".DOB", ".DSR"};
    std::size_t files = 0, changed = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(TK_CORPUS_DIR) + "/vb")) {
        std::string ext = UCase(entry.path().extension().string());
        if (!entry.is_regular_file() || std::find(kinds.begin(), kinds.end(), ext) == kinds.end())
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::string once = FormatModule(bytes, {});
        EXPECT_EQ(FormatModule(once, {}), once);
        ++files;
        changed += once != bytes;
        // Walks both texts line by line in step, a in the original and b in the formatted one.
        std::size_t a = 0, b = 0;
        while (a < bytes.size() && b < once.size()) {
            std::size_t ea = bytes.find('\n', a), eb = once.find('\n', b);
            // Moves past the LF, so that each view includes its own line end and the next line
            // starts right there.
            ea = ea == std::string::npos ? bytes.size() : ea + 1;
            eb = eb == std::string::npos ? once.size() : eb + 1;
            std::string_view la(bytes.data() + a, ea - a), lb(once.data() + b, eb - b);
            auto core = [](std::string_view l) {
                std::size_t from = l.find_first_not_of(" \t\r\n");
                std::size_t to = l.find_last_not_of(" \t\r\n");
                return from == std::string_view::npos ? std::string_view()
                                                      : l.substr(from, to - from + 1);
            };
            // The length of the line end: 2 for CR LF, 1 for LF and 0 for a last line without one.
            // Compared apart from the core, which strips both characters.
            auto end = [](std::string_view l) {
                return l.ends_with("\r\n") ? 2 : l.ends_with("\n") ? 1 : 0;
            };
            ASSERT_EQ(core(la), core(lb)) << la;
            ASSERT_EQ(end(la), end(lb)) << la;
            a = ea;
            b = eb;
        }
        // The loop stops as soon as either text is used up. Both must end together, or lines were
        // added or lost at the end.
        EXPECT_EQ(a, bytes.size());
        EXPECT_EQ(b, once.size());
    }
    // A missing or nearly empty directory would otherwise pass without checking a thing.
    EXPECT_GT(files, 30u);
    EXPECT_GT(changed, 0u) << "some corpus file is not laid out as the formatter would";
    std::printf("formatted %zu corpus files, %zu changed\n", files, changed);
}

} // namespace
