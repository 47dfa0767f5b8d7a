/*
 * Builds the call in one expression, trimming each text before it becomes a literal, so the blanks
 * go while the quotes are not yet there.
 */
#include "codegen/inputbox_code.h"

#include "codegen/basic_literal.h"
#include "text/strings.h"

namespace tk {

std::string InputBoxCode(const InputBoxDesign& design) {
    return "Dim sRV As String\r\n"
           "\r\n"
           "sRV = InputBox(" +
           BasicStringLiteral(Trim(design.prompt)) + ", " +
           BasicStringLiteral(Trim(design.caption)) + ", " +
           BasicStringLiteral(Trim(design.defaultText)) + ")\r\n";
}

} // namespace tk
