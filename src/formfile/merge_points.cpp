#include "formfile/merge_points.h"

#include <optional>

#include "formfile/form_check.h"
#include "formfile/form_lines.h"
#include "formfile/line_model.h"

namespace tk {

MergePoints
FindMergePoints(std::string_view target, const std::function<void(std::string_view name)>& onName,
                const std::function<void(std::size_t from, std::size_t to)>& onUnchanged) {
    MergePoints points;
    std::optional<FormCheck> check;
    try {
        check.emplace(target, FormRole::Target);
    } catch (...) {
        points.fault = std::current_exception();
    }
    // Two readings of the same lines: the merge's, strict, which stops at
    // the first fault, and the names', lenient, which counts depth as the
    // outline does. On a sound form they close on the same line.
    bool merging = !points.fault;
    bool naming = static_cast<bool>(onName);
    int mergeDepth = 0;
    std::size_t nameDepth = 0;
    bool menuSeen = false;
    const char* data = target.data();
    std::size_t pos = 0;
    // The lines before `to` all end in CR LF and come before any menu.
    auto send = [&](std::size_t to) {
        if (onUnchanged && points.crlf && to > points.sentTo) {
            onUnchanged(points.sentTo, to);
            points.sentTo = to;
        }
    };
    constexpr std::size_t kSendEvery = std::size_t{1} << 20;
    while ((merging || naming) && pos < target.size()) {
        const std::size_t at = pos;
        if (merging && !menuSeen && at - points.sentTo >= kSendEvery)
            send(at);
        // The merge reads a line to its LF, dropping a CR before it; the
        // names' reader also drops a CR that ends the text.
        const std::size_t end =
            static_cast<std::size_t>(FindLineFeed(data + pos, data + target.size()) - data);
        const bool ended = end < target.size();
        pos = ended ? end + 1 : target.size();
        const bool cr = end > at && data[end - 1] == '\r';
        // Most lines hold a property: neither a block's start ("Begin ")
        // nor its end ("End"), told by their first letter.
        std::size_t first = at;
        while (first < end && data[first] == ' ')
            ++first;
        if (first == end || (data[first] != 'B' && data[first] != 'E')) {
            if (merging && ended && !cr)
                points.crlf = false;
            continue;
        }
        std::string_view line = target.substr(at, end - at - (ended && cr ? 1 : 0));

        const bool lineStart = IsBlockStart(line);
        if (merging) {
            const bool start = lineStart;
            const bool close = !start && IsBlockEnd(line);
            if (start || close) {
                try {
                    check->BlockLine(line);
                } catch (...) {
                    points.fault = std::current_exception();
                    merging = false;
                }
            }
            bool bareLf = ended && !cr;
            if (merging && start) {
                if (!menuSeen && IsMenuBlockStart(line)) {
                    send(at);
                    menuSeen = true;
                    points.controlsAt = at;
                }
                ++mergeDepth;
            } else if (merging && close && --mergeDepth == 0) {
                // The closing line itself is written anew: its own end
                // does not count.
                points.closeAt = at;
                points.restAt = pos;
                if (!menuSeen) {
                    send(at);
                    points.controlsAt = at;
                }
                merging = false;
                points.closeBareLf = bareLf;
                bareLf = false;
            }
            if (bareLf)
                points.crlf = false;
        }

        if (naming) {
            std::string_view named = line;
            if (!ended && cr)
                named.remove_suffix(1);
            if (named.size() == line.size() ? lineStart : IsBlockStart(named)) {
                if (nameDepth++ == 0)
                    continue; // the form itself
                onName(BlockName(named));
            } else if (IsBlockEnd(named) && nameDepth > 0 && --nameDepth == 0) {
                naming = false;
            }
        }
    }
    if (!points.fault && merging)
        try {
            check->Unclosed();
        } catch (...) {
            points.fault = std::current_exception();
        }
    return points;
}

} // namespace tk
