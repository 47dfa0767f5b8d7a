#pragma once
// Converts xBase source to Basic: not a parser, but an ordered chain of
// textual rules applied line by line, where later rules see what earlier
// ones wrote.

#include "editor/xbase/xbase_state.h"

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

    // What the lines so far leave for the next one.
    const XBaseState& State() const;
    // Goes on as if the lines converted so far had left `state`: a text cut
    // in pieces converts alike when each piece starts from the state the
    // one before it ended in. The origins count on from the lines seen here.
    void Resume(XBaseState state);

    // The lowest and highest nesting depth reached since WatchNesting (at
    // first, the depth then), the lowest as counted before a depth below 0
    // is set back to 0.
    struct NestingReach {
        int lowest = 0;
        int highest = 0;
    };
    void WatchNesting();
    NestingReach NestingReached() const;

private:
    struct Impl;
    template <typename Step> bool Run(std::string& out, Step step);

    ErrorReporter& reporter_;
    std::unique_ptr<Impl> impl_;
};

// Whether lines converted from `guess`, their nesting reaching `reach`,
// convert to the same bytes from `real`; if so, `shift` is what their end
// state's nesting depth is off by. Everything else must be equal; the depth
// counts only where a closing word takes it below 0 and where it leaves the
// 16-bit range, so lines that did neither convert alike from any start
// depth at which they still do neither.
bool ConvertsAlikeFrom(const XBaseState& guess, XBaseLineConverter::NestingReach reach,
                       const XBaseState& real, int& shift);

} // namespace tk
