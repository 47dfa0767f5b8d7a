#pragma once
// The InputBox designer's engine: the Basic source that asks the question,
// a pure function of the three texts the designer holds.

#include <string>

namespace tk {

struct InputBoxDesign {
    std::string prompt;      // may hold several lines
    std::string caption;     // the input box's title
    std::string defaultText; // the answer offered
};

// Three lines, each ending in CR LF: the declaration, an empty line and the
// call. The texts are trimmed of blanks and written as string literals.
std::string InputBoxCode(const InputBoxDesign& design);

} // namespace tk
