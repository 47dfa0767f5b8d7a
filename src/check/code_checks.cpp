#include "check/code_checks.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <optional>

#include "check/event_names.h"
#include "ide/model/text_lines.h"
#include "text/strings.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk::check {

namespace {

// The next LF at or after `pos`, npos when none; `refused` is set when a
// NUL or Ctrl+Z comes before it. 16 bytes at a time where the CPU can.
std::size_t NextLineEnd(std::string_view code, std::size_t pos, bool& refused) {
    const char* p = code.data();
    const std::size_t n = code.size();
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128(), eof = _mm_set1_epi8('\x1A');
    for (; pos + 16 <= n; pos += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lf),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, eof)));
        for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(hit)); bits; bits &= bits - 1) {
            std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(bits));
            if (p[at] == '\n')
                return at;
            refused = true;
        }
    }
#endif
    for (; pos < n; ++pos) {
        if (p[pos] == '\n')
            return pos;
        if (p[pos] == '\0' || p[pos] == '\x1A')
            refused = true;
    }
    return std::string_view::npos;
}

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
    for (std::string_view kind : {"Sub", "Function", "Property"})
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

// Whether a line starting with `c` may be a procedure's header or end:
// their first words start with P, S, F or E (a tab may come first). Most
// lines of code are turned down on this alone.
bool MayOpenOrClose(char c) {
    char up = UpperChar(c);
    return up == 'P' || up == 'S' || up == 'F' || up == 'E' || c == '\t';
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

void CheckCodeLines(std::string_view code, long firstLine, const std::string& file,
                    std::vector<Finding>& out, bool afterDescription, EventProcedures* events,
                    PassedPages* pages, std::vector<long>* refusedLines) {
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
    long lineNo = firstLine;
    std::size_t pos = 0;
    while (pos < code.size()) {
        bool refused = false;
        std::size_t nl = refusedLines ? NextLineEnd(code, pos, refused) : code.find('\n', pos);
        if (refused)
            refusedLines->push_back(lineNo);
        std::size_t end = nl == std::string_view::npos ? code.size() : nl;
        std::string_view line = code.substr(pos, end - pos);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        pos = nl == std::string_view::npos ? code.size() : nl + 1;
        if (pages)
            pages->Passed(pos);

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
        if (!trimmed.empty() && MayOpenOrClose(trimmed[0]) && !IsComment(trimmed)) {
            if (auto header = ProcedureHeader(trimmed)) {
                seenProcedure = true;
                if (open)
                    unterminated("the next procedure");
                open = Open{*header, lineNo};
                std::size_t bar = header->name.rfind('_');
                if (events && bar != std::string::npos && bar > 0) {
                    std::string_view control = header->name.substr(0, bar);
                    std::string_view event = header->name.substr(bar + 1);
                    if (IsControlEventName(event) && !IsOwnPrefix(control))
                        events->list.push_back({events->names.size(),
                                                static_cast<std::uint32_t>(header->name.size()),
                                                static_cast<std::uint32_t>(bar),
                                                ControlTable::Hash(control), lineNo, out.size()});
                    events->names += header->name;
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
    if (lost)
        reportLost();
    if (open)
        unterminated("the end of the module");
}

void ReportOrphans(const ControlTable& controls, const EventProcedures& events,
                   const std::string& file, std::vector<Finding>& out) {
    std::vector<std::pair<std::size_t, Finding>> orphans;
    // Each lookup is a cache miss in a large form's table: the slots of
    // the procedures a few ahead are asked for while this one is looked up.
    constexpr std::size_t kAhead = 16;
    const std::vector<EventProcedure>& list = events.list;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size())
            controls.Prefetch(list[i + kAhead].hash);
        const EventProcedure& e = list[i];
        std::string_view procedure = std::string_view(events.names).substr(e.nameAt, e.size);
        std::string_view control = procedure.substr(0, e.bar);
        if (!controls.HasControl(control, e.hash))
            orphans.push_back(
                {e.at, Finding{file, e.line, Severity::Warning, "orphan-event",
                               "orphaned event procedure " + Str(procedure) +
                                   ": the form has no control named " + Str(control)}});
    }
    if (orphans.empty())
        return;
    // Merged in one pass, each where it was met.
    std::vector<Finding> merged;
    merged.reserve(out.size() + orphans.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i <= out.size(); ++i) {
        while (next < orphans.size() && orphans[next].first == i)
            merged.push_back(std::move(orphans[next++].second));
        if (i < out.size())
            merged.push_back(std::move(out[i]));
    }
    out = std::move(merged);
}

void CheckCode(std::string_view code, long firstLine, const std::string& file,
               const ControlTable* controls, std::vector<Finding>& out, bool afterDescription) {
    if (!controls) {
        CheckCodeLines(code, firstLine, file, out, afterDescription, nullptr);
        return;
    }
    EventProcedures events;
    CheckCodeLines(code, firstLine, file, out, afterDescription, &events);
    ReportOrphans(*controls, events, file, out);
}

} // namespace tk::check
