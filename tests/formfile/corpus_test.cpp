// The tools on real saved forms: every .frm of the corpus.

#include "support/corpus.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "form_verify.h"
#include "formfile/form_tools.h"
#include "formfile/line_model.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {
namespace {

namespace fs = std::filesystem;

// Runs the delete, copy and clone tools over real saved forms and checks their results against the
// forms' own lines. CorpusForms loads the files, and ShapeOf maps a form's lines to its top-level
// blocks and its closing line. ExpectedAfterDelete uses that map to work out separately what a
// deletion should leave, so the deletion test does not depend on the tool's own reading of the
// form. HasFormBlock splits the corpus: the first three tests skip the forms without a matching
// block, and the last one takes just those.
struct CorpusForm {
    std::string path;
    std::string bytes;
};

std::vector<CorpusForm> CorpusForms() {
    std::vector<CorpusForm> forms;
    // The directory iterator throws on a missing folder, so a missing corpus gives an empty list
    // instead.
    if (!fs::is_directory(fs::path(TK_CORPUS_DIR) / "vb"))
        return forms;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TK_CORPUS_DIR) / "vb")) {
        if (!entry.is_regular_file() || LCase(entry.path().extension().string()) != ".frm")
            continue;
        // Binary mode keeps the CR LF pairs as stored. A file that cannot be opened yields empty
        // bytes, which HasFormBlock then counts among the older forms.
        std::ifstream in(entry.path(), std::ios::binary);
        forms.push_back(
            {entry.path().string(), std::string(std::istreambuf_iterator<char>(in), {})});
    }
    // Directory order is unspecified. Sorting makes runs repeatable and fixes which forms the copy
    // test pairs as neighbours.
    std::sort(forms.begin(), forms.end(), [](auto& a, auto& b) { return a.path < b.path; });
    return forms;
}

bool HasFormBlock(const std::string& bytes) {
    return Contains(bytes, "Begin VB.Form");
}

// A block placed directly on the form, by line numbers (from 0).
struct TopBlock {
    std::string name;
    std::string kind;
    std::size_t first, last;
    std::vector<std::string> nested; // names of the blocks inside it
};

struct Shape {
    std::vector<TopBlock> blocks;
    std::size_t formEnd = 0; // the form's closing line
};

// Returns the nth word, counted from 1, by taking words off a private copy of the line. In "Begin
// VB.Label L1", word 2 is the kind "VB.Label" and word 3 the name "L1".
std::string Word(const std::string& line, int n) {
    std::string scan = line, word;
    for (int i = 0; i < n; ++i)
        word = GetNextPlainWord(scan, "._");
    return word;
}

Shape ShapeOf(const std::vector<std::string>& lines) {
    Shape shape;
    int depth = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsBlockStart(lines[i])) {
            ++depth;
            if (depth == 2)
                shape.blocks.push_back({Word(lines[i], 3), Word(lines[i], 2), i, i, {}});
            else if (depth > 2)
                shape.blocks.back().nested.push_back(Word(lines[i], 3));
        } else if (IsBlockEnd(lines[i])) {
            if (--depth == 1)
                shape.blocks.back().last = i;
            if (depth == 0) {
                shape.formEnd = i;
                break;
            }
        }
    }
    return shape;
}

// The test runs one way: the word must contain the name. Command10 is tied to Command1, but
// Command1 is not tied to Command10. Empty names are passed over.
bool Tied(const std::string& word, const std::vector<std::string>& names) {
    for (const auto& n : names)
        if (!n.empty() && ContainsNoCase(word, n))
            return true;
    return false;
}

// What deleting `name` should leave: the lines outside every top-level
// block tied to it and outside every procedure tied to it or to a control
// inside such a block.
std::vector<std::string> ExpectedAfterDelete(const std::vector<std::string>& lines,
                                             const Shape& shape, const std::string& name) {
    // Lines are flagged rather than erased, so the line numbers held in the shape stay valid
    // throughout.
    std::vector<bool> removed(lines.size(), false);
    std::vector<std::string> names = {name};
    for (const auto& b : shape.blocks) {
        // Blocks are compared with the chosen name alone. Nested names gathered below widen the
        // search for procedures, but never take out another top-level block.
        if (!Tied(b.name, {name}))
            continue;
        std::fill(removed.begin() + b.first, removed.begin() + b.last + 1, true);
        names.insert(names.end(), b.nested.begin(), b.nested.end());
    }
    for (std::size_t i = shape.formEnd + 1; i < lines.size(); ++i) {
        auto proc = ProcedureName(lines[i]);
        if (!proc || !Tied(*proc, names))
            continue;
        std::size_t j = i;
        // Removes through the procedure's end line, or to the end of the file if there is none.
        // The outer loop then resumes on the line after it.
        while (j < lines.size()) {
            removed[j] = true;
            if (j > i && IsProcedureEnd(lines[j]))
                break;
            ++j;
        }
        i = j;
    }
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!removed[i])
            kept.push_back(lines[i]);
    return kept;
}

TEST(CorpusForms, DeletingEachTopLevelControl) {
    TK_REQUIRE_CORPUS();
    int forms = 0, deletions = 0;
    for (const auto& form : CorpusForms()) {
        if (!HasFormBlock(form.bytes))
            continue;
        SCOPED_TRACE(form.path);
        ++forms;
        std::vector<std::string> lines = test::SplitLines(form.bytes);
        Shape shape = ShapeOf(lines);
        for (const auto& block : shape.blocks) {
            SCOPED_TRACE(block.name);
            std::string out =
                DeleteControls(form.bytes, {block.name}, DeleteScope::ControlsAndCode);
            ++deletions;
            EXPECT_TRUE(test::VerifyForm(out, ExpectedAfterDelete(lines, shape, block.name)));
            // A second check that does not rely on ExpectedAfterDelete: no procedure header left
            // in the output may contain the deleted name.
            for (const auto& line : test::SplitLines(out)) {
                auto proc = ProcedureName(line);
                if (proc) {
                    EXPECT_FALSE(ContainsNoCase(*proc, block.name)) << line;
                }
            }
            // Code only: the description is written whole.
            std::string codeOnly = DeleteControls(form.bytes, {block.name}, DeleteScope::CodeOnly);
            std::vector<std::string> kept = test::SplitLines(codeOnly);
            // The three-iterator std::equal below reads formEnd + 1 lines from the output without
            // checking its length, so a shorter result must stop the test here.
            ASSERT_GT(kept.size(), shape.formEnd);
            EXPECT_TRUE(std::equal(lines.begin(), lines.begin() + shape.formEnd + 1, kept.begin()));
            EXPECT_TRUE(test::IsWellFormedForm(codeOnly));
        }
    }
    // Fourteen forms of the corpus have a "Begin VB.Form" block; three are older.
    EXPECT_EQ(forms, 14);
    // Guards against a loop that passes because it found hardly any blocks to delete.
    EXPECT_GT(deletions, 100);
}

TEST(CorpusForms, CopyingAControlIntoAnotherForm) {
    TK_REQUIRE_CORPUS();
    std::vector<CorpusForm> forms;
    for (auto& f : CorpusForms())
        if (HasFormBlock(f.bytes))
            forms.push_back(std::move(f));
    // With a single form, the wrap-around below would pair it with itself as both source and
    // target.
    ASSERT_GE(forms.size(), 2u);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const auto& source = forms[i];
        const auto& target = forms[(i + 1) % forms.size()];
        SCOPED_TRACE(source.path + " into " + target.path);
        Shape shape = ShapeOf(test::SplitLines(source.bytes));
        // Menus are left out of the selection because the MenuCopy argument decides whether they
        // come along.
        std::vector<std::string> controls;
        for (const auto& b : shape.blocks)
            if (b.kind != "VB.Menu")
                controls.push_back(b.name);
        for (auto menus : {MenuCopy::Leave, MenuCopy::CopyAll}) {
            std::string out = CopyControls(source.bytes, target.bytes, controls, menus);
            EXPECT_TRUE(test::IsWellFormedForm(out));
            // The target's lines must all survive in their order. This also means the output has
            // at least as many lines, which the unsigned subtraction below needs.
            EXPECT_TRUE(test::IsSubsequence(test::SplitLines(target.bytes), test::SplitLines(out)));
            // Every chosen block arrives whole, each inserted text with one
            // empty line after it.
            std::size_t blockLines = 0;
            bool anyControl = false, anyMenu = false;
            for (const auto& b : shape.blocks) {
                bool menu = b.kind == "VB.Menu";
                if (menu && menus == MenuCopy::Leave)
                    continue;
                blockLines += b.last - b.first + 1;
                (menu ? anyMenu : anyControl) = true;
            }
            std::size_t grown =
                test::SplitLines(out).size() - test::SplitLines(target.bytes).size();
            // The flags add 0 or 1 each. A three-line control and a two-line menu need at least 5
            // + 1 + 1 = 7 new lines under CopyAll, but 3 + 1 = 4 under Leave. Further added lines
            // are allowed.
            EXPECT_GE(grown, blockLines + anyControl + anyMenu);
        }
    }
}

TEST(CorpusForms, CloningEachForm) {
    TK_REQUIRE_CORPUS();
    for (const auto& form : CorpusForms()) {
        if (!HasFormBlock(form.bytes))
            continue;
        SCOPED_TRACE(form.path);
        CloneResult clone =
            CloneForm(form.bytes, form.path, "/tmp/elsewhere/CLONED.FRM", "frmCloned");
        EXPECT_TRUE(test::IsWellFormedForm(clone.bytes));
        std::vector<std::string> out = test::SplitLines(clone.bytes);
        // Cloning may rewrite text within lines but must not add or drop any. The count below
        // matches whole lines, so the renamed header must appear exactly once with nothing after
        // the name.
        EXPECT_EQ(out.size(), test::SplitLines(form.bytes).size());
        EXPECT_EQ(std::count(out.begin(), out.end(), "Begin VB.Form frmCloned"), 1);
    }
}

TEST(CorpusForms, OlderFormatIsRefusedByEveryTool) {
    TK_REQUIRE_CORPUS();
    int older = 0;
    for (const auto& form : CorpusForms()) {
        if (HasFormBlock(form.bytes))
            continue;
        SCOPED_TRACE(form.path);
        ++older;
        EXPECT_THROW(DeleteControls(form.bytes, {"Command1"}, DeleteScope::ControlsAndCode),
                     FormFileError);
        // The same older form serves as source and target, so this shows a refusal without telling
        // which side caused it.
        EXPECT_THROW(CopyControls(form.bytes, form.bytes, {"Command1"}, MenuCopy::Leave),
                     FormFileError);
        EXPECT_THROW(CloneForm(form.bytes, "A.FRM", "B.FRM", "B"), FormFileError);
    }
    EXPECT_EQ(older, 3);
}

} // namespace
} // namespace tk
