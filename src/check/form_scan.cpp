#include "check/form_scan.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "ide/model/form_words.h"
#include "ide/model/property_value.h"
#include "ide/model/text_lines.h"
#include "text/strings.h"

namespace tk::check {

namespace {

using namespace ide::form_words;

std::optional<FrxUse> FrxOf(std::string_view raw, long line) {
    std::size_t colon = raw.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    std::string_view name = raw.substr(0, colon);
    std::string_view hex = TrimView(raw.substr(colon + 1));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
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

    void Run(std::string_view bytes) {
        enum class Phase { Header, Description, Code, Stopped } phase = Phase::Header;
        std::size_t pos = 0;
        while (pos < bytes.size() && phase != Phase::Stopped && phase != Phase::Code) {
            const char* lf =
                static_cast<const char*>(std::memchr(bytes.data() + pos, '\n', bytes.size() - pos));
            std::size_t end = lf ? static_cast<std::size_t>(lf - bytes.data()) : bytes.size();
            std::size_t next = lf ? end + 1 : end;
            if (lf && end > pos && bytes[end - 1] == '\r')
                --end;
            std::string_view text = bytes.substr(pos, end - pos);
            pos = next;
            ++lineNo_;
            std::string_view s = TrimBlanks(text);
            if (phase == Phase::Header) {
                if (ide::HasBinaryBytes(text)) {
                    Stop("binary data before the form description");
                    phase = Phase::Stopped;
                } else if (s.empty()) {
                } else if (IsKeyword(s, "VERSION")) {
                } else if (ObjectValue(s)) {
                } else if (IsKeyword(s, "Begin")) {
                    phase = OpenControl(s) ? Phase::Description : Phase::Stopped;
                } else {
                    Stop("expected \"Begin\" and the form's class and name");
                    phase = Phase::Stopped;
                }
            } else {
                bool done = false;
                if (!DescriptionLine(text, s, done)) {
                    phase = Phase::Stopped;
                } else if (done) {
                    phase = Phase::Code;
                    out_.codeAt = pos;
                    out_.codeLine = lineNo_ + 1;
                }
            }
        }
        if (phase == Phase::Header) {
            Stop("no form description (no \"Begin\" line)");
        } else if (phase == Phase::Description) {
            const Open& top = stack_.back();
            std::string what =
                top.group ? "EndProperty missing for BeginProperty " + std::string(top.what)
                          : "End missing for Begin " + std::string(top.what) + " " +
                                std::string(out_.blocks.name(top.control));
            Stop(what + " (line " + std::to_string(top.line) + ")");
        }
        if (phase == Phase::Code)
            CodeWarnings(bytes.substr(out_.codeAt));
        PlaceFrx();
    }

private:
    void Warn(std::string message) { out_.warnings.push_back({lineNo_, std::move(message)}); }

    void Stop(std::string message) {
        Warn(std::move(message));
        out_.stopped = true;
    }

    bool InGroup() const { return !stack_.empty() && stack_.back().group; }

    bool RoomToNest() {
        if (stack_.size() < kMaxNesting)
            return true;
        Stop("blocks nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return false;
    }

    bool OpenControl(std::string_view s) {
        if (!RoomToNest())
            return false;
        std::string_view rest = s.substr(5);
        std::string_view cls = NextWord(rest);
        std::string_view name = NextWord(rest);
        if (cls.empty() || name.empty()) {
            Stop("Begin line without a class and a name");
            return false;
        }
        stack_.push_back({false, out_.blocks.Add(name, lineNo_), lineNo_, cls});
        return true;
    }

    std::string InsideGroup(const char* what) const {
        return std::string(what) + " inside BeginProperty " + std::string(stack_.back().what) +
               " (line " + std::to_string(stack_.back().line) + ")";
    }

    bool DescriptionLine(std::string_view text, std::string_view s, bool& done) {
        if (ide::HasBinaryBytes(text)) {
            Stop("binary data in the form description");
            return false;
        }
        if (s.empty())
            return true;
        if (IsKeyword(s, "BeginProperty")) {
            std::string_view rest = s.substr(13);
            std::string_view name = NextWord(rest);
            if (name.empty()) {
                Stop("BeginProperty without a name");
                return false;
            }
            if (!RoomToNest())
                return false;
            Open& outer = stack_.back();
            path_.push_back(outer.groups++);
            stack_.push_back({true, outer.control, lineNo_, name}); // `outer` may move here
            return true;
        }
        if (EqualsNoCase(s, "EndProperty")) {
            if (!InGroup()) {
                Stop("EndProperty without BeginProperty");
                return false;
            }
            stack_.pop_back();
            path_.pop_back();
            return true;
        }
        if (IsKeyword(s, "Begin")) {
            if (InGroup()) {
                Stop(InsideGroup("Begin"));
                return false;
            }
            return OpenControl(s);
        }
        if (EqualsNoCase(s, "End")) {
            if (InGroup()) {
                Stop(InsideGroup("End"));
                return false;
            }
            stack_.pop_back();
            if (stack_.empty())
                done = true;
            return true;
        }
        std::size_t eq = text.find('=');
        std::string_view name =
            eq == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(0, eq));
        if (!ide::IsPropertyName(name)) {
            Warn("not a property line");
            return true;
        }
        std::size_t valueStart = eq + 1;
        while (valueStart < text.size() && IsBlank(text[valueStart]))
            ++valueStart;
        std::string_view raw = text.substr(valueStart);
        const Open& bag = stack_.back();
        if (!bag.group && !out_.blocks.indexSeen(bag.control) && EqualsNoCase(name, "Index")) {
            std::optional<long> n = ide::ParseNumber(raw);
            out_.blocks.SetIndex(bag.control,
                                 n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt);
        }
        if (raw.find(':') != std::string_view::npos)
            if (auto use = FrxOf(raw, lineNo_))
                frx_.push_back({bag.control, path_, std::move(*use)});
        return true;
    }

    // The model warns of each code line holding a NUL or Ctrl+Z. Each byte
    // is looked for once, however many lines hold it.
    void CodeWarnings(std::string_view code) {
        std::size_t nul = code.find('\0'), sub = code.find('\x1A');
        long line = lineNo_ + 1;
        std::size_t counted = 0;
        while (nul != std::string_view::npos || sub != std::string_view::npos) {
            std::size_t at = std::min(nul, sub);
            line += static_cast<long>(std::count(code.begin() + static_cast<long>(counted),
                                                 code.begin() + static_cast<long>(at), '\n'));
            out_.warnings.push_back({line, "binary data in the code section"});
            std::size_t lf = code.find('\n', at);
            if (lf == std::string_view::npos)
                break;
            counted = lf + 1;
            ++line;
            if (nul < counted)
                nul = code.find('\0', counted);
            if (sub < counted)
                sub = code.find('\x1A', counted);
        }
    }

    void PlaceFrx() {
        for (PlacedFrx& p : frx_)
            p.path.push_back(-1);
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

FormScan ScanForm(std::string_view bytes) {
    FormScan scan;
    Scanner(scan).Run(bytes);
    return scan;
}

} // namespace tk::check
