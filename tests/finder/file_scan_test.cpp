// One file's pass: line numbers, the procedure title carried from header to
// header, line ends, and the text finder under it against a plain search.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "finder/file_scan.h"
#include "finder/piece_scan.h"
#include "finder/text_finder.h"
#include "text/strings.h"

namespace tk {
namespace {

struct Hit {
    long number;
    std::string title, text;
    bool operator==(const Hit&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Hit& h) {
    return os << h.number << " [" << h.title << "] " << h.text;
}

std::vector<Hit> Scan(const std::string& bytes, const std::string& text,
                      MatchKind kind = MatchKind::AllInstances) {
    TextFinder finder(text);
    FileScan scan(finder, text, bytes);
    std::vector<Hit> hits;
    FoundLine f;
    while (scan.Next(kind, f))
        hits.push_back({f.number, std::string(f.title), std::string(f.text)});
    return hits;
}

const std::string kModule = "Attribute VB_Name = \"Sums\"\r\n"      // 1
                            "Dim Total As Integer\r\n"              // 2
                            "\r\n"                                  // 3
                            "Public Sub Reset ()\r\n"               // 4
                            "    Total = 0\r\n"                     // 5
                            "End Sub\r\n"                           // 6
                            "Private Sub Add (n As Integer)\r\n"    // 7
                            "    Total = Total + n\r\n"             // 8
                            "End Sub\r\n"                           // 9
                            "' after the last procedure: total\r\n" // 10
                            "Function Twice ()\r\n"                 // 11
                            "    If total = 0 Then Twice = 0\r\n"   // 12
                            "End Function";                         // 13, no line end

// A file read a piece at a time finds what the whole file finds: titles
// from pieces long gone, lines cut by a read or by a piece, a last line
// without an end, a line longer than a piece.
TEST(PieceScan, FindsWhatTheWholeFileFinds) {
    std::mt19937 rng(3);
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * kScanPiece; ++i) {
        if (i % 400 == 0)
            bytes += "Sub P" + std::to_string(i) + " ()\r\n";
        bytes += rng() % 50 == 0 ? "    total = total + 1\r\n" : "    x = x + 1\n";
        if (i == 7000)
            bytes += std::string(kScanPiece + 10, 'y') + " Total\r\n";
    }
    bytes += kModule;
    for (const std::string text : {"total", "Twice", "Sub"}) {
        std::vector<Hit> pieces;
        std::string buffer;
        std::size_t at = 0;
        TextFinder finder(text);
        ScanInPieces(
            finder, text, MatchKind::AllInstances, buffer,
            [&](char* data, std::size_t room) {
                std::size_t n =
                    std::min<std::size_t>({room, 1 + rng() % 100000, bytes.size() - at});
                std::memcpy(data, bytes.data() + at, n);
                at += n;
                return n;
            },
            [&](const FoundLine& f) {
                pieces.push_back({f.number, std::string(f.title), std::string(f.text)});
            });
        std::vector<Hit> whole = Scan(bytes, text);
        ASSERT_GE(whole.size(), 2u);
        EXPECT_EQ(pieces, whole) << text;
    }
}

// A header after a piece's last match titles the first match of the next
// piece, however far back it is.
TEST(PieceScan, CarriesAHeaderAfterThePiecesLastMatch) {
    std::string bytes = "Sub First ()\r\n total\r\n";
    long lines = 2;
    for (; bytes.size() < kScanPiece - 100; ++lines)
        bytes += "    x = x + 1\r\n";
    bytes += "Sub Second ()\r\n    x = 2\r\n    x = 3\r\n";
    for (int i = 0; i < 20; ++i)
        bytes += "    y = 1\r\n";
    bytes += " total\r\n";
    lines += 24;
    std::vector<Hit> hits;
    std::string buffer;
    std::size_t at = 0;
    TextFinder finder("total");
    ScanInPieces(
        finder, "total", MatchKind::AllInstances, buffer,
        [&](char* data, std::size_t room) {
            std::size_t n = std::min(room, bytes.size() - at);
            std::memcpy(data, bytes.data() + at, n);
            at += n;
            return n;
        },
        [&](const FoundLine& f) {
            hits.push_back({f.number, std::string(f.title), std::string(f.text)});
        });
    EXPECT_EQ(hits,
              (std::vector<Hit>{{2, "Sub First ", " total"}, {lines, "Sub Second ", " total"}}));
}

// Against a plain reading line by line: headers after blanks, near-headers,
// lines of blanks, LF and CR LF ends, runs between matches both short and
// long, and every kind.
TEST(FileScan, FindsWhatALineByLineReadingFinds) {
    const std::vector<std::string> kinds = {"    total = total + 1",
                                            "Sub Count ()",
                                            "  Function Twice (n)",
                                            "Private Sub Add ()",
                                            "Static Function S ()",
                                            "Private x As Integer",
                                            "Public Sub P ()",
                                            "   ",
                                            "",
                                            "Subtotal = 2",
                                            "   Static y",
                                            "Dim total",
                                            "    x = x + 1",
                                            "For i = 1 To 2",
                                            "Private Function F",
                                            "Sub"};
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        std::string bytes;
        const int lines = 1 + static_cast<int>(rng() % 3000);
        for (int i = 0; i < lines; ++i) {
            // Long stretches without the text, so some runs pass any block.
            const std::size_t pick = rng() % (i % 700 < 200 ? kinds.size() : kinds.size() - 4);
            bytes += kinds[pick == 0 || pick == 11 ? (round % 2 ? pick : 12) : pick];
            bytes += rng() % 4 ? "\r\n" : "\n";
        }
        if (rng() % 2)
            bytes += "total";
        for (const std::string text : {"total", "Sub"}) {
            for (MatchKind kind :
                 {MatchKind::AllInstances, MatchKind::Definitions, MatchKind::Assignments}) {
                std::vector<Hit> want;
                std::string title = "declarations";
                long number = 0;
                for (std::size_t at = 0; at < bytes.size();) {
                    std::size_t lf = bytes.find('\n', at);
                    std::size_t end = lf == std::string::npos ? bytes.size() : lf;
                    std::string line = bytes.substr(at, end - at);
                    if (lf != std::string::npos && !line.empty() && line.back() == '\r')
                        line.pop_back();
                    ++number;
                    if (IsProcedureHeader(line))
                        title = std::string(ProcedureTitle(line));
                    if (LineMatches(line, text, kind))
                        want.push_back({number, title, line});
                    at = end + 1;
                }
                ASSERT_EQ(Scan(bytes, text, kind), want)
                    << "round " << round << " " << text << " kind " << static_cast<int>(kind);
            }
        }
    }
}

// The pieces several threads read are the file's lines, each line in one
// piece: whatever the piece size, line lengths (one longer than several
// pieces), short reads, and a last line with or without its end.
TEST(PieceScan, PiecesOfLinesJoinToTheFile) {
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        std::string bytes;
        const int lines = static_cast<int>(rng() % 200);
        for (int i = 0; i < lines; ++i) {
            bytes += std::string(rng() % 7 == 0 ? rng() % 300 : rng() % 12, 'x');
            bytes += rng() % 2 ? "\r\n" : "\n";
        }
        if (rng() % 2)
            bytes += "last";
        const std::size_t piece = 1 + rng() % 64;
        auto readAt = [&](char* data, std::size_t room, std::uint64_t offset) {
            if (offset >= bytes.size())
                return std::size_t{0};
            std::size_t n = std::min<std::size_t>({room, 1 + rng() % 50, bytes.size() - offset});
            std::memcpy(data, bytes.data() + offset, n);
            return n;
        };
        std::string joined, buffer;
        for (std::size_t k = 0; k < PieceCount(bytes.size(), piece); ++k) {
            std::string_view got = ReadPieceOfLines(readAt, bytes.size(), piece, k, buffer);
            // Each piece starts a line and ends one (the last may end the file).
            ASSERT_TRUE(got.empty() || joined.empty() || joined.back() == '\n') << round;
            joined += got;
        }
        ASSERT_EQ(joined, bytes) << "round " << round << " piece " << piece;
    }
}

TEST(FileScan, NumbersLinesAndCarriesTheTitle) {
    const std::vector<Hit> want = {
        {2, "declarations", "Dim Total As Integer"},
        // "Public Sub" names no procedure, so the declarations go on.
        {5, "declarations", "    Total = 0"},
        {8, "Private Sub Add ", "    Total = Total + n"},
        // Nothing clears the title at "End Sub".
        {10, "Private Sub Add ", "' after the last procedure: total"},
        {12, "Function Twice ", "    If total = 0 Then Twice = 0"},
    };
    EXPECT_EQ(Scan(kModule, "TOTAL"), want);
}

TEST(FileScan, KindsAndTheHeaderLineItself) {
    EXPECT_EQ(Scan(kModule, "Total", MatchKind::Definitions),
              (std::vector<Hit>{{2, "declarations", "Dim Total As Integer"}}));
    EXPECT_EQ(Scan(kModule, "total", MatchKind::Assignments),
              (std::vector<Hit>{{5, "declarations", "    Total = 0"},
                                {8, "Private Sub Add ", "    Total = Total + n"},
                                {12, "Function Twice ", "    If total = 0 Then Twice = 0"}}));
    // A header that matches reports itself as the procedure.
    EXPECT_EQ(Scan(kModule, "add"),
              (std::vector<Hit>{{7, "Private Sub Add ", "Private Sub Add (n As Integer)"}}));
}

TEST(FileScan, LineEndsAndEmptyLines) {
    // LF-only lines count the same; a CR alone stays in its line; the last
    // line needs no line end; an empty text stops at every non-empty line.
    EXPECT_EQ(Scan("a\nb\r\n\r\nc x\rd\n\nend", ""),
              (std::vector<Hit>{{1, "declarations", "a"},
                                {2, "declarations", "b"},
                                {4, "declarations", "c x\rd"},
                                {6, "declarations", "end"}}));
    // A text that runs into the line end is not in the line.
    EXPECT_EQ(Scan("ab\r\nab\r", "b\r"), (std::vector<Hit>{{2, "declarations", "ab\r"}}));
    EXPECT_TRUE(Scan("one\r\ntwo\r\n", "one\r\ntwo").empty());
    EXPECT_TRUE(Scan("", "x").empty());
}

// The vector scan against a plain one: random text with case pairs of both
// alphabets, needles of every length up to past the block size, and hits
// at the very end of the buffer. Every other round the text is common
// letters with a rare one here and there (q, Q, \xE9), so the needle's
// rare byte is absent from most blocks, present in a few, and sometimes in
// a block whose other byte does not fit.
TEST(TextFinder, FindsWhatAPlainSearchFinds) {
    std::mt19937 rng(7);
    const std::string dense = "abAB \r\n\xE9\xC9\xFF\x9F"
                              "c";
    const std::string common = "eEtTaA \r\n";
    const std::string rare = "qQ\xE9";
    bool sparse = false;
    auto randomText = [&](std::size_t n) {
        std::string s(n, ' ');
        for (char& c : s)
            c = !sparse            ? dense[rng() % dense.size()]
                : rng() % 150 == 0 ? rare[rng() % rare.size()]
                                   : common[rng() % common.size()];
        return s;
    };
    for (int round = 0; round < 800; ++round) {
        sparse = round % 2 == 1;
        const std::string hay = randomText(rng() % (sparse ? 900 : 200));
        const std::size_t len = rng() % 40 == 0 ? 40 : 1 + rng() % 4;
        std::string needle = randomText(len);
        if (sparse)
            needle[rng() % len] = rare[rng() % rare.size()];
        if (!hay.empty() && rng() % 3 == 0 && hay.size() >= len)
            needle = hay.substr(hay.size() - len);
        TextFinder finder(needle);
        for (std::size_t from = 0; from <= hay.size(); from += 1 + rng() % 17) {
            std::size_t want = std::string::npos;
            for (std::size_t i = from; i + needle.size() <= hay.size() && want == std::string::npos;
                 ++i)
                if (EqualsNoCase(std::string_view(hay.data() + i, needle.size()), needle))
                    want = i;
            ASSERT_EQ(finder.Find(hay, from), want) << "round " << round << " from " << from;
        }
    }
}

// The vector counters are bytes summed every few hundred blocks: texts
// past that, line feeds only among them, and ends inside a block.
TEST(TextFinder, CountsLineFeedsPastTheCounterLimit) {
    std::string s;
    for (int i = 0; i < 50000; ++i)
        s += i % 3 ? "ab" : "\n";
    std::size_t want = 0;
    for (char c : s)
        want += c == '\n';
    EXPECT_EQ(CountLineFeeds(s.data(), s.data() + s.size()), want);
    EXPECT_EQ(CountLineFeeds(s.data() + 1, s.data() + 40), 7u);
    const std::string feeds(70001, '\n');
    EXPECT_EQ(CountLineFeeds(feeds.data(), feeds.data() + feeds.size()), feeds.size());
    EXPECT_EQ(CountLineFeeds(feeds.data() + 3, feeds.data() + 40000), 39997u);
}

} // namespace
} // namespace tk
