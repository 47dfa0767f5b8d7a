#pragma once
#include <string>
#include <string_view>

namespace tk {

// A file's bytes with every line ending (CR LF or a bare LF) made CR LF,
// the form the converter and the editor's text box work on.
std::string ToCrLfLines(std::string_view bytes);

} // namespace tk
