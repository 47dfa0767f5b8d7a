// The icon clipper on the simulated desktop over real files: how many boxes
// a file or a directory gives, where they go, the window's height, and what
// Copy puts on the clipboard.

#include <gtest/gtest.h>

#include "addin/addin.h"
#include "icon_fixtures.h"
#include "icons/frm_image_clip.h"
#include "platform/icon_service.h"
#include "platform/sim/sim_platform.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using test::Dot;

// The add-in is built from sim's runtime and the directory's path, so it has to be declared after
// both; it is then also destroyed before them.
struct Clipper {
    test::TempDir dir;
    SimPlatform sim;
    AddIn addin{sim.runtime(), AddInPaths{dir.path(), dir.path()}};

    FrmImageClip& open() {
        ShowImageClipper(addin);
        return *addin.window<FrmImageClip>("frmImageClip");
    }
    // Files are put in place before they are chosen; choose lists the directory again, so they may
    // also be added while the window is open.
    void put(const std::string& name, const std::string& bytes) {
        test::PutFile(dir / name, bytes);
    }
    // Lists the directory again, as a user moving into it would.
    void choose(FrmImageClip& f, const std::string& name) {
        Control& files = f.ctl("File1");
        files.setPattern(files.pattern());
        for (std::size_t i = 0; i < files.items().size(); ++i)
            if (files.items()[i] == name)
                return f.UserChoose(files, static_cast<int>(i));
        // FAIL leaves this function but not the test that called it, so later expectations still
        // run and may fail as a consequence.
        FAIL() << "no file " << name;
    }
    // The boxes share one name and differ by index. Hidden ones are left out, as a box that is no
    // longer needed may still exist. The pointers belong to the form and are valid only as long as
    // it is.
    static std::vector<Control*> shownBoxes(FrmImageClip& f) {
        std::vector<Control*> boxes;
        for (auto& c : f.controls())
            if (c->name() == "picIcon" && c->visible())
                boxes.push_back(c.get());
        return boxes;
    }
    // The fixtures' icons are a single dot, so the first pixel is the one that carries the icon's
    // colour.
    static std::uint32_t corner(Control& box) { return box.surface().pixels.at(0); }
};

TEST(IconClipper, AnExecutableShowsAtMostElevenIconsInOneRow) {
    Clipper t;
    t.put("many.exe", test::PeFile(30, Dot(0xFF0000)));
    FrmImageClip& f = t.open();
    // A height that differs from the expected 3615, so the check below proves that the clipper
    // sets it and did not just leave it alone.
    f.setHeight(5000);
    t.choose(f, "many.exe");
    auto boxes = Clipper::shownBoxes(f);
    ASSERT_EQ(boxes.size(), 11u);
    EXPECT_EQ(f.elementCount(), 11);
    EXPECT_EQ(f.height(), 3615);
    // Boxes stand 510 apart in a single row, so box 10 is at 90 + 5100 = 5190. The colour FF0000
    // comes back with an opaque alpha byte in front.
    for (int i = 1; i < 11; ++i) {
        Control& box = f.ctl("picIcon", i);
        EXPECT_EQ(box.left(), 90 + i * 510);
        EXPECT_EQ(box.top(), 2670);
        EXPECT_EQ(Clipper::corner(box), 0xFFFF0000u);
    }
    // Every icon taken out was given back.
    EXPECT_EQ(t.sim.runtime().icons().liveIcons(), 0);
}

TEST(IconClipper, ABitmapAfterAnExecutableTakesBoxZeroOnly) {
    Clipper t;
    t.put("three.exe", test::NeFile(3, Dot(0x0000FF)));
    // A 1 x 1 bitmap put together by hand: a 14-byte file header, the info header and one row of
    // pixels. The row is blue, green, red and a padding byte, since bitmap rows are filled up to a
    // multiple of four. The explicit length keeps the zero bytes.
    std::string bmp = "BM" + test::Le32(0) + test::Le32(0) + test::Le32(0) +
                      test::InfoHeader(1, 1, 24) + std::string("\x00\xFF\x00\x00", 4);
    t.put("green.bmp", bmp);
    FrmImageClip& f = t.open();
    t.choose(f, "three.exe");
    t.choose(f, "green.bmp");
    // The bitmap replaces the picture in box 0, now green, while the executable's other two icons
    // stay on show in blue.
    EXPECT_EQ(Clipper::shownBoxes(f).size(), 3u);
    EXPECT_EQ(Clipper::corner(f.ctl("picIcon", 0)), 0xFF00FF00u);
    EXPECT_EQ(Clipper::corner(f.ctl("picIcon", 2)), 0xFF0000FFu);
}

TEST(IconClipper, OtherFilesAreRefusedAndChangeNothing) {
    Clipper t;
    t.put("two.exe", test::NeFile(2, Dot(0x0000FF)));
    t.put("notes.txt", "text");
    FrmImageClip& f = t.open();
    t.choose(f, "two.exe");
    t.choose(f, "notes.txt");
    ASSERT_EQ(t.sim.user().messageBoxes().size(), 1u);
    EXPECT_EQ(t.sim.user().messageBoxes()[0].title, "Select Error");
    EXPECT_EQ(t.sim.user().messageBoxes()[0].text, "File must be an EXE or DLL or ICO or BMP!");
    // The two icons chosen before are still there, so the refusal comes before the boxes are
    // cleared.
    EXPECT_EQ(Clipper::shownBoxes(f).size(), 2u);
}

TEST(IconClipper, LoadAllPicturesFillsRowsOfTwelveUpToFortyEight) {
    // A row holds 12 boxes and each further row adds 510 to the height. With 13 pictures there are
    // two rows, 3615 + 510 = 4125; 60 are cut to 48, which makes four rows. No pictures leave the
    // height of a single row.
    const struct {
        int pictures;
        int shown;
        int height;
    } cases[] = {{13, 13, 4125}, {12, 12, 3615}, {60, 48, 3615 + 3 * 510}, {0, 0, 3615}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        Clipper t;
        // Starting at 100 gives every name three digits, so alphabetical order is also numerical
        // order. The extensions alternate in kind and in case, and the .BMP files hold icon bytes
        // as well.
        for (int i = 0; i < c.pictures; ++i)
            t.put("p" + std::to_string(100 + i) + (i % 2 ? ".ico" : ".BMP"),
                  test::IcoFile({Dot(static_cast<std::uint32_t>(i))}));
        t.put("readme.txt", "not a picture");
        FrmImageClip& f = t.open();
        // With this pattern readme.txt is in the list too, so the counts show that files other
        // than pictures are skipped.
        f.ctl("File1").setPattern("*.*");
        f.UserClick(f.ctl("pbLoadAllPictures"));
        auto boxes = Clipper::shownBoxes(f);
        ASSERT_EQ(static_cast<int>(boxes.size()), c.shown);
        EXPECT_EQ(f.height(), c.height);
        if (c.shown > 12) {
            // Box 12 is the thirteenth: it opens the second row, 510 lower and back at the left
            // edge.
            EXPECT_EQ(f.ctl("picIcon", 12).top(), 2670 + 510);
            EXPECT_EQ(f.ctl("picIcon", 12).left(), 90);
        }
        // The k-th picture file in list order is in box k.
        if (c.shown > 5) {
            EXPECT_EQ(Clipper::corner(f.ctl("picIcon", 5)), 0xFF000005u);
        }
    }
}

TEST(IconClipper, CopyPutsTheSelectedBoxOnTheClipboard) {
    Clipper t;
    t.put("colours.exe", test::NeFile({Dot(0x112233), Dot(0x445566), Dot(0x778899)}));
    t.put("a.ico", test::IcoFile({Dot(0xABCDEF)}));
    FrmImageClip& f = t.open();
    t.choose(f, "colours.exe");

    f.UserClick(f.ctl("pbCopyToClip")); // before any click: box 0
    ASSERT_TRUE(t.sim.clipboard.HasBitmap());
    EXPECT_EQ(t.sim.clipboard.bitmap().pixels.at(0), 0xFF112233u);
    // The copy has the width of the box, 495 / 15 = 33 pixels, and not that of the one-pixel icon
    // inside it.
    EXPECT_EQ(t.sim.clipboard.bitmap().width, 495 / 15);

    // Clicking a box selects it, and the next Copy takes that box instead of box 0.
    f.UserClick(f.ctl("picIcon", 2));
    f.UserClick(f.ctl("pbCopyToClip"));
    EXPECT_EQ(t.sim.clipboard.bitmap().pixels.at(0), 0xFF778899u);
    // Beyond the 1 x 1 icon the box's own background shows.
    EXPECT_EQ(t.sim.clipboard.bitmap().pixels.at(1), 0xFFC0C0C0u);

    // Box 2 goes away with the next file; Copy falls back to box 0.
    t.choose(f, "a.ico");
    f.UserClick(f.ctl("pbCopyToClip"));
    EXPECT_EQ(t.sim.clipboard.bitmap().pixels.at(0), 0xFFABCDEFu);
}

} // namespace
} // namespace tk
