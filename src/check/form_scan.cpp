/*
 * Reads a form's description line by line, keeping the open controls and property groups on a
 * stack, until the End that empties the stack marks where the code starts. A line that is no
 * property gives a warning and reading goes on; broken structure or binary data stops it, with the
 * reason as the last warning. Controls go into the block table as they open, while .frx references
 * are collected with their place and sorted at the end. Sorting and indexing happen even after a
 * stop, so the caller can still check what was read.
 */
#include "check/form_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "check/passed_pages.h"
#include "ide/model/form_words.h"
#include "ide/model/property_value.h"
#include "ide/model/text_lines.h"
#include "text/strings.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk::check {

namespace {

using namespace ide::form_words;

// The first byte at or after `pos` below a blank other than a tab: a
// line's end, or binary data; the size when there is none.
std::size_t NextControlByte(std::string_view bytes, std::size_t pos) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
#if defined(__SSE2__)
    // SSE2 has no unsigned byte comparison, and a signed one would take bytes from 0x80 up for
    // negative. The minimum with 0x1F leaves a byte unchanged only if it is at most 0x1F: 0x0A
    // stays and counts, 0x41 becomes 0x1F and does not. Tabs are then masked out.
    const __m128i highest = _mm_set1_epi8(0x1F), tab = _mm_set1_epi8('\t');
    for (; pos + 16 <= n; pos += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pos));
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, highest), v);
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(v, tab), control)));
        if (mask)
            return pos + static_cast<std::size_t>(std::countr_zero(mask));
    }
#endif
    // Takes the last bytes, fewer than 16, or the whole text where SSE2 is not built in.
    for (; pos < n; ++pos) {
        auto c = static_cast<unsigned char>(p[pos]);
        if (c < 0x20 && c != '\t')
            return pos;
    }
    return n;
}

// Takes a value such as "Main.frx":01F4 apart into the name Main.frx and the offset 500. Anything
// of another shape gives none and stays an ordinary property value.
std::optional<FrxUse> FrxOf(std::string_view raw, long line) {
    // The last colon counts, as the name may hold one itself.
    std::size_t colon = raw.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    std::string_view name = raw.substr(0, colon);
    std::string_view hex = TrimView(raw.substr(colon + 1));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    // At most eight hex digits pass, so the number fits an unsigned long of 32 bits and std::stoul
    // cannot throw.
    if (!EndsWith(UCase(name), ".FRX") || hex.empty() || hex.size() > 8 ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    return FrxUse{std::string(name), std::stoul(std::string(hex), nullptr, 16), line};
}

// An open block: a control, or a BeginProperty group inside one.
struct Open {
    bool group;
    ControlTable::Id control; // the control, or the one the group is in
    long line;
    // A view into the form's bytes, which must stay in place while the scan runs.
    std::string_view what; // a control's class, a group's name
    int groups = 0;        // groups opened directly in it so far
};

// A reference with its place in the model's walk: the control, then the
// group within group it lies in, -1 ending the path so a block's own lines
// come before its groups'.
struct PlacedFrx {
    ControlTable::Id control;
    std::vector<int> path;
    FrxUse use;
};

class Scanner {
public:
    explicit Scanner(FormScan& out) : out_(out) {}

    void Run(std::string_view bytes, const FileBytes* pages) {
        PassedPages passed(pages, 0);
        // Moves from Header to Description at the first Begin and to Code when the stack empties;
        // Stopped can follow either of the first two.
        enum class Phase { Header, Description, Code, Stopped } phase = Phase::Header;
        std::size_t pos = 0;
        while (pos < bytes.size() && phase != Phase::Stopped && phase != Phase::Code) {
            // A line's first control byte is its end, or the binary data
            // that stops the parse (a stray CR among them).
            std::size_t q = NextControlByte(bytes, pos);
            // `next` stays at `q` unless a line feed or CR LF is found there. With `q` inside the
            // text that means binary data; at the end of the text it is just a last line without a
            // line feed.
            std::size_t end = q, next = q;
            if (q < bytes.size()) {
                if (bytes[q] == '\n')
                    next = q + 1;
                else if (bytes[q] == '\r' && q + 1 < bytes.size() && bytes[q + 1] == '\n')
                    next = q + 2;
            }
            // Counted before the test for binary data, so the message names the line that holds
            // it.
            ++lineNo_;
            if (next == q && q < bytes.size()) {
                Stop(phase == Phase::Header ? kBinaryBeforeDescription : kBinaryInDescription);
                phase = Phase::Stopped;
                break;
            }
            std::string_view text = bytes.substr(pos, end - pos);
            pos = next;
            passed.Passed(pos);
            std::string_view s = TrimBlanks(text);
            if (phase == Phase::Header) {
                // Blank, VERSION and object lines are accepted and passed over; anything else
                // before the first Begin stops the scan.
                if (s.empty()) {
                } else if (IsKeyword(s, "VERSION")) {
                } else if (ObjectValue(s)) {
                } else if (IsKeyword(s, "Begin")) {
                    phase = OpenControl(s) ? Phase::Description : Phase::Stopped;
                } else {
                    Stop(kNoBeginLine);
                    phase = Phase::Stopped;
                }
            } else {
                bool done = false;
                if (!DescriptionLine(text, s, done)) {
                    phase = Phase::Stopped;
                } else if (done) {
                    phase = Phase::Code;
                    // The code begins right after the closing End's line, and may be empty when
                    // that was the last line.
                    out_.codeAt = pos;
                    out_.codeLine = lineNo_ + 1;
                }
            }
        }
        if (phase == Phase::Header) {
            Stop(kNoDescription);
        } else if (phase == Phase::Description) {
            // The stack cannot be empty here, since emptying it ends this phase. The innermost
            // open block is the one named, with the line it began on.
            const Open& top = stack_.back();
            Stop(top.group ? GroupNotClosed(top.what, top.line)
                           : BlockNotClosed(top.what, out_.blocks.name(top.control), top.line));
        }
        PlaceFrx();
        // The name checks that follow rely on this, after a stop as well.
        out_.blocks.Index();
    }

private:
    void Warn(std::string message) { out_.warnings.push_back({lineNo_, std::move(message)}); }

    void Stop(std::string message) {
        Warn(std::move(message));
        out_.stopped = true;
    }

    bool InGroup() const { return !stack_.empty() && stack_.back().group; }

    // Controls and groups share one limit, as both take a place on the same stack.
    bool RoomToNest() {
        if (stack_.size() < kMaxNesting)
            return true;
        Stop(NestedTooDeep());
        return false;
    }

    bool OpenControl(std::string_view s) {
        if (!RoomToNest())
            return false;
        std::string_view rest = s.substr(5);
        std::string_view cls = NextWord(rest);
        std::string_view name = NextWord(rest);
        if (cls.empty() || name.empty()) {
            Stop(kBeginWithoutName);
            return false;
        }
        stack_.push_back({false, out_.blocks.Add(name, lineNo_), lineNo_, cls});
        return true;
    }

    std::string InsideGroup(const char* what) const {
        return ide::form_words::InsideGroup(what, stack_.back().what, stack_.back().line);
    }

    bool DescriptionLine(std::string_view text, std::string_view s, bool& done) {
        if (s.empty())
            return true;
        // Every keyword line starts with B or E; most lines are properties.
        char first = UpperChar(s[0]);
        // Only a first letter to save time: "Enabled = True" passes it too, gets -1 from
        // KeywordLine and is read as a property.
        if (first == 'B' || first == 'E') {
            if (int kept = KeywordLine(s, done); kept >= 0)
                return kept == 1;
        }
        return PropertyLine(text);
    }

    // 1 for a keyword line read, 0 for one that stopped the parse, -1 for
    // no keyword line.
    int KeywordLine(std::string_view s, bool& done) {
        if (IsKeyword(s, "BeginProperty")) {
            std::string_view rest = s.substr(13);
            std::string_view name = NextWord(rest);
            if (name.empty()) {
                Stop(kGroupWithoutName);
                return 0;
            }
            if (!RoomToNest())
                return 0;
            Open& outer = stack_.back();
            // Groups are numbered from 0 within their parent: the first group inside a control's
            // second group has the path 1, 0. The counter must be raised before the push, which
            // may invalidate `outer`.
            path_.push_back(outer.groups++);
            stack_.push_back({true, outer.control, lineNo_, name}); // `outer` may move here
            return 1;
        }
        if (EqualsNoCase(s, "EndProperty")) {
            if (!InGroup()) {
                Stop(kGroupEndWithoutBegin);
                return 0;
            }
            // `path_` has one entry for each open group, so the two are popped together.
            stack_.pop_back();
            path_.pop_back();
            return 1;
        }
        if (IsKeyword(s, "Begin")) {
            // As no control may open inside a group, `path_` is empty whenever a control begins or
            // ends, and paths count from the innermost control.
            if (InGroup()) {
                Stop(InsideGroup("Begin"));
                return 0;
            }
            return OpenControl(s) ? 1 : 0;
        }
        if (EqualsNoCase(s, "End")) {
            if (InGroup()) {
                Stop(InsideGroup("End"));
                return 0;
            }
            // There is something to pop, because the scan leaves the description as soon as the
            // stack is empty.
            stack_.pop_back();
            if (stack_.empty())
                done = true;
            return 1;
        }
        return -1;
    }

    // A line that is no property is only warned about, so this returns true in every case. Without
    // "=" the name is empty, and it is left to IsPropertyName to refuse it.
    bool PropertyLine(std::string_view text) {
        std::size_t eq = text.find('=');
        std::string_view name =
            eq == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(0, eq));
        if (!ide::IsPropertyName(name)) {
            Warn(kNotAProperty);
            return true;
        }
        std::size_t valueStart = eq + 1;
        while (valueStart < text.size() && IsBlank(text[valueStart]))
            ++valueStart;
        std::string_view raw = text.substr(valueStart);
        const Open& bag = stack_.back();
        // An Index inside a group belongs to the group, not to the control. A first Index that is
        // no number is still recorded as seen, so a later one does not replace it.
        if (!bag.group && !out_.blocks.indexSeen(bag.control) && EqualsNoCase(name, "Index")) {
            std::optional<long> n = ide::ParseNumber(raw);
            out_.blocks.SetIndex(bag.control,
                                 n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt);
        }
        // A quick look for a colon spares the other values the full test.
        if (raw.find(':') != std::string_view::npos)
            if (auto use = FrxOf(raw, lineNo_))
                frx_.push_back({bag.control, path_, std::move(*use)});
        return true;
    }

    void PlaceFrx() {
        for (PlacedFrx& p : frx_)
            p.path.push_back(-1);
        // A control's own lines may follow its children or groups in the file, yet must come
        // first. Paths sort as -1, then 0 -1, then 0 0 -1, then 1 -1: own lines, first group, the
        // group in it, second group. The sort is stable, so references within one block keep their
        // order in the file.
        std::stable_sort(frx_.begin(), frx_.end(), [](const PlacedFrx& a, const PlacedFrx& b) {
            return a.control != b.control ? a.control < b.control : a.path < b.path;
        });
        for (PlacedFrx& p : frx_)
            out_.frx.push_back(std::move(p.use));
    }

    FormScan& out_;
    long lineNo_ = 0;
    std::vector<Open> stack_;
    std::vector<int> path_; // the groups open in the innermost control, by number
    std::vector<PlacedFrx> frx_;
};

} // namespace

FormScan ScanForm(std::string_view bytes, const FileBytes* pages) {
    FormScan scan;
    // Generated forms hold a block every hundred bytes or so.
    scan.blocks.Reserve(bytes.size() / 64);
    Scanner(scan).Run(bytes, pages);
    return scan;
}

} // namespace tk::check
