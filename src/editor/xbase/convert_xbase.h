#pragma once
// Converts xBase source to Basic: not a parser, but an ordered chain of
// textual rules applied line by line, where later rules see what earlier
// ones wrote.

#include <string>
#include <string_view>
#include <vector>

namespace tk {

struct ErrorReporter;

// `text` is lines separated by CR LF; the result is the converted lines,
// each followed by CR LF. A run-time error is reported naming
// "ConvertXBaseBlock" and ends the run; the result then holds the lines
// written so far. The declaration scanner's failure goes to the reporter's
// own box (ReportInOwnBox). When `origins` is given, it gets one entry per
// output line: the index (from 0) of the input line being converted when it
// was written, or -1 for the closing lines written after the last input line.
std::string ConvertXBaseBlock(std::string_view text, ErrorReporter& reporter,
                              std::vector<long>* origins = nullptr);

} // namespace tk
