#include "check/code_checks.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "check/event_names.h"
#include "ide/model/text_lines.h"
#include "text/strings.h"

namespace tk::check {

namespace {

bool IsWordEnd(char c) {
    return c == ' ' || c == '\t' || c == '(';
}

std::string_view NextWord(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t'))
        ++start;
    if (start == rest.size()) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    std::size_t end = 0;
    while (end < rest.size() && !IsWordEnd(rest[end]))
        ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// Views into the code being checked, which outlives them.
struct Header {
    std::string_view kind; // "Sub", "Function" or "Property"
    std::string_view name;
};

std::optional<Header> ProcedureHeader(std::string_view line) {
    std::string_view rest = line;
    std::string_view word = NextWord(rest);
    while (EqualsNoCase(word, "Public") || EqualsNoCase(word, "Private") ||
           EqualsNoCase(word, "Static") || EqualsNoCase(word, "Friend"))
        word = NextWord(rest);
    Header h;
    if (EqualsNoCase(word, "Sub") || EqualsNoCase(word, "Function")) {
        h.kind = EqualsNoCase(word, "Sub") ? "Sub" : "Function";
    } else if (EqualsNoCase(word, "Property")) {
        std::string_view which = NextWord(rest);
        if (!EqualsNoCase(which, "Get") && !EqualsNoCase(which, "Let") &&
            !EqualsNoCase(which, "Set"))
            return std::nullopt;
        h.kind = "Property";
    } else {
        return std::nullopt;
    }
    h.name = NextWord(rest);
    if (h.name.empty())
        return std::nullopt;
    return h;
}

// "Sub", "Function" or "Property" for "End Sub", ... (perhaps with a
// comment); "" for any other line.
std::string_view ProcedureEndKind(std::string_view line) {
    std::string_view rest = line;
    if (!EqualsNoCase(NextWord(rest), "End"))
        return {};
    std::string_view what = NextWord(rest);
    for (const char* kind : {"Sub", "Function", "Property"})
        if (EqualsNoCase(what, kind))
            return kind;
    return {};
}

// "Begin VB.CommandButton cmdOK" (or VB3's "Begin CommandButton cmdOK"):
// no Basic statement begins with Begin, so in the code it is a control
// block the description lost. The class and the name.
std::optional<std::pair<std::string, std::string>> ControlBlockStart(std::string_view trimmed) {
    std::string_view rest = trimmed;
    if (!EqualsNoCase(NextWord(rest), "Begin"))
        return std::nullopt;
    std::string_view cls = NextWord(rest);
    std::string_view name = NextWord(rest);
    auto isName = [](std::string_view word, std::string_view extra) {
        return !word.empty() && std::all_of(word.begin(), word.end(), [&](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' ||
                   extra.find(c) != std::string_view::npos;
        });
    };
    // A class (VB.Label, {GUID}) and a name; "Begin a, b" calls a Sub.
    if (!isName(cls, ".{}-") || !isName(name, "") || !TrimView(rest).empty())
        return std::nullopt;
    return std::make_pair(std::string(cls), std::string(name));
}

// A designer's own events are named for it, not for a control.
bool IsOwnPrefix(std::string_view name) {
    for (std::string_view own : {"FORM", "MDIFORM", "USERCONTROL", "PROPERTYPAGE", "USERDOCUMENT"})
        if (EqualsNoCase(name, own))
            return true;
    return false;
}

std::string Str(std::string_view s) {
    return std::string(s);
}

struct LostBlock {
    std::string cls, name;
    long line = 0;
    int depth = 0;
    int inside = 0; // controls nested in it
};

bool IsComment(std::string_view trimmed) {
    return trimmed.starts_with('\'') || EqualsNoCase(trimmed, "Rem") ||
           StartsWithNoCase(trimmed, "Rem ");
}

struct Open {
    Header header;
    long line;
};

// Event procedures whose control is looked up a few procedures late, so
// the lookups into a large form's name table overlap instead of waiting
// one by one; each finding still goes where it would have gone at once.
class OrphanQueue {
public:
    OrphanQueue(const ControlTable* controls, const std::string& file, std::vector<Finding>& out)
        : controls_(controls), file_(file), out_(out) {}

    // `control` and `procedure` are views into the code being checked.
    void Ask(std::string_view control, std::string_view procedure, long line) {
        std::uint32_t hash = ControlTable::Hash(control);
        controls_->Prefetch(hash);
        pending_.push_back({control, procedure, hash, line, out_.size()});
        if (pending_.size() == kWindow)
            Flush();
    }

    void Flush() {
        std::size_t added = 0;
        for (const Pending& p : pending_) {
            if (controls_->HasControl(p.control, p.hash))
                continue;
            out_.insert(out_.begin() + static_cast<long>(p.at + added),
                        {file_, p.line, Severity::Warning, "orphan-event",
                         "orphaned event procedure " + Str(p.procedure) +
                             ": the form has no control named " + Str(p.control)});
            ++added;
        }
        pending_.clear();
    }

private:
    static constexpr std::size_t kWindow = 16;
    struct Pending {
        std::string_view control, procedure;
        std::uint32_t hash;
        long line;
        std::size_t at; // where in `out` its finding belongs
    };
    const ControlTable* controls_;
    const std::string& file_;
    std::vector<Finding>& out_;
    std::vector<Pending> pending_;
};

} // namespace

void CheckCode(std::string_view code, long firstLine, const std::string& file,
               const ControlTable* controls, std::vector<Finding>& out, bool afterDescription) {
    std::optional<Open> open;
    auto unterminated = [&](const char* before) {
        out.push_back({file, open->line, Severity::Error, "unterminated-procedure",
                       Str(open->header.kind) + " " + Str(open->header.name) + " has no End " +
                           Str(open->header.kind) + " before " + before});
    };
    std::optional<LostBlock> lost;
    bool seenProcedure = false;
    auto reportLost = [&] {
        std::string inside = lost->inside == 0   ? ""
                             : lost->inside == 1 ? " and the control inside it"
                                                 : " and the " + std::to_string(lost->inside) +
                                                       " controls inside it";
        out.push_back({file, lost->line, Severity::Error, "lost-control",
                       "control " + lost->name + " (" + lost->cls +
                           ") stands after the form's End: an End too many closes the "
                           "description early, and the IDE drops " +
                           lost->name + inside});
        lost.reset();
    };
    OrphanQueue orphans(controls, file, out);
    long lineNo = firstLine;
    std::size_t pos = 0;
    while (pos < code.size()) {
        std::size_t nl = code.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? code.size() : nl;
        std::string_view line = code.substr(pos, end - pos);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        pos = nl == std::string_view::npos ? code.size() : nl + 1;

        if (line.size() > ide::kMaxLineLength)
            out.push_back({file, lineNo, Severity::Warning, "long-line",
                           "line of " + std::to_string(line.size()) +
                               " characters; the editor accepts at most " +
                               std::to_string(ide::kMaxLineLength)});
        std::string_view trimmed = TrimView(line);
        // Lost blocks come straight after the early End, before any code.
        if (afterDescription && !open && !seenProcedure && (lost || ControlBlockStart(trimmed))) {
            // The lines of a lost block are properties and Ends, not code.
            if (auto block = ControlBlockStart(trimmed)) {
                if (!lost)
                    lost = LostBlock{block->first, block->second, lineNo, 0, 0};
                else
                    ++lost->inside;
                ++lost->depth;
            } else if (EqualsNoCase(trimmed, "End") && --lost->depth == 0) {
                reportLost();
            }
            ++lineNo;
            continue;
        }
        if (!trimmed.empty() && !IsComment(trimmed)) {
            if (auto header = ProcedureHeader(trimmed)) {
                seenProcedure = true;
                if (open)
                    unterminated("the next procedure");
                open = Open{*header, lineNo};
                std::size_t bar = header->name.rfind('_');
                if (controls && bar != std::string::npos && bar > 0) {
                    std::string_view control = header->name.substr(0, bar);
                    std::string_view event = header->name.substr(bar + 1);
                    if (IsControlEventName(event) && !IsOwnPrefix(control))
                        orphans.Ask(control, header->name, lineNo);
                }
            } else if (std::string_view kind = ProcedureEndKind(trimmed); open && !kind.empty()) {
                if (kind != open->header.kind)
                    out.push_back({file, lineNo, Severity::Error, "mismatched-end",
                                   Str(open->header.kind) + " " + Str(open->header.name) +
                                       " (line " + std::to_string(open->line) + ") ends with End " +
                                       Str(kind)});
                open.reset();
            }
        }
        ++lineNo;
    }
    orphans.Flush();
    if (lost)
        reportLost();
    if (open)
        unterminated("the end of the module");
}

} // namespace tk::check
