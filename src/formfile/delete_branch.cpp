// Delete Controls and Delete Code Only.

#include <optional>

#include "formfile/form_check.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_lines.h"
#include "formfile/line_hits.h"
#include "formfile/line_model.h"
#include "text/crlf_scan.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

// The start of the first line at or after `at` (a line's start) whose first
// non-blank is the first letter of "Begin" or "End", or of the last line
// when it has no line end: the reader takes that one as it takes any line.
// `crlf` is cleared when a line passed over does not end in CR LF.
std::size_t SkipPropertyLines(std::string_view text, std::size_t at, bool& crlf) {
    const char* data = text.data();
    const char* end = data + text.size();
    const char* line = data + at;
    while (line < end) {
        const char* first = line;
        while (first < end && *first == ' ')
            ++first;
        if (first < end && (*first == 'B' || *first == 'E'))
            break;
        const char* lf = FindLineFeed(first, end);
        if (lf == end)
            break;
        if (lf == line || lf[-1] != '\r')
            crlf = false;
        line = lf + 1;
    }
    return static_cast<std::size_t>(line - data);
}

} // namespace

std::string FormFileEngine::Delete(std::string_view formBytes) {
    return FinishDelete(formBytes, ScanDelete(formBytes));
}

// The form description: only blocks placed directly on the form are
// compared with the selection. A chosen block is passed over to its end,
// its nested controls joining the selection so their code goes too.
DeleteScan FormFileEngine::ScanDelete(std::string_view formBytes,
                                      const std::vector<std::string>& countArraysOf) {
    StartRun();
    DeleteScan scan;
    scan.elements.assign(countArraysOf.size(), 0);
    std::optional<FormCheck> check;
    try {
        check.emplace(formBytes, FormRole::Source);
    } catch (...) {
        scan.fault = std::current_exception();
        return scan;
    }
    FormLineReader in(formBytes, FormRole::Source);
    BlockDepth = 0;
    bool closed = false;
    bool passing = false;     // inside a chosen block
    std::size_t keptFrom = 0; // the lines from here on are kept so far
    bool counting = false;    // inside a block on the form whose arrays are counted
    std::string_view countedName;
    bool hasIndex = false;
    // What stays is handed on in pieces of about this size as the scan
    // passes it, up to `published`.
    constexpr std::size_t kPublishEvery = std::size_t{1} << 20;
    std::size_t published = 0;
    auto publish = [&](std::size_t to) {
        if (OnKept && scan.crlf && to > published)
            OnKept(published, to);
        published = to;
    };
    try {
        while (!closed) {
            if (in.AtEnd()) {
                if (passing)
                    in.Read(); // the chosen block runs past the end: raises
                check->Unclosed();
            }
            const std::size_t at = in.position();
            if (at - published >= kPublishEvery && (!passing || KeepControls))
                publish(at);
            std::string_view line = in.Read();
            const std::size_t next = in.position();
            // A line without its CR LF (the last, or one ending in LF alone)
            // has the writer give it one.
            if (formBytes[next - 1] != '\n' || next - at < 2 || formBytes[next - 2] != '\r')
                scan.crlf = false;

            const bool mayBe = MayBeBlockLine(line);
            const bool start = mayBe && IsBlockStart(line);
            const bool end = mayBe && !start && IsBlockEnd(line);
            // A block on the form: its name as the counts take it (with
            // "._") and as the selection does (with "_"), the same unless
            // it holds a dot.
            std::string_view dotted, name;
            if (start && BlockDepth + 1 == 2) {
                dotted = BlockName(line);
                name = dotted.find('.') == std::string_view::npos ? dotted : BlockName(line, "_");
            }
            if (start && BlockDepth + 1 == 2 && !countArraysOf.empty()) {
                countedName = dotted;
                counting = false;
                for (const std::string& asked : countArraysOf)
                    counting = counting || EqualsNoCase(countedName, asked);
                hasIndex = false;
            } else if (end && BlockDepth == 2 && counting) {
                if (hasIndex)
                    for (std::size_t i = 0; i < countArraysOf.size(); ++i)
                        if (EqualsNoCase(countedName, countArraysOf[i]))
                            ++scan.elements[i];
                counting = false;
            } else if (!start && !end && BlockDepth == 2 && counting && !hasIndex) {
                std::string_view word = line;
                hasIndex = EqualsNoCase(TakePlainWord(word), "Index");
            }

            if (passing) {
                if (start) {
                    ++BlockDepth;
                    ScanLine = line;
                    AddNestedName(ScanLine);
                } else if (end) {
                    --BlockDepth;
                }
                if (BlockDepth == 1) {
                    passing = false;
                    if (!KeepControls)
                        keptFrom = published = next;
                }
            } else if (start) {
                check->BlockLine(line);
                ++BlockDepth;
                if (BlockDepth == 2) {
                    if (OnCompared)
                        OnCompared(name, true);
                    if (IsSelectedName(name)) {
                        passing = true;
                        if (!KeepControls) {
                            scan.kept.emplace_back(keptFrom, at);
                            publish(at);
                        }
                    }
                }
            } else if (end) {
                check->BlockLine(line);
                --BlockDepth;
                closed = BlockDepth < 1;
            }
            // Unless an array's Index is looked for, what follows up to the
            // next line that may start or end a block matters only for its
            // line ends.
            if (!closed && !(counting && !hasIndex))
                in.MoveTo(SkipPropertyLines(formBytes, in.position(), scan.crlf));
        }
    } catch (...) {
        scan.fault = std::current_exception();
        return scan;
    }
    scan.codeAt = in.position();
    scan.kept.emplace_back(keptFrom, scan.codeAt);
    publish(scan.codeAt);
    return scan;
}

std::string FormFileEngine::FinishDelete(std::string_view formBytes, const DeleteScan& scan) {
    if (scan.fault)
        std::rethrow_exception(scan.fault);
    FormTextWriter out(formBytes.size(), Output, formBytes);
    for (const auto& [from, to] : scan.kept)
        out.WriteLines(formBytes.substr(from, to - from), scan.crlf);

    // The code section: most lines of a large form. Only a line holding
    // "Sub " or "Function " can be a procedure's header; where every line
    // ends in CR LF the others are passed on as they stand, unread.
    FormLineReader in(formBytes, FormRole::Source);
    in.MoveTo(scan.codeAt);
    if (!scan.codeCrlf && !EndsAreCrLf(formBytes.substr(scan.codeAt))) {
        while (!in.AtEnd()) {
            std::string_view line = in.Read();
            auto name = ProcedureName(line);
            if (name && OnCompared)
                OnCompared(*name, true);
            if (name && IsSelectedName(*name))
                SkipProcedure(in);
            else
                out.Write(line);
        }
        return out.Take();
    }
    if (!scan.codePlanned) {
        DeleteScan planned = scan;
        PlanDeleteCode(formBytes, planned);
        WriteCodeKept(formBytes, planned, out);
    } else {
        WriteCodeKept(formBytes, scan, out);
    }
    return out.Take();
}

namespace {

// Reads on to the line that ends the procedure begun before, or the end.
void SkipPastProcedureEnd(FormLineReader& in) {
    while (!in.AtEnd()) {
        if (IsProcedureEnd(in.Read()))
            return;
    }
}

// PlanDeleteCode's look, for both of its callers: `compared` is called with
// each header's name, `selected` tells a name that goes, `kept` is handed the
// ranges that stay as they are found.
template <class Compared, class Selected, class Kept>
void PlanCode(std::string_view formBytes, DeleteScan& scan, Compared compared, Selected selected,
              Kept kept) {
    scan.codeKept.clear();
    scan.codeSkipped.clear();
    FormLineReader in(formBytes, FormRole::Source);
    LineHits headers(formBytes, {"Sub ", "Function "});
    std::size_t keptFrom = scan.codeAt; // the lines from here on stay so far
    std::size_t published = keptFrom;   // handed on to `kept` up to here
    auto publish = [&](std::size_t to) {
        if (to > published)
            kept(published, to);
        published = to;
    };
    constexpr std::size_t kPublishEvery = std::size_t{1} << 20;
    for (std::size_t at = headers.NextLine(scan.codeAt); at < formBytes.size();
         at = headers.NextLine(in.position())) {
        if (at - published >= kPublishEvery)
            publish(at);
        in.MoveTo(at);
        auto name = ProcedureNameIn(in.Read());
        if (name)
            compared(*name);
        if (name && selected(*name)) {
            scan.codeKept.emplace_back(keptFrom, at);
            publish(at);
            SkipPastProcedureEnd(in);
            keptFrom = published = in.position();
            scan.codeSkipped.emplace_back(at, keptFrom);
        }
    }
    scan.codeKept.emplace_back(keptFrom, formBytes.size());
    publish(formBytes.size());
    scan.codePlanned = true;
}

} // namespace

void FormFileEngine::PlanDeleteCode(std::string_view formBytes, DeleteScan& scan) {
    PlanCode(
        formBytes, scan,
        [&](std::string_view name) {
            if (OnCompared)
                OnCompared(name, true);
        },
        [&](std::string_view name) { return IsSelectedName(name); },
        [&](std::size_t from, std::size_t to) {
            if (OnKept)
                OnKept(from, to);
        });
}

void FormFileEngine::PlanDeleteCodeAside(std::string_view formBytes,
                                         const std::vector<std::string>& names, DeleteScan& scan,
                                         std::vector<bool>& matched) {
    matched.assign(names.size(), false);
    PlanCode(
        formBytes, scan,
        [&](std::string_view header) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (!matched[i] && ContainsNoCase(header, names[i]))
                    matched[i] = true;
        },
        [&](std::string_view header) {
            for (const std::string& name : names)
                if (!name.empty() && ContainsNoCase(header, name))
                    return true;
            return false;
        },
        [](std::size_t, std::size_t) {});
}

void FormFileEngine::WriteCodeKept(std::string_view formBytes, const DeleteScan& scan,
                                   FormTextWriter& out) {
    for (const auto& [from, to] : scan.codeKept)
        out.WriteSource(formBytes.substr(from, to - from));
    const std::size_t last = scan.codeKept.back().first;
    if (last < formBytes.size() && formBytes.back() != '\n')
        out.Write(""); // the last line gets its CR LF
}

void FormFileEngine::SkipProcedure(FormLineReader& in) {
    SkipPastProcedureEnd(in);
}

} // namespace tk
