/*
 * Checks MatchLines, KeepLineEnds, LfLineEnds and WithLfEnds against slow, plain models built from
 * string searches. PlainMatch gives, for each result line, the index of the original line it came
 * from or -1, and PlainRestore turns those indexes into line ends; Matched chains the two. One
 * test goes through a table of named cases and the others through random texts. Each generator has
 * a fixed seed, so a failing round comes back on the next run.
 */
#include "text/line_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Lines split as MatchLines splits them: the original at LF (a CR before
// it dropped), the result at CR LF.
std::vector<std::string> SplitAt(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A text that ends with its separator gives no empty line after it: "a\n" is one line, and an
    // empty text is none.
    while (start < text.size()) {
        std::size_t at = text.find(end, start);
        if (at == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::size_t stop = at;
        // One CR at most goes, so "a\r\r\n" gives "a\r". The test against start keeps an empty
        // first line from reading before the text.
        if (end == "\n" && stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        start = at + end.size();
    }
    return lines;
}

// Each result line matched with the next original line of the same text,
// found by a plain search every time.
std::vector<long> PlainMatch(const std::string& original, const std::string& result) {
    std::vector<std::string> in = SplitAt(original, "\n"), out = SplitAt(result, "\r\n");
    std::vector<long> origins(out.size(), -1);
    // The first original line still free to match. It only moves forward, so the origins found
    // rise strictly and no original line is used twice.
    long p = 0;
    for (std::size_t j = 0; j < out.size(); ++j) {
        long k = p;
        while (k < static_cast<long>(in.size()) && in[k] != out[j])
            ++k;
        // A line found nowhere keeps -1 and leaves p alone, so the lines after it can still match
        // from the same place.
        if (k == static_cast<long>(in.size()))
            continue;
        bool anchored = k == p || j + 1 == out.size() ||
                        (static_cast<std::size_t>(k + 1) < in.size() && in[k + 1] == out[j + 1]);
        if (anchored) {
            origins[j] = k;
            p = k + 1;
        }
    }
    return origins;
}

TEST(MatchLines, FindsTheNextEqualLineWhateverTheEdit) {
    std::mt19937 random(7);
    const std::string words[] = {"End", "Begin", "x = 1", "", "Sub A()", "y"};
    auto lines = [&](std::size_t count, const char* end) {
        std::string t;
        for (std::size_t n = 0; n < count; ++n)
            t += words[random() % std::size(words)] + end;
        return t;
    };
    for (int i = 0; i < 400; ++i) {
        std::string original = lines(random() % 40, i % 2 ? "\n" : "\r\n");
        // Small edits of the original, and results with little or nothing
        // of it (many lines to look for, past what a walk may cost).
        std::string result;
        if (i % 4 == 0) {
            result = lines(random() % 300, "\r\n");
        } else {
            // About one line in eight is dropped, and about one in ten of those kept is followed
            // by "new", a line no original holds.
            for (const std::string& line : SplitAt(original, "\n"))
                if (random() % 8 != 0)
                    result += line + (random() % 10 == 0 ? "\r\nnew\r\n" : "\r\n");
        }
        ASSERT_EQ(tk::MatchLines(original, result), PlainMatch(original, result))
            << "original " << testing::PrintToString(original) << " result "
            << testing::PrintToString(result);
    }
}

// Each CR LF of the result takes the line end of the original line it came
// from, or the original's majority (CR LF on a tie), built up afresh.
std::string PlainRestore(const std::string& original, const std::string& result,
                         const std::vector<long>& origins) {
    // Indexed like the lines of SplitAt(original, "\n"), so an origin picks its end directly. An
    // empty entry marks a last line without an end.
    std::vector<std::string> ends;
    int lf = 0, crlf = 0;
    for (std::size_t start = 0; start < original.size();) {
        std::size_t at = original.find('\n', start);
        if (at == std::string::npos) {
            ends.push_back("");
            break;
        }
        bool cr = at > start && original[at - 1] == '\r';
        ends.push_back(cr ? "\r\n" : "\n");
        ++(cr ? crlf : lf);
        start = at + 1;
    }
    // An original without any line end counts as a tie, so it gives CR LF.
    const std::string majority = lf > crlf ? "\n" : "\r\n";
    std::string out;
    std::size_t start = 0;
    // Only CR LF counts as a line end here; a bare LF or a lone CR in the result is copied as it
    // stands. For the "mixed" case below the origins are 0, 1, -1, 2 and the majority is LF, so
    // only the first line keeps its CR LF.
    for (std::size_t line = 0;; ++line) {
        std::size_t at = result.find("\r\n", start);
        if (at == std::string::npos) {
            out += result.substr(start);
            return out;
        }
        out += result.substr(start, at - start);
        // Origins may be too few, negative or past the original's last line; each of these falls
        // back to the majority, as does a line whose original had no end.
        long from = line < origins.size() ? origins[line] : -1;
        std::string end =
            from >= 0 && static_cast<std::size_t>(from) < ends.size() ? ends[from] : "";
        out += end.empty() ? majority : end;
        start = at + 2;
    }
}

// What the lines are matched for: the short cuts must give the same bytes.
std::string Matched(const std::string& original, const std::string& result) {
    return PlainRestore(original, result, PlainMatch(original, result));
}

TEST(KeepLineEnds, GivesWhatMatchingTheLinesGives) {
    struct Case {
        const char* name;
        std::string original, result;
    };
    const Case cases[] = {
        {"LF, a line inserted", "a\nb\nc\n", "a\r\nnew\r\nb\r\nc\r\n"},
        {"LF, a line dropped", "a\nb\nc\n", "a\r\nc\r\n"},
        {"LF, last line without an end", "a\nb", "a\r\nx\r\nb"},
        {"LF, the engine ended the last line", "a\nb", "a\r\nb\r\n"},
        {"LF, bare LF and a CR inside the result", "a\nb\n", "a\nq\rr\r\nb\r\n"},
        {"LF, a lone CR in the original", "a\rb\nc\n", "a\rb\r\nc\r\n"},
        {"LF, the result ends in CR", "a\n", "a\r\nb\r"},
        {"CR LF throughout", "a\r\nb\r\n", "a\r\nx\r\nb\r\n"},
        {"no line end at all", "abc", "abc\r\nd\r\n"},
        {"empty original", "", "x\r\ny\r\n"},
        {"empty result", "a\nb\n", ""},
        {"mixed", "a\r\nb\nc\n", "a\r\nb\r\nz\r\nc\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tk::KeepLineEnds(c.original, c.result), Matched(c.original, c.result)) << c.name;
}

TEST(KeepLineEnds, AgreesOnRandomTexts) {
    std::mt19937 random(26);
    const std::string pieces[] = {"a", "b", "\r", "\n", "\r\n", "End", " "};
    auto text = [&](std::size_t most) {
        std::string t;
        for (std::size_t n = random() % most; n > 0; --n)
            t += pieces[random() % std::size(pieces)];
        return t;
    };
    for (int i = 0; i < 3000; ++i) {
        // Removing the CR is repeated until no CR LF is left, so "\r\r\n" shrinks to "\n". Lone
        // CRs elsewhere stay in the text.
        std::string original = text(24), result = text(24);
        // Most originals are kept to LF, the case with a path of its own.
        if (i % 3 != 0)
            for (std::size_t at; (at = original.find("\r\n")) != std::string::npos;)
                original.erase(at, 1);
        ASSERT_EQ(tk::KeepLineEnds(original, result), Matched(original, result))
            << "original " << testing::PrintToString(original) << " result "
            << testing::PrintToString(result);
    }
}

TEST(LfLineEnds, PiecesGiveWhatTheWholeGives) {
    std::mt19937 random(11);
    const std::string pieces[] = {"a", "\r", "\n", "\r\n", "\r\r\n", "bb"};
    for (int i = 0; i < 2000; ++i) {
        std::string result;
        for (std::size_t n = random() % 30; n > 0; --n)
            result += pieces[random() % std::size(pieces)];
        // Blocks are passed on at 64 KB: some results are longer.
        if (i % 200 == 0)
            result = std::string(70000, 'x') + "\r\n" + result + std::string(70000, 'y');
        std::string out;
        // The output may arrive in several calls, so it is gathered before comparing.
        tk::LfLineEnds lf([&](std::string_view bytes) { out.append(bytes); });
        for (std::size_t at = 0; at < result.size();) {
            // Pieces are 0 to 4 bytes long, so a CR and its LF often fall into different calls,
            // and empty pieces are put as well.
            std::size_t n = std::min<std::size_t>(result.size() - at, random() % 5);
            lf.Put(std::string_view(result).substr(at, n));
            at += n;
        }
        // Must come before the comparison, since output is passed on in blocks and the end of the
        // text may still be held.
        lf.Finish();
        ASSERT_EQ(out, Matched("a\nb\n", result)) << testing::PrintToString(result);
    }
}

TEST(WithLfEnds, IsWhatAnLfOriginalGivesWhateverTheOrigins) {
    std::mt19937 random(3);
    const std::string pieces[] = {"a", "\r", "\n", "\r\n", "\r\r\n"};
    for (int i = 0; i < 2000; ++i) {
        // Every ended line of the original ends in a bare LF, as the CR in "\rz\n" does not stand
        // before the LF. The majority is therefore LF, whatever the origins say.
        std::string original = "x\n", result;
        for (std::size_t n = random() % 8; n > 0; --n)
            original += i % 2 ? "yy\n" : "\rz\n";
        if (i % 3 == 0)
            original += "last";
        for (std::size_t n = random() % 30; n > 0; --n)
            result += pieces[random() % std::size(pieces)];
        std::vector<long> origins;
        // Values run from -2 to 11 while the original has at most 9 lines, so some point outside
        // it on either side.
        for (std::size_t n = random() % 12; n > 0; --n)
            origins.push_back(static_cast<long>(random() % 14) - 2);
        ASSERT_EQ(tk::WithLfEnds(result), PlainRestore(original, result, origins))
            << testing::PrintToString(original) << " " << testing::PrintToString(result);
    }
}

} // namespace
