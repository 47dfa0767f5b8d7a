#include "editor/xbase/convert_xbase.h"

#include "editor/xbase/rewriters.h"
#include "editor/xbase/xbase_state.h"
#include "text/basic_error.h"
#include "text/blank.h"
#include "text/folded_text.h"
#include "text/replace.h"
#include "text/report_error_text.h"
#include "text/run_time_error.h"
#include "text/strings.h"
#include "text/text.h"
#include "text/word_scanners.h"

#include <array>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace tk {

namespace {

// What a rule decides for the line: go on with the next rule, end with the
// line written (after the reserved names are renamed), or end without it.
enum class Next { Go, Emit, Drop };

// A Basic name holds at most 255 characters. The work area and the routine
// name go into labels and calls on many lines, so a longer word is cut
// there: otherwise one long word would multiply the output by its length.
constexpr std::size_t kLongestName = 255;

std::string AsName(std::string word) {
    if (word.size() > kLongestName)
        word.resize(kLongestName);
    return word;
}

class XBaseConverter {
public:
    XBaseConverter(ErrorReporter& reporter, std::vector<long>* origins)
        : reporter_(reporter), origins_(origins) {}

    // The lines written go to `out`, each followed by CR LF.
    void WriteTo(std::string& out) { out_ = &out; }
    // The next input line, without its line end.
    void Line(std::string_view line);
    // The lines written after the last input line.
    void Finish();

private:
    using Rule = Next (XBaseConverter::*)();

    void ConvertLine();
    void Emit();

    // The rules, in the order every line meets them.
    Next BlankLine();
    Next CommentBehindContinuation();
    Next JoinContinuation();
    Next TakeUpperLine();
    Next SingleQuotes();
    Next BlockComments();
    Next WholeLineComment();
    Next TrailingComment();
    Next Declarations();
    Next Preprocessor();
    Next LocalKeyword();
    Next WorkOutAlias();
    Next OperatorsAndLiterals();
    Next CommandsFirstGroup();
    Next ElseAndRetakeUpper();
    Next WhileLoop();
    Next ForLoop();
    Next EofCall();
    Next DoCase();
    Next CaseLine();
    Next Otherwise();
    Next EndCase();
    Next RoutineHeader();
    Next ContinueCommand();
    Next RetakeUpperLine();
    Next NestingCount();
    Next FunctionsAndOperators();
    Next CommandsSecondGroup();
    Next RecordMovement();
    Next CommandsThirdGroup();
    Next IfLine();
    Next ElseIfLine();
    Next ProcedureCall();

    static constexpr std::array<Rule, 33> kRules{
        &XBaseConverter::BlankLine,
        &XBaseConverter::CommentBehindContinuation,
        &XBaseConverter::JoinContinuation,
        &XBaseConverter::TakeUpperLine,
        &XBaseConverter::SingleQuotes,
        &XBaseConverter::BlockComments,
        &XBaseConverter::WholeLineComment,
        &XBaseConverter::TrailingComment,
        &XBaseConverter::Declarations,
        &XBaseConverter::Preprocessor,
        &XBaseConverter::LocalKeyword,
        &XBaseConverter::WorkOutAlias,
        &XBaseConverter::OperatorsAndLiterals,
        &XBaseConverter::CommandsFirstGroup,
        &XBaseConverter::ElseAndRetakeUpper,
        &XBaseConverter::WhileLoop,
        &XBaseConverter::ForLoop,
        &XBaseConverter::EofCall,
        &XBaseConverter::DoCase,
        &XBaseConverter::CaseLine,
        &XBaseConverter::Otherwise,
        &XBaseConverter::EndCase,
        &XBaseConverter::RoutineHeader,
        &XBaseConverter::ContinueCommand,
        &XBaseConverter::RetakeUpperLine,
        &XBaseConverter::NestingCount,
        &XBaseConverter::FunctionsAndOperators,
        &XBaseConverter::CommandsSecondGroup,
        &XBaseConverter::RecordMovement,
        &XBaseConverter::CommandsThirdGroup,
        &XBaseConverter::IfLine,
        &XBaseConverter::ElseIfLine,
        &XBaseConverter::ProcedureCall,
    };

    // The helpers the rules share.
    void Append(std::string_view line) {
        out_->append(line);
        out_->append(CrLf);
        if (!origins_)
            return;
        // One entry per output line, should a rule ever write two at once.
        for (std::size_t at = line.find(CrLf); at != std::string_view::npos;
             at = line.find(CrLf, at + 2))
            origins_->push_back(inputLine_);
        origins_->push_back(inputLine_);
    }
    void CommentOut() { line_ = "' " + Trim(line_); }
    // ReplaceAllText on the work line, the same way.
    void ReplaceAllFolded(std::string_view find, std::string_view replacement) {
        if (line_.size() > 512) {
            line_ = ReplaceAllText(line_, find, replacement, folded_);
            return;
        }
        for (std::size_t at = folded_.Find(line_, find); at != std::string::npos;
             at = folded_.Find(line_, find, at + replacement.size())) {
            line_.replace(at, find.size(), replacement);
            folded_.Replaced(at, find.size(), replacement);
        }
    }
    // ReplaceAll on the work line; on a line of ordinary length that was
    // folded last, the fold follows the rewrite instead of being redone.
    void ReplaceAllExact(std::string_view find, std::string_view replacement) {
        if (line_.size() > 512 || !folded_.Holds(line_)) {
            line_ = ReplaceAll(line_, find, replacement);
            return;
        }
        for (std::size_t at = line_.find(find); at != std::string::npos;
             at = line_.find(find, at + replacement.size())) {
            line_.replace(at, find.size(), replacement);
            folded_.Replaced(at, find.size(), replacement);
        }
    }
    // The folded line is usually at hand already, from the searches.
    void TakeUpper() { s_.UpperLine.assign(TrimView(folded_.Folded(line_))); }
    // A template on the literal so that each test compares a known number
    // of bytes in place: a line meets some thirty of them.
    template <std::size_t N> bool UpperBegins(const char (&prefix)[N]) const {
        return s_.UpperLine.size() >= N - 1 && std::memcmp(s_.UpperLine.data(), prefix, N - 1) == 0;
    }
    // The nesting count is a 16-bit integer: going past its range is the
    // Basic overflow error.
    void Nest(int delta);
    // The second word of the line, the routine's name in a header.
    std::string SecondWord() const;
    void Replace();
    void Return();
    void Select();

    ErrorReporter& reporter_;
    XBaseState s_;
    std::string& line_ = s_.WorkLine;
    FoldedText folded_; // the work line folded for the searches without case
    std::string alias_;
    std::string renamed_; // reused by Emit
    std::string* out_ = nullptr;
    std::vector<long>* origins_;
    long inputLine_ = -1; // from 0; -1 for lines written after the last one
};

void XBaseConverter::Line(std::string_view line) {
    line_.assign(line);
    ++inputLine_;
    ConvertLine();
}

void XBaseConverter::Finish() {
    inputLine_ = -1;
    if (!IsBlank(s_.ProcName)) {
        if (s_.InFunction) {
            Append("End Function");
            Append("");
        } else {
            Append("End Sub");
            Append(" ");
        }
    }
}

void XBaseConverter::ConvertLine() {
    for (Rule rule : kRules) {
        switch ((this->*rule)()) {
        case Next::Go:
            continue;
        case Next::Drop:
            return;
        case Next::Emit:
            Emit();
            return;
        }
    }
    Emit();
}

void XBaseConverter::Emit() {
    std::string_view line = RenameReserved(line_, renamed_, folded_);
    std::size_t last = line.find_last_not_of(' ');
    Append(line.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

void XBaseConverter::Nest(int delta) {
    int depth = s_.NestDepth + delta;
    if (depth > std::numeric_limits<std::int16_t>::max() ||
        depth < std::numeric_limits<std::int16_t>::min())
        Raise(kOverflow);
    s_.NestDepth = static_cast<std::int16_t>(depth);
}

std::string XBaseConverter::SecondWord() const {
    TextCursor words(line_);
    GetNextVBWord(words, reporter_);
    return AsName(GetNextVBWord(words, reporter_));
}

Next XBaseConverter::BlankLine() {
    return IsBlank(line_) ? Next::Emit : Next::Go;
}

// A comment after a ";" would hide the continuation mark: cut it off.
Next XBaseConverter::CommentBehindContinuation() {
    if (!Contains(line_, ";") || !(Contains(line_, "&&") || Contains(line_, "//")))
        return Next::Go;
    long a = InStr(line_, ";");
    long b = InStr(line_, "&&");
    long c = InStr(line_, "//");
    if (b > 0) {
        if (a < b)
            line_.resize(static_cast<std::size_t>(b - 1));
    } else if (a < c) {
        line_.resize(static_cast<std::size_t>(c - 1));
    }
    return Next::Go;
}

// Lines ending in ";" wait in ContinuedText for the line that ends the
// statement; the pieces are joined with nothing between them.
Next XBaseConverter::JoinContinuation() {
    std::size_t last = line_.find_last_not_of(' ');
    std::size_t n = last == std::string::npos ? 0 : last + 1;
    if (n > 0 && line_[n - 1] == ';') {
        s_.ContinuedText.append(TrimView(std::string_view(line_).substr(0, n - 1)));
        return Next::Drop;
    }
    if (s_.ContinuedText.empty()) {
        line_.resize(n);
        line_.erase(0, std::min(line_.find_first_not_of(' '), n));
    } else {
        std::string joined = std::move(s_.ContinuedText);
        joined.append(TrimView(line_));
        line_ = std::move(joined);
        s_.ContinuedText.clear();
    }
    return Next::Go;
}

Next XBaseConverter::TakeUpperLine() {
    std::size_t last = line_.find_last_not_of(' ');
    line_.resize(last == std::string::npos ? 0 : last + 1);
    TakeUpper();
    return Next::Go;
}

// xBase strings in single quotes become Basic strings.
Next XBaseConverter::SingleQuotes() {
    if (Contains(line_, "'"))
        ReplaceAllExact("'", "\"");
    return Next::Go;
}

Next XBaseConverter::BlockComments() {
    // Every mark below holds a "*": most lines hold none.
    if (line_.find('*') == std::string::npos) {
        if (!s_.InBlockComment)
            return Next::Go;
        CommentOut();
        return Next::Emit;
    }
    if (StartsWith(TrimView(line_), "/*")) {
        line_ = ReplaceAll(line_, "/*", "'");
        s_.InBlockComment = true;
        if (Contains(line_, "*/")) {
            line_ = ReplaceAll(line_, "*/", "");
            s_.InBlockComment = false;
        }
        return Next::Emit;
    }
    if (StartsWith(TrimView(line_), "*/")) {
        line_ = ReplaceAll(line_, "*/", "' */");
        s_.InBlockComment = false;
        return Next::Emit;
    }
    if (Contains(line_, "/*")) {
        s_.InBlockComment = !Contains(line_, "*/");
        std::size_t p = line_.find("/*");
        Append("' " +
               ReplaceAll(ReplaceAll(std::string_view(line_).substr(p), "/*", ""), "*/", ""));
        line_.resize(p);
    }
    if (Contains(line_, "*/")) {
        s_.InBlockComment = false;
        ReplaceFirst(line_, "*/", "' */", folded_);
    }
    if (s_.InBlockComment) {
        CommentOut();
        return Next::Emit;
    }
    return Next::Go;
}

// A comment that is too short to keep becomes an empty line.
Next XBaseConverter::WholeLineComment() {
    std::string_view t = TrimView(line_);
    if (StartsWith(t, "*")) {
        ReplaceFirst(line_, "*", "'", folded_);
    } else if (StartsWith(t, "//")) {
        ReplaceFirst(line_, "//", "'", folded_);
    } else if (StartsWith(t, "&&")) {
        ReplaceFirst(line_, "&&", "'", folded_);
    } else {
        return Next::Go;
    }
    line_ = FilterComment(TrimView(line_));
    return Next::Emit;
}

// The comment goes on its own line before the statement.
Next XBaseConverter::TrailingComment() {
    std::size_t p = line_.find("//");
    if (p == std::string::npos)
        p = line_.find("&&");
    if (p == std::string::npos)
        return Next::Go;
    std::string comment = "' " + line_.substr(p + 2);
    line_.resize(p);
    std::string kept = FilterComment(comment);
    if (!kept.empty())
        Append(kept);
    return Next::Go;
}

// Every word after the keyword becomes its own declaration line.
Next XBaseConverter::Declarations() {
    std::string_view four = std::string_view(s_.UpperLine).substr(0, 4);
    bool isPublic = four == "PUBL";
    if (!(isPublic || four == "PRIV" || four == "LOCA") || UpperBegins("LOCATE"))
        return Next::Go;
    std::string_view declaring = isPublic ? "Global " : "Dim ";
    std::string_view note =
        four == "PRIV"   ? " converted to Dim (may need to move to Module Scope)"
        : four == "LOCA" ? " converted to Dims"
                         : " converted to Global (must be moved to Moduele Declaration Section)";
    TextCursor words(line_);
    auto next = [&] { return GetNextVBWordOwnBox(words, reporter_); };
    Append("' " + next() + std::string(note));
    while (true) {
        std::string word = next();
        if (IsBlank(word))
            break;
        Append(RenameReserved(std::string(declaring) + word));
    }
    return Next::Drop;
}

Next XBaseConverter::Preprocessor() {
    if (!StartsWith(TrimView(line_), "#"))
        return Next::Go;
    ReplaceFirst(line_, "#", "' #", folded_);
    return Next::Emit;
}

Next XBaseConverter::LocalKeyword() {
    if (folded_.Contains(line_, "local "))
        ReplaceFirst(line_, "local", "Dim", folded_);
    return Next::Go;
}

// Worked out afresh for every line, so a SELECT counts from the next line.
Next XBaseConverter::WorkOutAlias() {
    alias_.assign(s_.TableName.empty() ? std::string_view("oTB") : TrimView(s_.TableName));
    return Next::Go;
}

Next XBaseConverter::OperatorsAndLiterals() {
    auto all = [&](std::string_view find, std::string_view replacement) {
        ReplaceAllFolded(find, replacement);
    };
    auto exact = [&](std::string_view find, std::string_view replacement) {
        if (Contains(line_, find))
            ReplaceAllExact(find, replacement);
    };
    // Whole groups of needles are ruled out by one character they share.
    if (Contains(line_, "(")) {
        if (folded_.Contains(line_, "found()"))
            ReplaceFirst(line_, "found()", alias_ + ".NoMatch", folded_);
        all("empty(", "Emty(");
    }
    // One pass says which of the characters the rewrites below need the
    // line holds; none of them brings one that a later rewrite needs.
    enum : unsigned {
        kDot = 1,
        kBang = 2,
        kEquals = 4,
        kColon = 8,
        kOpen = 16,
        kClose = 32,
        kDash = 64
    };
    static constexpr std::array<unsigned char, 256> kNeeded = [] {
        std::array<unsigned char, 256> t{};
        t['.'] = kDot;
        t['!'] = kBang;
        t['='] = kEquals;
        t[':'] = kColon;
        t['['] = kOpen;
        t[']'] = kClose;
        t['-'] = kDash;
        return t;
    }();
    unsigned has = 0;
    for (char c : line_)
        has |= kNeeded[static_cast<unsigned char>(c)];
    bool dots = has & kDot;
    if (dots) {
        all(".and.", " And ");
        all(".or.", " Or ");
        all(".not.", " Not ");
    }
    if (has & kBang) {
        exact("!=", "<>");
        if (Contains(line_, "!")) {
            long quote = InStr(line_, "\"");
            if (quote == 0 || InStr(line_, "!") < quote)
                line_ = ReplaceAll(line_, "!", "Not ");
        }
    }
    if (has & kEquals)
        exact("==", "=");
    if (has & kColon)
        exact(":=", "=");
    if (has & kOpen)
        exact("[", "(");
    if (has & kClose)
        exact("]", ")");
    if (has & kDash)
        exact("->", "!");
    // Only ".and.", ".or." and ".not." above bring a full stop, and they
    // take theirs with them.
    if (dots) {
        all(".T.", " True ");
        all(".F.", " False ");
    }
    return Next::Go;
}

// Tested on the upper-case line as it was before the rewrites above.
Next XBaseConverter::CommandsFirstGroup() {
    auto begins = [&]<std::size_t N>(const char(&prefix)[N]) { return UpperBegins(prefix); };
    if (begins("DELETE")) {
        ReplaceFirst(line_, "delete", alias_ + ".Delete", folded_);
        return Next::Emit;
    }
    if (begins("PACK") || begins("DECLARE") || begins("READ") || begins("RELEASE") ||
        begins("SAVE") || begins("RESTORE") || begins("RESTSCREEN") || begins("@") ||
        begins("SET ")) {
        CommentOut();
        return Next::Emit;
    }
    if (begins("INDEX ON")) {
        ReplaceFirst(line_, "index on", alias_ + ".Index = ", folded_);
        return Next::Emit;
    }
    if (begins("BREAK")) {
        ReplaceFirst(line_, "BREAK", "GoTo " + s_.ProcName + "BreakEnd", folded_);
        return Next::Emit;
    }
    if (begins("CLOSE")) {
        Append("' " + Trim(line_));
        line_ = Contains(line_, "database") ? std::string("DB.Close") : alias_ + ".Close";
        return Next::Emit;
    }
    if (begins("REPLACE")) {
        Replace();
        return Next::Drop;
    }
    if (begins("RUN ")) {
        CommentOut();
        return Next::Emit;
    }
    if (begins("APPEND")) {
        ReplaceFirst(line_, "append", alias_ + ".AddNew", folded_);
        return Next::Emit;
    }
    if (begins("ERASE")) {
        ReplaceFirst(line_, "erase", "Kill", folded_);
        return Next::Emit;
    }
    if (begins("LOOP") && !Contains(line_, ":")) {
        ReplaceFirst(line_, "LOOP", "GoTo " + s_.ProcName + "LupEnd", folded_);
        s_.LoopLabelPending = true;
        return Next::Emit;
    }
    if (begins("RETURN")) {
        Return();
        return Next::Emit;
    }
    if (begins("ENDIF")) {
        ReplaceFirst(line_, "endif", "End If", folded_);
        Nest(-1);
        if (s_.NestDepth < 0) {
            CommentOut();
            s_.NestDepth = 0;
        }
        return Next::Emit;
    }
    if (begins("ENDDO")) {
        ReplaceFirst(line_, "ENDDO", "Loop", folded_);
        Nest(-1);
        if (s_.NestDepth < 0) {
            CommentOut();
            s_.NestDepth = 0;
        }
        // The label stands just before the Loop, so the GoTo starts the next round.
        if (s_.LoopLabelPending) {
            Append(s_.ProcName + "LupEnd:");
            s_.LoopLabelPending = false;
        }
        Append(line_);
        return Next::Drop;
    }
    if (begins("END ") || s_.UpperLine == "END") {
        ReplaceFirst(line_, "end", "End If", folded_);
        Nest(-1);
        // An END with no block open closes a BEGIN SEQUENCE.
        if (s_.NestDepth < 0) {
            Append("' END SEQUENCE");
            line_ = s_.ProcName + "BreakEnd:";
            s_.NestDepth = 0;
        }
        return Next::Emit;
    }
    if (begins("SELECT") && !begins("SELECT(") && !begins("SELECT CASE")) {
        Select();
        return Next::Drop;
    }
    return Next::Go;
}

// Only the first field is assigned; everything after its "with" is the value.
void XBaseConverter::Replace() {
    TextCursor words(line_);
    GetNextVBWord(words, reporter_);
    std::string field = GetNextVBWord(words, reporter_);
    std::size_t from = static_cast<std::size_t>(InStrNoCase(line_, "with")) + 4;
    std::string value =
        from < line_.size() ? Trim(std::string_view(line_).substr(from)) : std::string();
    Append("' " + Trim(line_));
    // A field written with its own alias keeps it.
    std::string target = Contains(field, "!") ? field : alias_ + "!" + field;
    Append(target + " = " + value);
}

// A value is returned through the routine's name, even from a procedure.
void XBaseConverter::Return() {
    line_ = ReplaceAll(UCase(line_), "RETURN", "");
    if (IsBlank(line_)) {
        line_ = s_.InFunction ? "   Exit Function" : "   Exit Sub";
        return;
    }
    line_ = ReplaceAll(ReplaceAll(line_, "(", ""), ")", "");
    line_ = ReplaceAll(ReplaceAll(line_, ".T.", "True"), ".F.", "False");
    Append(s_.ProcName + " = " + Trim(line_));
    line_ = "Exit Function";
}

// The word after the keyword names the work area; a SELECT with nothing
// after it leaves no work area named.
void XBaseConverter::Select() {
    s_.Words.WordText = line_;
    s_.Words.WordLength = static_cast<long>(line_.size());
    s_.Words.WordPos = 1;
    std::string word;
    int seen = 0;
    while (seen < 2) {
        word = GetNextWord(s_.Words, reporter_);
        if (word.empty())
            break;
        if (!IsBlank(word))
            ++seen;
    }
    s_.TableName = seen == 2 ? AsName(word) : std::string();
}

Next XBaseConverter::ElseAndRetakeUpper() {
    ReplaceFirst(line_, "else", "Else", folded_);
    TakeUpper();
    return Next::Go;
}

Next XBaseConverter::WhileLoop() {
    if (UpperBegins("WHILE")) {
        s_.LastLoopKind = "Do";
        ReplaceFirst(line_, "while", "Do While", folded_);
        Nest(+1);
    }
    return Next::Go;
}

Next XBaseConverter::ForLoop() {
    if (UpperBegins("FOR "))
        s_.LastLoopKind = "For";
    return Next::Go;
}

Next XBaseConverter::EofCall() {
    if (folded_.Contains(line_, "eof()"))
        ReplaceFirst(line_, "eof()", alias_ + ".EOF", folded_);
    return Next::Go;
}

Next XBaseConverter::DoCase() {
    if (!UpperBegins("DO CASE"))
        return Next::Go;
    line_ = "' Do Case Sequence converted due to Incompatability with VB";
    s_.CaseStarted = false;
    return Next::Emit;
}

// The " Then" comes with the IF and ELSEIF rules further on.
Next XBaseConverter::CaseLine() {
    if (!UpperBegins("CASE "))
        return Next::Go;
    if (!s_.CaseStarted) {
        s_.CaseStarted = true;
        ReplaceFirst(line_, "CASE", "If", folded_);
    } else {
        ReplaceFirst(line_, "CASE", "ElseIf", folded_);
    }
    return Next::Go;
}

Next XBaseConverter::Otherwise() {
    if (!UpperBegins("OTHERWISE"))
        return Next::Go;
    ReplaceFirst(line_, "OTHERWISE", "Else", folded_);
    return Next::Emit;
}

Next XBaseConverter::EndCase() {
    if (!UpperBegins("ENDCASE"))
        return Next::Go;
    ReplaceFirst(line_, "ENDCASE", "End If", folded_);
    return Next::Emit;
}

// A header closes the routine before it and opens a Sub or a Function.
Next XBaseConverter::RoutineHeader() {
    bool isProc = UpperBegins("PROC ") || UpperBegins("PROCEDURE");
    bool isFunc = UpperBegins("FUNC ") || UpperBegins("FUNCTION");
    if ((isProc || isFunc) && !IsBlank(s_.ProcName)) {
        Append(s_.InFunction ? "End Function" : "End Sub");
        Append(" ");
    }
    if (isProc) {
        s_.InFunction = false;
    } else if (isFunc) {
        s_.InFunction = true;
    }
    std::string_view upper(s_.UpperLine);
    if (Contains(upper.substr(0, 9), "PROCEDURE"))
        ReplaceFirst(line_, "PROCEDURE", "Sub", folded_);
    if (Contains(upper.substr(0, 8), "FUNCTION"))
        ReplaceFirst(line_, "FUNCTION ", "Function ", folded_);
    if (Contains(upper.substr(0, 5), "FUNC "))
        ReplaceFirst(line_, "func ", "Function ", folded_);
    if (Contains(upper.substr(0, 5), "PROC "))
        ReplaceFirst(line_, "proc ", "Sub ", folded_);
    if (EqualsNoCase(std::string_view(line_).substr(0, 9), "FUNCTION ")) {
        s_.InFunction = true;
        s_.TableName.clear();
        s_.ProcName = SecondWord();
    } else if (EqualsNoCase(std::string_view(line_).substr(0, 4), "SUB ")) {
        s_.InFunction = false;
        s_.TableName.clear();
        s_.ProcName = SecondWord();
    }
    return Next::Go;
}

Next XBaseConverter::ContinueCommand() {
    if (!UpperBegins("CONTINUE"))
        return Next::Go;
    ReplaceFirst(line_, "CONTINUE", alias_ + ".FindNext ", folded_);
    return Next::Emit;
}

Next XBaseConverter::RetakeUpperLine() {
    TakeUpper();
    return Next::Go;
}

Next XBaseConverter::NestingCount() {
    if (UpperBegins("IF ") || UpperBegins("SELECT CASE") || UpperBegins("WHILE ")) {
        Nest(+1);
        return Next::Go;
    }
    if (UpperBegins("DO WHILE")) {
        s_.LastLoopKind = "Do";
        Nest(+1);
        return Next::Go;
    }
    std::string_view rest = s_.UpperLine;
    std::string_view word = TakePlainWord(rest, "_");
    if (word != "END" && word != "LOOP" && word != "WEND" && word != "ENDIF" && word != "ENDCASE" &&
        word != "ENDDO")
        return Next::Go;
    Nest(-1);
    if (s_.NestDepth >= 0)
        return Next::Go;
    s_.NestDepth = 0;
    if (word == "END")
        line_ = "' END SEQUENCE " + line_;
    return Next::Emit;
}

Next XBaseConverter::FunctionsAndOperators() {
    auto all = [&](std::string_view find, std::string_view replacement) {
        ReplaceAllFolded(find, replacement);
    };
    // Most lines hold none of the four: one quick test rules them all out.
    static constexpr std::array<std::string_view, 4> kNames{"SUBSTR", "alltrim", "upper(", "IF("};
    static const NeedlePairs kNamePairs(kNames);
    if (folded_.MayContainAny(line_, kNamePairs)) {
        all("SUBSTR", "Mid");
        all("alltrim", "Trim");
        all("upper(", "UCase(");
        if (!folded_.Contains(line_, "iif"))
            all("IF(", "IIF(");
    }
    // The next four rewrites all need one of these signs.
    bool signs = false;
    for (char c : line_) {
        if (c == '$' || c == '+' || c == '-') {
            signs = true;
            break;
        }
    }
    if (signs && Contains(line_, "$")) {
        Append("' Complex String Operators may or may not be converted properly");
        Append("' " + Trim(line_));
        line_ = ConvertContains(line_, reporter_);
    }
    if (signs && (Contains(line_, "++") || Contains(line_, "--")))
        line_ = ConvertIncDec(line_);
    if (signs && Contains(line_, "+="))
        line_ = ConvertAddAssign(line_);
    if (signs && Contains(line_, "-="))
        line_ = ConvertSubAssign(line_);
    if (Contains(line_, "TYPE(")) {
        line_ = ReplaceAllText(line_, "TYPE(", "VarType(", folded_);
        line_ = ReplaceAll(line_, "\"", "");
    }
    return Next::Go;
}

Next XBaseConverter::CommandsSecondGroup() {
    if (UpperBegins("EXIT")) {
        ReplaceFirst(line_, "EXIT", "Exit " + s_.LastLoopKind, folded_);
        return Next::Emit;
    }
    if (UpperBegins("BEGIN SEQUENCE")) {
        CommentOut();
        return Next::Emit;
    }
    return Next::Go;
}

Next XBaseConverter::RecordMovement() {
    if (folded_.Contains(line_, "skip")) {
        ReplaceFirst(line_, "skip",
                     alias_ + (Contains(line_, "-1") ? ".MovePrevious" : ".MoveNext"), folded_);
        return Next::Emit;
    }
    auto move = [&](std::string_view test, std::string_view find, std::string_view method) {
        if (folded_.Contains(line_, test))
            ReplaceFirst(line_, find, alias_ + std::string(method), folded_);
    };
    // Every test below holds "go"; a line without it is left alone.
    if (!folded_.Contains(line_, "go"))
        return Next::Go;
    move("go top", "GO TOP", ".MoveFirst");
    move("go bottom", "go bottom", ".MoveLast");
    move("goto top", "GOTO TOP", ".MoveFirst");
    move("goto bottom", "goto bottom", ".MoveLast");
    move("goto ", "GOTO", ".BookMark = ");
    move("go ", "go", ".BookMark = ");
    return Next::Go;
}

Next XBaseConverter::CommandsThirdGroup() {
    if (UpperBegins("SEEK ")) {
        ReplaceFirst(line_, "Seek ", alias_ + ".Seek \"=\",", folded_);
        ReplaceFirst(line_, "+", ",", folded_);
        return Next::Emit;
    }
    if (UpperBegins("LOCATE")) {
        ReplaceFirst(line_, "LOCATE ", alias_ + ".FindFirst ", folded_);
        return Next::Emit;
    }
    if (UpperBegins("USE ")) {
        ReplaceFirst(line_, "USE", "' USE", folded_);
        return Next::Emit;
    }
    return Next::Go;
}

// A comment cut off earlier stays behind the " Then".
Next XBaseConverter::IfLine() {
    if (!EqualsNoCase(TrimView(line_).substr(0, 3), "IF "))
        return Next::Go;
    long p = InStrNoCase(line_, "if");
    line_.replace(static_cast<std::size_t>(p - 1), 2, "If");
    std::size_t q = line_.find('\'');
    if (q != std::string::npos) {
        line_ = Trim(std::string_view(line_).substr(0, q)) + " Then " + line_.substr(q);
    } else {
        line_ = RTrim(line_) + " Then";
    }
    return Next::Go;
}

Next XBaseConverter::ElseIfLine() {
    if (!EqualsNoCase(TrimView(line_).substr(0, 6), "ELSEIF"))
        return Next::Go;
    long p = InStrNoCase(line_, "elseif");
    line_.replace(static_cast<std::size_t>(p - 1), 6, "ElseIf");
    std::size_t q = line_.find('\'');
    if (q != std::string::npos) {
        line_ = line_.substr(0, q) + " Then " + line_.substr(q);
    } else {
        line_ += " Then";
    }
    return Next::Go;
}

// DO name WITH a, b is the call name a, b.
Next XBaseConverter::ProcedureCall() {
    if (UpperBegins("DO ") && !folded_.Contains(line_, "while") &&
        !folded_.Contains(line_, "enddo")) {
        ReplaceFirst(line_, "DO ", "", folded_);
        line_ = ReplaceAllText(line_, " with ", " ", folded_);
    }
    return Next::Go;
}

} // namespace

struct XBaseLineConverter::Impl {
    Impl(ErrorReporter& reporter, std::vector<long>* origins) : converter(reporter, origins) {}
    XBaseConverter converter;
    bool ended = false;
};

XBaseLineConverter::XBaseLineConverter(ErrorReporter& reporter, std::vector<long>* origins)
    : reporter_(reporter), impl_(std::make_unique<Impl>(reporter, origins)) {}

XBaseLineConverter::~XBaseLineConverter() = default;

template <typename Step> bool XBaseLineConverter::Run(std::string& out, Step step) {
    if (impl_->ended)
        return false;
    impl_->converter.WriteTo(out);
    try {
        step(impl_->converter);
        return true;
    } catch (const std::exception& e) {
        impl_->ended = true;
        int number = BasicErrorNumber(e);
        reporter_.Report(number, ErrorText(number), "ConvertXBaseBlock");
        return false;
    }
}

bool XBaseLineConverter::Line(std::string_view line, std::string& out) {
    return Run(out, [&](XBaseConverter& c) { c.Line(line); });
}

bool XBaseLineConverter::Finish(std::string& out) {
    return Run(out, [](XBaseConverter& c) { c.Finish(); });
}

std::string ConvertXBaseBlock(std::string_view text, ErrorReporter& reporter,
                              std::vector<long>* origins) {
    std::string out;
    // The output is about as long as the text; growing into it copies it.
    out.reserve(text.size() + text.size() / 8);
    XBaseLineConverter converter(reporter, origins);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(CrLf, pos);
        if (end == std::string_view::npos)
            end = text.size();
        if (!converter.Line(text.substr(pos, end - pos), out))
            return out;
        pos = end + CrLf.size();
    }
    converter.Finish(out);
    return out;
}

} // namespace tk
