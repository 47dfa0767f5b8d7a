// Delete Controls and Delete Code Only.

#include "formfile/form_check.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_lines.h"
#include "formfile/line_model.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

std::string FormFileEngine::Delete(std::string_view formBytes) {
    FormCheck check(formBytes, FormRole::Source);
    FormLineReader in(formBytes, FormRole::Source);
    FormTextWriter out(formBytes.size(), Output);
    BlockDepth = 0;

    // The form description: only blocks placed directly on the form are
    // compared with the selection.
    bool closed = false;
    while (!closed && !in.AtEnd()) {
        CurrentLine = in.Read();
        if (IsBlockStart(CurrentLine)) {
            check.BlockLine(CurrentLine);
            ++BlockDepth;
            if (BlockDepth == 2) {
                ScanLine = CurrentLine;
                GetNextPlainWord(ScanLine);
                GetNextPlainWord(ScanLine, "._");
                std::string name = GetNextPlainWord(ScanLine, "_");
                if (IsSelectedName(name)) {
                    if (KeepControls)
                        out.Write(CurrentLine);
                    PassControlBlock(in, out);
                    continue;
                }
            }
            out.Write(CurrentLine);
        } else if (IsBlockEnd(CurrentLine)) {
            check.BlockLine(CurrentLine);
            --BlockDepth;
            out.Write(CurrentLine);
            closed = BlockDepth < 1;
        } else {
            out.Write(CurrentLine);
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
            AddNestedName();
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
