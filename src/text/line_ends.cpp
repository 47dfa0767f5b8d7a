#include "text/line_ends.h"

#include "text/crlf_scan.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace tk {

namespace {

enum class End : std::uint8_t { None, Lf, CrLf };

// The line end of each line of `bytes`, split at LF.
std::vector<End> EndsOf(std::string_view bytes, End& majority) {
    std::vector<End> ends;
    std::size_t lf = 0, crlf = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t at = bytes.find('\n', start);
        if (at == std::string_view::npos) {
            ends.push_back(End::None);
            break;
        }
        // With at == start the line is empty and the byte before belongs to the previous line, so
        // it is not looked at.
        bool cr = at > start && bytes[at - 1] == '\r';
        ends.push_back(cr ? End::CrLf : End::Lf);
        ++(cr ? crlf : lf);
        start = at + 1;
    }
    // A tie goes to CR LF, and so does 0 against 0.
    majority = lf > crlf ? End::Lf : End::CrLf;
    return ends;
}

// Lines without their line ends; `crlfOnly` splits at CR LF, else at LF
// with a CR before it dropped.
std::vector<std::string_view> Lines(std::string_view text, bool crlfOnly) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t at = crlfOnly ? text.find("\r\n", start) : text.find('\n', start);
        if (at == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::size_t end = at;
        if (!crlfOnly && end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = at + (crlfOnly ? 2 : 1);
    }
    return lines;
}

// Gives each CR LF of `text` the end `takesLf(line)` says, line counted
// from 0: LF, or CR LF kept. A line end only ever stays or loses its CR, so
// the bytes move towards the front, in place, and none is overrun.
template <class TakesLf> void SetLineEnds(std::string& text, TakesLf takesLf) {
    std::size_t to = 0, from = 0;
    for (long line = 0; from < text.size(); ++line) {
        std::size_t at = text.find("\r\n", from);
        std::size_t end = at == std::string::npos ? text.size() : at;
        if (to != from)
            std::char_traits<char>::move(text.data() + to, text.data() + from, end - from);
        to += end - from;
        if (at == std::string::npos)
            break;
        if (!takesLf(line))
            text[to++] = '\r';
        text[to++] = '\n';
        from = at + 2;
    }
    text.resize(to);
}

// RestoreLineEnds on the result's own bytes.
void RestoreInPlace(std::string_view original, std::string& result,
                    const std::vector<long>* origins) {
    End majority;
    std::vector<End> ends = EndsOf(original, majority);
    SetLineEnds(result, [&](long line) {
        long origin =
            origins ? (static_cast<std::size_t>(line) < origins->size() ? (*origins)[line] : -1)
                    : line;
        End kept = origin >= 0 && static_cast<std::size_t>(origin) < ends.size() ? ends[origin]
                                                                                 : End::None;
        return (kept == End::None ? majority : kept) == End::Lf;
    });
}

} // namespace

std::vector<long> MatchLines(std::string_view original, std::string_view crlfResult) {
    std::vector<std::string_view> in = Lines(original, false);
    std::vector<std::string_view> out = Lines(crlfResult, true);
    // Most lines of a result are the next original line: those are matched
    // in place, and the lines left are looked for by walking forward. Only
    // when those walks have gone several times over the original is every
    // line put in a table, so a long file costs no table on a small edit
    // and a result unlike its original still costs no more than one.
    std::unordered_map<std::string_view, std::vector<long>> where;
    bool indexed = false;
    std::size_t walked = 0;
    const long count = static_cast<long>(in.size());
    auto next = [&](std::string_view line, long from) -> long {
        if (!indexed && walked < 4 * in.size() + 64) {
            for (long k = from; k < count; ++k) {
                ++walked;
                if (in[k] == line)
                    return k;
            }
            return -1;
        }
        if (!indexed) {
            for (long i = 0; i < count; ++i)
                where[in[i]].push_back(i);
            indexed = true;
        }
        auto it = where.find(line);
        if (it == where.end())
            return -1;
        auto at = std::lower_bound(it->second.begin(), it->second.end(), from);
        return at == it->second.end() ? -1 : *at;
    };
    std::vector<long> origins(out.size(), -1);
    long p = 0;
    for (std::size_t j = 0; j < out.size(); ++j) {
        long k = p < count && in[p] == out[j] ? p : next(out[j], p);
        if (k < 0)
            continue;
        bool anchored = k == p || j + 1 == out.size() ||
                        (static_cast<std::size_t>(k + 1) < in.size() && in[k + 1] == out[j + 1]);
        if (!anchored)
            continue;
        origins[j] = k;
        p = k + 1;
    }
    return origins;
}

std::string KeepLineEnds(std::string_view original, std::string crlfResult) {
    if (EndsAreCrLf(original))
        return crlfResult;
    if (!EndsAreLf(original)) {
        std::vector<long> origins = MatchLines(original, crlfResult);
        RestoreInPlace(original, crlfResult, &origins);
        return crlfResult;
    }
    // Every line end of the original is LF, so every line of the result
    // takes LF, whichever line it came from.
    return WithLfEnds(std::move(crlfResult));
}

std::string WithLfEnds(std::string text) {
    SetLineEnds(text, [](long) { return true; });
    return text;
}

bool EndsAreLf(std::string_view text) {
    return text.find('\n') != std::string_view::npos && text.find("\r\n") == std::string_view::npos;
}

void LfLineEnds::Put(std::string_view piece) {
    if (piece.empty())
        return;
    if (heldCr_) {
        heldCr_ = false;
        if (piece.front() != '\n')
            Pass("\r");
    }
    std::size_t start = 0;
    for (std::size_t cr = piece.find('\r'); cr != std::string_view::npos;
         cr = piece.find('\r', cr + 1)) {
        if (cr + 1 == piece.size()) {
            Pass(piece.substr(start, cr - start));
            heldCr_ = true;
            return;
        }
        if (piece[cr + 1] == '\n') {
            // The CR is left out; its LF starts the next stretch.
            Pass(piece.substr(start, cr - start));
            start = cr + 1;
        }
    }
    Pass(piece.substr(start));
}

void LfLineEnds::Finish() {
    if (heldCr_)
        Pass("\r");
    heldCr_ = false;
    if (!block_.empty())
        out_(block_);
    block_.clear();
}

void LfLineEnds::Pass(std::string_view bytes) {
    constexpr std::size_t kBlock = 64 * 1024;
    if (block_.size() + bytes.size() > kBlock && !block_.empty()) {
        out_(block_);
        block_.clear();
    }
    if (bytes.size() >= kBlock)
        out_(bytes);
    else
        block_.append(bytes);
}

std::string ToCrLfLines(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    // Whole lines are copied at once; only the line ends are looked at.
    std::size_t pos = 0;
    while (true) {
        std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) {
            out.append(bytes.substr(pos));
            return out;
        }
        out.append(bytes.substr(pos, lf - pos));
        // Looks back in the input, not in `out`; the test for 0 keeps a text that begins with LF
        // from reading before its start.
        if (lf == 0 || bytes[lf - 1] != '\r')
            out.push_back('\r');
        out.push_back('\n');
        pos = lf + 1;
    }
}

std::string RestoreLineEnds(std::string_view original, std::string_view crlfResult,
                            const std::vector<long>* origins) {
    std::string out(crlfResult);
    RestoreInPlace(original, out, origins);
    return out;
}

} // namespace tk
