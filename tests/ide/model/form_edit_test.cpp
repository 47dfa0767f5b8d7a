// Reading and editing a form description: an edit rewrites or adds only the
// lines of the properties it changes, in the file's own line end.

#include <functional>

#include <gtest/gtest.h>

#include "ide/model/form_file.h"
#include "ide/model/text_lines.h"
#include "model_test_util.h"
#include "text/basic_error.h"

namespace tk::ide {
namespace {

using test::WithEnds;

// Starts with a line break only so that the text lines up here; Fixture drops it. The tables below
// address this text by line number, so adding or removing a line means renumbering them. The
// form's ClientLeft (60) and Left (0) differ, as do ClientHeight and Height, so a test can tell
// which of the two was used.
constexpr std::string_view kForm = R"(
VERSION 4.00
Begin VB.Form Form1 
   Caption         =   "Form1"
   ClientHeight    =   3000
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   BeginProperty Font 
      name            =   "MS Sans Serif"
      charset         =   0
      weight          =   700
      size            =   8.25
      underline       =   0   'False
      italic          =   0   'False
      strikethrough   =   0   'False
   EndProperty
   Height          =   3405
   Left            =   0
   Begin VB.Frame Frame1 
      Caption         =   "Frame1"
      Height          =   1500
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   2000
      Begin VB.CommandButton Command1 
         Caption         =   "One"
         Height          =   375
         Index           =   0
         Left            =   120
         Top             =   240
         Width           =   1215
      End
      Begin VB.CommandButton Command1 
         Caption         =   "Two"
         Height          =   375
         Index           =   1
         Left            =   120
         Top             =   720
         Width           =   1215
      End
   End
   Begin VB.Label Label1 
      Caption         =   "Label1"
      Height          =   255
      Left            =   2400
      TabIndex        =   1
      Top             =   240
      Width           =   1215
   End
   Begin VB.Timer Timer1 
      Interval        =   500
      Left            =   3000
      Top             =   1200
   End
   Begin VB.Menu mnuFile 
   End
End
Attribute VB_Name = "Form1"
Attribute VB_Creatable = False
Option Explicit

Private Sub Command1_Click(Index As Integer)
    MsgBox "Clicked"
End Sub
)";

std::string Fixture(std::string_view eol) {
    return WithEnds(kForm.substr(1), eol);
}

// One difference from the unedited fixture. Line numbers refer to the text before the edit, even
// when a row has several changes.
struct Change {
    int line;    // 1-based line of the fixture
    bool insert; // after `line`; else `line` is replaced
    // A replacement uses only the first string; an insertion adds them all in order.
    std::vector<std::string> text;
};

// Builds the wanted file from the fixture's lines alone, without FormFile's writer, so a mistake
// in Save cannot hide in the expected text.
std::string Expected(std::string_view eol, std::vector<Change> changes) {
    std::vector<std::string> lines;
    for (const TextLine& l : SplitFileLines(Fixture("\n")))
        lines.push_back(l.text);
    // Works from the bottom up, so an insertion does not shift lines still to be changed. Two
    // changes at the same line would have no defined order, as std::sort is not stable; lines
    // added at one place therefore share one Change.
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.line > b.line; });
    for (const Change& c : changes) {
        // Line n has index n - 1, so begin() + n is the place just after it: 49 puts the text
        // between the label's Width line and its End.
        if (c.insert)
            lines.insert(lines.begin() + c.line, c.text.begin(), c.text.end());
        else
            lines[static_cast<std::size_t>(c.line - 1)] = c.text.at(0);
    }
    std::string out;
    for (const std::string& l : lines)
        out += l + std::string(eol);
    return out;
}

// An edit and what it does to the file. An empty list of changes also says that the form must not
// count as changed.
struct EditCase {
    const char* name;
    std::function<void(FormFile&)> edit;
    std::vector<Change> changes;
};

// The group Label1 gets once its font differs from the form's: the form's members in the same
// order and spelling, indented for a control one level down, with weight 400 where the form has
// 700.
const std::vector<std::string> kLabelFont = {
    "      BeginProperty Font ",
    "         name            =   \"MS Sans Serif\"",
    "         charset         =   0",
    "         weight          =   400",
    "         size            =   8.25",
    "         underline       =   0   'False",
    "         italic          =   0   'False",
    "         strikethrough   =   0   'False",
    "      EndProperty",
};

const EditCase kEdits[] = {
    {"CaptionOfALabel",
     [](FormFile& f) { f.Find("Label1")->SetValue("Caption", "Hello"); },
     {{44, false, {"      Caption         =   \"Hello\""}}}},
    {"RawValue",
     [](FormFile& f) { f.Find("label1")->Set("caption", "\"Raw\"\"q\""); },
     {{44, false, {"      Caption         =   \"Raw\"\"q\""}}}},
    {"ElementOfAControlArray",
     [](FormFile& f) { f.Find("Command1", 1)->SetGeometry(Edge::Left, 240); },
     {{38, false, {"         Left            =   240"}}}},
    {"FormGeometryIsClientLeft",
     [](FormFile& f) { f.form()->SetGeometry(Edge::Left, 90); },
     {{5, false, {"   ClientLeft      =   90"}}}},
    {"AbsentPropertyAfterTheLastPropertyLine",
     [](FormFile& f) { f.Find("Label1")->SetValue("BackStyle", "0"); },
     {{49, true, {"      BackStyle       =   0  'Transparent"}}}},
    {"AbsentPropertyOfAContainerBeforeItsChildren",
     [](FormFile& f) { f.Find("Frame1")->SetValue("Appearance", "1"); },
     {{25, true, {"      Appearance      =   1  '3D"}}}},
    {"AbsentPropertyOfTheFormAfterItsLastLine",
     [](FormFile& f) { f.form()->SetValue("Tag", "x"); },
     {{18, true, {"   Tag             =   \"x\""}}}},
    {"BlockWithoutProperties",
     [](FormFile& f) { f.Find("mnuFile")->SetValue("Caption", "&File"); },
     {{56, true, {"      Caption         =   \"&File\""}}}},
    {"BooleanWrittenAsTheIdeDoes",
     [](FormFile& f) { f.Find("Timer1")->SetValue("Enabled", "False"); },
     {{54, true, {"      Enabled         =   0   'False"}}}},
    {"TwoAdditionsKeepTheirOrder",
     [](FormFile& f) {
         f.Find("Label1")->SetValue("BackStyle", "0");
         f.Find("Label1")->SetValue("ToolTipText", "tip");
     },
     {{49,
       true,
       {"      BackStyle       =   0  'Transparent", "      ToolTipText     =   \"tip\""}}}},
    {"AddedLineChangedAgain",
     [](FormFile& f) {
         // The second call has to find the line added by the first, though the file as read had no
         // Tag line; otherwise two Tag lines would be saved.
         f.Find("Label1")->SetValue("Tag", "a");
         f.Find("Label1")->SetValue("Tag", "b");
     },
     {{49, true, {"      Tag             =   \"b\""}}}},
    {"FontBoldOfTheFormWritesItsWeight",
     [](FormFile& f) { EXPECT_TRUE(f.form()->Font().Set("Bold", "False")); },
     {{11, false, {"      weight          =   400"}}}},
    {"FontItalic",
     [](FormFile& f) { EXPECT_TRUE(f.form()->Font().Set("Italic", "True")); },
     {{14, false, {"      italic          =   -1  'True"}}}},
    {"InheritedFontSetToTheSameValue",
     [](FormFile& f) { EXPECT_TRUE(f.Find("Label1")->Font().Set("Bold", "True")); },
     {}},
    {"InheritedFontGetsAGroupOfItsOwn",
     [](FormFile& f) { EXPECT_TRUE(f.Find("Label1")->Font().Set("Bold", "False")); },
     {{49, true, kLabelFont}}},
    {"RenameAControl",
     [](FormFile& f) { f.Find("Label1")->Rename("lblTitle"); },
     {{43, false, {"   Begin VB.Label lblTitle "}}}},
    {"RenameTheFormAndItsVbName",
     [](FormFile& f) { f.form()->SetValue("Name", "frmMain"); },
     {{2, false, {"Begin VB.Form frmMain "}}, {59, false, {"Attribute VB_Name = \"frmMain\""}}}},
    {"SameValueChangesNothing",
     [](FormFile& f) { f.Find("Label1")->SetValue("Caption", "Label1"); },
     {}},
};

// Each row of kEdits is run once for each line end.
class FormEdit : public ::testing::TestWithParam<std::tuple<EditCase, std::string>> {};

// Compares the whole saved text, so a touched line outside the listed changes fails the test as
// surely as a wrong value does.
TEST_P(FormEdit, ChangesOnlyTheLinesOfChangedProperties) {
    const auto& [c, eol] = GetParam();
    FormFile form = FormFile::Parse(Fixture(eol));
    // A fixture that does not parse cleanly would make the comparison below meaningless, so stop
    // here.
    ASSERT_TRUE(form.warnings().empty());
    c.edit(form);
    std::string saved = form.Save();
    EXPECT_EQ(saved, Expected(eol, c.changes));
    // Rows such as SameValueChangesNothing have no changes and must leave the flag unset, although
    // a setter was called.
    EXPECT_EQ(form.changed(), !c.changes.empty());
    // What was saved reads back cleanly.
    FormFile again = FormFile::Parse(saved);
    EXPECT_TRUE(again.warnings().empty());
    // An added line in the wrong place could swallow or split a block; comparing the number of
    // controls catches that even without a warning.
    EXPECT_EQ(again.controls().size(), form.controls().size());
}

INSTANTIATE_TEST_SUITE_P(Table, FormEdit,
                         ::testing::Combine(::testing::ValuesIn(kEdits),
                                            ::testing::Values("\n", "\r\n")),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the line end is spelled out, as in FontItalic_LF.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == "\n" ? "_LF" : "_CRLF");
                         });

// The parser has to remember the end of each line separately; one end for the whole file would
// rewrite the stray line and close the last one.
TEST(FormEditLineEnds, OtherLinesKeepTheirOwnEnds) {
    // A CR LF file with one stray LF line and no line end after its last line.
    std::string bytes = Fixture("\r\n");
    std::size_t third = bytes.find("   Caption");
    // Removes just the CR, which leaves this one line ending in LF.
    bytes.erase(bytes.find("\r\n", third), 1);
    // Cuts the final CR LF, so the last line is unterminated.
    bytes.erase(bytes.size() - 2);
    FormFile form = FormFile::Parse(bytes);
    // Saving without an edit gives back the same bytes, irregular ends included.
    EXPECT_EQ(form.Save(), bytes);
    // One stray LF does not change the line end used for new lines.
    EXPECT_EQ(form.lineEnd(), "\r\n");
    form.Find("Label1")->SetValue("Caption", "Hi");
    form.Find("Label1")->SetValue("Tag", "t");

    std::string expected = bytes;
    std::size_t at = expected.find("      Caption         =   \"Label1\"");
    // The old line is 34 characters long: 6 of indent, 16 for the padded name, 4 up to the value
    // and 8 for the quoted Label1. Its CR LF stays outside the replaced range.
    expected.replace(at, 34, "      Caption         =   \"Hi\"");
    // Searching from the label's Caption skips the two buttons, whose Width lines contain the same
    // text. Adding 2 steps over the CR LF to the start of the next line.
    at = expected.find("\r\n", expected.find("      Width           =   1215", at)) + 2;
    expected.insert(at, "      Tag             =   \"t\"\r\n");
    EXPECT_EQ(form.Save(), expected);
    // The edits further down have left the stray LF as it was.
    EXPECT_NE(form.Save().find("\"Form1\"\n   ClientHeight"), std::string::npos);
}

// Reads the unedited fixture through each kind of lookup. The expected line numbers and counts
// come straight from kForm.
TEST(FormRead, PropertiesByNameAndTheControlTree) {
    FormFile form = FormFile::Parse(Fixture("\r\n"));
    ASSERT_NE(form.form(), nullptr);
    EXPECT_EQ(form.version(), "4.00");
    EXPECT_FALSE(form.isVb3());
    EXPECT_EQ(form.form()->className(), "VB.Form");
    EXPECT_EQ(form.form()->typeName(), "Form");

    // Names of controls and properties are matched without regard to case.
    FormControl* label = form.Find("LABEL1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetValue("caption"), "Label1");
    // Get returns the text as it stands in the file, with its quotes, where GetValue removes them.
    EXPECT_EQ(label->Get("Caption"), "\"Label1\"");
    // The name comes from the Begin line, so it has no quotes and is not among the six properties
    // counted below.
    EXPECT_EQ(label->Get("Name"), "Label1");
    EXPECT_EQ(label->Get("BackStyle"), std::nullopt);
    EXPECT_EQ(label->parent(), form.form());
    EXPECT_EQ(label->line(), 43);
    ASSERT_EQ(label->properties().size(), 6u);
    EXPECT_EQ(label->properties()[2]->name(), "Left");
    EXPECT_EQ(label->properties()[2]->line(), 46);

    FormControl* frame = form.Find("Frame1");
    ASSERT_EQ(frame->children().size(), 2u);
    EXPECT_EQ(frame->children()[1]->GetValue("Caption"), "Two");
    // The index is what tells the two Command1 buttons apart; a control outside an array has none,
    // rather than 0.
    EXPECT_EQ(frame->children()[1]->index(), 1);
    EXPECT_EQ(frame->index(), std::nullopt);
    // The form itself counts, with the frame, two buttons, label, timer and menu.
    EXPECT_EQ(form.controls().size(), 7u);

    // Geometry: Left and Top default to 0; a timer has no size.
    FormControl* timer = form.Find("Timer1");
    EXPECT_EQ(timer->Geometry(Edge::Left), 3000);
    EXPECT_EQ(timer->Geometry(Edge::Width), std::nullopt);
    EXPECT_EQ(form.Find("mnuFile")->Geometry(Edge::Top), 0);
    // A version 4 form takes its geometry from the Client lines, hence 3000 below and not the 3405
    // of the Height line.
    EXPECT_EQ(form.form()->GeometryName(Edge::Height), "ClientHeight");
    EXPECT_EQ(form.form()->Geometry(Edge::Height), 3000);

    // The form's font group, read with the IDE's member names.
    PropertyGroup* font = form.form()->FindGroup("FONT");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->properties().size(), 7u);
    EXPECT_EQ(form.form()->Font().group(), font);
    // The group has no Bold line; the answer is worked out from its weight of 700.
    EXPECT_EQ(form.form()->Font().Get("Bold"), "True");
    EXPECT_EQ(form.form()->Font().Get("Size"), "8.25");
    EXPECT_EQ(form.form()->Font().Get("Underline"), "False");
    EXPECT_EQ(form.form()->Font().Get("Color"), std::nullopt);
    // An unknown member is refused by returning false, not by raising an error.
    EXPECT_FALSE(form.form()->Font().Set("Color", "1"));
    // Label1 has no font group, so it reads through to the form's.
    EXPECT_EQ(label->Font().Get("Name"), "MS Sans Serif");

    // The attributes are split from the code: this text ends where CodeText begins, and both keep
    // the file's CR LF.
    EXPECT_EQ(form.AttributeText(),
              "Attribute VB_Name = \"Form1\"\r\nAttribute VB_Creatable = False\r\n");
    EXPECT_EQ(form.CodeText().substr(0, 17), "Option Explicit\r\n");
}

// The first Set has to create the label's group and the second has to edit that new group, not
// make another one.
TEST(FormEditFont, MaterialisedGroupReadsBack) {
    FormFile form = FormFile::Parse(Fixture("\n"));
    ASSERT_TRUE(form.Find("Label1")->Font().Set("Bold", "False"));
    ASSERT_TRUE(form.Find("Label1")->Font().Set("Size", "12"));
    // Parsing the saved text shows that the group is really in the file and not just in memory.
    FormFile again = FormFile::Parse(form.Save());
    FormControl* label = again.Find("Label1");
    ASSERT_NE(label->Font().group(), nullptr);
    EXPECT_EQ(label->Font().Get("Bold"), "False");
    EXPECT_EQ(label->Font().Get("Size"), "12");
    EXPECT_EQ(again.form()->Font().Get("Bold"), "True"); // the form's own font is untouched
}

// With no font on the label or its form there is nothing to copy, so a built-in group is written.
// Unlike the copied one in kLabelFont it has a GUID after Font, capitalised names and Size before
// Charset.
TEST(FormEditFont, NoFontAnywhereGivesTheVersion5Default) {
    std::string text = "VERSION 5.00\nBegin VB.Form F \n   Caption         =   \"F\"\n"
                       "   Begin VB.Label L \n      Caption         =   \"L\"\n   End\nEnd\n";
    FormFile form = FormFile::Parse(text);
    // Reading gives the default without creating a group.
    EXPECT_EQ(form.Find("L")->Font().Get("Bold"), "False");
    // Bold differs from the default, so the whole group is written, with Bold expressed as Weight
    // 700.
    ASSERT_TRUE(form.Find("L")->Font().Set("Bold", "True"));
    EXPECT_EQ(form.Save(), "VERSION 5.00\nBegin VB.Form F \n   Caption         =   \"F\"\n"
                           "   Begin VB.Label L \n      Caption         =   \"L\"\n"
                           "      BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} \n"
                           "         Name            =   \"MS Sans Serif\"\n"
                           "         Size            =   8.25\n"
                           "         Charset         =   0\n"
                           "         Weight          =   700\n"
                           "         Underline       =   0   'False\n"
                           "         Italic          =   0   'False\n"
                           "         Strikethrough   =   0   'False\n"
                           "      EndProperty\n"
                           "   End\nEnd\n");
}

// Found by fuzzing: a boolean member written without its 'True comment, or
// with a damaged one, read back as "-1" instead of "True".
TEST(FormEditFont, BooleanMembersReadAsTrueOrFalse) {
    // The number alone decides and need not be -1: a plain 1 also reads as True. Underline has no
    // line at all and reads as False.
    FormFile vb3 = FormFile::Parse(
        "VERSION 2.00\nBegin Form F \n   FontBold = -1\n   FontItalic = 1  'Tr?e\nEnd\n");
    EXPECT_EQ(vb3.form()->Font().Get("Bold"), "True");
    EXPECT_EQ(vb3.form()->Font().Get("Italic"), "True");
    EXPECT_EQ(vb3.form()->Font().Get("Underline"), "False");
    FormFile vb5 =
        FormFile::Parse("VERSION 5.00\nBegin VB.Form F \n   BeginProperty Font \n      Italic = 0\n"
                        "   EndProperty\nEnd\n");
    EXPECT_EQ(vb5.form()->Font().Get("Italic"), "False");
    // Set takes the number as well as the word, and the line gets its usual comment either way.
    EXPECT_TRUE(vb5.form()->Font().Set("Italic", "-1"));
    EXPECT_EQ(vb5.form()->Font().Get("italic"), "True");
    // Two spaces follow -1 where three follow 0, which keeps the comments in one column.
    EXPECT_EQ(vb5.form()->FindGroup("Font")->Get("Italic"), "-1  'True");
}

// Begins directly with VERSION, so it needs no substr. Left (1035) and ClientLeft (1095) differ on
// purpose of the geometry check below, and there are no Attribute lines between the last End and
// the code.
constexpr std::string_view kVb3Form = R"(VERSION 2.00
Begin Form Form1 
   Caption         =   "Form1"
   ClientLeft      =   1095
   FontBold        =   0   'False
   Height          =   4425
   Left            =   1035
   Width           =   7485
   Begin CommandButton Command1 
      Caption         =   "OK"
      Left            =   240
      Width           =   1215
   End
End
Sub Command1_Click ()
End Sub
)";

TEST(FormVb3, BlocksWithoutPrefixAndFlatFontLines) {
    for (std::string eol : {"\n", "\r\n"}) {
        // Prints the length, 1 or 2, since the line end itself would be invisible in a failure
        // message.
        SCOPED_TRACE(eol.size());
        std::string bytes = WithEnds(kVb3Form, eol);
        FormFile form = FormFile::Parse(bytes);
        ASSERT_TRUE(form.warnings().empty());
        EXPECT_EQ(form.Save(), bytes);
        EXPECT_TRUE(form.isVb3());
        FormControl* button = form.Find("Command1");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->className(), "CommandButton");
        EXPECT_EQ(button->parent(), form.form());
        // Here the plain Left line counts, not ClientLeft, the reverse of the version 4 form
        // above.
        EXPECT_EQ(form.form()->Geometry(Edge::Left), 1035);
        EXPECT_EQ(form.form()->Geometry(Edge::Width), 7485);
        // Without attributes the code starts right after the form's End.
        EXPECT_EQ(form.AttributeText(), "");
        EXPECT_EQ(form.CodeText(), WithEnds("Sub Command1_Click ()\nEnd Sub\n", eol));

        // The form's FontBold line changes; the button, bold by default, gets one.
        EXPECT_EQ(button->Font().Get("Bold"), "True");
        // Flat FontBold lines are no group, so there is none to return even though the font can be
        // read and set.
        EXPECT_EQ(button->Font().group(), nullptr);
        EXPECT_TRUE(form.form()->Font().Set("Bold", "True"));
        EXPECT_TRUE(button->Font().Set("Bold", "False"));
        // Weight exists only in font groups; the call fails and adds no line, as the comparison
        // below confirms.
        EXPECT_FALSE(button->Font().Set("Weight", "400"));
        std::string expected = bytes;
        // The first match is the form's FontBold value, 10 characters with its comment.
        expected.replace(expected.find("0   'False"), 10, "-1  'True");
        std::string width = "      Width           =   1215" + eol;
        // Only the button is 1215 wide, so this finds its last property line, and the new line
        // goes right after it.
        expected.insert(expected.find(width) + width.size(),
                        "      FontBold        =   0   'False" + eol);
        EXPECT_EQ(form.Save(), expected);
    }
}

// The new code comes with CR LF but the file uses LF, so its ends are converted when it is set.
TEST(FormCode, ReplacingTheCodeKeepsAttributesAndTheFileLineEnd) {
    FormFile form = FormFile::Parse(Fixture("\n"));
    form.SetCodeText("Option Explicit\r\nDim x As Integer\r\n");
    EXPECT_EQ(form.CodeText(), "Option Explicit\nDim x As Integer\n");
    std::string saved = form.Save();
    // Compares everything from the first attribute to the end, which also shows that none of the
    // old code is left behind.
    EXPECT_EQ(saved.substr(saved.find("Attribute VB_Name")),
              "Attribute VB_Name = \"Form1\"\nAttribute VB_Creatable = False\nOption Explicit\nDim "
              "x As Integer\n");
    FormFile again = FormFile::Parse(saved);
    EXPECT_EQ(again.CodeText(), form.CodeText());

    // Empty code is valid and must not take the attributes with it.
    form.SetCodeText("");
    EXPECT_EQ(form.CodeText(), "");
    EXPECT_EQ(form.AttributeText(),
              "Attribute VB_Name = \"Form1\"\nAttribute VB_Creatable = False\n");
}

// Lookups by name see renames made after an earlier lookup.
TEST(FormEditNames, FindFollowsARename) {
    FormFile form = FormFile::Parse(Fixture("\r\n"));
    FormControl* label = form.Find("label1");
    ASSERT_NE(label, nullptr);
    label->Rename("lblTitle");
    // The old name has to stop matching at once, or a lookup table kept from the first Find would
    // give a stale answer.
    EXPECT_EQ(form.Find("Label1"), nullptr);
    // The same object is found under the new name, so a rename leaves pointers to the control
    // usable.
    EXPECT_EQ(form.Find("LBLTITLE"), label);
    label->Rename("Label1");
    EXPECT_EQ(form.Find("lblTitle"), nullptr);
    EXPECT_EQ(form.Find("Label1"), label);
}

// All the steps share one form, so a change left behind by a failing call shows up in the checks
// at the end.
TEST(FormEditErrors, UnwritableValuesAndNamesRaise380AndChangeNothing) {
    FormFile form = FormFile::Parse(Fixture("\r\n"));
    FormControl* label = form.Find("Label1");
    // A line break or NUL cannot stand within a property line, and a space, an equals sign or an
    // empty name would not read back as the same name. The explicit length 4 keeps the NUL in the
    // string.
    const std::function<void()> bad[] = {
        [&] { label->SetValue("Caption", "two\r\nlines"); },
        [&] { label->Set("Tag", std::string("nul\0", 4)); },
        [&] { label->Set("Back Style", "0"); },
        [&] { label->Set("", "0"); },
        [&] { label->Set("Tag=", "0"); },
        [&] { form.form()->Set("Font", "1"); }, // a group, not a line
        [&] { label->Rename("two words"); },
        [&] { label->Rename(""); },
    };
    for (const auto& step : bad) {
        try {
            step();
            // Reached only if the step raised nothing; the loop then goes on to the remaining
            // steps.
            ADD_FAILURE() << "no error";
        } catch (const BasicError& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    EXPECT_FALSE(form.changed());
    // The flag alone could be wrong, so the bytes are compared too.
    EXPECT_EQ(form.Save(), Fixture("\r\n"));
}

} // namespace
} // namespace tk::ide
