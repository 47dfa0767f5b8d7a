#pragma once
// Converts xBase source to Basic: not a parser, but an ordered chain of
// textual rules applied line by line, where later rules see what earlier
// ones wrote.

#include <memory>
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

// The same conversion fed one line at a time, for a text too large to hold
// at once: each call appends the lines it writes, each followed by CR LF,
// to `out`. ConvertXBaseBlock is Line for every line of its text, then
// Finish. Once a run-time error is reported (naming "ConvertXBaseBlock"),
// both return false and convert nothing more.
class XBaseLineConverter {
public:
    explicit XBaseLineConverter(ErrorReporter& reporter, std::vector<long>* origins = nullptr);
    ~XBaseLineConverter();
    XBaseLineConverter(const XBaseLineConverter&) = delete;
    XBaseLineConverter& operator=(const XBaseLineConverter&) = delete;

    // The next line, without its CR LF.
    bool Line(std::string_view line, std::string& out);
    // The routine left open at the end of the text is closed.
    bool Finish(std::string& out);

private:
    struct Impl;
    template <typename Step> bool Run(std::string& out, Step step);

    ErrorReporter& reporter_;
    std::unique_ptr<Impl> impl_;
};

} // namespace tk
