// Clone Form.

#include "files/path.h"
#include "formfile/form_check.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_lines.h"
#include "formfile/form_paths.h"
#include "formfile/frx_reference.h"
#include "formfile/line_hits.h"
#include "formfile/line_model.h"
#include "text/crlf_scan.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

void FormFileEngine::CheckCloneNames(std::string_view sourcePath, std::string_view newPath,
                                     std::string_view newName) {
    if (TrimView(newPath).empty())
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "You must choose a Filename for Cloned Form!");
    if (SameFormPath(sourcePath, newPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Cloned Form Name can't be the same as the original!");
    if (newName.empty())
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "You must choose a name for Cloned Form!");
}

CloneResult FormFileEngine::Clone(std::string_view sourceBytes, std::string_view sourcePath,
                                  std::string_view newPath, std::string_view newName) {
    StartRun();
    CheckCloneNames(sourcePath, newPath, newName);

    // A reference names the companion by the form's file name with only
    // its extension changed, in whatever case the IDE wrote it.
    const std::string oldStem = StemOf(sourcePath);
    const std::string newStem = StemOf(newPath);
    const std::string name(newName);

    FormCheck check(sourceBytes, FormRole::Source, formfile_err::MdiNotCloned);
    FormLineReader in(sourceBytes, FormRole::Source);
    FormTextWriter out(sourceBytes.size(), Output, sourceBytes);
    CloneResult result;
    bool captionDone = false;
    int depth = 0;
    bool closed = false;
    // A line is looked at where it stands and copied only when rewritten.
    std::string rewritten;
    auto rewrite = [&](std::string text) {
        rewritten = std::move(text);
        return std::string_view(rewritten);
    };
    // The rules after the caption's need one of these strings in the line
    // (a pictures reference its ":"); a line without any is looked at no
    // further, and once the description is closed and the caption found, it
    // is not looked at at all.
    LineHits hits(sourceBytes, {":", "Begin VB.Form", "Attribute VB_Name", "LinkTopic "});
    auto cloned = [&](std::string_view line, bool hit) {
        // The first line that mentions a caption becomes the clone's caption,
        // unless it opens a block: rewriting that would break the nesting.
        if (!captionDone && ContainsNoCase(line, "Caption ") && !IsBlockStart(line)) {
            captionDone = true;
            std::string scan(line);
            GetNextPlainWord(scan);
            std::string word = GetNextPlainWord(scan);
            line = rewrite("   Caption     =  \"Cloned from " + word + "\"");
        }
        if (!hit)
            return line;
        if (IsFormBlockStart(line))
            line = rewrite("Begin VB.Form " + name);
        if (IsModuleNameLine(line))
            line = rewrite("Attribute VB_Name = \"" + name + "\"");
        // A control may be named ...LinkTopic, and its Begin line then ends
        // in "LinkTopic ": that line is no link topic.
        if (Contains(line, "LinkTopic ") && !IsBlockStart(line))
            line = rewrite("   LinkTopic   =  \"" + name + "\"");
        if (auto ref = FindFrxReference(line)) {
            result.copyCompanion = true;
            if (EqualsNoCase(ref->Name(line), oldStem))
                line = rewrite(WithFrxName(line, *ref, newStem));
        }
        return line;
    };
    std::size_t nextHit = hits.NextLine(0);
    bool restLooked = false; // whether the rest was found to need line by line
    while (!in.AtEnd()) {
        if (closed && captionDone && !restLooked) {
            if (EndsAreCrLf(sourceBytes.substr(in.position())))
                break;
            restLooked = true;
        }
        const std::size_t at = in.position();
        std::string_view line = in.Read();
        if (nextHit < at)
            nextHit = hits.NextLine(at);
        if (!closed && MayBeBlockLine(line)) {
            if (IsBlockStart(line)) {
                check.BlockLine(line);
                ++depth;
            } else if (IsBlockEnd(line)) {
                check.BlockLine(line);
                closed = --depth < 1;
            }
        }
        out.Write(cloned(line, nextHit == at));
    }
    // The rest, every line ending in CR LF: only the lines holding one of
    // the strings are read, the others passed on as they stand.
    std::size_t kept = in.position();
    for (std::size_t at = hits.NextLine(kept); at < sourceBytes.size();
         at = hits.NextLine(in.position())) {
        out.WriteSource(sourceBytes.substr(kept, at - kept));
        in.MoveTo(at);
        out.Write(cloned(in.Read(), true));
        kept = in.position();
    }
    out.WriteSource(sourceBytes.substr(kept));
    if (kept < sourceBytes.size() && sourceBytes.back() != '\n')
        out.Write(""); // the last line gets its CR LF
    if (!closed)
        check.Unclosed();

    result.bytes = out.Take();
    if (result.copyCompanion) {
        result.companionFrom = CompanionPathFor(sourcePath);
        result.companionTo = CompanionPathFor(newPath);
        // A form whose own name ends in ".FRX" would be its own companion.
        if (SameFormPath(result.companionFrom, sourcePath) ||
            SameFormPath(result.companionTo, newPath) ||
            SameFormPath(result.companionFrom, result.companionTo))
            result.copyCompanion = false;
    }
    return result;
}

} // namespace tk
