// Clone Form.

#include "files/path.h"
#include "formfile/form_check.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_lines.h"
#include "formfile/form_paths.h"
#include "formfile/frx_reference.h"
#include "formfile/line_model.h"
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
    while (!in.AtEnd()) {
        std::string_view line = in.Read();
        if (!closed) {
            if (IsBlockStart(line)) {
                check.BlockLine(line);
                ++depth;
            } else if (IsBlockEnd(line)) {
                check.BlockLine(line);
                closed = --depth < 1;
            }
        }
        // The first line that mentions a caption becomes the clone's caption,
        // unless it opens a block: rewriting that would break the nesting.
        if (!captionDone && ContainsNoCase(line, "Caption ") && !IsBlockStart(line)) {
            captionDone = true;
            std::string scan(line);
            GetNextPlainWord(scan);
            std::string word = GetNextPlainWord(scan);
            line = rewrite("   Caption     =  \"Cloned from " + word + "\"");
        }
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
        out.Write(line);
    }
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
