// The icon readers: the corpus's real files decode image by image, small
// built files give exactly the pixels they hold, and crafted faults are
// refused with a reason instead of being read past.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "icon_fixtures.h"
#include "iconfile/icon_file.h"
#include "iconfile/png_codec.h"
#include "support/corpus.h"

namespace tk::icons {
namespace {

using test::IcoFile;
using test::Icon32;
using test::Icon4;

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty string, so the
// failure shows up later, as the reader's complaint about empty input.
std::string ReadCorpus(const std::string& relative) {
    std::ifstream in(std::string(TK_CORPUS_DIR) + "/icons/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "WxH:bpp" of every image in file order, "!" for one that failed.
std::string Shapes(const IconFile& f) {
    // Groups run on without a mark between them, so a caller that cares where one ends has to
    // check the group count as well.
    std::string s;
    for (const IconGroup& g : f.groups)
        for (const IconEntry& e : g.entries) {
            if (!s.empty())
                s += " ";
            // The + binds tighter than the outer ?:, so a failed image adds just "!" and its
            // reason, with no size or depth. A 16 x 16 PNG of 32 bits gives "16x16:32p".
            s += e.image ? std::to_string(e.image->width) + "x" + std::to_string(e.image->height) +
                               ":" + std::to_string(e.image->bitCount) + (e.image->png ? "p" : "")
                         : "!" + e.error;
        }
    return s;
}

// Brings two kinds of failure to one string: an IconError that refuses the whole file, and the
// error kept in an entry whose image did not decode. The first failed image in file order wins. An
// empty result means nothing failed, which is also what a file without groups gives. Exceptions of
// other types pass through and fail the test.
std::string ErrorOf(std::string_view bytes) {
    try {
        IconFile f = ReadIconFile(bytes);
        for (const IconGroup& g : f.groups)
            for (const IconEntry& e : g.entries)
                if (!e.image)
                    return e.error;
        return "";
    } catch (const IconError& e) {
        return e.what();
    }
}

// One file and what its reading must give. The shapes are written as Shapes() prints them, so the
// order of the images counts too, and "" stands for a file that holds none.
struct CorpusCase {
    const char* file;
    IconFileKind kind;
    std::size_t groups;
    const char* shapes;
};

TEST(IconCorpus, EveryImageOfEveryFileDecodes) {
    TK_REQUIRE_CORPUS();
    const CorpusCase cases[] = {
        {"ico/deck-daemon/DAEMON.ICO", IconFileKind::Ico, 1, "32x32:4"},
        {"ico/jalbam/BOOM.ICO", IconFileKind::Ico, 1, "32x32:4"},
        {"ico/image-rs/bmp-24bpp-mask.ico", IconFileKind::Ico, 1, "32x32:24"},
        {"ico/image-rs/multiple_entries_with_different_bit_depth.ico", IconFileKind::Ico, 1,
         "32x32:4 16x16:4 48x48:8 32x32:8 16x16:8 48x48:32 32x32:32 24x24:32 16x16:32"},
        {"ico/image-rs/png-32bpp-alpha.ico", IconFileKind::Ico, 1, "32x32:32p"},
        {"ico/image-rs/smile.ico", IconFileKind::Ico, 1, "32x32:4 16x16:4"},
        {"ico/image-rs/truncated_mask_32bpp.ico", IconFileKind::Ico, 1, "64x64:32"},
        {"ico/image-rs/two-entry-order-test.ico", IconFileKind::Ico, 1, "48x48:8 48x48:8"},
        {"ico/imhex-patterns/ico.hexpat.ico", IconFileKind::Ico, 1,
         "16x16:32 32x32:32 48x48:32 64x64:32 128x128:32 256x256:32p"},
        {"ne/jalbam/BOOMJAM.EXE", IconFileKind::Ne, 1, "32x32:1 32x32:4"},
        {"ne/jalbam/TABLBOOM.EXE", IconFileKind::Ne, 1, "32x32:1 32x32:4"},
        // Its group entry says 0 bits per pixel; the image itself says 4.
        {"ne/deck-daemon/DAEMON.EXE", IconFileKind::Ne, 1, "32x32:4"},
        {"ne/deck-daemon/TOOLS.EXE", IconFileKind::Ne, 0, ""},
        {"pe/tannerhelland/Gradient.exe", IconFileKind::Pe32, 1, "32x32:1 32x32:4 16x16:4"},
        {"pe/tannerhelland/Filling.exe", IconFileKind::Pe32, 1, "32x32:1 32x32:4 16x16:4"},
        {"pe/tannerhelland/Fast_Flames.exe", IconFileKind::Pe32, 1, "16x16:8"},
    };
    for (const CorpusCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The file's bytes are a temporary that is gone after this statement, so an IconFile must
        // own whatever it keeps of them.
        IconFile f = ReadIconFile(ReadCorpus(c.file));
        EXPECT_EQ(f.kind, c.kind);
        // Expectations rather than assertions, so that a wrong count still lets the shapes be
        // compared and the next files be read.
        EXPECT_EQ(f.groups.size(), c.groups);
        EXPECT_EQ(Shapes(f), c.shapes);
    }
}

// The numbers in the first message can be worked out. The pixels start after a 40 byte header and
// 16 palette entries of 4 bytes, at 104; 32 rows of 16 bytes make 512; the mask's 32 rows of 4
// bytes bring the total to 744. The second file's message is matched just in part.
TEST(IconCorpus, BrokenIconFilesAreRefusedWithTheirReason) {
    TK_REQUIRE_CORPUS();
    // The directory says 372 bytes; a 32 x 32 4-bit image needs 744.
    EXPECT_EQ(ErrorOf(ReadCorpus("ico/image-rs/bad/Bad_smile-incorrect-image-length.ico")),
              "pixel data runs past the end (offset 104, 512 bytes, 372 available)");
    EXPECT_NE(
        ErrorOf(ReadCorpus("ico/image-rs/bad/crash-981fee302fe0fc543ee48292cc3d6ace7e97e633.ico"))
            .find("runs past the end"),
        std::string::npos);
}

// The NE file carries the same icon as the icon file beside it: two readers,
// one picture.
TEST(IconCorpus, ExecutableAndIconFileGiveTheSamePixels) {
    TK_REQUIRE_CORPUS();
    IconFile exe = ReadIconFile(ReadCorpus("ne/deck-daemon/DAEMON.EXE"));
    IconFile ico = ReadIconFile(ReadCorpus("ico/deck-daemon/DAEMON.ICO"));
    // at() turns a missing group or entry into an exception, and the assertion stops the test
    // before the next line dereferences an image that did not decode.
    ASSERT_TRUE(exe.groups.at(0).entries.at(0).image && ico.groups.at(0).entries.at(0).image);
    EXPECT_EQ(exe.groups[0].entries[0].image->pixels, ico.groups[0].entries[0].image->pixels);
}

// Palette colours are 0xRRGGBB without alpha. Decoded pixels carry alpha in the top byte, so an
// unmasked kRed comes back as 0xFFFF0000.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// The digits of the pixel rows index the palette and the rows are given top first: "012" is red,
// blue, green. The second row, "210", begins with a green pixel whose mask digit is 1, so it comes
// out as 0x0000FF00.
TEST(IconImages, FourBitPixelsComeOutTopRowFirstWithTheMaskAsAlpha) {
    // 3 x 2: rows are stored bottom first and padded; mask '1' is clear.
    IconFile f =
        ReadIconFile(IcoFile({Icon4(3, {kRed, kBlue, kGreen}, {"012", "210"}, {"000", "100"})}));
    // A reference into f, which has to stay alive for as long as img is used.
    const Image& img = *f.groups[0].entries[0].image;
    // The size is asserted before at() is called, so that no pixel outside the image is asked for.
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.at(1, 0), 0xFF0000FFu);
    EXPECT_EQ(img.at(2, 0), 0xFF00FF00u);
    EXPECT_EQ(img.at(0, 1), 0x0000FF00u); // masked: clear, its colour kept
    EXPECT_EQ(img.at(2, 1), 0xFFFF0000u);
}

TEST(IconImages, ThirtyTwoBitsUseTheirAlphaOrTheMaskWhenAlphaIsAllZero) {
    // The mask "11" would clear both pixels. They keep their own alpha of 80 and FF, which shows
    // that the mask is ignored once some alpha is not zero.
    IconFile withAlpha = ReadIconFile(IcoFile({Icon32(2, {{0x80102030, 0xFF405060}}, {"11"})}));
    EXPECT_EQ(withAlpha.groups[0].entries[0].image->pixels,
              (std::vector<std::uint32_t>{0x80102030, 0xFF405060}));
    // With zero alpha throughout, the mask decides: "10" leaves the first pixel clear with its
    // colour kept and makes the second opaque, so 0x00405060 becomes 0xFF405060.
    IconFile noAlpha = ReadIconFile(IcoFile({Icon32(2, {{0x00102030, 0x00405060}}, {"10"})}));
    EXPECT_EQ(noAlpha.groups[0].entries[0].image->pixels,
              (std::vector<std::uint32_t>{0x00102030, 0xFF405060}));
}

TEST(IconImages, EmbeddedPngRoundTripsThroughTheWriter) {
    Image img;
    img.width = 2;
    img.height = 1;
    // Pixels run row by row from the top, width times height of them. The half clear 0x11223344
    // would not survive if colour were multiplied by alpha on the way.
    img.pixels = {0x11223344, 0xFF00FF00};
    IconFile f = ReadIconFile(IcoFile({EncodePng(img)}));
    const Image& back = *f.groups[0].entries[0].image;
    // The test leaves the png flag and the bit count of img alone, so what is checked here was set
    // by the reader.
    EXPECT_TRUE(back.png);
    EXPECT_EQ(back.bitCount, 32);
    EXPECT_EQ(back.pixels, img.pixels);
}

// The 16 pixel image loses on size. The two 32 pixel images tie, and depth decides between 4 and
// 32 bits.
TEST(IconImages, TheImageDrawnIsTheOneNearest32TheDeepestOfThose) {
    IconFile f = ReadIconFile(IcoFile({
        Icon4(16, {kRed}, std::vector<std::string>(16, std::string(16, '0')),
              std::vector<std::string>(16, std::string(16, '0'))),
        Icon4(32, {kBlue}, std::vector<std::string>(32, std::string(32, '0')),
              std::vector<std::string>(32, std::string(32, '0'))),
        Icon32(
            32,
            std::vector<std::vector<std::uint32_t>>(32, std::vector<std::uint32_t>(32, 0xFF00FF00)),
            std::vector<std::string>(32, std::string(32, '0'))),
    }));
    const Image* best = BestImage(f.groups[0]);
    // BestImage answers with a pointer, so it is tested before the lines below read through it.
    ASSERT_TRUE(best);
    EXPECT_EQ(best->bitCount, 32);
    EXPECT_EQ(best->width, 32);
}

TEST(IconExecutables, GroupsOfPeAndNeFilesAreCountedAndDrawn) {
    const std::string dot = test::Dot(kRed);
    // The same expectations hold for both executable formats, so the loop body doesn't need to
    // know which one it has.
    for (const std::string& exe : {test::PeFile(30, dot), test::NeFile(30, dot)}) {
        IconFile f = ReadIconFile(exe);
        ASSERT_EQ(f.groups.size(), 30u);
        // Resource ids count from 1 and the vector from 0, so the thirtieth group, at index 29, is
        // named "#30".
        EXPECT_EQ(f.groups[29].name, "#30");
        ASSERT_TRUE(f.groups[29].entries.at(0).image);
        EXPECT_EQ(f.groups[29].entries[0].image->pixels, std::vector<std::uint32_t>{0xFFFF0000u});
    }
}

// The last resource's length counts its alignment padding; a file that
// ends without that padding still holds the whole resource.
TEST(IconExecutables, TheLastNeResourceMayLackItsPadding) {
    // The group is the last resource in the built file and takes up 32 bytes there, 20 of them its
    // own. Cutting 12 leaves exactly those 20, and the file must still read.
    const std::string dot = test::Dot(kRed);
    std::string exe = test::NeFile(1, dot);
    exe.resize(exe.size() - 12); // the group's 20 bytes, padded to 32
    IconFile f = ReadIconFile(exe);
    ASSERT_EQ(f.groups.size(), 1u);
    ASSERT_TRUE(f.groups[0].entries.at(0).image);
    EXPECT_EQ(f.groups[0].entries[0].image->pixels, std::vector<std::uint32_t>{0xFFFF0000u});
    // Now 19 of the group's 20 bytes are left, so the same leniency must not apply.
    exe.resize(exe.size() - 1); // into the group's own bytes
    EXPECT_NE(ErrorOf(exe).find("runs past the end"), std::string::npos) << ErrorOf(exe);
}

TEST(IconFaults, CraftedInputIsRefusedWithAClearReason) {
    const std::string dot = test::Dot(kRed);
    // 300 colours for a single pixel: the limit is on the palette's length, whether or not the
    // pixels use it.
    std::string hugePalette =
        IcoFile({Icon4(1, std::vector<std::uint32_t>(300, kRed), {"0"}, {"0"})});
    // An icon's header counts the colour rows and the mask rows together, so a height of 2 is
    // reported as 1. No pixel data follows the header, yet the reason expected is the size, so
    // that check has to come before the pixels are looked for.
    std::string hugeSize = IcoFile({test::InfoHeader(100000, 2, 1)});
    // The 64 zero bytes supply pixel data, so that the depth is the reason for refusal and not a
    // lack of bytes.
    std::string badDepth = IcoFile({test::InfoHeader(1, 2, 7) + std::string(64, '\0')});
    // The last argument is the header's compression field, where 1 means run-length coding at 8
    // bits.
    std::string rle = IcoFile({test::InfoHeader(1, 2, 8, 0, 1) + std::string(64, '\0')});
    std::string missingIcon = test::NeFile(1, dot);
    // The resource table begins at 128 in the built file. Past its 2 byte shift and the 8 byte
    // type record comes the first resource's entry, whose id lies 6 bytes in. The group still asks
    // for icon 1, which no longer exists.
    missingIcon[128 + 2 + 8 + 6] = 2; // the icon resource becomes id 2
    std::string pastEnd = test::NeFile(1, dot);
    // 40 is more than the 32 bytes the padded group takes up, so nothing of the group is left,
    // unlike the cut of one byte in the test above.
    pastEnd.resize(pastEnd.size() - 40);
    // The bytes are a std::string because built files hold zero bytes, at which a C string would
    // end. The truncated directory keeps 12 bytes: the 6 byte header and 6 of the first entry's
    // 16.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"NE shift of 16", test::NeFile(1, dot, 16), "resource alignment shift of 16 (16 or more)"},
        {"palette over 256", hugePalette, "palette of 300 entries (more than 256)"},
        {"absurd width", hugeSize, "bitmap of 100000 x 1 pixels is too large"},
        {"unknown depth", badDepth, "7 bits per pixel"},
        {"run-length data", rle, "run-length compressed bitmaps are not supported"},
        {"icon the group names is missing", missingIcon, "icon resource 1 is missing"},
        {"group past the end", pastEnd, "group icon resource runs past the end"},
        {"PE resource loop", test::PeFile(1, dot, 0), "is reached twice (a loop)"},
        {"not an icon at all", "GIF89a", "not an icon file, an executable or a bitmap"},
        {"truncated directory", IcoFile({dot}).substr(0, 12), "icon directory entries runs past"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reason may be part of a longer message. Input that is accepted by mistake gives "",
        // in which no reason is found, so it fails here as well.
        EXPECT_NE(ErrorOf(c.bytes).find(c.reason), std::string::npos) << ErrorOf(c.bytes);
    }
}

TEST(Bitmaps, BitmapFilesDecodeWithTheirOwnRowOffset) {
    // 2 x 2, 24 bits, rows bottom first, pixel data after a gap.
    std::string body = test::BottomUp(
        {std::string("\x00\x00\xFF\x00\xFF\x00", 6), std::string("\xFF\x00\x00\x10\x20\x30", 6)});
    // The height is the plain 2, not doubled as in an icon, because a bitmap file has no mask.
    std::string header = test::InfoHeader(2, 2, 24);
    // The pixel offset is 14 + 40 + 10 = 64: file header, info header and gap. A reader that took
    // the pixels straight after the headers would get the ten zeros first. The file size field is
    // left 0, so reading must not depend on it.
    std::string file = "BM" + test::Le32(0) + test::Le32(0) + test::Le32(14 + 40 + 10) + header +
                       std::string(10, '\0') + body;
    IconFile f = ReadIconFile(file);
    ASSERT_EQ(f.kind, IconFileKind::Bmp);
    // Bytes are stored blue, green, red, so 10 20 30 becomes 0x302010. Without an alpha channel
    // each pixel comes out opaque.
    EXPECT_EQ(f.groups[0].entries[0].image->pixels,
              (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF302010}));
}

} // namespace
} // namespace tk::icons
