// The built tinkerly binary's icons and help-topics subcommands: the
// listing, the PNG files --extract writes, and the errors.

#include <gtest/gtest.h>

#include "icon_fixtures.h"
#include "iconfile/icon_file.h"
#include "iconfile/png_codec.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using test::CliRun;

CliRun Tinkerly(const std::vector<std::string>& args) {
    return test::RunTinkerly(args);
}

TEST(IconsCli, ListsEachImageAndExtractsItAsPng) {
    test::TempDir dir;
    // The second image's mask "01" clears the right pixel of its top row, which is the one
    // expected with alpha 0 in the extracted PNG.
    test::PutFile(dir / "two.ico",
                  test::IcoFile({test::Dot(0x123456),
                                 test::Icon4(2, {0xFF0000}, {"00", "00"}, {"01", "00"})}));
    // The test doesn't create the out directory, so the command has to make it.
    CliRun run = Tinkerly({"icons", dir / "two.ico", "--extract", dir / "out"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The depth listed is that of the image in the icon file, although the PNG written from it is
    // read back with full colour and alpha.
    EXPECT_EQ(run.out, "0 1x1 4-bit\n1 2x2 4-bit\n");
    icons::PixelBudget budget;
    // Extracted files are named after the source file and the image's number in the listing, so
    // two-1.png is the second image.
    icons::Image png = icons::DecodePng(test::FileBytes(dir / "out/two-1.png"), budget);
    EXPECT_EQ(png.pixels,
              (std::vector<std::uint32_t>{0xFFFF0000, 0x00FF0000, 0xFFFF0000, 0xFFFF0000}));
    EXPECT_TRUE(std::filesystem::exists(dir / "out/two-0.png"));
}

// The leading number counts images across the groups, while the group's name comes from its
// resource id. That is why image 0 belongs to group #1. The icon file listed above gets no group
// part.
TEST(IconsCli, ExecutablesNameTheirGroups) {
    test::TempDir dir;
    test::PutFile(dir / "app.exe", test::PeFile(2, test::Dot(0xFF)));
    CliRun run = Tinkerly({"icons", dir / "app.exe"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "0 1x1 4-bit group #1\n1 1x1 4-bit group #2\n");
}

TEST(IconsCli, ErrorsNameTheFileAndTheReason) {
    test::TempDir dir;
    // A header without pixel data is enough, since the depth is refused first. One image that
    // fails makes the whole command exit with 2.
    test::PutFile(dir / "bad.ico", test::IcoFile({test::InfoHeader(1, 2, 7)}));
    test::PutFile(dir / "text.ico", "hello");
    // Wrong usage and unreadable files share the exit code 2, so the message has to tell them
    // apart. It is matched in part, because the full path stands before the file name.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"icons"}, 2, "usage: tinkerly icons FILE [--extract DIR]"},
        {{"icons", dir / "missing.ico"}, 2, dir / "missing.ico"},
        {{"icons", dir / "text.ico"}, 2, "text.ico: not an icon file, an executable or a bitmap"},
        {{"icons", dir / "bad.ico"}, 2, "bad.ico: image 0: 7 bits per pixel"},
        {{"help-topics"}, 2, "usage: tinkerly help-topics FILE.RTF"},
    };
    for (const auto& c : cases) {
        // The trace shows the file, or the subcommand when that is the sole argument.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        CliRun run = Tinkerly(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

TEST(HelpTopicsCli, PrintsTheEntriesTheWindowShows) {
    test::TempDir dir;
    // A footnote marked $ gives a topic's title and one marked + its number, of which the part
    // after "index:" is printed. The second topic has no number, so its line is the title alone.
    test::PutFile(dir / "help.rtf",
                  "{\\rtf1\\ansi\r\n${\\footnote Main Topic}\r\n"
                  "+{\\footnote index:00042}\r\nx\r\n${\\footnote Plain}\r\n}\r\n");
    CliRun run = Tinkerly({"help-topics", dir / "help.rtf"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Main Topic, 00042\nPlain\n");
    // Any other file is refused by name, not read as a source without topics.
    test::PutFile(dir / "notes.txt", "${\\footnote Main Topic}\r\n");
    // notes.txt holds a footnote that would count as a topic in an RTF file, so an empty output
    // shows that the file was turned down before topics were looked for.
    run = Tinkerly({"help-topics", dir / "notes.txt"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    // Compared whole, unlike the errors above. The / binds tighter than +, so the path is joined
    // first.
    EXPECT_EQ(run.err, "tinkerly: " + dir / "notes.txt" +
                           ": not an RTF file (it does not begin with {\\rtf)\n");
}

} // namespace
} // namespace tk
