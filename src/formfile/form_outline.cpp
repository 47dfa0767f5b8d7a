/*
 * Lists the controls in a form's text in one pass, taking a line at a time and keeping a stack of
 * open blocks that gives each control its depth and container.
 */
#include "formfile/form_outline.h"

#include "formfile/form_lines.h"
#include "formfile/line_model.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

std::string_view NextFormLine(std::string_view formBytes, std::size_t& pos) {
    const char* data = formBytes.data();
    const std::size_t end =
        static_cast<std::size_t>(FindLineFeed(data + pos, data + formBytes.size()) - data);
    std::string_view line = formBytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Steps over the LF; a last line without one leaves `pos` at the size, which ends the caller's
    // loop.
    pos = end == formBytes.size() ? end : end + 1;
    return line;
}

std::vector<OutlineControl> OutlineControls(std::string_view formBytes) {
    std::vector<OutlineControl> controls;
    std::vector<std::size_t> open; // index in `controls` of each open block, the form as npos
    std::size_t pos = 0;
    while (pos < formBytes.size()) {
        std::string_view line = NextFormLine(formBytes, pos);
        if (IsBlockStart(line)) {
            std::string_view scan = line;
            TakePlainWord(scan);
            std::string cls(TakePlainWord(scan, "._"));
            std::string name(TakePlainWord(scan, "._"));
            // The outermost block is the form itself: it holds the bottom of the stack but is not
            // listed.
            if (open.empty()) {
                open.push_back(std::string_view::npos);
                continue;
            }
            // Taken before the push, so a control placed directly on the form has depth 1.
            OutlineControl c{cls, name, static_cast<int>(open.size()), {}, false};
            // The outermost enclosing control, not the nearest: for Text1 in Picture1 in Frame1
            // this is Frame1.
            if (open.size() > 1)
                c.container = controls[open[1]].name;
            open.push_back(controls.size());
            controls.push_back(std::move(c));
        } else if (IsBlockEnd(line)) {
            if (open.empty())
                continue;
            open.pop_back();
            // The form's own block has closed, so the text after it is not read.
            if (open.empty())
                break;
        } else if (open.size() > 1 && open.back() != std::string_view::npos) {
            std::string_view scan = line;
            if (EqualsNoCase(TakePlainWord(scan), "Index"))
                controls[open.back()].hasIndex = true;
        }
    }
    return controls;
}

} // namespace tk
