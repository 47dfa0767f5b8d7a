// Copy Controls and Menu.

#include <vector>

#include "formfile/form_check.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_lines.h"
#include "formfile/line_model.h"
#include "text/blank.h"
#include "text/crlf_scan.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

void AppendLine(std::string& text, std::string_view line) {
    text.append(line);
    text.append("\r\n");
}

} // namespace

void FormFileEngine::CollectCopy(std::string_view sourceBytes) {
    StartRun();

    FormCheck check(sourceBytes, FormRole::Source);
    FormLineReader in(sourceBytes, FormRole::Source);
    CollectBlocks(in, check);
    if (!CollectDone)
        check.Unclosed();
    CollectControlCode(in);
    if (RewriteCopiedBlocks)
        RewriteCopiedBlocks(CopiedControlsText, CopiedMenuText);
}

std::string FormFileEngine::Copy(std::string_view sourceBytes, std::string_view targetBytes) {
    CollectCopy(sourceBytes);
    return MergeCopy(targetBytes, FindMergePoints(targetBytes));
}

std::string FormFileEngine::MergeCopy(std::string_view targetBytes, const MergePoints& points) {
    if (RewriteCopiedCode)
        RewriteCopiedCode(CopiedCodeText);
    FormTextWriter out(targetBytes.size() + CopiedControlsText.size() + CopiedMenuText.size() +
                           CopiedCodeText.size(),
                       Output, targetBytes);
    MergeIntoTarget(targetBytes, points, out);
    return out.Take();
}

// Each frame stands for one level of the collector: whether it collects,
// and whether what it collects is menu text. An explicit stack in place of
// recursion keeps deeply nested input from exhausting the call stack.
void FormFileEngine::CollectBlocks(FormLineReader& in, FormCheck& check) {
    struct Level {
        bool collecting;
        bool menu;
    };
    std::vector<Level> levels{{false, false}};
    while (!levels.empty() && !in.AtEnd()) {
        if (CollectDone)
            return;
        const Level level = levels.back();
        CurrentLine = in.Read();
        ScanLine = CurrentLine;
        std::string& collected = level.menu ? CopiedMenuText : CopiedControlsText;

        if (IsBlockEnd(CurrentLine)) {
            check.BlockLine(CurrentLine);
            --CollectDepth;
            if (level.collecting)
                AppendLine(collected, CurrentLine);
            if (CollectDepth == 0)
                CollectDone = true;
            levels.pop_back();
        } else if (IsBlockStart(CurrentLine)) {
            check.BlockLine(CurrentLine);
            if (level.collecting && CollectDepth > 1) {
                AddNestedName(ScanLine);
                ++CollectDepth;
                AppendLine(collected, CurrentLine);
                levels.push_back({true, level.menu});
            } else if (!level.collecting && (CollectDepth > 1 || CollectDepth == 0)) {
                ++CollectDepth;
                levels.push_back({false, false});
            } else if (!level.collecting && CollectDepth == 1) {
                // A block placed directly on the form: the only level
                // compared with the selection, and by exact name.
                BlockChosen = false;
                GetNextPlainWord(ScanLine, "._");
                std::string kind = GetNextPlainWord(ScanLine, "._");
                std::string name = GetNextPlainWord(ScanLine, "._");
                if (OnCompared && kind != "VB.Menu")
                    OnCompared(name, false);
                if (CopyMenus && kind == "VB.Menu") {
                    ScanLine = CurrentLine;
                    AddNestedName(ScanLine);
                    BlockChosen = true;
                } else {
                    for (const auto& control : SelectedControls)
                        if (control.ControlName == name)
                            BlockChosen = true;
                }
                ++CollectDepth;
                if (!BlockChosen) {
                    levels.push_back({false, false});
                } else if (kind == "VB.Menu") {
                    AppendLine(CopiedMenuText, CurrentLine);
                    levels.push_back({true, true});
                } else {
                    AppendLine(CopiedControlsText, CurrentLine);
                    levels.push_back({true, false});
                }
            }
        } else if (level.collecting) {
            AppendLine(collected, CurrentLine);
        }
    }
}

void FormFileEngine::CollectControlCode(FormLineReader& in) {
    while (!in.AtEnd()) {
        CurrentLine = in.Read();
        ScanLine.assign(TrimView(CurrentLine));
        auto name = ProcedureName(ScanLine);
        if (name && OnCompared)
            OnCompared(*name, true);
        if (name && IsSelectedName(*name))
            CollectProcedure(in);
    }
}

// A procedure runs to its "End Sub" or "End Function"; running out of
// lines before that is an error, so no half procedure is ever copied.
void FormFileEngine::CollectProcedure(FormLineReader& in) {
    AppendLine(CopiedCodeText, RTrim(CurrentLine));
    while (true) {
        CurrentLine = in.Read();
        AppendLine(CopiedCodeText, RTrim(CurrentLine));
        if (IsProcedureEnd(CurrentLine))
            return;
    }
}

// Copied controls go just before the target's first menu block (or at the
// end of its description), copied menus after all its blocks, copied code
// at the very end; each inserted text is followed by one empty line.
void FormFileEngine::MergeIntoTarget(std::string_view targetBytes, const MergePoints& points,
                                     FormTextWriter& out) {
    if (points.fault)
        std::rethrow_exception(points.fault);
    out.WriteLines(targetBytes.substr(points.sentTo, points.controlsAt - points.sentTo),
                   points.crlf);
    if (!IsBlank(CopiedControlsText)) {
        out.WriteRaw(CopiedControlsText);
        out.Write("");
        // Placed before a menu, the text is used up, as the IDE's own
        // merge leaves it.
        if (points.controlsAt != points.closeAt)
            CopiedControlsText.clear();
    }
    out.WriteLines(targetBytes.substr(points.controlsAt, points.closeAt - points.controlsAt),
                   points.crlf);
    if (!IsBlank(CopiedMenuText)) {
        out.WriteRaw(CopiedMenuText);
        out.Write("");
    }
    FormLineReader closing(targetBytes.substr(points.closeAt, points.restAt - points.closeAt),
                           FormRole::Target);
    out.Write(closing.Read());
    // The code: most of a large target. Written as it stands when every
    // line already ends as the merge would end it.
    std::string_view rest = targetBytes.substr(points.restAt);
    if (points.restCrlf || EndsAreCrLf(rest)) {
        out.WriteSource(rest);
        if (!rest.empty() && rest.back() != '\n')
            out.Write("");
    } else {
        out.WriteLines(rest, false);
    }
    if (!IsBlank(CopiedCodeText)) {
        out.WriteRaw(CopiedCodeText);
        out.Write("");
    }
}

} // namespace tk
