// How values read from a form description are shown, and how shown values
// are written back.

#include <optional>

#include <gtest/gtest.h>

#include "ide/model/property_value.h"

namespace tk::ide {
namespace {

// Quotes come off and doubled quotes become single ones. A trailing comment is dropped, except
// that 'True and 'False decide the text shown: "-1  'True" gives True, but "1  'Fixed Single"
// gives 1. References into .frx files, hex colours and unterminated strings come back as they are.
TEST(PropertyValue, DisplayValue) {
    struct Row {
        const char* raw;
        const char* shown;
    } rows[] = {
        {"\"Form1\"", "Form1"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"\"it's\"  'comment", "it's"},
        {"-1  'True", "True"},
        {"0   'False", "False"},
        {"1  'Fixed Single", "1"},
        {"3  'Windows Default", "3"},
        {"\"Form1.frx\":0000", "\"Form1.frx\":0000"},
        {"$\"Form1.frx\":0000", "$\"Form1.frx\":0000"},
        {"FORM1.FRX:0000", "FORM1.FRX:0000"},
        {"&H80000005&", "&H80000005&"},
        {"8.25", "8.25"},
        {"\"unterminated", "\"unterminated"},
        {"", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DisplayValue(r.raw), r.shown) << r.raw;
}

TEST(PropertyValue, FormatValue) {
    struct Row {
        const char* name;
        const char* text;
        // The raw value being replaced, or nullopt when the property has none yet. It can settle
        // the type: "True" typed over a quoted string is written as a string, not as -1.
        std::optional<std::string_view> old;
        const char* written;
    } rows[] = {
        {"Caption", "Hello", "\"Form1\"", "\"Hello\""},
        {"Caption", "say \"hi\"", std::nullopt, "\"say \"\"hi\"\"\""},
        {"Caption", "True", "\"x\"", "\"True\""}, // a string stays a string
        {"Tag", "", std::nullopt, "\"\""},
        {"Visible", "False", "-1  'True", "0   'False"},
        {"Visible", "-1", "0   'False", "-1  'True"},
        {"Enabled", "true", std::nullopt, "-1  'True"},
        {"Appearance", "1", "0  'Flat", "1  '3D"},
        {"BackStyle", "0", std::nullopt, "0  'Transparent"},
        {"BorderStyle", "0", "1  'Fixed Single", "0"}, // an unknown name is left off
        {"Left", " 1200 ", "120", "1200"},
        {"HelpContextID", "42", std::nullopt, "42"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatValue(r.name, r.text, r.old), r.written) << r.name << " " << r.text;
}

TEST(PropertyValue, NumbersAndLineHeads) {
    EXPECT_EQ(ParseNumber("1200"), 1200);
    EXPECT_EQ(ParseNumber("-15"), -15);
    // Fractions are rounded, not cut off, so 119.6 gives 120. A trailing comment is ignored, but
    // other text after the digits makes the whole value no number.
    EXPECT_EQ(ParseNumber("119.6"), 120);
    EXPECT_EQ(ParseNumber("1  'Fixed Single"), 1);
    EXPECT_EQ(ParseNumber("&H80000005&"), std::nullopt);
    EXPECT_EQ(ParseNumber("12abc"), std::nullopt);
    // Well-formed, but far outside the range of an integer, so it yields nothing rather than a
    // wrapped value.
    EXPECT_EQ(ParseNumber("1e300"), std::nullopt);
    // The name is padded to 16 columns before the equals sign: "Caption" gets nine spaces and
    // "StartUpPosition" one. "RegisterAsBrowser" has 17 letters, so it gets none and is not cut.
    EXPECT_EQ(PropertyLineHead("   ", "Caption"), "   Caption         =   ");
    EXPECT_EQ(PropertyLineHead("", "StartUpPosition"), "StartUpPosition =   ");
    EXPECT_EQ(PropertyLineHead("", "RegisterAsBrowser"), "RegisterAsBrowser=   ");
}

} // namespace
} // namespace tk::ide
