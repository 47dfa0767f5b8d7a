#include "codegen/inputbox_code.h"

#include "codegen/basic_literal.h"
#include "codegen/msgbox_code.h"
#include "text/strings.h"

namespace tk {

namespace {

// A prompt of several lines is its lines joined with Chr(10), as the MsgBox
// designer joins a message's: a line break inside a string literal would
// not compile.
std::string PromptExpression(const std::string& prompt) {
    std::string out;
    const auto lines = MessageLines(prompt);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += " & Chr(10) & ";
        out += BasicStringLiteral(lines[i]);
    }
    return lines.empty() ? BasicStringLiteral("") : out;
}

} // namespace

std::string InputBoxCode(const InputBoxDesign& design) {
    return "Dim sRV As String\r\n"
           "\r\n"
           "sRV = InputBox(" +
           PromptExpression(Trim(design.prompt)) + ", " + BasicStringLiteral(Trim(design.caption)) +
           ", " + BasicStringLiteral(Trim(design.defaultText)) + ")\r\n";
}

} // namespace tk
