/*
 * Supplies one sample form as an ordered list of named groups of lines, and picks lines out of
 * such a list by name. The selecting functions walk the pieces from first to last, so their
 * results follow the form's order and not the order in which the caller lists the names. A name
 * that matches no piece is passed over silently. The sample itself is one shared constant, so a
 * test that needs a variant has to copy it first.
 */
#include "form_fixture.h"

#include <algorithm>

namespace tk::test {

// Several names overlap on purpose of matching: Command1 is contained in Command10 and in
// cmdCommand1Helper. Other pieces hold lines that resemble block ends, such as End If, End Select
// and the bare End statement inside mnuFileExit_Click. The list is built on the first call and
// lives until the program ends, so the returned reference stays valid.
const Pieces& SampleForm() {
    static const Pieces pieces = {
        {"head",
         {"VERSION 4.00", "Begin VB.Form Form1 ", "   Caption         =   \"Main\"",
          "   BeginProperty Font ", "      name            =   \"MS Sans Serif\"", "   EndProperty",
          "   LinkTopic       =   \"Form1\""}},
        {"frame",
         {"   Begin VB.Frame Frame1 ", "      Caption         =   \"Frame1\"",
          "      BeginProperty Font ", "         name            =   \"Arial\"",
          "      EndProperty", "      Begin VB.CommandButton cmdInner ",
          "         Caption         =   \"Inner\"", "      End", "   End"}},
        {"command1",
         {"   Begin VB.CommandButton Command1 ", "      Caption         =   \"Command1\"",
          "   End"}},
        {"command10",
         {"   Begin VB.CommandButton Command10 ", "      Caption         =   \"Command10\"",
          "   End"}},
        {"text1", {"   Begin VB.TextBox Text1 ", "      Text            =   \"Text1\"", "   End"}},
        {"menus",
         {"   Begin VB.Menu mnuFile ", "      Caption         =   \"&File\"",
          "      Begin VB.Menu mnuFileExit ", "         Caption         =   \"E&xit\"", "      End",
          "   End"}},
        {"formEnd",
         {"End", "Attribute VB_Name = \"Form1\"", "Option Explicit", "Dim counter As Integer", ""}},
        {"Command1_Click",
         {"Private Sub Command1_Click ()   ", "   If counter > 0 Then", "      counter = 0",
          "   End If", "End Sub"}},
        {"Command10_Click", {"Private Sub Command10_Click ()", "End Sub"}},
        {"static", {"Private Static Sub Command1_GotFocus ()", "   counter = 1", "End Sub"}},
        {"cmdInner_Click",
         {"Sub cmdInner_Click ()", "   Select Case counter", "   End Select", "End Sub"}},
        {"Text1_Change", {"Private Sub Text1_Change ()", "End Sub"}},
        {"comment", {"", "' helpers"}},
        {"helper", {"Function cmdCommand1Helper () As Integer", "End Function"}},
        {"mnuFileExit_Click", {"Private Sub mnuFileExit_Click ()", "   End", "End Sub"}},
    };
    return pieces;
}

// A piece is taken when its exact name is in the list. Asking for text1 and then head still gives
// the lines of head first.
std::vector<std::string> LinesOf(const Pieces& pieces, const std::vector<std::string>& only) {
    std::vector<std::string> lines;
    for (const auto& [name, text] : pieces)
        if (std::find(only.begin(), only.end(), name) != only.end())
            lines.insert(lines.end(), text.begin(), text.end());
    return lines;
}

// Leaving out nothing keeps every piece, which gives the complete form.
std::vector<std::string> AllLines(const Pieces& pieces) {
    return LinesWithout(pieces, {});
}

// States the result expected of a deletion: leaving out command1 and Command1_Click gives the form
// without that button and its click procedure, while command10 stays because names are compared
// whole.
std::vector<std::string> LinesWithout(const Pieces& pieces, const std::vector<std::string>& left) {
    std::vector<std::string> lines;
    for (const auto& [name, text] : pieces)
        if (std::find(left.begin(), left.end(), name) == left.end())
            lines.insert(lines.end(), text.begin(), text.end());
    return lines;
}

// Returns a copy of the first piece with this name. An unknown name gives an empty list and no
// error, so a misspelt name looks like a piece without lines.
std::vector<std::string> Piece(const Pieces& pieces, const std::string& name) {
    for (const auto& [n, text] : pieces)
        if (n == name)
            return text;
    return {};
}

} // namespace tk::test
