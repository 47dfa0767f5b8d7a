#include "platform/keys.h"

#include <gtest/gtest.h>

#include "text/basic_error.h"

using namespace tk;

namespace {

// A stroke carries either a character or a named key. These two helpers fill the unused half with
// None or 0, which the parser must do as well for the strokes to compare equal.
KeyStroke Ch(char c, unsigned mods = 0) {
    return KeyStroke{NamedKey::None, c, mods};
}
KeyStroke Key(NamedKey k, unsigned mods = 0) {
    return KeyStroke{k, 0, mods};
}

// Modifiers are bits joined with |, so "+^" and "^+" give equal strokes.
constexpr unsigned Alt = keymod::Alt, Ctrl = keymod::Ctrl, Shift = keymod::Shift;

struct ParseCase {
    const char* name;
    std::string sequence;
    std::vector<KeyStroke> strokes;
};

class ParseKeysTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeysTable, GivesTheStrokes) {
    const auto& c = GetParam();
    EXPECT_EQ(ParseKeys(c.sequence), c.strokes) << DescribeKeys(ParseKeys(c.sequence));
}

// A modifier holds for the next key or group only: "%(E)C" is Alt+E and then a plain C, and "%TO"
// means the same kind of thing without brackets. In "^{HOME}^+{END}{DEL}" the Delete is bare
// again.
INSTANTIATE_TEST_SUITE_P(
    Sent, ParseKeysTable,
    ::testing::Values(ParseCase{"edit_copy", "%(E)C", {Ch('E', Alt), Ch('C')}},
                      ParseCase{"edit_paste", "%(E)P", {Ch('E', Alt), Ch('P')}},
                      ParseCase{"control_menu_close", "%(-)C", {Ch('-', Alt), Ch('C')}},
                      ParseCase{"clear_debug_window",
                                "^{HOME}^+{END}{DEL}",
                                {Key(NamedKey::Home, Ctrl), Key(NamedKey::End, Ctrl | Shift),
                                 Key(NamedKey::Delete)}},
                      ParseCase{"previous_position", "+^({F2})", {Key(NamedKey::F2, Shift | Ctrl)}},
                      ParseCase{"tools_options", "%TO", {Ch('T', Alt), Ch('O')}},
                      ParseCase{"view_debug", "%VD", {Ch('V', Alt), Ch('D')}},
                      ParseCase{"view_toolbox", "%VX", {Ch('V', Alt), Ch('X')}}),
    [](const auto& info) { return std::string(info.param.name); });

// Groups nest by adding: in "%(a+(b))" the a has Alt and the b Alt and Shift. A repeat count
// multiplies the stroke with its modifiers, so "+{LEFT 3}x" gives three shifted Lefts and a plain
// x, and a count of 0 gives nothing. Inside braces a special sign stands for itself, even the
// closing brace: "{}}" is one stroke.
INSTANTIATE_TEST_SUITE_P(
    Notation, ParseKeysTable,
    ::testing::Values(
        ParseCase{"empty", "", {}},
        ParseCase{
            "group_holds_modifier_for_each_key", "^(ab)c", {Ch('a', Ctrl), Ch('b', Ctrl), Ch('c')}},
        ParseCase{"nested_groups_add_modifiers", "%(a+(b))", {Ch('a', Alt), Ch('b', Alt | Shift)}},
        ParseCase{"tilde_is_enter", "a~", {Ch('a'), Key(NamedKey::Enter)}},
        ParseCase{"braced_specials_are_literal",
                  "{~}{%}{^}{+}{(}{)}{{}{}}",
                  {Ch('~'), Ch('%'), Ch('^'), Ch('+'), Ch('('), Ch(')'), Ch('{'), Ch('}')}},
        ParseCase{"names_ignore_case_and_have_aliases",
                  "{home}{Delete}{BS}{BACKSPACE}{esc}",
                  {Key(NamedKey::Home), Key(NamedKey::Delete), Key(NamedKey::Backspace),
                   Key(NamedKey::Backspace), Key(NamedKey::Escape)}},
        ParseCase{"every_listed_name",
                  "{ENTER}{TAB}{UP}{DOWN}{LEFT}{RIGHT}{PGUP}{PGDN}{INSERT}{F1}{F16}",
                  {Key(NamedKey::Enter), Key(NamedKey::Tab), Key(NamedKey::Up), Key(NamedKey::Down),
                   Key(NamedKey::Left), Key(NamedKey::Right), Key(NamedKey::PageUp),
                   Key(NamedKey::PageDown), Key(NamedKey::Insert), Key(NamedKey::F1),
                   Key(NamedKey::F16)}},
        ParseCase{"repeat_keeps_modifiers",
                  "+{LEFT 3}x",
                  {Key(NamedKey::Left, Shift), Key(NamedKey::Left, Shift),
                   Key(NamedKey::Left, Shift), Ch('x')}},
        ParseCase{"repeat_a_character", "{h 2}", {Ch('h'), Ch('h')}},
        ParseCase{"repeat_zero_times", "{a 0}b", {Ch('b')}},
        ParseCase{"brackets_and_blanks_are_plain", "[ ]", {Ch('['), Ch(' '), Ch(']')}}),
    [](const auto& info) { return std::string(info.param.name); });

class MalformedKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedKeys, RaiseFiveAndGiveNothing) {
    // The z is a marker: it's still there afterwards only if ParseKeys threw before anything was
    // assigned.
    std::vector<KeyStroke> strokes{Ch('z')};
    try {
        strokes = ParseKeys(GetParam());
        FAIL() << "accepted " << GetParam();
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_EQ(strokes, std::vector<KeyStroke>{Ch('z')});
}

// The strings cover groups and braces left open or closed without a start, unknown names such as
// F17, modifiers with no key to act on, empty groups, and counts that are no number, negative, too
// large or followed by a blank. They have no name function, as such signs aren't allowed in test
// names; the cases are numbered instead.
INSTANTIATE_TEST_SUITE_P(Table, MalformedKeys,
                         ::testing::Values("%(E", "%E)", "a)", "((a)", "{HOME", "HOME}", "{", "{}",
                                           "{NOSUCH}", "{F17}", "%", "ab^", "%+", "%()", "()", "^)",
                                           "{a x}", "{a -1}", "{a 40000}", "{LEFT 3 }", "{LEFT }"));

// Ctrl is named before Shift whatever order the sequence used. Strokes are separated by a blank,
// so the blank key itself has to be spelled out as Space.
TEST(DescribeKeys, ReadsAsPeopleWriteKeys) {
    EXPECT_EQ(DescribeKeys(ParseKeys("%(E)C")), "Alt+E C");
    EXPECT_EQ(DescribeKeys(ParseKeys("^{HOME}^+{END}{DEL}")), "Ctrl+Home Ctrl+Shift+End Del");
    EXPECT_EQ(DescribeKeys(ParseKeys("+^({F2})")), "Ctrl+Shift+F2");
    EXPECT_EQ(DescribeKeys(ParseKeys("a b~")), "a Space b Enter");
    EXPECT_EQ(DescribeKeys({}), "");
}

} // namespace
