/*
 * Scans Basic source line by line, without a full parser, for overlong lines, procedures that lack
 * an end and event procedures whose control is gone. CheckCode holds at most one open procedure: a
 * header opens it, an end line closes it, and another header or the end of the text while it is
 * open produces a finding. The helpers split off words and recognise headers, ends and comments,
 * ignoring case.
 */
#include "check/code_checks.h"

#include <optional>

#include "check/event_names.h"
#include "ide/model/text_lines.h"
#include "text/strings.h"

namespace tk::check {

namespace {

// Takes the next word off the front of rest, so repeated calls walk along the line. An opening
// parenthesis also ends a word: "Sub Foo(x)" gives "Sub", then "Foo", and leaves "(x)". An empty
// result means the text has run out or a parenthesis comes next.
std::string_view NextWord(std::string_view& rest) {
    std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    std::size_t end = rest.find_first_of(" \t(");
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

struct Header {
    std::string kind; // "Sub", "Function" or "Property"
    std::string name;
};

// Skips any run of modifiers and then needs a procedure keyword, so "Private Static Sub A_Click()"
// gives kind "Sub" and name "A_Click". A line starting with "Declare" is no header, because that
// word is neither.
std::optional<Header> ProcedureHeader(std::string_view line) {
    std::string_view rest = line;
    std::string_view word = NextWord(rest);
    while (EqualsNoCase(word, "Public") || EqualsNoCase(word, "Private") ||
           EqualsNoCase(word, "Static") || EqualsNoCase(word, "Friend"))
        word = NextWord(rest);
    Header h;
    if (EqualsNoCase(word, "Sub") || EqualsNoCase(word, "Function")) {
        // Stored in one fixed spelling, whatever the source's case, because the finding's message
        // prints it.
        h.kind = EqualsNoCase(word, "Sub") ? "Sub" : "Function";
    } else if (EqualsNoCase(word, "Property")) {
        std::string_view which = NextWord(rest);
        // Without Get, Let or Set the line does not open a property procedure.
        if (!EqualsNoCase(which, "Get") && !EqualsNoCase(which, "Let") &&
            !EqualsNoCase(which, "Set"))
            return std::nullopt;
        h.kind = "Property";
    } else {
        return std::nullopt;
    }
    h.name = std::string(NextWord(rest));
    if (h.name.empty())
        return std::nullopt;
    return h;
}

// "End Sub", "End Function" or "End Property", perhaps with a comment.
bool IsProcedureEnd(std::string_view line) {
    std::string_view rest = line;
    // "End If" and a bare "End" fail the tests here, so they leave the procedure open.
    if (!EqualsNoCase(NextWord(rest), "End"))
        return false;
    std::string_view what = NextWord(rest);
    return EqualsNoCase(what, "Sub") || EqualsNoCase(what, "Function") ||
           EqualsNoCase(what, "Property");
}

bool IsComment(std::string_view trimmed) {
    // "Rem" must stand alone or be followed by a blank, otherwise a statement such as "Remove x"
    // would count as a comment.
    return trimmed.starts_with('\'') || EqualsNoCase(trimmed, "Rem") ||
           StartsWithNoCase(trimmed, "Rem ");
}

// Keeps the header's line, so that an unterminated procedure is reported where it begins.
struct Open {
    Header header;
    long line;
};

} // namespace

void CheckCode(std::string_view code, long firstLine, const std::string& file,
               const std::set<std::string>* controls, std::vector<Finding>& out) {
    std::optional<Open> open;
    // Reads the open procedure, so it may be called only while one is set.
    auto unterminated = [&](const char* before) {
        out.push_back({file, open->line, Severity::Error, "unterminated-procedure",
                       open->header.kind + " " + open->header.name + " has no End " +
                           open->header.kind + " before " + before});
    };
    // A caller whose code starts further down in a file passes that line, and findings then carry
    // the file's own numbers.
    long lineNo = firstLine;
    std::size_t pos = 0;
    while (pos < code.size()) {
        std::size_t nl = code.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? code.size() : nl;
        std::string_view line = code.substr(pos, end - pos);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // A final newline ends the loop without producing an extra empty line.
        pos = nl == std::string_view::npos ? code.size() : nl + 1;

        // Measured after the carriage return is removed, and on comment lines too.
        if (line.size() > ide::kMaxLineLength)
            out.push_back({file, lineNo, Severity::Warning, "long-line",
                           "line of " + std::to_string(line.size()) +
                               " characters; the editor accepts at most " +
                               std::to_string(ide::kMaxLineLength)});
        std::string_view trimmed = TrimView(line);
        if (!trimmed.empty() && !IsComment(trimmed)) {
            if (auto header = ProcedureHeader(trimmed)) {
                if (open)
                    unterminated("the next procedure");
                // Replaces the unfinished procedure only after it was reported, so each one gives
                // a single finding.
                open = Open{*header, lineNo};
                // The last underscore is the divider, since control names may contain some:
                // "cmd_OK_Click" gives control "cmd_OK" and event "Click".
                std::size_t bar = header->name.rfind('_');
                if (controls && bar != std::string::npos && bar > 0) {
                    // The lookup is by upper-case name, so the set must hold its names in upper
                    // case.
                    std::string control = UCase(std::string_view(header->name).substr(0, bar));
                    std::string_view event = std::string_view(header->name).substr(bar + 1);
                    // An ordinary procedure such as "Load_Data" passes unless its last part is an
                    // event name. The form's own events are exempt because they belong to no
                    // control.
                    if (IsEventName(event) && control != "FORM" && control != "MDIFORM" &&
                        !controls->count(control))
                        out.push_back({file, lineNo, Severity::Warning, "orphan-event",
                                       "orphaned event procedure " + header->name +
                                           ": the form has no control named " +
                                           header->name.substr(0, bar)});
                }
            } else if (open && IsProcedureEnd(trimmed)) {
                open.reset();
            }
        }
        // Blank and comment lines count as well, which keeps the numbers in step with the file.
        ++lineNo;
    }
    if (open)
        unterminated("the end of the module");
}

} // namespace tk::check
