#include "editor/xbase/convert_xbase.h"

#include "editor/xbase/rewriters.h"
#include "editor/xbase/xbase_state.h"
#include "text/basic_error.h"
#include "text/blank.h"
#include "text/byte_kinds.h"
#include "text/folded_text.h"
#include "text/replace.h"
#include "text/report_error_text.h"
#include "text/run_time_error.h"
#include "text/strings.h"
#include "text/text.h"
#include "text/word_scanners.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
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

// `to` = `from`, for a `from` that is no part of `to`: a line meets several
// copies, and string::assign's general case costs more than the copy.
void CopyInto(std::string& to, std::string_view from) {
    to.clear();
    to.append(from);
}

std::string AsName(std::string word) {
    if (word.size() > kLongestName)
        word.resize(kLongestName);
    return word;
}

// When a rule can change anything: the upper-case line (as last taken)
// starts with one of some bytes, or the work line may hold one of some
// needles, going by the kinds of byte it holds (text/byte_kinds.h). A rule
// whose trigger is missing is skipped; each trigger is what every test in
// its rule needs, so skipping it never changes the result.
struct When {
    std::array<std::uint64_t, 4> firsts{}; // a set of the 256 bytes
    std::array<ByteKinds, 4> needles{};    // the kinds of each
    std::size_t count = 0;                 // of needles
    bool always = false;

    constexpr bool First(unsigned char c) const { return firsts[c >> 6] >> (c & 63) & 1; }

    constexpr When operator|(const When& other) const {
        When both = *this;
        both.always = always || other.always;
        for (std::size_t i = 0; i < firsts.size(); ++i)
            both.firsts[i] |= other.firsts[i];
        for (std::size_t i = 0; i < other.count; ++i) {
            if (both.count == needles.size())
                throw "too many needles"; // at compile time: not a constant
            both.needles[both.count++] = other.needles[i];
        }
        return both;
    }
};

constexpr When Always() {
    When when;
    when.always = true;
    return when;
}

// `bytes` as they stand in the upper-case line: letters in capitals.
constexpr When StartsWithOneOf(std::string_view bytes) {
    When when;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        when.firsts[b >> 6] |= std::uint64_t{1} << (b & 63);
    }
    return when;
}

constexpr When Holds(std::string_view needle) {
    When when;
    when.needles[0] = KindsOf(needle);
    when.count = 1;
    return when;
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
    XBaseState& State() { return s_; }
    XBaseLineConverter::NestingReach& Reach() { return reach_; }
    const XBaseState& State() const { return s_; }

private:
    using Rule = Next (XBaseConverter::*)();
    struct Step {
        Rule rule;
        When when;
    };

    void ConvertLine();
    // Whether the line may hold one of the needles.
    bool MayHoldOne(const When& when) const {
        assert((KindsOf(line_) & ~kinds_) == 0);
        for (std::size_t i = 0; i < when.count; ++i)
            if (MayHoldKinds(kinds_, when.needles[i]))
                return true;
        return false;
    }
    // Whether rule R can match the line as it now stands.
    template <std::size_t R> bool Lets() const;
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

    using X = XBaseConverter;
    // Until TakeUpperLine the kinds are unknown and every rule is met.
    static constexpr std::array<Step, 33> kRules{{
        {&X::BlankLine, Always()},
        {&X::CommentBehindContinuation, Always()},
        {&X::JoinContinuation, Always()},
        {&X::TakeUpperLine, Always()},
        {&X::SingleQuotes, Holds("'")},
        {&X::BlockComments, Always()}, // a block comment goes on over lines
        {&X::WholeLineComment, Holds("*") | Holds("/") | Holds("&")},
        {&X::TrailingComment, Holds("//") | Holds("&&")},
        {&X::Declarations, StartsWithOneOf("PL")},
        {&X::Preprocessor, Holds("#")},
        {&X::LocalKeyword, Holds("local ")},
        {&X::WorkOutAlias, Always()},
        {&X::OperatorsAndLiterals, Always()}, // tests its own groups
        {&X::CommandsFirstGroup, StartsWithOneOf("DPRS@IBCAEL")},
        {&X::ElseAndRetakeUpper, Always()},
        {&X::WhileLoop, StartsWithOneOf("W")},
        {&X::ForLoop, StartsWithOneOf("F")},
        {&X::EofCall, Holds("eof()")},
        {&X::DoCase, StartsWithOneOf("D")},
        {&X::CaseLine, StartsWithOneOf("C")},
        {&X::Otherwise, StartsWithOneOf("O")},
        {&X::EndCase, StartsWithOneOf("E")},
        {&X::RoutineHeader, StartsWithOneOf("PF") | Holds("function ") | Holds("sub ")},
        {&X::ContinueCommand, StartsWithOneOf("C")},
        {&X::RetakeUpperLine, Always()},
        // The closing words may follow signs: the first word is taken.
        {&X::NestingCount, StartsWithOneOf("ISWD") | Holds("end") | Holds("loop") | Holds("wend")},
        {&X::FunctionsAndOperators, Always()}, // tests its own groups
        {&X::CommandsSecondGroup, StartsWithOneOf("EB")},
        {&X::RecordMovement, Holds("skip") | Holds("go")},
        {&X::CommandsThirdGroup, StartsWithOneOf("SLU")},
        {&X::IfLine, Holds("if ")},
        {&X::ElseIfLine, Holds("elseif")},
        {&X::ProcedureCall, StartsWithOneOf("D")},
    }};
    static_assert(kRules.size() < 64);

    // For each first byte of the upper-case line, the rules (one bit each)
    // it lets in on its own.
    static constexpr std::array<std::uint64_t, 256> kRulesByFirst = [] {
        std::array<std::uint64_t, 256> t{};
        for (unsigned c = 0; c < 256; ++c)
            for (std::size_t r = 0; r < kRules.size(); ++r)
                if (kRules[r].when.always || kRules[r].when.First(static_cast<unsigned char>(c)))
                    t[c] |= std::uint64_t{1} << r;
        return t;
    }();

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
    // Every change of the work line is told here, so that the kinds stay a
    // superset of the line's own and the upper-case line is taken again
    // only when it is out of date: `inserted` is all the change brought in
    // (the rest of the line may have been moved or dropped).
    void Wrote(std::string_view inserted) {
        Followed(inserted);
        foldHolds_ = false;
    }
    // The same for a change the fold was told of (FoldedText::Replaced).
    void Followed(std::string_view inserted) {
        kinds_ |= KindsOf(inserted);
        upperStale_ = true;
    }
    // A change made some other way: the kinds are worked out afresh.
    void Rewrote() {
        kinds_ = KindsOf(line_);
        upperStale_ = true;
        foldHolds_ = false;
    }
    // The fold of the work line, folded again only when the line changed
    // behind its back.
    FoldedText& Fold() {
        if (!foldHolds_) {
            folded_.Folded(line_);
            foldHolds_ = true;
        }
        assert(folded_.Holds(line_));
        return folded_;
    }
    // FoldedText::Find on the work line.
    std::size_t FindNoCase(std::string_view find, std::size_t from = 0) {
        return Fold().FindFolded(find, from);
    }
    bool MayHold(KindsNeedle needle) const { return MayHoldKinds(kinds_, needle.kinds); }
    // The work line holds the needle, in any case.
    bool Has(KindsNeedle needle) {
        return MayHold(needle) && FindNoCase(needle.text) != std::string::npos;
    }
    // ReplaceFirst on the work line, searching through the fold.
    void First(KindsNeedle needle, std::string_view replacement) {
        std::string_view find = needle.text;
        if (line_.empty() || !MayHold(needle))
            return;
        std::size_t at = FindNoCase(find);
        if (at == std::string::npos)
            return;
        line_.replace(at, find.size(), replacement);
        folded_.Replaced(at, find.size(), replacement);
        Followed(replacement);
    }
    void CommentOut() {
        scratch_.assign("' ");
        scratch_.append(TrimView(line_));
        line_.swap(scratch_);
        Wrote("' ");
    }
    // line_.replace, without its general case for a swap in place.
    void Overwrite(std::size_t at, std::size_t length, std::string_view replacement) {
        if (length == replacement.size())
            std::copy(replacement.begin(), replacement.end(),
                      line_.begin() + static_cast<long>(at));
        else
            line_.replace(at, length, replacement);
    }
    // ReplaceAllText on the work line, the same way.
    void ReplaceAllFolded(KindsNeedle needle, std::string_view replacement) {
        std::string_view find = needle.text;
        if (!MayHold(needle))
            return;
        if (line_.size() > 512) {
            line_ = ReplaceAllText(line_, find, replacement, folded_);
            Wrote(replacement);
            return;
        }
        for (std::size_t at = FindNoCase(find); at != std::string::npos;
             at = FindNoCase(find, at + replacement.size())) {
            Overwrite(at, find.size(), replacement);
            folded_.Replaced(at, find.size(), replacement);
            Followed(replacement);
        }
    }
    // ReplaceAll on the work line; on a line of ordinary length that was
    // folded last, the fold follows the rewrite instead of being redone.
    void ReplaceAllExact(KindsNeedle needle, std::string_view replacement) {
        std::string_view find = needle.text;
        if (!MayHold(needle) || line_.find(find) == std::string::npos)
            return;
        if (line_.size() > 512 || !foldHolds_) {
            line_ = ReplaceAll(line_, find, replacement);
            Wrote(replacement);
            return;
        }
        for (std::size_t at = line_.find(find); at != std::string::npos;
             at = line_.find(find, at + replacement.size())) {
            Overwrite(at, find.size(), replacement);
            folded_.Replaced(at, find.size(), replacement);
        }
        Followed(replacement);
    }
    // The folded line is usually at hand already, from the searches.
    void TakeUpper() {
        CopyInto(upper_, TrimView(Fold().folded()));
        byFirst_ = kRulesByFirst[upper_.empty() ? 0 : static_cast<unsigned char>(upper_[0])];
        upperStale_ = false;
    }
    // Taken again only when the line changed since.
    void RetakeUpper() {
        assert(upperStale_ || upper_ == TrimView(folded_.Folded(line_)));
        if (upperStale_)
            TakeUpper();
    }
    // A template on the literal so that each test compares a known number
    // of bytes in place: a line meets some thirty of them.
    template <std::size_t N> bool UpperBegins(const char (&prefix)[N]) const {
        return upper_.size() >= N - 1 && std::memcmp(upper_.data(), prefix, N - 1) == 0;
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
    XBaseLineConverter::NestingReach reach_;
    // The rest is the current line's own: each line starts it afresh.
    std::string line_;  // the line being converted; scanners take words off it
    std::string upper_; // the trimmed line in upper case, taken at fixed points only
    WordScan words_;    // WordText, WordLength, WordPos of the SELECT scan
    FoldedText folded_; // the work line folded for the searches without case
    std::string alias_;
    std::string renamed_; // reused by Emit
    std::string scratch_; // reused by CommentOut
    // A superset of the kinds of byte in the work line, for the triggers:
    // all of them until the line's are known.
    ByteKinds kinds_ = ~ByteKinds{0};
    // The rules the first byte of the upper-case line lets in: all of them
    // until it is known.
    std::uint64_t byFirst_ = ~std::uint64_t{0};
    bool upperStale_ = true; // the work line changed since the upper-case line was taken
    bool foldHolds_ = false; // folded_ is the fold of the work line as it stands
    std::string* out_ = nullptr;
    std::vector<long>* origins_;
    long inputLine_ = -1; // from 0; -1 for lines written after the last one
};

void XBaseConverter::Line(std::string_view line) {
    CopyInto(line_, line);
    kinds_ = ~ByteKinds{0};
    byFirst_ = ~std::uint64_t{0};
    upperStale_ = true;
    foldHolds_ = false;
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

template <std::size_t R> bool XBaseConverter::Lets() const {
    static constexpr When kWhen = kRules[R].when;
    if constexpr (kWhen.always) {
        return true;
    } else {
        return (byFirst_ >> R & 1) || MayHoldOne(kWhen);
    }
}

void XBaseConverter::ConvertLine() {
    // The rules in their order, each called directly: a line meets only
    // those its trigger lets in as the line then stands, until one ends it.
    Next next = Next::Go;
    [&]<std::size_t... R>(std::index_sequence<R...>) {
        ((Lets<R>() && (next = (this->*kRules[R].rule)()) != Next::Go) || ...);
    }
    (std::make_index_sequence<kRules.size()>{});
    if (next != Next::Drop)
        Emit();
}

void XBaseConverter::Emit() {
    assert((KindsOf(line_) & ~kinds_) == 0);
    std::string_view line = line_;
    if (MayHoldReserved(kinds_))
        line = RenameReserved(line_, renamed_);
    std::size_t last = line.find_last_not_of(' ');
    Append(line.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

void XBaseConverter::Nest(int delta) {
    int depth = s_.NestDepth + delta;
    if (depth > std::numeric_limits<std::int16_t>::max() ||
        depth < std::numeric_limits<std::int16_t>::min())
        Raise(kOverflow);
    s_.NestDepth = static_cast<std::int16_t>(depth);
    reach_.lowest = std::min(reach_.lowest, depth);
    reach_.highest = std::max(reach_.highest, depth);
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
    kinds_ = folded_.kinds();
    return Next::Go;
}

// xBase strings in single quotes become Basic strings.
Next XBaseConverter::SingleQuotes() {
    ReplaceAllExact("'", "\"");
    return Next::Go;
}

Next XBaseConverter::BlockComments() {
    // Every mark below holds a "*": most lines hold none.
    if (!MayHold("*")) {
        if (!s_.InBlockComment)
            return Next::Go;
        CommentOut();
        return Next::Emit;
    }
    if (StartsWith(TrimView(line_), "/*")) {
        line_ = ReplaceAll(line_, "/*", "'");
        Wrote("'");
        s_.InBlockComment = true;
        if (Contains(line_, "*/")) {
            line_ = ReplaceAll(line_, "*/", "");
            s_.InBlockComment = false;
        }
        return Next::Emit;
    }
    if (StartsWith(TrimView(line_), "*/")) {
        line_ = ReplaceAll(line_, "*/", "' */");
        Wrote("' */");
        s_.InBlockComment = false;
        return Next::Emit;
    }
    if (Contains(line_, "/*")) {
        s_.InBlockComment = !Contains(line_, "*/");
        std::size_t p = line_.find("/*");
        Append("' " +
               ReplaceAll(ReplaceAll(std::string_view(line_).substr(p), "/*", ""), "*/", ""));
        line_.resize(p);
        Wrote("");
    }
    if (Contains(line_, "*/")) {
        s_.InBlockComment = false;
        First("*/", "' */");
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
        First("*", "'");
    } else if (StartsWith(t, "//")) {
        First("//", "'");
    } else if (StartsWith(t, "&&")) {
        First("&&", "'");
    } else {
        return Next::Go;
    }
    line_ = FilterComment(TrimView(line_));
    Rewrote();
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
    Wrote("");
    std::string kept = FilterComment(comment);
    if (!kept.empty())
        Append(kept);
    return Next::Go;
}

// Every word after the keyword becomes its own declaration line.
Next XBaseConverter::Declarations() {
    std::string_view four = std::string_view(upper_).substr(0, 4);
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
    First("#", "' #");
    return Next::Emit;
}

Next XBaseConverter::LocalKeyword() {
    if (Has("local "))
        First("local", "Dim");
    return Next::Go;
}

// Worked out afresh for every line, so a SELECT counts from the next line.
Next XBaseConverter::WorkOutAlias() {
    CopyInto(alias_, s_.TableName.empty() ? std::string_view("oTB") : TrimView(s_.TableName));
    return Next::Go;
}

Next XBaseConverter::OperatorsAndLiterals() {
    auto all = [&](KindsNeedle find, std::string_view replacement) {
        if (MayHold(find))
            ReplaceAllFolded(find, replacement);
    };
    auto exact = [&](KindsNeedle find, std::string_view replacement) {
        if (MayHold(find))
            ReplaceAllExact(find, replacement);
    };
    // Each rewrite is ruled out by the kinds of byte its needle needs.
    if (Has("found()"))
        First("found()", alias_ + ".NoMatch");
    all("empty(", "Emty(");
    all(".and.", " And ");
    all(".or.", " Or ");
    all(".not.", " Not ");
    if (MayHold("!")) {
        exact("!=", "<>");
        if (Contains(line_, "!")) {
            long quote = InStr(line_, "\"");
            if (quote == 0 || InStr(line_, "!") < quote) {
                line_ = ReplaceAll(line_, "!", "Not ");
                Wrote("Not ");
            }
        }
    }
    exact("==", "=");
    exact(":=", "=");
    exact("[", "(");
    exact("]", ")");
    exact("->", "!");
    all(".T.", " True ");
    all(".F.", " False ");
    return Next::Go;
}

// Tested on the upper-case line as it was before the rewrites above.
Next XBaseConverter::CommandsFirstGroup() {
    auto begins = [&]<std::size_t N>(const char(&prefix)[N]) { return UpperBegins(prefix); };
    if (begins("DELETE")) {
        First("delete", alias_ + ".Delete");
        return Next::Emit;
    }
    if (begins("PACK") || begins("DECLARE") || begins("READ") || begins("RELEASE") ||
        begins("SAVE") || begins("RESTORE") || begins("RESTSCREEN") || begins("@") ||
        begins("SET ")) {
        CommentOut();
        return Next::Emit;
    }
    if (begins("INDEX ON")) {
        First("index on", alias_ + ".Index = ");
        return Next::Emit;
    }
    if (begins("BREAK")) {
        First("BREAK", "GoTo " + s_.ProcName + "BreakEnd");
        return Next::Emit;
    }
    if (begins("CLOSE")) {
        Append("' " + Trim(line_));
        line_ = Contains(line_, "database") ? std::string("DB.Close") : alias_ + ".Close";
        Rewrote();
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
        First("append", alias_ + ".AddNew");
        return Next::Emit;
    }
    if (begins("ERASE")) {
        First("erase", "Kill");
        return Next::Emit;
    }
    if (begins("LOOP") && !Contains(line_, ":")) {
        First("LOOP", "GoTo " + s_.ProcName + "LupEnd");
        s_.LoopLabelPending = true;
        return Next::Emit;
    }
    if (begins("RETURN")) {
        Return();
        return Next::Emit;
    }
    if (begins("ENDIF")) {
        First("endif", "End If");
        Nest(-1);
        if (s_.NestDepth < 0) {
            CommentOut();
            s_.NestDepth = 0;
        }
        return Next::Emit;
    }
    if (begins("ENDDO")) {
        First("ENDDO", "Loop");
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
    if (begins("END ") || upper_ == "END") {
        First("end", "End If");
        Nest(-1);
        // An END with no block open closes a BEGIN SEQUENCE.
        if (s_.NestDepth < 0) {
            Append("' END SEQUENCE");
            line_ = s_.ProcName + "BreakEnd:";
            Rewrote();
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
    } else {
        line_ = ReplaceAll(ReplaceAll(line_, "(", ""), ")", "");
        line_ = ReplaceAll(ReplaceAll(line_, ".T.", "True"), ".F.", "False");
        Append(s_.ProcName + " = " + Trim(line_));
        line_ = "Exit Function";
    }
    Rewrote();
}

// The word after the keyword names the work area; a SELECT with nothing
// after it leaves no work area named.
void XBaseConverter::Select() {
    words_.WordText = line_;
    words_.WordLength = static_cast<long>(line_.size());
    words_.WordPos = 1;
    std::string word;
    int seen = 0;
    while (seen < 2) {
        word = GetNextWord(words_, reporter_);
        if (word.empty())
            break;
        if (!IsBlank(word))
            ++seen;
    }
    s_.TableName = seen == 2 ? AsName(word) : std::string();
}

Next XBaseConverter::ElseAndRetakeUpper() {
    First("else", "Else");
    RetakeUpper();
    return Next::Go;
}

Next XBaseConverter::WhileLoop() {
    if (UpperBegins("WHILE")) {
        s_.LastLoopKind = "Do";
        First("while", "Do While");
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
    if (Has("eof()"))
        First("eof()", alias_ + ".EOF");
    return Next::Go;
}

Next XBaseConverter::DoCase() {
    if (!UpperBegins("DO CASE"))
        return Next::Go;
    line_ = "' Do Case Sequence converted due to Incompatability with VB";
    Rewrote();
    s_.CaseStarted = false;
    return Next::Emit;
}

// The " Then" comes with the IF and ELSEIF rules further on.
Next XBaseConverter::CaseLine() {
    if (!UpperBegins("CASE "))
        return Next::Go;
    if (!s_.CaseStarted) {
        s_.CaseStarted = true;
        First("CASE", "If");
    } else {
        First("CASE", "ElseIf");
    }
    return Next::Go;
}

Next XBaseConverter::Otherwise() {
    if (!UpperBegins("OTHERWISE"))
        return Next::Go;
    First("OTHERWISE", "Else");
    return Next::Emit;
}

Next XBaseConverter::EndCase() {
    if (!UpperBegins("ENDCASE"))
        return Next::Go;
    First("ENDCASE", "End If");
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
    std::string_view upper(upper_);
    if (Contains(upper.substr(0, 9), "PROCEDURE"))
        First("PROCEDURE", "Sub");
    if (Contains(upper.substr(0, 8), "FUNCTION"))
        First("FUNCTION ", "Function ");
    if (Contains(upper.substr(0, 5), "FUNC "))
        First("func ", "Function ");
    if (Contains(upper.substr(0, 5), "PROC "))
        First("proc ", "Sub ");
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
    First("CONTINUE", alias_ + ".FindNext ");
    return Next::Emit;
}

Next XBaseConverter::RetakeUpperLine() {
    RetakeUpper();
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
    std::string_view rest = upper_;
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
    Wrote("' END SEQUENCE ");
    return Next::Emit;
}

Next XBaseConverter::FunctionsAndOperators() {
    auto all = [&](KindsNeedle find, std::string_view replacement) {
        if (MayHold(find))
            ReplaceAllFolded(find, replacement);
    };
    // Most lines hold none of the four: quick tests rule them all out.
    static constexpr std::array<std::string_view, 4> kNames{"SUBSTR", "alltrim", "upper(", "IF("};
    static constexpr When kAnyName =
        Holds(kNames[0]) | Holds(kNames[1]) | Holds(kNames[2]) | Holds(kNames[3]);
    if (MayHoldOne(kAnyName)) {
        all("SUBSTR", "Mid");
        all("alltrim", "Trim");
        all("upper(", "UCase(");
        if (!Has("iif"))
            all("IF(", "IIF(");
    }
    // The rewriters take the line apart and put it together again: the
    // kinds are worked out afresh after each.
    if (MayHold("$") && Contains(line_, "$")) {
        Append("' Complex String Operators may or may not be converted properly");
        Append("' " + Trim(line_));
        line_ = ConvertContains(line_, reporter_);
        Rewrote();
    }
    if ((MayHold("+") || MayHold("-")) && (Contains(line_, "++") || Contains(line_, "--"))) {
        line_ = ConvertIncDec(line_);
        Rewrote();
    }
    if (MayHold("+=") && Contains(line_, "+=")) {
        line_ = ConvertAddAssign(line_);
        Rewrote();
    }
    if (MayHold("-=") && Contains(line_, "-=")) {
        line_ = ConvertSubAssign(line_);
        Rewrote();
    }
    if (MayHold("TYPE(") && Contains(line_, "TYPE(")) {
        line_ = ReplaceAllText(line_, "TYPE(", "VarType(", folded_);
        line_ = ReplaceAll(line_, "\"", "");
        Rewrote();
    }
    return Next::Go;
}

Next XBaseConverter::CommandsSecondGroup() {
    if (UpperBegins("EXIT")) {
        First("EXIT", "Exit " + s_.LastLoopKind);
        return Next::Emit;
    }
    if (UpperBegins("BEGIN SEQUENCE")) {
        CommentOut();
        return Next::Emit;
    }
    return Next::Go;
}

Next XBaseConverter::RecordMovement() {
    if (Has("skip")) {
        First("skip", alias_ + (Contains(line_, "-1") ? ".MovePrevious" : ".MoveNext"));
        return Next::Emit;
    }
    auto move = [&](KindsNeedle test, KindsNeedle find, std::string_view method) {
        if (Has(test))
            First(find, alias_ + std::string(method));
    };
    // Every test below holds "go"; a line without it is left alone.
    if (!Has("go"))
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
        First("Seek ", alias_ + ".Seek \"=\",");
        First("+", ",");
        return Next::Emit;
    }
    if (UpperBegins("LOCATE")) {
        First("LOCATE ", alias_ + ".FindFirst ");
        return Next::Emit;
    }
    if (UpperBegins("USE ")) {
        First("USE", "' USE");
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
    Rewrote();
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
    Rewrote();
    return Next::Go;
}

// DO name WITH a, b is the call name a, b.
Next XBaseConverter::ProcedureCall() {
    if (UpperBegins("DO ") && !Has("while") && !Has("enddo")) {
        First("DO ", "");
        line_ = ReplaceAllText(line_, " with ", " ", folded_);
        Wrote(" ");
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

const XBaseState& XBaseLineConverter::State() const {
    return impl_->converter.State();
}

void XBaseLineConverter::Resume(XBaseState state) {
    impl_->converter.State() = std::move(state);
}

void XBaseLineConverter::WatchNesting() {
    int depth = impl_->converter.State().NestDepth;
    impl_->converter.Reach() = {depth, depth};
}

XBaseLineConverter::NestingReach XBaseLineConverter::NestingReached() const {
    return impl_->converter.Reach();
}

bool ConvertsAlikeFrom(const XBaseState& guess, XBaseLineConverter::NestingReach reach,
                       const XBaseState& real, int& shift) {
    shift = real.NestDepth - guess.NestDepth;
    if (shift != 0) {
        // Went below 0 (and was set back), or would from the real depth.
        if (reach.lowest < 0 || reach.lowest + shift < 0 ||
            reach.highest + shift > std::numeric_limits<std::int16_t>::max())
            return false;
    }
    XBaseState same = guess;
    same.NestDepth = real.NestDepth;
    return same == real;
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
