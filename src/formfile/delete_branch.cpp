// Delete Controls and Delete Code Only.

#include "formfile/form_check.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_lines.h"
#include "formfile/line_hits.h"
#include "formfile/line_model.h"
#include "text/crlf_scan.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

std::string FormFileEngine::Delete(std::string_view formBytes) {
    StartRun();
    FormCheck check(formBytes, FormRole::Source);
    FormLineReader in(formBytes, FormRole::Source);
    FormTextWriter out(formBytes.size(), Output, formBytes);
    BlockDepth = 0;

    // The form description: only blocks placed directly on the form are
    // compared with the selection.
    bool closed = false;
    while (!closed && !in.AtEnd()) {
        std::string_view line = in.Read();
        if (!MayBeBlockLine(line)) {
            out.Write(line);
        } else if (IsBlockStart(line)) {
            check.BlockLine(line);
            ++BlockDepth;
            if (BlockDepth == 2) {
                std::string_view name = BlockName(line, "_");
                if (OnCompared)
                    OnCompared(name, true);
                if (IsSelectedName(name)) {
                    if (KeepControls)
                        out.Write(line);
                    PassControlBlock(in, out);
                    continue;
                }
            }
            out.Write(line);
        } else if (IsBlockEnd(line)) {
            check.BlockLine(line);
            --BlockDepth;
            out.Write(line);
            closed = BlockDepth < 1;
        } else {
            out.Write(line);
        }
    }
    if (!closed)
        check.Unclosed();

    // The code section: most lines of a large form. Only a line holding
    // "Sub " or "Function " can be a procedure's header; where every line
    // ends in CR LF the others are passed on as they stand, unread.
    const std::size_t codeAt = in.position();
    if (!EndsAreCrLf(formBytes.substr(codeAt))) {
        while (!in.AtEnd()) {
            std::string_view line = in.Read();
            auto name = ProcedureName(line);
            if (name && OnCompared)
                OnCompared(*name, true);
            if (name && IsSelectedName(*name))
                SkipProcedure(in);
            else
                out.Write(line);
        }
        return out.Take();
    }
    LineHits headers(formBytes, {"Sub ", "Function "});
    std::size_t kept = codeAt; // the lines from here on are not yet written
    for (std::size_t at = headers.NextLine(codeAt); at < formBytes.size();
         at = headers.NextLine(in.position())) {
        in.MoveTo(at);
        auto name = ProcedureName(in.Read());
        if (name && OnCompared)
            OnCompared(*name, true);
        if (name && IsSelectedName(*name)) {
            out.WriteSource(formBytes.substr(kept, at - kept));
            SkipProcedure(in);
            kept = in.position();
        }
    }
    out.WriteSource(formBytes.substr(kept));
    if (kept < formBytes.size() && formBytes.back() != '\n')
        out.Write(""); // the last line gets its CR LF
    return out.Take();
}

// Reads the rest of a selected block; with KeepControls its lines are
// written. Nested controls join the selection so their code goes too.
void FormFileEngine::PassControlBlock(FormLineReader& in, FormTextWriter& out) {
    while (true) {
        CurrentLine = in.Read();
        if (KeepControls)
            out.Write(CurrentLine);
        if (IsBlockStart(CurrentLine)) {
            ++BlockDepth;
            ScanLine = CurrentLine;
            AddNestedName(ScanLine);
        } else if (IsBlockEnd(CurrentLine)) {
            --BlockDepth;
        }
        if (BlockDepth == 1)
            return;
    }
}

void FormFileEngine::SkipProcedure(FormLineReader& in) {
    while (!in.AtEnd()) {
        if (IsProcedureEnd(in.Read()))
            return;
    }
}

} // namespace tk
