// Damaged form files load what can be read, keep every byte, and say on
// which line reading stopped.

#include <gtest/gtest.h>

#include "ide/model/form_file.h"
#include "text/strings.h"

namespace tk::ide {
namespace {

// One damaged file and what the parser has to say about it. The bytes are a std::string because
// some contain NUL characters. The message is matched in part, so its wording around that part may
// change, and the form itself counts as one of the controls.
struct BadCase {
    const char* name;
    std::string bytes;
    // Counted from 1. The empty file uses 0, as it has no line to name.
    long warningLine;
    const char* messagePart;
    bool stops;
    int controls; // blocks read before the stop
};

const std::string kHead = "VERSION 5.00\nBegin VB.Form Form1 \n   Caption         =   \"Form1\"\n";

const BadCase kCases[] = {
    {"BinaryBytesInTheDescription",
     kHead + "   Begin VB.Label Label1 \n      Caption =   \"a\x01\x02\"\n   End\nEnd\n", 5,
     "binary", true, 2},
    {"BinaryFileFromTheStart", std::string("\xFC\x00\x01\x02Form1\n", 10), 1, "binary", true, 0},
    {"MissingEndAtTheEndOfTheFile", kHead + "   Begin VB.Label Label1 \n      Caption =   \"a\"\n",
     5, "End missing for Begin VB.Label Label1 (line 4)", true, 2},
    {"EndPropertyWithoutBeginProperty", kHead + "   EndProperty\nEnd\n", 4, "EndProperty without",
     true, 1},
    {"EndInsideAGroup", kHead + "   BeginProperty Font \n      Name = \"Arial\"\nEnd\n", 6,
     "End inside BeginProperty Font (line 4)", true, 1},
    {"BeginInsideAGroup",
     kHead + "   BeginProperty Font \n   Begin VB.Label L \n   End\n   EndProperty\nEnd\n", 5,
     "Begin inside BeginProperty", true, 1},
    {"GroupNeverClosed", kHead + "   BeginProperty Font \n      Name = \"Arial\"\n", 5,
     "EndProperty missing for BeginProperty Font (line 4)", true, 1},
    {"BeginWithoutName", kHead + "   Begin VB.Label\nEnd\n", 4, "without a class and a name", true,
     1},
    {"TextBeforeTheDescription", "Attribute VB_Name = \"Module1\"\nSub Main()\nEnd Sub\n", 1,
     "expected \"Begin\"", true, 0},
    {"EmptyFile", "", 0, "no form description", true, 0},
    // 100,000 nested blocks: stopped at a depth no designer makes, not by the stack.
    {"NestedTooDeep",
     kHead +
         [] {
             std::string s;
             for (int i = 0; i < 100000; ++i)
                 s += "Begin VB.PictureBox P" + std::to_string(i) + "\n";
             return s;
         }(),
     203, "blocks nested deeper than 200 levels", true, 200},
    // Not fatal: the line is skipped, the rest is read.
    {"LineThatIsNoProperty", kHead + "   garbage here\n   Top = 5\nEnd\nSub X()\nEnd Sub\n", 4,
     "not a property line", false, 1},
    {"BinaryBytesInTheCode", kHead + "End\nSub X()\n  a = \"\x1A\"\nEnd Sub\n", 6,
     "binary data in the code", false, 1},
};

class FormBadInput : public ::testing::TestWithParam<BadCase> {};

// Runs the same checks on each damaged text. The last warning is the one compared, since a fatal
// problem ends reading and nothing can follow it. Saving must return the input bytes whether or
// not reading stopped.
TEST_P(FormBadInput, ReportsTheLineAndKeepsTheBytes) {
    const BadCase& c = GetParam();
    FormFile form = FormFile::Parse(c.bytes);
    ASSERT_FALSE(form.warnings().empty());
    const FormWarning& w = form.warnings().back();
    EXPECT_EQ(w.line, c.warningLine);
    EXPECT_TRUE(Contains(w.message, c.messagePart)) << w.message;
    EXPECT_EQ(form.stoppedAt().has_value(), c.stops);
    if (c.stops) {
        EXPECT_EQ(*form.stoppedAt(), c.warningLine);
    }
    EXPECT_EQ(static_cast<int>(form.controls().size()), c.controls);
    EXPECT_EQ(form.Save(), c.bytes);
    // Where no block was read there may be no form to ask, so the caption is checked just for the
    // cases that got past the head.
    if (c.controls > 0) {
        EXPECT_EQ(form.form()->GetValue("Caption"), "Form1");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FormBadInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormBadInputEdit, WhatWasReadCanStillBeChanged) {
    std::string bytes =
        kHead + "   Begin VB.Label Label1 \n      Caption =   \"a\"\n"; // no End anywhere
    FormFile form = FormFile::Parse(bytes);
    ASSERT_TRUE(form.stoppedAt());
    form.Find("Label1")->SetValue("Caption", "b");
    form.Find("Label1")->SetValue("Tag", "t");
    // The new line goes after the last property although no End follows it, and saving does not
    // add the missing End lines. With the description never closed, there is no code either.
    EXPECT_EQ(form.Save(), kHead + "   Begin VB.Label Label1 \n      Caption =   \"b\"\n      Tag  "
                                   "           =   \"t\"\n");
    EXPECT_EQ(form.CodeText(), "");
}

TEST(FormBadInputEdit, UnterminatedLastLineStaysUnterminated) {
    std::string bytes = kHead + "   Begin VB.Label Label1 \n      Caption =   \"a\"";
    FormFile form = FormFile::Parse(bytes);
    form.Find("Label1")->SetValue("Caption", "b");
    EXPECT_EQ(form.Save(), kHead + "   Begin VB.Label Label1 \n      Caption =   \"b\"");
    // Adding after a line without a line end has to give that line one first. The new last line
    // then stays without, so the file ends as it did before.
    form.Find("Label1")->SetValue("Tag", "t");
    EXPECT_EQ(
        form.Save(),
        kHead +
            "   Begin VB.Label Label1 \n      Caption =   \"b\"\n      Tag             =   \"t\"");
}

} // namespace
} // namespace tk::ide
