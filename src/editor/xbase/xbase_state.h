#pragma once
// What the xBase converter carries from one line to the next; a fresh one
// starts every run.

#include "text/word_scanners.h"

#include <cstdint>
#include <string>

namespace tk {

struct XBaseState {
    std::string WorkLine;       // the line being converted; scanners take words off it
    std::string ContinuedText;  // pieces of lines ending in ";", waiting for the statement's end
    std::string UpperLine;      // the trimmed line in upper case, taken at fixed points only
    std::string ProcName;       // the routine being converted
    bool InFunction = false;    // that routine is a Function (else a Sub)
    std::string TableName;      // the work area of the last SELECT
    std::int16_t NestDepth = 0; // open IF and loop blocks
    bool InBlockComment = false;
    bool CaseStarted = false; // the first CASE of the current DO CASE is converted
    bool LoopLabelPending = false;
    std::string LastLoopKind; // "Do" or "For", for EXIT
    WordScan Words;           // WordText, WordLength, WordPos of the SELECT scan
};

} // namespace tk
