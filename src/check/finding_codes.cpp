/*
 * Keeps the catalogue of finding codes, each with a severity and an explanation, and counts a
 * report's findings by severity. The two are not tied together: the form checks write code and
 * severity into a finding themselves, and the counts read the finding's severity, not the
 * catalogue's. A code or severity changed here must therefore be changed where it is reported as
 * well.
 */
#include "check/check.h"

namespace tk::check {

// The vector is built once, on the first call, and lives until the program ends, so a caller may
// keep the reference.
const std::vector<FindingCode>& FindingCodes() {
    static const std::vector<FindingCode> codes = {
        {"missing-file", Severity::Error, "an entry names a file that does not exist"},
        {"case-mismatch", Severity::Warning,
         "an entry's file exists only under another spelling of case; it opens only because the "
         "lookup ignores case"},
        {"not-a-file", Severity::Error,
         "an entry names a directory, device or pipe rather than a plain file"},
        {"empty-entry", Severity::Error, "an entry names no file at all"},
        {"unreadable-file", Severity::Error, "an entry's file exists but cannot be read"},
        {"form-parse", Severity::Error,
         "the form description does not parse or its blocks do not balance; the line is where "
         "reading stopped"},
        {"form-line", Severity::Warning,
         "a line of the form the IDE skips (not a property line; binary data in the code: a NUL "
         "or the end-of-file mark Ctrl+Z, not other control characters)"},
        {"frx-missing", Severity::Error, "a property refers to a .frx file that does not exist"},
        {"frx-offset", Severity::Error,
         "a property refers to an offset at or past the end of its .frx file"},
        {"duplicate-name", Severity::Error,
         "two controls of a form share a name and neither has "
         "an Index"},
        {"missing-index", Severity::Error,
         "a control array element without an Index beside elements that have one"},
        {"duplicate-index", Severity::Error, "two elements of a control array share an Index"},
        {"orphan-event", Severity::Warning,
         "an event procedure for a control the form does not have (an event some control kind "
         "raises; Load, Initialize and the like belong to Form_, MDIForm_ and Class_)"},
        {"unterminated-procedure", Severity::Error,
         "a procedure without its End Sub, End Function or End Property before the next "
         "procedure or the end of the module"},
        {"mismatched-end", Severity::Error,
         "a procedure closed by the End of another kind (a Function by End Sub)"},
        {"lost-control", Severity::Error,
         "a control block after the form's End: an End too many closed the description early "
         "and the IDE drops the control"},
        {"long-line", Severity::Warning, "a code line longer than the IDE's editor accepts"},
    };
    return codes;
}

// Whatever is not Error is spelled "warning", in step with how warnings() counts.
const char* SeverityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

int Report::errors() const {
    int n = 0;
    // The comparison adds 1 for an error and 0 otherwise.
    for (const Finding& f : findings)
        n += f.severity == Severity::Error;
    return n;
}

// Everything that is not an error: five findings with two errors give three warnings, so errors()
// and warnings() add up to the size of the list.
int Report::warnings() const {
    return static_cast<int>(findings.size()) - errors();
}

} // namespace tk::check
