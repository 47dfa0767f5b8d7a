/*
 * Builds a Basic string literal in one pass over the text: say "hi" becomes "say ""hi""".
 */
#include "codegen/basic_literal.h"

namespace tk {

std::string BasicStringLiteral(std::string_view text) {
    std::string literal;
    literal.reserve(text.size() + 2);
    literal += '"';
    for (char c : text) {
        literal += c;
        if (c == '"')
            literal += '"';
    }
    literal += '"';
    return literal;
}

} // namespace tk
