// References into a form's pictures file and the records they point at.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "formfile/frx_reference.h"
#include "support/corpus.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

// Checks how a reference such as "Main.frx":0BD4 is found in a form line, how it is pointed at
// another file, and how long the record behind it is. The length depends on the property as well
// as the bytes, because pictures, lists and texts are stored differently. The corpus test joins
// the two: it takes each reference from a form, measures its record and checks that the records
// fill the pictures file without gaps.
TEST(FrxReference, FoundQuotedOrNotInAnyCase) {
    struct Case {
        const char* line;
        const char* name; // "" for no reference
        std::uint64_t offset;
        bool quoted;
    };
    // Offsets are hexadecimal and may have fewer than four digits, so :12 means 0x12, which is 18.
    // The last three lines are no references: one has no offset, one has a space after the colon,
    // and one names an .FRM file.
    const Case cases[] = {
        {"   Icon            =   \"ORDERS.frx\":0000", "ORDERS", 0, true},
        {"   Picture         =   ORDERS.FRX:02A4", "ORDERS", 0x2A4, false},
        {"      Picture         =   \"Main Editor.frx\":0BD4", "Main Editor", 0xBD4, true},
        {"   Icon=main.Frx:12", "main", 0x12, false},
        {"   Tag = \"orders.frx\"", "", 0, false},
        {"   Tag = \"orders.frx: 12\"", "", 0, false},
        {"   Caption = \"see ORDERS.FRM:0000\"", "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto ref = FindFrxReference(c.line);
        if (!*c.name) {
            EXPECT_FALSE(ref);
            continue;
        }
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->Name(c.line), c.name);
        EXPECT_EQ(ref->offset, c.offset);
        EXPECT_EQ(ref->quoted, c.quoted);
    }
    std::string line = "   Picture = \"Main.Frx\":0BD4 'x";
    auto ref = FindFrxReference(line);
    ASSERT_TRUE(ref);
    // Only the name and the offset change; the quotes, the case of the extension and the text
    // after it stay. Offsets are padded to four digits but may grow longer: 5 becomes 0005, while
    // 0x1ABCD keeps all five.
    EXPECT_EQ(WithFrxTarget(line, *ref, "Target", 0x1ABCD), "   Picture = \"Target.Frx\":1ABCD 'x");
    EXPECT_EQ(WithFrxTarget(line, *ref, "T", 5), "   Picture = \"T.Frx\":0005 'x");
}

TEST(FrxReference, RecordLengths) {
    using namespace std::string_literals;
    const std::string picture = "\x0a\0\0\0lt\0\0\x02\0\0\0XY"s; // 4 + 10 bytes
    // The count 0x1a is 26: 16 bytes in front and the same 10 as in the plain picture. With the
    // four bytes of the count itself that makes 30.
    const std::string held = "\x1a\0\0\0"s + std::string(16, '\x11') + "lt\0\0\x02\0\0\0XY"s;
    // Two bytes for the item count and two more come first, then each item with a two-byte length:
    // 2 + 2 + (2 + 1) + (2 + 3) = 12.
    const std::string list = "\x02\0\x03\0\x01\0a\x03\0abc"s; // 2 items
    struct Case {
        const char* name;
        std::string frx;
        std::uint64_t offset;
        const char* property;
        std::optional<std::size_t> length;
    };
    // A text has a one-byte length, so 3 and "abc" make 4 bytes. Those literals are split because
    // the hex escape would otherwise swallow the letters a, b and c. A record that runs past the
    // end, or starts at it, gives nullopt.
    const Case cases[] = {
        {"Picture", picture, 0, "Icon", 14},
        {"PictureCutShort", picture.substr(0, 13), 0, "Picture", std::nullopt},
        {"PictureHeldByAnObject", held, 0, "Picture", 30},
        {"List", list, 0, "List", 12},
        {"ItemDataCutShort", list.substr(0, 8), 0, "ItemData", std::nullopt},
        {"Text",
         "\x03"
         "abc"s,
         0, "Text", 4},
        {"TextCutShort",
         "\x04"
         "abc"s,
         0, "Text", std::nullopt},
        {"AfterTheEnd", picture, 14, "Icon", std::nullopt},
        {"Second",
         picture + "\x01"
                   "z"s,
         14, "Tag", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrxRecordLength(c.frx, c.offset, c.property), c.length);
    }
}

// Every pictures file of the corpus is exactly the records its form refers
// to, one after the other; a file whose last record was cut short (a text
// record one byte short, as a line-end conversion leaves it) is told.
TEST(FrxReference, CorpusRecordsTileTheirFiles) {
    TK_REQUIRE_CORPUS();
    namespace fs = std::filesystem;
    int files = 0, records = 0, cutShort = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(TK_CORPUS_DIR) + "/vb")) {
        std::string ext = entry.path().extension().string();
        if (ext != ".frm" && ext != ".FRM" && ext != ".Frm")
            continue;
        fs::path frxPath = entry.path();
        frxPath.replace_extension(".frx");
        if (!fs::exists(frxPath))
            continue;
        SCOPED_TRACE(entry.path().string());
        std::string form = test::FileBytes(Utf8Path(entry.path()));
        std::string frx = test::FileBytes(Utf8Path(frxPath));
        // Ordered by offset, so the walk below follows the file, and two references to the same
        // record count once.
        std::map<std::uint64_t, std::optional<std::size_t>> found;
        std::size_t start = 0;
        while (start < form.size()) {
            std::size_t end = form.find('\n', start);
            if (end == std::string::npos)
                end = form.size();
            std::string_view line(form.data() + start, end - start);
            if (auto ref = FindFrxReference(line)) {
                // The property name is the first word of the line. A line with a reference has a
                // character other than a space, so the search for the word's start succeeds.
                std::string_view t = line.substr(line.find_first_not_of(' '));
                found[ref->offset] = FrxRecordLength(frx, ref->offset, t.substr(0, t.find(' ')));
            }
            start = end + 1;
        }
        ASSERT_FALSE(found.empty());
        // The offset at which the next record must start. A record of 14 bytes at 0 sets it to 14,
        // and a gap or an overlap then fails the comparison.
        std::uint64_t expected = 0;
        for (const auto& [offset, length] : found) {
            EXPECT_EQ(offset, expected);
            if (!length) {
                ++cutShort;
                // The length of a cut record is unknown, so it is taken to reach the end of the
                // file. Another record after it would fail the offset check, so only the last one
                // can be cut.
                expected = frx.size();
                continue;
            }
            expected = offset + *length;
            ++records;
        }
        EXPECT_EQ(expected, frx.size());
        ++files;
    }
    // These floors keep the test from passing on a corpus that is empty or mostly skipped.
    EXPECT_GE(files, 10);
    EXPECT_GE(records, 60);
    EXPECT_EQ(cutShort, 1);
}

} // namespace
} // namespace tk
