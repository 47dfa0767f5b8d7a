#pragma once
// What the xBase converter carries from one line to the next; a fresh one
// starts every run. Everything else the converter holds is worked out
// afresh for each line, so two runs whose states are equal convert the
// lines that follow alike: the chunks converted on other threads are
// checked against the state their first line really meets.

#include <cstdint>
#include <string>

namespace tk {

struct XBaseState {
    std::string ContinuedText;  // pieces of lines ending in ";", waiting for the statement's end
    std::string ProcName;       // the routine being converted
    bool InFunction = false;    // that routine is a Function (else a Sub)
    std::string TableName;      // the work area of the last SELECT
    std::int16_t NestDepth = 0; // open IF and loop blocks
    bool InBlockComment = false;
    bool CaseStarted = false; // the first CASE of the current DO CASE is converted
    bool LoopLabelPending = false;
    std::string LastLoopKind; // "Do" or "For", for EXIT

    bool operator==(const XBaseState&) const = default;
};

} // namespace tk
