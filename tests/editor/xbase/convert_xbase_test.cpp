/*
 * Checks the conversion of xBase programs to Visual Basic. The tables hold source lines and the
 * lines expected from them; each row is joined into CR LF text, converted with its own reporter
 * and compared as a whole, odd spellings and double blanks included. Rows of several lines test
 * what the converter carries from one line to the next: the selected work area, pieces of a
 * continued line, open blocks and the current routine. Single tests then cover empty text,
 * overflow, long names and line ends, and the last one runs a directory of real programs.
 */
#include "editor/xbase/convert_xbase.h"
#include "recording_reporter.h"
#include "support/corpus.h"
#include "text/line_ends.h"

#include <gtest/gtest.h>

#include "support/case_table.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace tk;

namespace {

using Lines = std::vector<std::string>;

std::string JoinLines(const Lines& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Lines are given without their line ends, and the two lists may differ in length: a line can
// vanish, as SELECT does, or give several.
struct ConvertCase {
    const char* name;
    Lines input;
    Lines output;
};

TK_NAMED_ROW(ConvertCase)

class Conversion : public ::testing::TestWithParam<ConvertCase> {};

// Every output line ends in CR LF, and a clean run reports nothing.
TEST_P(Conversion, GivesTheExpectedLines) {
    const auto& c = GetParam();
    RecordingReporter reporter;
    EXPECT_EQ(ConvertXBaseBlock(JoinLines(c.input), reporter), JoinLines(c.output));
    EXPECT_TRUE(reporter.entries.empty());
}

// The note repeats the keyword as the source spells it, so this text fits PRIVATE in capitals; the
// row with Private spells out its own.
const char* const kDimNote = "' PRIVATE converted to Dim (may need to move to Module Scope)";
const char* const kCaseNote = "' Do Case Sequence converted due to Incompatability with VB";
const char* const kContainsNote = "' Complex String Operators may or may not be converted properly";

// A declaration gives one note and then a Dim or Global for each word after the keyword; a
// reserved word is renamed on the way, so count becomes nCount. LOCAL has to be a whole word:
// LOCATE does not match, and a local further along the line becomes Dim without a note. A trailing
// comment is cut off before the words are split, or each of its words would be declared too.
INSTANTIATE_TEST_SUITE_P(
    Declarations, Conversion,
    ::testing::Values(
        ConvertCase{"local_gives_one_dim_per_word",
                    {"LOCAL a, b"},
                    {"' LOCAL converted to Dims", "Dim a", "Dim b"}},
        ConvertCase{"private_renames_reserved_word", {"PRIVATE count"}, {kDimNote, "Dim nCount"}},
        ConvertCase{"public_becomes_global",
                    {"PUBLIC x"},
                    {"' PUBLIC converted to Global (must be moved to Moduele Declaration Section)",
                     "Global x"}},
        ConvertCase{"initial_value_is_its_own_declaration",
                    {"LOCAL n := 0"},
                    {"' LOCAL converted to Dims", "Dim n", "Dim 0"}},
        ConvertCase{"keyword_kept_as_written",
                    {"Private a"},
                    {"' Private converted to Dim (may need to move to Module Scope)", "Dim a"}},
        ConvertCase{
            "locate_is_not_a_declaration", {"LOCATE FOR name = x"}, {"oTB.FindFirst FOR name = x"}},
        ConvertCase{"local_inside_a_line_becomes_dim", {"STATIC local x"}, {"STATIC Dim x"}},
        ConvertCase{"trailing_comment_cut_before_declaring",
                    {"LOCAL a && the counter of the orders"},
                    {"'  the counter of the orders", "' LOCAL converted to Dims", "Dim a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The words put in for .AND. and .OR. bring blanks of their own, so b .AND. !c gets two blanks on
// each side of And. != has to become <> before a lone ! becomes Not. In a $ test the operands
// change places, because InStr takes the text searched before the text looked for. An increment
// standing alone becomes Inc x, while inside an expression x++ becomes IncA(x) and ++x becomes
// IncB(x).
INSTANTIATE_TEST_SUITE_P(
    OperatorsAndFunctions, Conversion,
    ::testing::Values(
        ConvertCase{"assignment", {"x := y"}, {"x = y"}},
        ConvertCase{"if_operators_keep_their_blanks",
                    {"IF a == b .AND. !c"},
                    {"If a = b  And  Not c Then"}},
        ConvertCase{"not_equal", {"IF a != b .or. c"}, {"If a <> b  Or  c Then"}},
        ConvertCase{"bang_after_a_quote_stays", {"? \"Hi!\" + x"}, {"? \"Hi!\" + x"}},
        ConvertCase{"single_quotes_become_double", {"? 'Hi'"}, {"? \"Hi\""}},
        ConvertCase{"brackets_and_alias_arrow", {"a[1] := b->c"}, {"a(1) = b!c"}},
        ConvertCase{"logical_literals", {"x := .T.", "y := .f."}, {"x =  True", "y =  False"}},
        ConvertCase{"empty_renamed_before_reserved_names", {"IF empty(x)"}, {"If Emty(x) Then"}},
        ConvertCase{"found_uses_alias", {"IF found()"}, {"If oTB.NoMatch Then"}},
        ConvertCase{"string_functions",
                    {"x = SUBSTR(alltrim(a), 1, upper(b))"},
                    {"x = Mid(Trim(a), 1, UCase(b))"}},
        ConvertCase{"inline_if",
                    {"x = if(a, 1, 2)", "y = IIF(a, 1, 2)"},
                    {"x = IIF(a, 1, 2)", "y = IIF(a, 1, 2)"}},
        ConvertCase{"type_loses_quotes", {"IF TYPE('x') == 'C'"}, {"If VarType(x) = C Then"}},
        ConvertCase{
            "contains_operator_with_notes",
            {"IF \"A\" $ cList"},
            {kContainsNote, "' IF \"A\" $ cList", "If  InStr(1, cList, \"A\", 1) > 0 Then"}},
        ConvertCase{"increments_and_compound_assignment",
                    {"x++", "y = x++", "y = ++x", "x += 5", "x -= 5"},
                    {"Inc x", "y = IncA(x)", "y = IncB(x)", "x = x + 5", "x = x - 5"}},
        ConvertCase{
            "reserved_names_renamed_on_output", {"count = left + 1"}, {"nCount = nLeft + 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The marker that comes first wins, so && inside a // comment is just text. A comment behind code
// goes on a line before it. Short *, // and && comments are dropped: alone on a line they leave it
// empty, behind code they leave nothing. Block comments are kept even when short, as "set it"
// shows. On an IF line, Then goes in before the comment, or it would be commented out itself.
INSTANTIATE_TEST_SUITE_P(
    Comments, Conversion,
    ::testing::Values(
        ConvertCase{
            "star_comment_kept", {"* Main menu of the program"}, {"' Main menu of the program"}},
        ConvertCase{"short_whole_line_comments_become_empty",
                    {"* 12/01/95", "********", "// x"},
                    {"", "", ""}},
        ConvertCase{"short_trailing_comment_dropped", {"x = 1 && set x"}, {"x = 1"}},
        ConvertCase{"trailing_comment_goes_before_line",
                    {"x = 1 && counts the open orders"},
                    {"'  counts the open orders", "x = 1"}},
        ConvertCase{"slash_comment_before_ampersand_comment",
                    {"x = 1 // the slash comment && more"},
                    {"'  the slash comment && more", "x = 1"}},
        ConvertCase{"block_comment_over_lines",
                    {"/* first part", "second part", "*/", "x = 1"},
                    {"' first part", "' second part", "' */", "x = 1"}},
        ConvertCase{"block_comment_on_one_line", {"/* note */"}, {"' note"}},
        ConvertCase{"block_comment_after_code", {"x = 1 /* set it */"}, {"'  set it ", "x = 1"}},
        ConvertCase{"code_before_an_open_block_comment_is_commented_out",
                    {"x = 1 /* starts here", "ends */", "y = 2"},
                    {"'  starts here", "' x = 1", "ends ' */", "y = 2"}},
        ConvertCase{
            "block_comment_close_inside_if_stays_after_then", {"IF x */"}, {"If x Then ' */"}},
        ConvertCase{
            "preprocessor_line", {"#include \"colores.ch\""}, {"' #include \"colores.ch\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// A line ending in ; waits, without the ; and the blanks at the join, until a line without one
// completes it. An empty line in between is written at once and so comes out ahead of the joined
// line, while the pieces go on waiting. The completed line uses them up, or b = 3 + would start
// with a = 1 +2. Pieces still waiting when the text ends are not written.
INSTANTIATE_TEST_SUITE_P(
    Continuations, Conversion,
    ::testing::Values(
        ConvertCase{"pieces_joined_with_nothing_between", {"y = a + ;", "b"}, {"y = a +b"}},
        ConvertCase{"comment_behind_continuation_cut",
                    {"y = a + ; && the rest", "   b // more"},
                    {"y = a +b"}},
        ConvertCase{
            "blank_line_between_pieces_is_written", {"y = a + ;", "", "b"}, {"", "y = a +b"}},
        ConvertCase{"waiting_pieces_of_last_line_not_written", {"x = 1", "y = a + ;"}, {"x = 1"}},
        ConvertCase{
            "pieces_used_once", {"a = 1 + ;", "2", "b = 3 + ;", "4"}, {"a = 1 +2", "b = 3 +4"}},
        ConvertCase{"blank_lines_only_and_no_closing", {"", "   "}, {"", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// SELECT writes no line; it sets the name that later lines use in place of the default oTB, until
// a SELECT without a word or a routine header clears it. Rules run one after another on the same
// line, and a later one sees what an earlier one put in: after SELECT skip, eof() becomes
// skip.EOF, and the SKIP rule then makes that skip.MoveNext.EOF. Likewise quotes and brackets are
// already converted in lines that end up as comments.
INSTANTIATE_TEST_SUITE_P(
    Database, Conversion,
    ::testing::Values(
        ConvertCase{"default_alias", {"DO WHILE .NOT. EOF()"}, {"DO WHILE  Not  oTB.EOF"}},
        ConvertCase{"select_names_alias_from_next_line",
                    {"SELECT sales", "DO WHILE .NOT. EOF()"},
                    {"DO WHILE  Not  sales.EOF"}},
        ConvertCase{"select_word_after_blank_run", {"SELECT   sales", "SKIP"}, {"sales.MoveNext"}},
        ConvertCase{"select_without_word_leaves_no_alias",
                    {"SELECT sales", "SELECT", "SKIP"},
                    {"oTB.MoveNext"}},
        ConvertCase{"select_case_is_no_select",
                    {"SELECT CASE x", "SKIP"},
                    {"SELECT CASE x", "oTB.MoveNext"}},
        ConvertCase{"header_clears_alias",
                    {"SELECT sales", "FUNCTION f", "SKIP"},
                    {"Function f", "oTB.MoveNext", "End Function", ""}},
        ConvertCase{"record_movement",
                    {"SKIP", "SKIP -1", "GO TOP", "GO BOTTOM", "GOTO TOP", "goto bottom",
                     "GOTO nRec", "GO nRec"},
                    {"oTB.MoveNext", "oTB.MovePrevious -1", "oTB.MoveFirst", "oTB.MoveLast",
                     "oTB.MoveFirst", "oTB.MoveLast", "oTB.BookMark =  nRec",
                     "oTB.BookMark =  nRec"}},
        ConvertCase{"replace_assigns_first_field",
                    {"REPLACE total WITH 0"},
                    {"' REPLACE total WITH 0", "oTB!total = 0"}},
        ConvertCase{
            "replace_value_is_all_after_with",
            {"SELECT sales", "REPLACE qty WITH qty + 1, price WITH 2"},
            {"' REPLACE qty WITH qty + 1, price WITH 2", "sales!qty = qty + 1, price WITH 2"}},
        ConvertCase{"replace_aliased_field_keeps_its_own_alias",
                    {"REPLACE sales->total WITH 0"},
                    {"' REPLACE sales!total WITH 0", "sales!total = 0"}},
        ConvertCase{"seek_key_and_plus",
                    {"SEEK cKey", "SEEK a+b"},
                    {"oTB.Seek \"=\",cKey", "oTB.Seek \"=\",a,b"}},
        ConvertCase{"commands_on_the_alias",
                    {"DELETE", "APPEND BLANK", "INDEX ON name TO x", "CONTINUE"},
                    {"oTB.Delete", "oTB.AddNew BLANK", "oTB.Index =  name TO x", "oTB.FindNext"}},
        ConvertCase{"close_database_only_in_lower_case",
                    {"close databases", "CLOSE DATABASES"},
                    {"' close databases", "DB.Close", "' CLOSE DATABASES", "oTB.Close"}},
        ConvertCase{"commands_commented_out",
                    {"USE cust", "@ 1,1 SAY 'x'", "SET COLOR TO w", "PACK", "READ", "RUN dir",
                     "DECLARE a[3]"},
                    {"' USE cust", "' @ 1,1 SAY \"x\"", "' SET COLOR TO w", "' PACK", "' READ",
                     "' RUN dir", "' DECLARE a(3)"}},
        ConvertCase{"erase_becomes_kill", {"ERASE x.dbf"}, {"Kill x.dbf"}},
        // The work area's name goes into the line: the rules after it see
        // its letters even where the line had none of them.
        ConvertCase{"work_area_name_meets_later_rules",
                    {"SELECT skip", "x = eof()", "SELECT count", "y = eof()"},
                    {"x = skip.MoveNext.EOF", "y = nCount.EOF"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first CASE after DO CASE becomes If and later ones ElseIf; the next DO CASE starts afresh.
// Labels are built from the routine's name: LOOP jumps to MainLupEnd, which has to stand before
// Loop so that the jump stays inside the loop, and BREAK jumps to MainBreakEnd, written where END
// closes the sequence. Inside an IF the same END gives End If. EXIT takes its kind from the last
// loop begun. ENDIF or ENDDO with nothing open is commented out.
INSTANTIATE_TEST_SUITE_P(
    ControlFlow, Conversion,
    ::testing::Values(
        ConvertCase{"do_case_becomes_if_chain",
                    {"DO CASE", "CASE x = 1", "CASE x = 2", "OTHERWISE", "ENDCASE", "DO CASE",
                     "CASE y", "ENDCASE"},
                    {kCaseNote, "If x = 1 Then", "ElseIf x = 2 Then", "Else", "End If", kCaseNote,
                     "If y Then", "End If"}},
        ConvertCase{"begin_sequence_break_end",
                    {"PROCEDURE Main", "BEGIN SEQUENCE", "BREAK", "END"},
                    {"Sub Main", "' BEGIN SEQUENCE", "GoTo MainBreakEnd", "' END SEQUENCE",
                     "MainBreakEnd:", "End Sub", " "}},
        ConvertCase{"end_inside_if_closes_it", {"IF x", "END"}, {"If x Then", "End If"}},
        ConvertCase{"converted_case_counts_as_an_open_block",
                    {"DO CASE", "CASE x", "ENDCASE", "END"},
                    {kCaseNote, "If x Then", "End If", "End If"}},
        ConvertCase{"closing_word_with_a_block_open_goes_on_to_later_rules",
                    {"WEND skip", "IF a", "WEND skip"},
                    {"WEND skip", "If a Then", "WEND oTB.MoveNext"}},
        ConvertCase{
            "loop_label_stands_before_loop",
            {"PROCEDURE Main", "DO WHILE x", "LOOP", "ENDDO"},
            {"Sub Main", "DO WHILE x", "GoTo MainLupEnd", "MainLupEnd:", "Loop", "End Sub", " "}},
        ConvertCase{"unbalanced_closers_commented_out", {"ENDIF", "ENDDO"}, {"' End If", "' Loop"}},
        ConvertCase{"while_becomes_do_while", {"WHILE x", "ENDDO"}, {"Do While x", "Loop"}},
        ConvertCase{"exit_names_last_loop_kind",
                    {"FOR i = 1 TO 3", "EXIT", "NEXT", "DO WHILE x", "EXIT", "ENDDO"},
                    {"FOR i = 1 TO 3", "Exit For", "NEXT", "DO WHILE x", "Exit Do", "Loop"}},
        ConvertCase{"if_else_elseif",
                    {"IF x", "ELSEIF y", "ELSE", "ENDIF"},
                    {"If x Then", "ElseIf y Then", "Else", "End If"}},
        ConvertCase{"procedure_call_with_arguments",
                    {"DO Report WITH a, b", "DO Report"},
                    {"Report a, b", "Report"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The next header or the end of the text closes a routine: End Sub is followed by a line of one
// blank, End Function by an empty one. RETURN with a value assigns it to the routine's name,
// without the outer parentheses and in capitals, and exits on the next line: (n + 1) gives Total =
// N + 1. Outside a routine the name is empty, so BREAK jumps to plain BreakEnd.
INSTANTIATE_TEST_SUITE_P(
    Routines, Conversion,
    ::testing::Values(ConvertCase{"routines_closed_in_turn",
                                  {"PROCEDURE Main", "x = 1", "FUNCTION Sum(a)", "y = 2"},
                                  {"Sub Main", "x = 1", "End Sub", " ", "Function Sum(a)", "y = 2",
                                   "End Function", ""}},
                      ConvertCase{"short_headers",
                                  {"PROC a", "FUNC b"},
                                  {"Sub a", "End Sub", " ", "Function b", "End Function", ""}},
                      ConvertCase{
                          "return_value_through_function_name",
                          {"FUNCTION Total", "RETURN (n + 1)"},
                          {"Function Total", "Total = N + 1", "Exit Function", "End Function", ""}},
                      ConvertCase{"bare_return_in_function",
                                  {"FUNCTION f", "RETURN"},
                                  {"Function f", "   Exit Function", "End Function", ""}},
                      ConvertCase{"bare_return_in_procedure",
                                  {"PROCEDURE p", "RETURN"},
                                  {"Sub p", "   Exit Sub", "End Sub", " "}},
                      ConvertCase{"return_value_from_procedure_exits_function",
                                  {"PROCEDURE p", "RETURN .T."},
                                  {"Sub p", "p = TRUE", "Exit Function", "End Sub", " "}},
                      ConvertCase{"break_without_routine", {"BREAK"}, {"GoTo BreakEnd"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No routine was opened, so not even a closing line comes out.
TEST(ConvertXBaseBlock, EmptyTextGivesEmptyResult) {
    RecordingReporter reporter;
    EXPECT_EQ(ConvertXBaseBlock("", reporter), "");
    EXPECT_TRUE(reporter.entries.empty());
}

TEST(ConvertXBaseBlock, LastLineWithoutLineEndIsConverted) {
    RecordingReporter reporter;
    EXPECT_EQ(ConvertXBaseBlock("x := 1\r\nSKIP", reporter), "x = 1\r\noTB.MoveNext\r\n");
}

// The nesting count is a 16-bit integer: one IF too many is an overflow,
// which ends the run with the lines written so far and no closing line.
TEST(ConvertXBaseBlock, NestingOverflowReportsAndKeepsLinesSoFar) {
    std::string text = "PROCEDURE Main\r\n";
    // A signed 16-bit count goes up to 32767, so the IF with number 32768 is the one that fails.
    for (int i = 0; i < 32768; ++i)
        text += "IF x\r\n";
    // Stands after the failing line: its absence from the result shows that the run stops there
    // and does not go on with the next line.
    text += "y = 1\r\n";
    RecordingReporter reporter;
    std::string out = ConvertXBaseBlock(text, reporter);
    ASSERT_EQ(reporter.entries.size(), 1u);
    EXPECT_EQ(reporter.entries[0].number, 6);
    EXPECT_EQ(reporter.entries[0].text, "Overflow");
    EXPECT_EQ(reporter.entries[0].procedure, "ConvertXBaseBlock");
    std::string expected = "Sub Main\r\n";
    // One less than in the text: the failing IF is not written, and neither is End Sub.
    for (int i = 0; i < 32767; ++i)
        expected += "If x Then\r\n";
    EXPECT_EQ(out, expected);
}

// Labels and calls repeat these names on many lines; a word longer than a
// Basic name is cut, so the output stays within a multiple of the input.
TEST(ConvertXBaseBlock, OverlongNamesAreCutToBasicsLimit) {
    std::string routine(300, 'r');
    std::string table(300, 't');
    RecordingReporter reporter;
    std::string out = ConvertXBaseBlock(
        "PROCEDURE " + routine + "\r\nSELECT " + table + "\r\nSKIP\r\nBREAK\r\n", reporter);
    // The header line keeps its 300 letters; the names used on later lines, the work area and the
    // start of the label, are cut to 255.
    EXPECT_EQ(out, "Sub " + routine + "\r\n" + table.substr(0, 255) + ".MoveNext\r\nGoTo " +
                       routine.substr(0, 255) + "BreakEnd\r\nEnd Sub\r\n \r\n");
    std::string many = "PROCEDURE " + std::string(2000, 'r') + "\r\n";
    for (int i = 0; i < 2000; ++i)
        many += "END\r\n";
    out = ConvertXBaseBlock(many, reporter);
    // The input is 2012 + 10000 = 12012 bytes, so the limit is 768768. Names cut to 255 letters on
    // 2000 lines take 510000 bytes and leave room; uncut ones would take 4000000.
    EXPECT_LT(out.size(), 64 * many.size());
    EXPECT_TRUE(reporter.entries.empty());
}

TEST(ToCrLfLines, MakesEveryLineEndCrLf) {
    EXPECT_EQ(ToCrLfLines("a\nb\r\nc\n\nd"), "a\r\nb\r\nc\r\n\r\nd");
    EXPECT_EQ(ToCrLfLines("\n"), "\r\n");
    EXPECT_EQ(ToCrLfLines("a\rb"), "a\rb");
    // An LF gets a CR if none stands before it. Of the two CRs in a row the first stays alone and
    // the second belongs to the LF; the CR at the very end stays too.
    EXPECT_EQ(ToCrLfLines("\r\n\n\r\r\nx\r"), "\r\n\r\n\r\r\nx\r");
}

// Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Real programs, CR LF and LF ones alike, convert without an error report,
// and each routine header found gives a closed Sub or Function.
TEST(CorpusConversion, EveryProgramConvertsWithoutReport) {
    // Stands before the walk, because the directory iterator throws if its directory does not
    // exist.
    TK_REQUIRE_CORPUS();
    std::filesystem::path root = std::filesystem::path(TK_CORPUS_DIR) / "xbase";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string ext = entry.path().extension().string();
        for (auto& ch : ext)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (!entry.is_regular_file() || ext != ".prg")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        // LF programs are brought to CR LF first; the header search below depends on that too.
        std::string text = ToCrLfLines(ReadBytes(entry.path()));
        RecordingReporter reporter;
        std::string out = ConvertXBaseBlock(text, reporter);
        // The message is built only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(reporter.entries.empty())
            << reporter.entries.front().number << " in " << reporter.entries.front().procedure;
        ASSERT_FALSE(out.empty());
        EXPECT_TRUE(out.ends_with("\r\n"));
        // Finds headers in capitals at the start of a line after the first; a program with none of
        // these skips the check of its ending.
        bool hasHeader = text.find("\r\nFUNCTION ") != std::string::npos ||
                         text.find("\r\nPROCEDURE ") != std::string::npos ||
                         text.find("\r\nFUNC ") != std::string::npos ||
                         text.find("\r\nPROC ") != std::string::npos;
        if (hasHeader) {
            EXPECT_TRUE(out.ends_with("End Sub\r\n \r\n") || out.ends_with("End Function\r\n\r\n"));
        }
    }
    // Keeps the test from passing on an empty or nearly empty directory.
    EXPECT_GE(files, 20);
}

} // namespace
