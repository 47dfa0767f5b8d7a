/*
 * Replaces one section of a module with the editor's text while keeping the file's own line ends.
 * PlanSectionMerge finds the old section as a byte range, using the section tests of the editor's
 * module list, then rebuilds the new text with line ends taken from that range. MergeSection
 * splices the plan into a full copy of the module. Positions here are byte offsets from 0, and a
 * range that starts and ends at the same offset means pure insertion.
 */
#include "editor/section_merge.h"

#include <vector>

#include "editor/module_sections.h"
#include "text/basic_lines.h"
#include "text/strings.h"

namespace tk {

namespace {

std::string EndOfLineAt(std::string_view bytes, const LineSpan& span) {
    return std::string(bytes.substr(span.end, span.next - span.end));
}

// The line end of the first ended line in [from, to), else of the file.
std::string SectionLineEnd(std::string_view module, std::size_t from, std::size_t to) {
    // An empty range, as for an appended procedure, skips the loop and takes the file's first line
    // end.
    for (std::size_t pos = from; pos < to;) {
        LineSpan span = BasicLineAt(module, pos);
        if (span.ended)
            return EndOfLineAt(module, span);
        pos = span.next;
    }
    return LineEndOf(module);
}

// The ends of the lines in [from, to), "" for one the file ends without.
std::vector<std::string> LineEndsIn(std::string_view module, std::size_t from, std::size_t to) {
    // Entry i belongs to line i of the range; WithOldEnds pairs old and new lines by that index
    // alone, not by their content.
    std::vector<std::string> ends;
    for (std::size_t pos = from; pos < to;) {
        LineSpan span = BasicLineAt(module, pos);
        ends.push_back(EndOfLineAt(module, span));
        pos = span.next;
    }
    return ends;
}

// The text's lines, each with the end of the old line in its place, or
// `eol` past them; the last without one unless `finalEnd`.
std::string WithOldEnds(std::string_view text, const std::vector<std::string>& old,
                        std::string_view eol, bool finalEnd) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t i = 0;
    for (std::size_t pos = 0; pos < text.size(); ++i) {
        LineSpan span = BasicLineAt(text, pos);
        out.append(text.substr(span.begin, span.end - span.begin));
        if (span.next < text.size() || finalEnd)
            out.append(i < old.size() && !old[i].empty() ? std::string_view(old[i]) : eol);
        pos = span.next;
    }
    return out;
}

bool EndsWithLineEnd(std::string_view s) {
    return !s.empty() && (s.back() == '\n' || s.back() == '\r');
}

} // namespace

std::string LineEndOf(std::string_view bytes) {
    // One look is enough: a first line without an end is the whole file.
    LineSpan span = BasicLineAt(bytes, 0);
    return span.ended ? EndOfLineAt(bytes, span) : std::string("\r\n");
}

std::string WithLineEnds(std::string_view text, std::string_view eol, bool finalEnd) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t pos = 0; pos < text.size();) {
        LineSpan span = BasicLineAt(text, pos);
        out.append(text.substr(span.begin, span.end - span.begin));
        if (span.next < text.size() || finalEnd)
            out.append(eol);
        pos = span.next;
    }
    return out;
}

ModuleFileKind ModuleFileKindOf(std::string_view path) {
    return ContainsNoCase(path, ".FRM") ? ModuleFileKind::Form : ModuleFileKind::Other;
}

SectionMergePlan PlanSectionMerge(std::string_view module, std::string_view text,
                                  SectionKind section, ModuleFileKind file,
                                  std::optional<std::size_t> at) {
    SectionMergePlan result;
    std::size_t sectionStart = 0, sectionEnd = 0;
    if (section == SectionKind::Declarations) {
        // FormDescriptionEnd counts from 1: a result of 41 means the declarations start at offset
        // 40.
        if (file == ModuleFileKind::Form)
            sectionStart = static_cast<std::size_t>(FormDescriptionEnd(module) - 1);
        // When a procedure header stands right at the start, the declarations are empty and the
        // text is inserted before it.
        sectionEnd = SectionExtentAt(module, sectionStart, true).end;
    } else if (at && *at < module.size()) {
        sectionStart = *at;
        sectionEnd = SectionExtentAt(module, *at, false).end;
    } else {
        // A text whose first line declares no procedure gives an empty name, which skips the
        // search and leads to appending.
        std::string name = HeaderProcedureNameAt(text, 0);
        result.procedureFound = false;
        for (std::size_t pos = 0; !name.empty() && pos < module.size();) {
            LineSpan span = BasicLineAt(module, pos);
            std::string_view line = module.substr(span.begin, span.end - span.begin);
            // The name is read from the whole module rather than from `line`, because a header
            // continued with " _" has its name on the next line.
            if (StartsNextSection(line) &&
                EqualsNoCase(HeaderProcedureNameAt(module, span.begin), name)) {
                result.procedureFound = true;
                sectionStart = span.begin;
                sectionEnd = SectionExtentAt(module, span.begin, false).end;
                break;
            }
            pos = span.next;
        }
        if (!result.procedureFound)
            sectionStart = sectionEnd = module.size();
    }

    std::string eol = SectionLineEnd(module, sectionStart, sectionEnd);
    // A file that ends without a line end keeps that, when the old section
    // was its last text.
    bool finalEnd =
        !(sectionEnd == module.size() && sectionEnd > sectionStart && !EndsWithLineEnd(module));

    result.start = sectionStart;
    result.end = sectionEnd;
    // Without this line end the appended header would run on from the module's last line. An empty
    // module needs none.
    if (!result.procedureFound && sectionStart > 0 &&
        !EndsWithLineEnd(module.substr(0, sectionStart)))
        result.text = eol;
    result.text += WithOldEnds(text, LineEndsIn(module, sectionStart, sectionEnd), eol, finalEnd);
    return result;
}

SectionMerge MergeSection(std::string_view module, std::string_view text, SectionKind section,
                          ModuleFileKind file, std::optional<std::size_t> at) {
    SectionMergePlan plan = PlanSectionMerge(module, text, section, file, at);
    SectionMerge result;
    result.procedureFound = plan.procedureFound;
    result.bytes.reserve(plan.start + plan.text.size() + (module.size() - plan.end));
    result.bytes.append(module.substr(0, plan.start));
    result.bytes += plan.text;
    result.bytes.append(module.substr(plan.end));
    return result;
}

std::string BackupPathFor(std::string_view path, std::string_view extension) {
    std::string p = Trim(path);
    std::size_t sep = p.find_last_of("/\\");
    std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    // Searching from the name's start keeps a "." in a folder name from cutting the path.
    std::size_t dot = p.find('.', nameStart);
    std::string base = dot == std::string::npos ? p : p.substr(0, dot);
    return base + "." + std::string(extension);
}

} // namespace tk
