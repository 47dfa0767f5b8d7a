#pragma once
// Converts xBase source to Basic: not a parser, but an ordered chain of
// textual rules applied line by line, where later rules see what earlier
// ones wrote.

#include <string>
#include <string_view>

namespace tk {

struct ErrorReporter;
class Dialogs;

// `text` is lines separated by CR LF; the result is the converted lines,
// each followed by CR LF. A run-time error is reported naming
// "ConvertXBaseBlock" and ends the run; the result then holds the lines
// written so far. `dialogs` shows the declaration scanner's own error box;
// without one, that error goes to the reporter too.
std::string ConvertXBaseBlock(std::string_view text, ErrorReporter& reporter,
                              Dialogs* dialogs = nullptr);

} // namespace tk
