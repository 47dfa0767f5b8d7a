/*
 * Checks reading and writing single values of an INI file, with section and key names matched in
 * any case. Each test starts from the same sample file, and table rows give the arguments and the
 * result wanted. Reads must find the value or hand back the default, cut to the caller's buffer.
 * Writes are compared with the whole file afterwards, so any byte changed outside the one line
 * shows up. Refused and failed writes must leave the file exactly as it was.
 */
#include "files/profile.h"

#include <gtest/gtest.h>

#include "files/faulty_file_system.h"
#include "files/real_file_system.h"
#include "support/temp_dir.h"
#include "text/basic_error.h"

using namespace tk;
using tk::test::FileBytes;
using tk::test::NamesIn;
using tk::test::PutFile;
using tk::test::TempDir;

namespace {

// A VB.INI with the things a rewrite must not disturb: comments, blank
// lines, other sections, blanks around "=", a line end of LF alone.
const std::string kVbIni = "[Options]\r\n"
                           "vbpath=C:\\VB\r\n"
                           "; keep this comment\r\n"
                           "\r\n"
                           "[Add-Ins16]\r\n"
                           "  Tinkerly.Connector = 1  \r\n"
                           "Other.Connector=0\n"
                           "\r\n"
                           "[Colors]\r\n"
                           "Back=255\r\n";

class Profile : public ::testing::Test {
protected:
    // Writes the sample anew for each test; tests that need other contents overwrite it.
    void SetUp() override { PutFile(ini, kVbIni); }

    TempDir dir;
    // Built from dir, so it has to stay declared after it.
    std::string ini = dir / "VB.INI";
    RealFileSystem fs;
};

// One lookup. The buffer size counts the closing NUL of a C string, so a result has at most buffer
// - 1 characters.
struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* fallback;
    int buffer;
    std::string expected;
};

class ProfileRead : public Profile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
    const auto& c = GetParam();
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, c.fallback, c.buffer, ini, fs), c.expected);
}

// With a buffer of 4 the value C:\VB is cut to its first three characters, and a buffer of 1
// leaves room for nothing. The default is cut the same way: 5 gives "NotF". A key is looked for in
// its own section, so vbpath is not found under Colors.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileRead,
    ::testing::Values(
        ReadCase{"value_trimmed", "Add-Ins16", "Tinkerly.Connector", "NotFound", 255, "1"},
        ReadCase{"names_ignore_case", "ADD-INS16", "tinkerly.CONNECTOR", "NotFound", 255, "1"},
        ReadCase{"lf_line", "Add-Ins16", "Other.Connector", "NotFound", 255, "0"},
        ReadCase{"missing_key", "Add-Ins16", "Nothing", "NotFound", 255, "NotFound"},
        ReadCase{"missing_section", "Add-Ins32", "Tinkerly.Connector", "NotFound", 255, "NotFound"},
        ReadCase{"key_of_another_section", "Colors", "vbpath", "none", 255, "none"},
        ReadCase{"comment_is_no_key", "Options", "; keep this comment", "none", 255, "none"},
        ReadCase{"value_cut_to_buffer", "Options", "vbpath", "", 4, "C:\\"},
        ReadCase{"buffer_of_one", "Colors", "Back", "", 1, ""},
        ReadCase{"default_cut_and_right_trimmed", "Colors", "Front", "NotFound  ", 5, "NotF"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is not there reads like an empty one: no error is raised.
TEST_F(Profile, MissingFileGivesTheDefault) {
    EXPECT_EQ(GetPrivateProfileString("Add-Ins16", "Tinkerly.Connector", "NotFound", 255,
                                      dir / "none.ini", fs),
              "NotFound");
}

struct WriteCase {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    std::string expected; // the whole file afterwards
};

class ProfileWrite : public Profile, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItMust) {
    const auto& c = GetParam();
    WritePrivateProfileString(c.section, c.key, c.value, ini, fs);
    EXPECT_EQ(FileBytes(ini), c.expected);
    // Reads back with the spelling the writer used, which may differ in case from the one kept in
    // the file.
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "?", 255, ini, fs), c.value);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"VB.INI"}) << "no temporary file left";
}

// For an existing key just the part after "=" and its blanks is exchanged: indent, spelling and
// line end stay, and the blanks after the old value go. A new key follows the last line of its
// section that is not blank, so the blank line before [Colors] still parts the two sections. It
// ends in CRLF even after a line ending in LF. A new section gets a blank line before it.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileWrite,
    ::testing::Values(
        WriteCase{"existing_key_keeps_its_spelling_and_spacing", "add-ins16", "TINKERLY.CONNECTOR",
                  "0",
                  "[Options]\r\nvbpath=C:\\VB\r\n; keep this comment\r\n\r\n[Add-Ins16]\r\n"
                  "  Tinkerly.Connector = 0\r\nOther.Connector=0\n\r\n[Colors]\r\nBack=255\r\n"},
        WriteCase{"key_keeps_its_own_lf_end", "Add-Ins16", "Other.Connector", "1",
                  "[Options]\r\nvbpath=C:\\VB\r\n; keep this comment\r\n\r\n[Add-Ins16]\r\n"
                  "  Tinkerly.Connector = 1  \r\nOther.Connector=1\n\r\n[Colors]\r\nBack=255\r\n"},
        WriteCase{"new_key_after_the_sections_last_line", "ADD-INS16", "New.Connector", "0",
                  "[Options]\r\nvbpath=C:\\VB\r\n; keep this comment\r\n\r\n[Add-Ins16]\r\n"
                  "  Tinkerly.Connector = 1  \r\nOther.Connector=0\nNew.Connector=0\r\n\r\n"
                  "[Colors]\r\nBack=255\r\n"},
        WriteCase{"new_key_in_the_last_section", "Colors", "Fore", "0", kVbIni + "Fore=0\r\n"},
        WriteCase{"new_section_at_the_end", "Tinkerly", "Toolbar", "E",
                  kVbIni + "\r\n[Tinkerly]\r\nToolbar=E\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// In a new file the section header comes first, without the blank line that parts it from earlier
// text elsewhere.
TEST_F(Profile, WriteCreatesAMissingFile) {
    std::string fresh = dir / "new.ini";
    WritePrivateProfileString("Add-Ins16", "Tinkerly.Connector", "0", fresh, fs);
    EXPECT_EQ(FileBytes(fresh), "[Add-Ins16]\r\nTinkerly.Connector=0\r\n");
}

// The open last line has to be ended before anything is added, or the result would read k=1k2=v.
// The added ends are CRLF, though the file's own is LF.
TEST_F(Profile, WriteToAFileWithoutFinalLineEnd) {
    PutFile(ini, "[A]\nk=1");
    WritePrivateProfileString("A", "k2", "v", ini, fs);
    EXPECT_EQ(FileBytes(ini), "[A]\nk=1\r\nk2=v\r\n");
    PutFile(ini, "[A]\nk=1");
    WritePrivateProfileString("B", "k", "v", ini, fs);
    EXPECT_EQ(FileBytes(ini), "[A]\nk=1\r\n\r\n[B]\r\nk=v\r\n");
}

// [A] and [a] are the same name, and the first one ends at [B]. The j=3 further down is therefore
// never seen: reading j gives the default, and writing it adds a line to the first section instead
// of changing the later one.
TEST_F(Profile, OnlyTheFirstSectionOfANameIsUsed) {
    PutFile(ini, "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n");
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", 255, ini, fs), "1");
    EXPECT_EQ(GetPrivateProfileString("A", "j", "none", 255, ini, fs), "none");
    WritePrivateProfileString("A", "j", "4", ini, fs);
    EXPECT_EQ(FileBytes(ini), "[A]\r\nk=1\r\nj=4\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n");
}

struct BadWrite {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
};

class ProfileBadWrite : public Profile, public ::testing::WithParamInterface<BadWrite> {};

// A line break in a value would let it write keys or sections of its own.
TEST_P(ProfileBadWrite, RaisesFiveAndLeavesTheFile) {
    const auto& c = GetParam();
    try {
        WritePrivateProfileString(c.section, c.key, c.value, ini, fs);
        // FAIL leaves the test at once, so the file is compared just when the call has raised.
        FAIL() << "accepted";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_EQ(FileBytes(ini), kVbIni);
}

// Each name here would read back as something else. A key a=b written with the value 1 gives
// a=b=1, which is key "a" with the value "b=1"; a key starting with "[" looks like a header, one
// starting with ";" like a comment; and a "]" inside a section name ends the header early.
INSTANTIATE_TEST_SUITE_P(Table, ProfileBadWrite,
                         ::testing::Values(BadWrite{"value_with_line_break", "Colors", "Back",
                                                    "1\r\n[Evil]"},
                                           BadWrite{"value_with_lf", "Colors", "Back", "1\nx=2"},
                                           BadWrite{"key_with_equals", "Colors", "a=b", "1"},
                                           BadWrite{"key_like_a_section", "Colors", "[x", "1"},
                                           BadWrite{"key_like_a_comment", "Colors", ";x", "1"},
                                           BadWrite{"blank_key", "Colors", "  ", "1"},
                                           BadWrite{"section_with_bracket", "a]b", "k", "1"},
                                           BadWrite{"empty_section", "", "k", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profile, FailedRewriteLeavesTheFileAsItWas) {
    FaultyFileSystem faulty(fs);
    // The rename puts the finished temporary in the INI file's place. Failing there means the new
    // text is already written, so the test shows that the old file is still whole and the
    // temporary is cleaned up.
    faulty.FailAt(FaultKind::Rename, 1);
    EXPECT_THROW(WritePrivateProfileString("Colors", "Back", "0", ini, faulty), BasicError);
    EXPECT_EQ(FileBytes(ini), kVbIni);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"VB.INI"});
}

} // namespace
