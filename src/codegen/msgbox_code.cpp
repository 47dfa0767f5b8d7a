/*
 * Turns a MsgBoxDesign into a style number, a preview text and Basic source, without keeping any
 * state. Preview and source both take the message apart with MessageLines, so they break it at the
 * same places; the source then joins the pieces with Chr(10) where the preview uses CR LF.
 */
#include "codegen/msgbox_code.h"

#include "codegen/basic_literal.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

// The If block that tests the function's answer, per button set.
std::vector<const char*> AnswerSkeleton(int buttonSet) {
    // The last answer of a set falls to Else without a test, so two buttons need one comparison
    // and three need two.
    switch (buttonSet) {
    case msgbox::OkCancel:
        return {"If iRV = 1 Then", "   ' Ok Code goes here", "Else", "   ' Cancel code goes here",
                "End If"};
    case msgbox::AbortRetryIgnore:
        return {"If iRV = 3 Then",
                "   ' Abort Code goes here",
                "ElseIf iRV = 4 Then",
                "   ' Retry code goes here",
                "Else",
                "   ' Cancel code goes here",
                "End If"};
    case msgbox::YesNoCancel:
        return {"If iRV = 6 Then",
                "   ' Yes Code goes here",
                "ElseIf iRV = 7 Then",
                "   ' No code goes here",
                "Else",
                "   ' Cancel code goes here",
                "End If"};
    case msgbox::YesNo:
        return {"If iRV = 6 Then", "   ' Yes Code goes here", "Else", "   ' No code goes here",
                "End If"};
    case msgbox::RetryCancel:
        return {"If iRV = 4 Then", "   ' Retry Code goes here", "Else",
                "   ' Cancel code goes here", "End If"};
    // A lone Ok button leaves nothing to decide, so no If block is written.
    default:
        return {};
    }
}

} // namespace

int MsgBoxStyle(const MsgBoxDesign& design) {
    // The parts can simply be added because their values do not overlap: sets run from 0 to 5,
    // icons from 16 to 64, and system modal is 4096. Yes, No with the question icon gives 4 + 0 +
    // 32 = 36.
    return design.buttonSet + design.modalValue + (design.modalValue > 0 ? 0 : design.iconValue);
}

std::vector<std::string> MessageLines(std::string_view message) {
    std::vector<std::string> lines;
    const long count = CountLines(message);
    LineCursor cursor;
    // GetLine numbers lines from 1, hence the inclusive bound; a count of 0 returns an empty list.
    for (long i = 1; i <= count; ++i)
        lines.push_back(GetLine(message, i, cursor));
    return lines;
}

std::string MsgBoxPreviewText(std::string_view message) {
    std::string text;
    const auto lines = MessageLines(message);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The separator goes in front of each line but the first, so a message ending in CR LF
        // loses that ending here.
        if (i > 0)
            text += CrLf;
        text += lines[i];
    }
    return text;
}

std::string MsgBoxCode(const MsgBoxDesign& design) {
    std::string code;
    auto line = [&code](std::string_view text) {
        code += text;
        code += CrLf;
    };
    const bool function = design.form == MsgBoxForm::Function;

    line("Dim sMsg as string");
    if (function)
        line("Dim iRV as integer");

    const auto lines = MessageLines(design.message);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines A and B become sMsg = "A" & Chr(10) and then sMsg = sMsg & "B"; the last line gets
        // no Chr(10). With no lines, sMsg is declared but never assigned.
        std::string assign = i == 0 ? "sMsg = " : "sMsg = sMsg & ";
        assign += BasicStringLiteral(lines[i]);
        if (i + 1 < lines.size())
            assign += " & Chr(10)";
        line(assign);
    }

    // Both forms share these arguments; the function form only adds the parentheses and the
    // assignment to iRV.
    const std::string args = "sMsg, " + std::to_string(MsgBoxStyle(design)) + ", " +
                             BasicStringLiteral(Trim(design.title));
    if (!function) {
        line("MsgBox " + args);
        line("");
        return code;
    }
    line("iRV = MsgBox(" + args + ")");
    line("");
    // For the Ok set this adds nothing, and the source ends with the empty line above.
    for (const char* skeletonLine : AnswerSkeleton(design.buttonSet))
        line(skeletonLine);
    return code;
}

} // namespace tk
