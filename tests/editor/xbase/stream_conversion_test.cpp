// The stream conversion cut into pieces on several threads must give the
// bytes and reports of one pass, however the pieces fall and whether or not
// their guessed start states hold.

#include "editor/xbase/convert_xbase.h"
#include "editor/xbase/stream_conversion.h"
#include "recording_reporter.h"
#include "support/corpus.h"
#include "text/line_ends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace tk;

namespace {

struct Result {
    std::string out;
    std::vector<std::tuple<int, std::string, std::string>> reports;
    bool finished = false;
    XBaseStreamCounts counts;
};

// Feeds `text` as the CLI does: whole lines a block at a time, then the
// last line if it has no end.
Result Stream(std::string_view text, XBaseStreamOptions options, std::size_t block = 1 << 16) {
    RecordingReporter reporter;
    Result result;
    XBaseStreamConversion conversion(
        reporter, [&](std::string_view bytes) { result.out.append(bytes); }, options);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', std::min(text.size(), pos + block) - 1);
        if (lf == std::string_view::npos)
            lf = text.rfind('\n');
        if (lf == std::string_view::npos || lf < pos) {
            conversion.Last(text.substr(pos));
            break;
        }
        conversion.Lines(text.substr(pos, lf + 1 - pos));
        pos = lf + 1;
    }
    result.finished = conversion.Finish();
    for (const auto& e : reporter.entries)
        result.reports.emplace_back(e.number, e.text, e.procedure);
    result.counts = conversion.Counts();
    return result;
}

XBaseStreamOptions Pieces(std::size_t bytes, std::size_t warm, unsigned threads = 4) {
    XBaseStreamOptions options;
    options.threads = threads;
    options.pieceBytes = bytes;
    options.warmLines = warm;
    return options;
}

// The same run in one pass, on the caller's thread.
Result OnePass(std::string_view text) {
    return Stream(text, Pieces(1 << 20, 0, 1));
}

void ExpectSame(const Result& pieces, const Result& onePass) {
    EXPECT_EQ(pieces.out, onePass.out);
    EXPECT_EQ(pieces.reports, onePass.reports);
    EXPECT_EQ(pieces.finished, onePass.finished);
}

// A program that keeps the converter's state busy: routines, loops with
// LOOP and EXIT, DO CASE, block comments over lines, continued lines,
// SELECT, unbalanced blocks; LF and CR LF ends mixed, the last line with
// none.
std::string BusyProgram(int lines) {
    static const char* const kLines[] = {"PROCEDURE Main",
                                         "FUNCTION Sum(a)",
                                         "proc Lower",
                                         "SELECT customers",
                                         "SELECT",
                                         "SKIP",
                                         "GO TOP",
                                         "REPLACE name WITH 'x'",
                                         "IF a > b",
                                         "ELSE",
                                         "ENDIF",
                                         "END",
                                         "DO WHILE .NOT. eof()",
                                         "LOOP",
                                         "EXIT",
                                         "ENDDO",
                                         "FOR i = 1 TO 3",
                                         "NEXT",
                                         "DO CASE",
                                         "CASE a == 1",
                                         "CASE b",
                                         "OTHERWISE",
                                         "ENDCASE",
                                         "BEGIN SEQUENCE",
                                         "BREAK",
                                         "/* opens a comment",
                                         "still in it",
                                         "*/",
                                         "x = 1 /* and a tail",
                                         "a = b + ;",
                                         "   c + ;",
                                         "   d",
                                         "x := 1 ; && cut",
                                         "LOCAL a, b",
                                         "* a comment",
                                         "y = 2 // trail",
                                         "RETURN",
                                         "RETURN .T.",
                                         "x++",
                                         "s := 'a' $ t",
                                         "DO Report WITH a, b",
                                         "",
                                         "IF(a, b, c)"};
    std::string text;
    unsigned seed = 12345;
    for (int i = 0; i < lines; ++i) {
        seed = seed * 1103515245 + 12345;
        text += kLines[(seed >> 8) % std::size(kLines)];
        text += (seed >> 20) % 3 == 0 ? "\n" : "\r\n";
    }
    text += "SKIP -1";
    return text;
}

std::string CorpusProgram() {
    std::string text;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(TK_CORPUS_DIR) / "xbase"))
        if (entry.is_regular_file() && entry.path().extension() == ".prg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!text.ends_with('\n'))
            text += "\r\n";
    }
    return text;
}

// Pieces of one line up to many lines, guesses from nothing to many lines.
TEST(StreamConversion, ManyPiecesGiveTheBytesOfOnePass) {
    std::string busy = BusyProgram(4000);
    Result expected = OnePass(busy);
    ASSERT_TRUE(expected.finished);
    // The threads of one pass keep the engine's own result, line ends apart.
    RecordingReporter reporter;
    EXPECT_EQ(ToCrLfLines(expected.out), ConvertXBaseBlock(ToCrLfLines(busy), reporter));
    long redone = 0;
    for (std::size_t bytes : {1u, 50u, 700u, 6000u}) {
        for (std::size_t warm : {0u, 3u, 200u}) {
            SCOPED_TRACE(std::to_string(bytes) + " bytes, " + std::to_string(warm) + " lines");
            Result pieces = Stream(busy, Pieces(bytes, warm), 500);
            ExpectSame(pieces, expected);
            EXPECT_GT(pieces.counts.pieces, 5);
            redone += pieces.counts.redone;
        }
    }
    // Some guesses were wrong, and were put right.
    EXPECT_GT(redone, 0);
}

TEST(StreamConversion, CorpusInManyPiecesGivesTheBytesOfOnePass) {
    TK_REQUIRE_CORPUS();
    std::string corpus = CorpusProgram();
    Result expected = OnePass(corpus);
    for (std::size_t bytes : {300u, 20000u}) {
        SCOPED_TRACE(bytes);
        Result pieces = Stream(corpus, Pieces(bytes, 2000, 3));
        ExpectSame(pieces, expected);
        EXPECT_GT(pieces.counts.pieces, 20);
    }
}

std::string Lines(std::initializer_list<std::string> parts, int filler, const char* fill) {
    std::string text;
    for (const auto& part : parts) {
        if (part == "~") {
            for (int i = 0; i < filler; ++i)
                text += std::string(fill) + "\r\n";
        } else {
            text += part + "\r\n";
        }
    }
    return text;
}

// The state at a cut is set long before it, further back than the guess
// looks, by one thing each (the filler leaves the rest alone): each guess
// is wrong, the piece is converted again, the bytes are those of one pass.
TEST(StreamConversion, WrongGuessIsConvertedAgain) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"inside_block_comment", Lines({"/* open", "~", "*/", "SKIP"}, 60, "a = 1")},
        {"continued_lines", Lines({"x = a + ;", "~", "b"}, 60, "  a + ;")},
        {"closing_more_than_opened_here",
         Lines({"IF a", "IF b", "~", "ENDIF", "ENDDO", "END", "ENDIF", "END"}, 60, "x = 1")},
        {"later_case_of_a_do_case", Lines({"DO CASE", "CASE a", "~", "CASE b"}, 60, "x = 1")},
        {"work_area_selected_before", Lines({"SELECT orders", "~", "SKIP"}, 60, "x = 1")},
        // The guess starts at the last line that looks like a header.
        {"header_inside_a_comment",
         Lines({"PROCEDURE p", "/*", "PROCEDURE q", "*/", "~", "BREAK"}, 60, "x = 1")},
        {"loop_kind_before", Lines({"FOR i = 1 TO 3", "~", "EXIT"}, 60, "x = 1")},
        {"loop_label_owed_before", Lines({"LOOP", "~", "ENDDO"}, 60, "x = 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result expected = OnePass(c.text);
        Result pieces = Stream(c.text, Pieces(40, 5), 100);
        ExpectSame(pieces, expected);
        EXPECT_GT(pieces.counts.redone, 0);
    }
}

// Blocks opened before a piece and not closed in it only shift its depth:
// its output holds, and the depth it hands on is the real one, so the
// closing words at the end still find their blocks.
TEST(StreamConversion, DeeperStartThanGuessedHoldsWithoutConvertingAgain) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += i % 5 == 0 ? "PROCEDURE p\r\n" : i % 100 == 52 ? "IF a\r\n" : "x = 1\r\n";
    for (int i = 0; i < 4; ++i)
        text += "ENDIF\r\n";
    Result expected = OnePass(text);
    ASSERT_TRUE(expected.out.ends_with("End If\r\n' End If\r\nEnd Sub\r\n \r\n"));
    Result pieces = Stream(text, Pieces(60, 8), 100);
    ExpectSame(pieces, expected);
    EXPECT_GT(pieces.counts.pieces, 30);
    // Only the guesses of the pieces with the closing words, which never
    // saw their blocks open, are wrong.
    EXPECT_GE(pieces.counts.redone, 1);
    EXPECT_LE(pieces.counts.redone, 2);
}

// A run-time error ends the output where one pass ends it, reported once,
// whether it falls at a piece's start, inside one or in its guess.
TEST(StreamConversion, RunTimeErrorStopsWhereOnePassStops) {
    std::string text = "PROCEDURE Main\r\n";
    for (int i = 0; i < 32768; ++i)
        text += "IF x\r\n";
    text += "y = 1\r\nFUNCTION f\r\nSKIP\r\n";
    Result expected = OnePass(text);
    ASSERT_EQ(expected.reports.size(), 1u);
    EXPECT_FALSE(expected.finished);
    for (std::size_t bytes : {1u, 6u * 1000, 6u * 32767 + 16}) {
        SCOPED_TRACE(bytes);
        Result pieces = Stream(text, Pieces(bytes, 3), 4096);
        ExpectSame(pieces, expected);
        EXPECT_GT(pieces.counts.redone, 0);
    }
}

// Pieces cut wherever: a text smaller than a piece, and one thread, never
// start a worker.
TEST(StreamConversion, SmallTextOrOneThreadNeedsNoPieces) {
    std::string busy = BusyProgram(300);
    Result expected = OnePass(busy);
    EXPECT_EQ(expected.counts.pieces, 0);
    Result small = Stream(busy, Pieces(busy.size() + 1, 2000));
    ExpectSame(small, expected);
    EXPECT_EQ(small.counts.pieces, 0);
}

using Reach = XBaseLineConverter::NestingReach;

TEST(ConvertsAlikeFrom, DepthMayDifferOnlyWhereItNeverReachesBelowZeroOrPastTheRange) {
    XBaseState guess;
    guess.NestDepth = 2;
    guess.ProcName = "p";
    constexpr int kMax = std::numeric_limits<std::int16_t>::max();
    struct Case {
        const char* name;
        int realDepth;
        Reach reach;
        bool alike;
    } cases[] = {
        {"same_depth_even_below_zero", 2, {-1, 5}, true},
        {"deeper_start", 7, {0, 5}, true},
        {"shallower_start_still_above_zero", 1, {1, 5}, true},
        {"shallower_start_reaches_below_zero", 1, {0, 5}, false},
        {"guess_went_below_zero", 7, {-1, 5}, false},
        {"deeper_start_overflows", 2 + kMax - 5 + 1, {0, 5}, false},
        {"deeper_start_reaches_the_top", 2 + kMax - 5, {0, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XBaseState real = guess;
        real.NestDepth = static_cast<std::int16_t>(c.realDepth);
        int shift = 0;
        EXPECT_EQ(ConvertsAlikeFrom(guess, c.reach, real, shift), c.alike);
        if (c.alike) {
            EXPECT_EQ(shift, c.realDepth - 2);
        }
    }
    XBaseState other = guess;
    other.NestDepth = 3;
    other.CaseStarted = true;
    int shift = 0;
    EXPECT_FALSE(ConvertsAlikeFrom(guess, {2, 2}, other, shift));
}

// Everything the converter carries over is in its state: a converter that
// resumes from the state at any line goes on exactly as one pass does.
TEST(XBaseLineConverter, ResumingFromTheStateAtAnyLineGoesOnAsOnePass) {
    std::string text = ToCrLfLines(BusyProgram(400));
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = std::min(text.find("\r\n", pos), text.size());
        lines.push_back(std::string_view(text).substr(pos, end - pos));
        pos = end + 2;
    }
    RecordingReporter reporter;
    XBaseLineConverter onePass(reporter);
    std::string all;
    std::vector<std::size_t> after; // the output's length after each line
    std::vector<XBaseState> states;
    for (std::string_view line : lines) {
        states.push_back(onePass.State());
        ASSERT_TRUE(onePass.Line(line, all));
        after.push_back(all.size());
    }
    ASSERT_TRUE(onePass.Finish(all));
    for (std::size_t cut = 1; cut < lines.size(); ++cut) {
        XBaseLineConverter resumed(reporter);
        resumed.Resume(states[cut]);
        std::string rest;
        for (std::size_t i = cut; i < lines.size(); ++i)
            ASSERT_TRUE(resumed.Line(lines[i], rest));
        ASSERT_TRUE(resumed.Finish(rest));
        ASSERT_EQ(rest, all.substr(after[cut - 1])) << "cut before line " << cut;
    }
    EXPECT_TRUE(reporter.entries.empty());
}

} // namespace
