// The protocol's plumbing: framing of a hostile byte stream, UTF-16
// positions over code-page bytes, file URIs.

#include <gtest/gtest.h>

#include "lsp/code_page.h"
#include "lsp/protocol.h"
#include "lsp/text_document.h"
#include "lsp/transport.h"

namespace tk::lsp {
namespace {

// Frames of a byte string fed in chunks of `chunk` bytes.
std::vector<Frame> FramesOf(const std::string& input, std::size_t chunk) {
    std::size_t pos = 0;
    FrameReader reader([&](char* buffer, std::size_t size) {
        std::size_t n = std::min({size, chunk, input.size() - pos});
        std::copy_n(input.data() + pos, n, buffer);
        pos += n;
        return n;
    });
    std::vector<Frame> frames;
    for (Frame f = reader.Next(); f.kind != Frame::End; f = reader.Next())
        frames.push_back(f);
    return frames;
}

TEST(Framing, MessagesSurviveAnyChunkingAndBadHeadersAreSkipped) {
    std::string input = "Content-Length: 2\r\n\r\n{}"
                        "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\n"
                        "content-length:  7\r\n\r\n[1,2,3]"
                        "Content-Length: x1\r\n\r\n"
                        "Bogus\r\n\r\n"
                        "Content-Length: 99999999999\r\n\r\n"
                        "Content-Length: 4\n\nnull"
                        "Content-Length: 10\r\n\r\n{\"cut\":"; // ends inside the body
    for (std::size_t chunk : {1, 3, 64, 65536}) {
        SCOPED_TRACE(chunk);
        std::vector<Frame> frames = FramesOf(input, chunk);
        ASSERT_EQ(frames.size(), 6u);
        EXPECT_EQ(frames[0].body, "{}");
        EXPECT_EQ(frames[1].body, "[1,2,3]");
        EXPECT_EQ(frames[2].kind, Frame::BadHeader);
        EXPECT_EQ(frames[2].error, "Content-Length is not a number");
        EXPECT_EQ(frames[3].error, "header line without a colon");
        EXPECT_EQ(frames[4].error, "Content-Length too large");
        EXPECT_EQ(frames[5].kind, Frame::Message);
        EXPECT_EQ(frames[5].body, "null");
    }
}

TEST(Framing, AnEndlessHeaderIsCutAndReadingResumes) {
    std::string input(kMaxHeader + 100, 'x');
    input += "Content-Length: 2\r\n\r\n{}";
    std::vector<Frame> frames = FramesOf(input, 4096);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, Frame::BadHeader);
    EXPECT_EQ(frames[1].body, "{}");
}

TEST(Framing, ALengthTooLongDoesNotSwallowTheNextMessage) {
    std::string input = "Content-Length: 30\r\n\r\nxyz"
                        "Content-Length: 2\r\n\r\n{}"
                        "Content-Length: 23\r\n\r\n{\"a\":\"Content-Length:\"}";
    std::vector<Frame> frames = FramesOf(input, 7);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].body, "xyz");
    EXPECT_EQ(frames[1].body, "{}");
    EXPECT_EQ(frames[2].body, "{\"a\":\"Content-Length:\"}"); // a whole object stays whole

    // Stray bytes before a header, on its line or on lines of their own.
    frames = FramesOf("\x01\xFFjunkContent-Length: 2\r\n\r\n{}"
                      "no colon here\r\nContent-Length: 2\r\n\r\n{}"
                      "Content-Type: x\r\nContent-Length: 2\r\n\r\n{}",
                      5);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].error, "bytes before the header");
    EXPECT_EQ(frames[1].body, "{}");
    EXPECT_EQ(frames[2].error, "bytes before the header");
    EXPECT_EQ(frames[3].body, "{}");
    EXPECT_EQ(frames[4].body, "{}");
}

TEST(Framing, WriterPutsTheLengthInBytes) {
    std::string out;
    FrameWriter writer([&](std::string_view bytes) {
        out += bytes;
        return true;
    });
    writer.Write("{\"a\":\"\xC3\xA9\"}");
    EXPECT_EQ(out, "Content-Length: 10\r\n\r\n{\"a\":\"\xC3\xA9\"}");
}

TEST(CodePages, Windows1252RoundTripsEveryByte) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    std::string utf8 = ToUtf8(all, CodePage::Windows1252);
    EXPECT_EQ(FromUtf8(utf8, CodePage::Windows1252), all);
    EXPECT_EQ(ToUtf8("\x80\xE9", CodePage::Windows1252), "\xE2\x82\xAC\xC3\xA9"); // euro, e acute
    // What the page cannot hold becomes "?": here a Greek alpha and an emoji.
    EXPECT_EQ(FromUtf8("a\xCE\xB1\xF0\x9F\x98\x80z", CodePage::Windows1252), "a??z");
    EXPECT_EQ(FromUtf8("\xE9", CodePage::Latin1), "?"); // malformed UTF-8
}

struct ColumnCase {
    const char* name;
    CodePage page;
    std::string line;
    std::size_t bytes; // an offset in the line
    std::size_t units; // the same place in UTF-16 code units
};

TEST(CodePages, ColumnsCountUtf16Units) {
    const ColumnCase cases[] = {
        {"1252 high bytes are one unit each", CodePage::Windows1252, "x = \"\x80\xE9\"", 7, 7},
        {"utf-8 two-byte character", CodePage::Utf8, "\xC3\xA9t\xC3\xA9", 3, 2},
        {"utf-8 three-byte character", CodePage::Utf8,
         "\xE2\x82\xAC"
         "1",
         4, 2},
        {"utf-8 outside the BMP is a surrogate pair", CodePage::Utf8,
         "a\xF0\x9F\x98\x80"
         "b",
         5, 3},
        {"utf-8 malformed byte is one unit", CodePage::Utf8,
         "a\xFF"
         "b",
         2, 2},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16Units(c.line, c.bytes, c.page), c.units);
        EXPECT_EQ(ByteOffsetOfUnits(c.line, c.units, c.page), c.bytes);
    }
    // A column inside a surrogate pair rounds down to the character.
    EXPECT_EQ(ByteOffsetOfUnits("a\xF0\x9F\x98\x80"
                                "b",
                                2, CodePage::Utf8),
              1u);
    EXPECT_EQ(ByteOffsetOfUnits("ab", 99, CodePage::Utf8), 2u);
}

TEST(TextDocuments, PositionsOverMixedLineEnds) {
    // CR LF, LF and a lone CR all end lines; a non-BMP character on line 1.
    TextDocument doc("ab\r\nx\xF0\x9F\x98\x80y\nz\rlast", CodePage::Utf8);
    ASSERT_EQ(doc.lineCount(), 4);
    EXPECT_EQ(doc.Line(1), "x\xF0\x9F\x98\x80y");
    EXPECT_EQ(doc.Offset({1, 3}), 9u); // after the pair: at "y"
    EXPECT_EQ(doc.PositionOf(9), (Position{1, 3}));
    EXPECT_EQ(doc.Offset({0, 50}), 2u); // clamped to the line, before its CR LF
    EXPECT_EQ(doc.Offset({9, 0}), doc.bytes().size());
    EXPECT_EQ(doc.LineRange(3), (Range{{3, 0}, {3, 4}}));
    // An edit across the line end joins lines.
    doc.Replace(doc.Offset({0, 1}), doc.Offset({1, 1}), "-");
    EXPECT_EQ(doc.Line(0), "a-\xF0\x9F\x98\x80y");
    EXPECT_EQ(doc.lineCount(), 3);
}

TEST(Uris, PathsRoundTripWithEscapes) {
    constexpr PathStyle P = PathStyle::Posix;
    std::string path = "/tmp/My Project/caf\xC3\xA9#1.bas";
    std::string uri = UriFromPath(path, P);
    EXPECT_EQ(uri, "file:///tmp/My%20Project/caf%C3%A9%231.bas");
    EXPECT_EQ(PathFromUri(uri, P), path);
    EXPECT_EQ(PathFromUri("file://localhost/a/b.frm", P), "/a/b.frm");
    EXPECT_THROW(PathFromUri("untitled:Untitled-1"), ProtocolError);
}

// Windows paths: a drive letter after the URI's root, a share as its host;
// editors may escape the drive's colon and write the letter in lower case.
TEST(Uris, WindowsDrivesAndShares) {
    constexpr PathStyle W = PathStyle::Windows;
    const struct {
        const char* path;
        const char* uri;
    } cases[] = {
        {"C:\\VB\\My Proj\\Main.frm", "file:///C:/VB/My%20Proj/Main.frm"},
        {"\\\\server\\share\\A.bas", "file://server/share/A.bas"},
        {"D:\\", "file:///D:/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UriFromPath(c.path, W), c.uri) << c.path;
        EXPECT_EQ(PathFromUri(c.uri, W), c.path) << c.uri;
    }
    EXPECT_EQ(PathFromUri("file:///c%3A/vb/a.bas", W), "c:\\vb\\a.bas");
    EXPECT_EQ(PathFromUri("file://localhost/C:/a.bas", W), "C:\\a.bas");
    // A POSIX path keeps its leading slash whatever follows it.
    EXPECT_EQ(PathFromUri("file:///C:/a.bas", PathStyle::Posix), "/C:/a.bas");
}

} // namespace
} // namespace tk::lsp
