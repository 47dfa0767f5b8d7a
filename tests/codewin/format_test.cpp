// The whole-file formatter: one row per construct, each checked for the
// layout it gives and that formatting that layout again changes nothing.

#include "codewin/format_module.h"

#include <gtest/gtest.h>

#include "support/case_table.h"
#include <string>
#include <vector>

using namespace tk;

namespace {

// Checks the module formatter's layout on small pieces of Visual Basic, one table row per
// construct, and then on cases that need exact bytes: mixed line ends, form descriptions, very
// deep nesting and code handed over in pieces. A row's lines are joined with CR LF, formatted and
// compared with the expected lines joined in the same way. The result is then formatted once more
// and must not change. The tests after the table write their line ends out, because the formatter
// has to keep each of them as it was.
struct FormatCase {
    const char* name;
    std::vector<std::string> in;       // lines, each ended by CR LF
    std::vector<std::string> expected; // the same lines formatted
    // Blanks per level. Rows that leave it out are formatted with 4.
    int width = 4;
};

TK_NAMED_ROW(FormatCase)

std::string Join(const std::vector<std::string>& lines) {
    // The last line gets a CR LF as well, so the table itself has no text without a final line
    // end; the separate tests below cover that.
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Formatting must be a fixed point: what it gives, it gives again.
void VerifyStable(const std::string& formatted, const FormatOptions& options) {
    // Rows that expect a wrong layout are caught here too: if the formatter would move a line of
    // its own output, the layout is not one it can settle on.
    EXPECT_EQ(FormatModule(formatted, options), formatted) << "formatting again changes it";
}

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, Table) {
    const auto& c = GetParam();
    FormatOptions options;
    options.width = c.width;
    // The input and the expected text go through the same Join, so a difference in the comparison
    // comes from the layout and not from line ends.
    std::string out = FormatModule(Join(c.in), options);
    EXPECT_EQ(out, Join(c.expected));
    VerifyStable(out, options);
}

// Some rows are easier to follow with numbers. In next_closes_each_variable, "Next j, i" closes
// two loops, so it stands at the outer For's 4 blanks. Cases sit one level inside Select Case and
// their statements two. A continuation moves as far as its statement: "x = F(1, _" goes from 8
// blanks to 4, so "2)" goes from 14 to 10. One that starts no deeper than its statement, like "b
// Then", is put one level further in, at 8. Colons inside strings and date literals do not split
// statements.
INSTANTIATE_TEST_SUITE_P(
    Constructs, Format,
    ::testing::Values(
        FormatCase{"module_level_at_column_0",
                   {"    Option Explicit", "  Dim x As Long", "", "   Private y%"},
                   {"Option Explicit", "Dim x As Long", "", "Private y%"}},
        FormatCase{"procedure_body_one_level_in",
                   {"Private Sub Form_Load()", "x = 1", "   End Sub",
                    "  Public Function F() As "
                    "Long",
                    "F = 2", "End Function"},
                   {"Private Sub Form_Load()", "    x = 1", "End Sub",
                    "Public Function F() As Long", "    F = 2", "End Function"}},
        FormatCase{"property_static_friend_headers",
                   {"Public Property Get Name() As String", "Name = n", "End Property",
                    "Static Sub S()", "Static k As Long", "End Sub", "Friend Sub T()", "k = 1",
                    "End Sub"},
                   {"Public Property Get Name() As String", "    Name = n", "End Property",
                    "Static Sub S()", "    Static k As Long", "End Sub", "Friend Sub T()",
                    "    k = 1", "End Sub"}},
        FormatCase{"declare_and_event_are_not_headers",
                   {"Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
                    "Public Event Changed()", "Dim z"},
                   {"Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
                    "Public Event Changed()", "Dim z"}},
        FormatCase{"nested_blocks",
                   {"Sub A()", "For i = 1 To 3", "If i > 1 Then", "Do While x", "With y", ".z = 1",
                    "End With", "Loop", "ElseIf i = 0 Then", "While q", "Wend", "Else", "Do",
                    "Loop Until x", "End If", "Next i", "End Sub"},
                   {"Sub A()", "    For i = 1 To 3", "        If i > 1 Then",
                    "            Do While x", "                With y",
                    "                    .z = 1", "                End With", "            Loop",
                    "        ElseIf i = 0 Then", "            While q", "            Wend",
                    "        Else", "            Do", "            Loop Until x", "        End If",
                    "    Next i", "End Sub"}},
        FormatCase{"select_case_levels",
                   {"Sub A()", "Select Case k", "Case 1", "x = 1", "Case 2, 3", "Case Else",
                    "x = 0", "End Select", "End Sub"},
                   {"Sub A()", "    Select Case k", "        Case 1", "            x = 1",
                    "        Case 2, 3", "        Case Else", "            x = 0", "    End Select",
                    "End Sub"}},
        FormatCase{"single_line_if_opens_nothing",
                   {"Sub A()", "If x Then y = 1 Else y = 2", "If x Then: y = 1",
                    "If x Then ' opens", "y = 3", "End If", "End Sub"},
                   {"Sub A()", "    If x Then y = 1 Else y = 2", "    If x Then: y = 1",
                    "    If x Then ' opens", "        y = 3", "    End If", "End Sub"}},
        FormatCase{"statements_after_colons",
                   {"Sub A()", "For i = 1 To 3: s = s + i: Next", "Do: n = n + 1: Loop Until n",
                    "x = \"a:b\": If x Then", "y = #10:30:00 AM#: For j = 1 To 2", "Next j",
                    "End If", "End Sub"},
                   {"Sub A()", "    For i = 1 To 3: s = s + i: Next",
                    "    Do: n = n + 1: Loop Until n", "    x = \"a:b\": If x Then",
                    "        y = #10:30:00 AM#: For j = 1 To 2", "        Next j", "    End If",
                    "End Sub"}},
        FormatCase{"next_closes_each_variable",
                   {"Sub A()", "For i = 1 To 2", "For j = 1 To 2", "Next j, i", "x = 1", "End Sub"},
                   {"Sub A()", "    For i = 1 To 2", "        For j = 1 To 2", "    Next j, i",
                    "    x = 1", "End Sub"}},
        FormatCase{"type_and_enum_members_one_level_in",
                   {"Private Type Point", "x As Long", "  y As Long", "End Type",
                    "Public Enum Colour", "Red = 1", "End Enum", "Type T", "a As String * 4",
                    "End Type"},
                   {"Private Type Point", "    x As Long", "    y As Long", "End Type",
                    "Public Enum Colour", "    Red = 1", "End Enum", "Type T",
                    "    a As String * 4", "End Type"}},
        FormatCase{"continuations_move_with_their_statement",
                   {"Sub A()", "        x = F(1, _", "              2)", "If a And _", "b Then",
                    "MsgBox \"x\", _", "  vbOK", "End If", "End Sub"},
                   {"Sub A()", "    x = F(1, _", "          2)", "    If a And _", "        b Then",
                    "        MsgBox \"x\", _", "          vbOK", "    End If", "End Sub"}},
        FormatCase{"continued_header",
                   {"Public Function F(a As Long, _", "                  b As Long) As Long",
                    "F = a", "End Function"},
                   {"Public Function F(a As Long, _", "                  b As Long) As Long",
                    "    F = a", "End Function"}},
        FormatCase{"labels_at_column_0",
                   {"Sub A()", "On Error GoTo Oops", "If x Then", "Retry:", "x = 0", "End If",
                    "Exit Sub", "  Oops: MsgBox 1", "100 Resume Next", "End Sub"},
                   {"Sub A()", "    On Error GoTo Oops", "    If x Then", "Retry:", "        x = 0",
                    "    End If", "    Exit Sub", "Oops: MsgBox 1", "100 Resume Next", "End Sub"}},
        FormatCase{"else_colon_is_no_label",
                   {"Sub A()", "If x Then", "y = 1", "Else: y = 2", "End If", "End Sub"},
                   {"Sub A()", "    If x Then", "        y = 1", "    Else: y = 2", "    End If",
                    "End Sub"}},
        FormatCase{"directives_at_column_0_and_branches_from_one_level",
                   {"#If Win32 Then", "  Private Sub Go(ByVal h As Long)", "#Else",
                    "  Private Sub Go(ByVal h As Integer)", "#End If", "  #If DEBUG Then",
                    "Debug.Print h", "  #End If", "End Sub", "  #Const X = 1"},
                   {"#If Win32 Then", "Private Sub Go(ByVal h As Long)", "#Else",
                    "Private Sub Go(ByVal h As Integer)", "#End If", "#If DEBUG Then",
                    "    Debug.Print h", "#End If", "End Sub", "#Const X = 1"}},
        FormatCase{"comments_at_their_level_trailing_blanks_trimmed",
                   {"' module  ", "Sub A()", "' first column", "\tx = 1 ' why  \t", "Rem old style",
                    "   ", "End Sub"},
                   {"' module", "Sub A()", "    ' first column", "    x = 1 ' why",
                    "    Rem old style", "", "End Sub"}},
        FormatCase{"keywords_in_any_case",
                   {"SUB A()", "if x then", "for i = 1 to 2", "next", "end if", "END SUB"},
                   {"SUB A()", "    if x then", "        for i = 1 to 2", "        next",
                    "    end if", "END SUB"}},
        FormatCase{"unbalanced_closers_do_not_go_below_0",
                   {"End If", "Next", "Sub A()", "End If", "x = 1", "End Sub"},
                   {"End If", "Next", "Sub A()", "    End If", "    x = 1", "End Sub"}},
        FormatCase{"an_unclosed_procedure_ends_at_the_next_header",
                   {"Sub A()", "If x Then", "Sub B()", "y = 1", "End Sub"},
                   {"Sub A()", "    If x Then", "Sub B()", "    y = 1", "End Sub"}},
        FormatCase{"width_2",
                   {"Sub A()", "If x Then", "y = 1", "End If", "End Sub"},
                   {"Sub A()", "  If x Then", "    y = 1", "  End If", "End Sub"},
                   2}),
    tk::test::RowName());

// Covers what has to pass through untouched next to what is laid out, all in one file with both
// kinds of line end.
TEST(FormatModule, KeepsHeaderAttributesAndEachLineEnd) {
    // The description holds traps: a caption that reads like an If, a nested End, and blanks at
    // the ends of lines. Below it, the Option line has trailing blanks and ends in LF alone, an
    // Attribute line stands inside a procedure, and the last line has no line end.
    const std::string form = "VERSION 5.00\r\n"
                             "Begin VB.Form Form1 \r\n"
                             "   Caption         =   \"If x Then\"\r\n"
                             "   Begin VB.CommandButton Command1 \r\n"
                             "   End\r\n"
                             "End\r\n"
                             "Attribute VB_Name = \"Form1\"\r\n"
                             "Attribute VB_Exposed = False\r\n"
                             "Option Explicit  \n"
                             "Public Property Get V() As Long\r\n"
                             "Attribute V.VB_UserMemId = 0\r\n"
                             "V = 1\n"
                             "End Property";
    // The description keeps even its trailing blanks, while those after Option Explicit go. The
    // Attribute line in the property stays in the first column, although the statement after it is
    // one level in.
    const std::string expected = "VERSION 5.00\r\n"
                                 "Begin VB.Form Form1 \r\n"
                                 "   Caption         =   \"If x Then\"\r\n"
                                 "   Begin VB.CommandButton Command1 \r\n"
                                 "   End\r\n"
                                 "End\r\n"
                                 "Attribute VB_Name = \"Form1\"\r\n"
                                 "Attribute VB_Exposed = False\r\n"
                                 "Option Explicit\n"
                                 "Public Property Get V() As Long\r\n"
                                 "Attribute V.VB_UserMemId = 0\r\n"
                                 "    V = 1\n"
                                 "End Property";
    EXPECT_EQ(FormatModule(form, {}), expected);
    // Formats the expected text rather than the output; the two are the same when the check above
    // holds.
    VerifyStable(expected, {});
}

// A crafted nest stops going deeper at 64 levels: the output stays linear.
TEST(FormatModule, DeepNestsStopAtALevelCap) {
    // The procedure is level 1, so the first For has 4 blanks and the 64th has 256. The remaining
    // ones stay at 256.
    std::string nest = "Sub A()\r\n";
    for (int i = 0; i < 5000; ++i)
        nest += "For i = 1 To 2\r\n";
    std::string out = FormatModule(nest, {});
    // The allowance is 64 levels of 4 blanks for each of the 5001 lines, 1,280,256 bytes in all.
    // Without a cap the blanks alone would come to 4 * (1 + 2 + ... + 5000), about 50 million
    // bytes.
    EXPECT_LT(out.size(), nest.size() + 5001u * 64 * 4);
    // The line break in front makes this exactly 256 blanks, so the cap is really reached and not
    // set lower.
    EXPECT_NE(out.find("\r\n" + std::string(256, ' ') + "For"), std::string::npos);
    // One blank more in a row would mean a line beyond level 64.
    EXPECT_EQ(out.find(std::string(257, ' ')), std::string::npos);
    VerifyStable(out, {});
}

TEST(FormatModule, ModuleNameLineStays) {
    // A standard module has no VERSION line or description, only the Attribute line, which must
    // not keep the code after it from being formatted. The LF line ends stay LF.
    const std::string bas = "Attribute VB_Name = \"Module1\"\n  Option Explicit\n";
    EXPECT_EQ(FormatModule(bas, {}), "Attribute VB_Name = \"Module1\"\nOption Explicit\n");
}

TEST(FormatModule, AnOpenDescriptionLeavesTheFileAsItWas) {
    // The form's Begin has no matching End, so there is no place where the code surely starts. The
    // indented Sub at the end shows the result: it would move to the first column if any of this
    // were formatted.
    const std::string broken = "VERSION 5.00\r\nBegin VB.Form Form1\r\n   Caption = \"x\"\r\n"
                               "  Sub A()\r\n";
    EXPECT_EQ(FormatModule(broken, {}), broken);
}

// Code with what a reader of pieces must carry from one to the next:
// statements continued over several lines, an Attribute line one of them
// runs into, a label, colons (one on a continued line, ending a statement
// there), comments, tabs and both line ends.
const std::string kCarried = "Sub A()\r\n"
                             "If x Then _\n"
                             "\t  y = 1 _\r\n"
                             "   Else z = 2\r\n"
                             "Retry: For i = 1 To 2: Do\r\n"
                             "Loop: Next ' done\n"
                             "x = F(a, _\r\n"
                             "Attribute A.VB_UserMemId = 0\r\n"
                             "For j = 1 To _\r\n"
                             "  2: Next j\r\n"
                             "  Select Case x\r\n"
                             "Case 1: y = 2\r\n"
                             "End Select\r\n"
                             "End Sub _";

// Unlike the table's lines, these keep their line ends, so joined together they give the text
// again byte for byte. They are views into the text, which must outlive them; kCarried does, being
// a constant of the file.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t lf = text.find('\n', pos);
        std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(pos, next - pos));
        pos = next;
    }
    return lines;
}

// Fed a line at a time (each piece gone once handed over), the formatter
// gives what it gives for the whole code; only where told does an
// Attribute line a statement runs into stay as it stands.
TEST(CodeFormatter, PiecesGiveWhatTheWholeDoes) {
    const std::vector<std::string_view> lines = LinesOf(kCarried);
    // The same pieces are fed in both modes, and only the treatment of the Attribute line inside a
    // continued statement may differ.
    for (bool keep : {false, true}) {
        std::string out;
        // The callback copies each piece into out at once, so nothing here depends on how long the
        // formatter's views stay valid. The variable out is declared first because the callback
        // refers to it.
        CodeFormatter formatter(
            {}, [&](std::string_view piece) { out.append(piece); }, keep);
        // Leaves the last line for Finish. Written as i + 1 < size(), the condition cannot wrap
        // around on an empty list.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            std::string piece(lines[i]); // dies after the call, as a read block does
            formatter.Lines(piece);
            // Overwrites the bytes in place. If the formatter had kept a view of the piece instead
            // of a copy of what it needs, question marks could turn up in the output.
            piece.assign(piece.size(), '?');
        }
        // The last piece ends in a continuation mark with no line end and nothing after it, so the
        // formatter has to write out a statement that is still open.
        formatter.Finish(lines.back());
        // The same code in a single call is the reference when Attribute lines are not kept.
        const std::string whole = FormatCode(kCarried, {});
        if (!keep) {
            EXPECT_EQ(out, whole);
            continue;
        }
        // The first statement moves by 4: its second line goes from 6 columns, a tab counted as 4
        // plus two blanks, to 10, and its third from 3 to 7. It is a single-line If spread over
        // three lines, so it opens no block. The label's line opens For and Do, which puts Loop at
        // 8 blanks, one level inside the For, and the Next after it returns to the procedure's
        // level. The "Next j" on a continued line closes its loop too, so Select Case stands at 4.
        const std::string kept = "Sub A()\r\n"
                                 "    If x Then _\n"
                                 "          y = 1 _\r\n"
                                 "       Else z = 2\r\n"
                                 "Retry: For i = 1 To 2: Do\r\n"
                                 "        Loop: Next ' done\n"
                                 "    x = F(a, _\r\n"
                                 "Attribute A.VB_UserMemId = 0\r\n"
                                 "    For j = 1 To _\r\n"
                                 "      2: Next j\r\n"
                                 "    Select Case x\r\n"
                                 "        Case 1: y = 2\r\n"
                                 "    End Select\r\n"
                                 "End Sub _";
        EXPECT_EQ(out, kept);
        // Makes sure the sample can tell the two modes apart. The Attribute line has no blanks of
        // its own, so as an ordinary continuation it would be pushed in beyond "x = F(a, _"
        // instead of staying in the first column.
        EXPECT_NE(whole, kept) << "the Attribute line goes one level in when not kept";
    }
}

} // namespace
