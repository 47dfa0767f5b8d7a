// Delete Controls and Delete Code Only.

#include "formfile/form_check.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_lines.h"
#include "formfile/line_model.h"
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
        if (IsBlockStart(line)) {
            check.BlockLine(line);
            ++BlockDepth;
            if (BlockDepth == 2) {
                // "Begin", the class, then the name: taken off a view.
                std::string_view scan = line;
                TakePlainWord(scan);
                TakePlainWord(scan, "._");
                std::string name(TakePlainWord(scan, "_"));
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

    // The code section.
    // Most lines of a large form are code: each is looked at where it
    // stands, not copied.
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
