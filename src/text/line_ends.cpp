#include "text/line_ends.h"

#include <cstdint>

namespace tk {

namespace {

enum class End : std::uint8_t { None, Lf, CrLf };

// The line end of each line of `bytes`, split at LF.
std::vector<End> EndsOf(std::string_view bytes, End &majority) {
    std::vector<End> ends;
    std::size_t lf = 0, crlf = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t at = bytes.find('\n', start);
        if (at == std::string_view::npos) {
            ends.push_back(End::None);
            break;
        }
        bool cr = at > start && bytes[at - 1] == '\r';
        ends.push_back(cr ? End::CrLf : End::Lf);
        ++(cr ? crlf : lf);
        start = at + 1;
    }
    majority = lf > crlf ? End::Lf : End::CrLf;
    return ends;
}

} // namespace

std::string WithCrLfLineEnds(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 32 + 1);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos) {
            out.append(bytes, start);
            break;
        }
        out.append(bytes, start, lf - start);
        if (lf == 0 || bytes[lf - 1] != '\r')
            out.push_back('\r');
        out.push_back('\n');
        start = lf + 1;
    }
    return out;
}

std::string RestoreLineEnds(std::string_view original, std::string_view crlfResult,
                            const std::vector<long> *origins) {
    End majority;
    std::vector<End> ends = EndsOf(original, majority);
    std::string out;
    out.reserve(crlfResult.size());
    std::size_t start = 0;
    long line = 0;
    while (start < crlfResult.size()) {
        std::size_t at = crlfResult.find("\r\n", start);
        if (at == std::string_view::npos) {
            out.append(crlfResult, start);
            break;
        }
        out.append(crlfResult, start, at - start);
        long from = origins
                        ? (static_cast<std::size_t>(line) < origins->size() ? (*origins)[line] : -1)
                        : line;
        End end =
            from >= 0 && static_cast<std::size_t>(from) < ends.size() ? ends[from] : End::None;
        if (end == End::None)
            end = majority;
        out.append(end == End::Lf ? "\n" : "\r\n");
        start = at + 2;
        ++line;
    }
    return out;
}

} // namespace tk
