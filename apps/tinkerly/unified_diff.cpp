/*
 * Cuts both texts into lines, sets aside the common head and tail, and aligns what is left into
 * one list of kept, deleted and inserted lines. The hunks are then cut from that list alone, so it
 * has to hold every line of both texts in order. Lines stay views into the caller's texts until
 * the output is put together.
 */
#include "unified_diff.h"

#include <algorithm>
#include <vector>

namespace tk::cli {

namespace {

// Each line keeps its LF, and a last line without one stays as it is: "a\nb" gives "a\n" and "b".
// So "b" and "b\n" compare as different lines.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::size_t n = eol == std::string_view::npos ? text.size() : eol + 1;
        lines.push_back(text.substr(0, n));
        text.remove_prefix(n);
    }
    return lines;
}

struct Op {
    char kind; // ' ', '-', '+'
    std::string_view line;
};

} // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after, const std::string& name) {
    if (before == after)
        return "";
    std::vector<std::string_view> a = Lines(before), b = Lines(after);
    // The common ends first, so the table below covers only what changed.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    // Leaving out the head keeps a line from being counted twice: for "x\n" against "x\nx\n" the
    // head is 1, the tail must stay 0, and one line is inserted.
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    std::size_t n = a.size() - head - tail, m = b.size() - head - tail;
    std::vector<Op> ops;
    for (std::size_t i = 0; i < head; ++i)
        ops.push_back({' ', a[i]});
    // The table grows with n * m; 2000 by 2000 lines just fits. Beyond that the whole middle is
    // deleted and inserted again, a correct diff but not a short one.
    if (n * m <= 4'000'000) {
        // Longest common subsequence of the middles.
        std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
        // Filled from the end, so that lcs[i][j] speaks of the lines from i and j on and the walk
        // below can go forward.
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                lcs[i][j] = a[head + i] == b[head + j] ? lcs[i + 1][j + 1] + 1
                                                       : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        std::size_t i = 0, j = 0;
        // A tie goes to the deletion, so a replaced line shows its '-' before its '+'. Testing j
        // == m first keeps lcs[i][j + 1] inside the table.
        while (i < n || j < m) {
            if (i < n && j < m && a[head + i] == b[head + j]) {
                ops.push_back({' ', a[head + i]});
                ++i, ++j;
            } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
                ops.push_back({'-', a[head + i++]});
            } else {
                ops.push_back({'+', b[head + j++]});
            }
        }
    } else {
        for (std::size_t i = 0; i < n; ++i)
            ops.push_back({'-', a[head + i]});
        for (std::size_t j = 0; j < m; ++j)
            ops.push_back({'+', b[head + j]});
    }
    for (std::size_t i = a.size() - tail; i < a.size(); ++i)
        ops.push_back({' ', a[i]});

    std::string out = "--- a/" + name + "\n+++ b/" + name + "\n";
    constexpr std::size_t kContext = 3;
    std::size_t k = 0;
    while (k < ops.size()) {
        while (k < ops.size() && ops[k].kind == ' ')
            ++k;
        if (k == ops.size())
            break;
        std::size_t start = k >= kContext ? k - kContext : 0;
        // The hunk runs on while changes are closer than twice the context.
        std::size_t last = k;
        // With last at 10, a change at 16 joins the hunk; one at 17 starts its own, whose context
        // begins at 14, just where this one ends.
        for (std::size_t t = k + 1; t < ops.size() && t <= last + 2 * kContext; ++t)
            if (ops[t].kind != ' ')
                last = t;
        std::size_t end = std::min(ops.size(), last + 1 + kContext);
        std::size_t oldLine = 1, newLine = 1;
        for (std::size_t t = 0; t < start; ++t) {
            oldLine += ops[t].kind != '+';
            newLine += ops[t].kind != '-';
        }
        std::size_t oldCount = 0, newCount = 0;
        std::string body;
        for (std::size_t t = start; t < end; ++t) {
            oldCount += ops[t].kind != '+';
            newCount += ops[t].kind != '-';
            body += ops[t].kind;
            body += ops[t].line;
            if (!ops[t].line.ends_with('\n'))
                body += "\n\\ No newline at end of file\n";
        }
        // A side without lines names the line before it: an empty old text against one new line
        // gives "-0,0 +1,1".
        out += "@@ -" + std::to_string(oldCount ? oldLine : oldLine - 1) + "," +
               std::to_string(oldCount) + " +" + std::to_string(newCount ? newLine : newLine - 1) +
               "," + std::to_string(newCount) + " @@\n" + body;
        k = end;
    }
    return out;
}

} // namespace tk::cli
