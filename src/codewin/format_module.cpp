#include "codewin/format_module.h"

#include "text/code_part.h"
#include "text/strings.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

namespace {

enum class Block { Procedure, TypeOrEnum, If, Select, Case, For, Do, While, With };

using BlockStack = std::vector<Block>;

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

bool IsWordChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
           u >= 0xC0;
}

std::string_view SkipBlanks(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && IsBlankChar(s[n]))
        ++n;
    return s.substr(n);
}

std::string_view TrimRightBlanks(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.back()))
        s.remove_suffix(1);
    return s;
}

// The word at the start of `s` (a run of word characters), and in `rest`
// what follows it, blanks skipped.
std::string_view TakeWord(std::string_view s, std::string_view& rest) {
    std::size_t n = 0;
    while (n < s.size() && IsWordChar(s[n]))
        ++n;
    rest = SkipBlanks(s.substr(n));
    return s.substr(0, n);
}

bool Is(std::string_view word, std::string_view keyword) {
    return EqualsNoCase(word, keyword);
}

bool IsComment(std::string_view s) {
    if (!s.empty() && s.front() == '\'')
        return true;
    std::string_view rest;
    return Is(TakeWord(s, rest), "Rem");
}

// The column leading blanks reach; a tab goes to the next multiple of 4,
// the old IDE's tab width.
std::int64_t LeadingColumn(std::string_view s) {
    std::int64_t column = 0;
    for (char c : s) {
        if (c == ' ')
            ++column;
        else if (c == '\t')
            column = (column / 4 + 1) * 4;
        else
            break;
    }
    return column;
}

// A line ending in a blank and "_" goes on in the next line.
bool Continues(std::string_view line) {
    std::string_view t = TrimRightBlanks(line);
    return t.size() >= 2 && t.back() == '_' && IsBlankChar(t[t.size() - 2]);
}

// A date literal such as #1/2/1999 10:30# starting at `pos` (a "#"): its
// length, or 0. File numbers (#1, ...) have a comma or a word after them.
std::size_t DateLiteralLength(std::string_view s, std::size_t pos) {
    std::size_t close = s.find('#', pos + 1);
    if (close == std::string_view::npos || close == pos + 1)
        return 0;
    if (!(s[pos + 1] >= '0' && s[pos + 1] <= '9'))
        return 0;
    bool separator = false;
    for (std::size_t i = pos + 1; i < close; ++i) {
        char c = s[i];
        if (c == '/' || c == ':' || c == '-')
            separator = true;
        else if (!((c >= '0' && c <= '9') || c == ' ' || c == '.' ||
                   std::string_view("APMapm").find(c) != std::string_view::npos))
            return 0;
    }
    return separator ? close - pos + 1 : 0;
}

// Where the statement that starts `s` ends: at a ":" that separates
// statements (not inside a string or date, not ":="), at a comment, or at
// the end. `comment` tells whether a comment ends it.
std::size_t StatementEnd(std::string_view s, bool& comment) {
    comment = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            std::size_t close = s.find('"', i + 1);
            while (close != std::string_view::npos && close + 1 < s.size() && s[close + 1] == '"')
                close = s.find('"', close + 2);
            if (close == std::string_view::npos)
                return s.size();
            i = close;
        } else if (c == '#') {
            if (std::size_t n = DateLiteralLength(s, i))
                i += n - 1;
        } else if (c == '\'') {
            comment = true;
            return i;
        } else if (c == ':' && !(i + 1 < s.size() && s[i + 1] == '=')) {
            return i;
        }
    }
    return s.size();
}

// Whether an If statement opens a block: nothing but a comment after its
// Then (or no Then at all).
bool IfOpensBlock(std::string_view statement) {
    for (std::size_t i = 0; i < statement.size();) {
        char c = statement[i];
        if (c == '"') {
            std::size_t close = statement.find('"', i + 1);
            if (close == std::string_view::npos)
                return true;
            i = close + 1;
        } else if (c == '\'') {
            return true;
        } else if (IsWordChar(c)) {
            std::string_view rest;
            std::string_view word = TakeWord(statement.substr(i), rest);
            if (Is(word, "Then"))
                return rest.empty() || IsComment(rest);
            i += word.size();
        } else {
            ++i;
        }
    }
    return true;
}

// Statements that are never labels though a colon may follow them.
bool IsStatementWord(std::string_view word) {
    constexpr std::string_view kWords[] = {
        "Else",   "End",   "Loop", "Next",   "Wend",      "Do",      "Exit",  "Resume",
        "Return", "Stop",  "Beep", "Rem",    "Cls",       "Close",   "Reset", "Print",
        "Case",   "Error", "Then", "Unload", "Randomize", "DoEvents"};
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](std::string_view k) { return Is(word, k); });
}

// The length of a label that starts the line ("Retry:", "100 ", "100:"),
// or 0.
std::size_t LabelLength(std::string_view s) {
    if (s.empty())
        return 0;
    if (s.front() >= '0' && s.front() <= '9') {
        std::size_t n = 0;
        while (n < s.size() && s[n] >= '0' && s[n] <= '9')
            ++n;
        if (n == s.size() || IsBlankChar(s[n]))
            return n;
        return s[n] == ':' ? n + 1 : 0;
    }
    std::string_view rest;
    std::string_view word = TakeWord(s, rest);
    if (word.empty() || (word.front() >= '0' && word.front() <= '9') || word.front() == '_')
        return 0;
    if (word.size() >= s.size() || s[word.size()] != ':')
        return 0;
    if (word.size() + 1 < s.size() && s[word.size() + 1] == '=')
        return 0;
    return IsStatementWord(word) ? 0 : word.size() + 1;
}

// Pops down to the innermost block of `kind`, taking it too; false (and
// nothing popped) when none is open.
bool CloseBlock(BlockStack& stack, Block kind) {
    auto it = std::find(stack.rbegin(), stack.rend(), kind);
    if (it == stack.rend())
        return false;
    stack.erase(std::next(it).base(), stack.end());
    return true;
}

std::string_view AfterModifiers(std::string_view s) {
    for (;;) {
        std::string_view rest;
        std::string_view word = TakeWord(s, rest);
        if (!(Is(word, "Public") || Is(word, "Private") || Is(word, "Friend") ||
              Is(word, "Static") || Is(word, "Global")))
            return s;
        s = rest;
    }
}

bool StartsProcedure(std::string_view statement) {
    std::string_view rest;
    std::string_view word = TakeWord(AfterModifiers(statement), rest);
    if (Is(word, "Sub") || Is(word, "Function"))
        return !rest.empty();
    if (!Is(word, "Property"))
        return false;
    std::string_view kind = TakeWord(rest, rest);
    return Is(kind, "Get") || Is(kind, "Let") || Is(kind, "Set");
}

bool StartsTypeOrEnum(std::string_view statement) {
    std::string_view rest;
    std::string_view word = TakeWord(AfterModifiers(statement), rest);
    return (Is(word, "Type") || Is(word, "Enum")) && !rest.empty() && IsWordChar(rest.front());
}

std::size_t NextVariables(std::string_view rest) {
    std::size_t count = 1;
    int depth = 0;
    for (char c : rest) {
        if (c == '\'')
            break;
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth == 0)
            ++count;
    }
    return count;
}

// Block structure keywords: a statement starting with any other word
// changes no level, so a line of one such statement needs no closer look.
bool IsBlockWord(std::string_view word) {
    auto any = [&](std::initializer_list<std::string_view> words) {
        for (std::string_view k : words)
            if (Is(word, k))
                return true;
        return false;
    };
    switch (word.size()) {
    case 2:
        return any({"If", "Do"});
    case 3:
        return any({"End", "For", "Sub"});
    case 4:
        return any({"Else", "Next", "Loop", "Wend", "With", "Case", "Type", "Enum"});
    case 5:
        return any({"EndIf", "While"});
    case 6:
        return any({"ElseIf", "Select", "Public", "Friend", "Static", "Global"});
    case 7:
        return any({"Private"});
    case 8:
        return any({"Function", "Property"});
    default:
        return false;
    }
}

constexpr std::size_t kOutBlock = std::size_t{1} << 18; // output is handed on in pieces of this size

} // namespace

class CodeFormatter::Impl {
public:
    Impl(const FormatOptions& options, Sink sink, bool keepAttributeLines)
        : width_(std::max(options.width, 0)), keepAttributeLines_(keepAttributeLines),
          sink_(std::move(sink)) {
        out_.reserve(2 * kOutBlock);
    }

    void Lines(std::string_view bytes);
    void Finish(std::string_view last);

private:
    struct Physical {
        std::string_view text; // without its line end
        std::string_view end;  // "\r\n", "\n" or nothing
    };

    // Deeper blocks than any real module has stay at this level, so a
    // crafted nest cannot make the output grow with the square of its depth.
    static constexpr std::size_t kMaxLevels = 64;
    std::int64_t Indent() const {
        return static_cast<std::int64_t>(std::min(stack_.size(), kMaxLevels)) * width_;
    }
    void Line(std::string_view text, std::string_view end);
    void Group();
    void Hold();
    void Directive(std::string_view line);
    std::optional<std::int64_t> Statements(std::string_view s);
    std::optional<std::int64_t> Statement(std::string_view s, bool& stop);
    void Emit(const std::vector<Physical>& lines, std::int64_t indent);

    // Output: lines the input already holds as they should be are copied
    // from it in runs; the rest is built in out_.
    void Copy(std::string_view text, std::string_view end) {
        if (!run_.empty() && run_.data() + run_.size() == text.data()) {
            run_ = std::string_view(run_.data(), run_.size() + text.size() + end.size());
            return;
        }
        FlushRun();
        run_ = std::string_view(text.data(), text.size() + end.size());
    }
    void FlushRun() {
        if (run_.empty())
            return;
        if (run_.size() >= kOutBlock / 4) {
            Flush();
            sink_(run_);
        } else {
            out_.append(run_);
            FlushIfFull();
        }
        run_ = {};
    }
    void Spaces(std::int64_t n) {
        while (n > 0) {
            std::size_t piece = static_cast<std::size_t>(std::min<std::int64_t>(n, kOutBlock));
            out_.append(piece, ' ');
            n -= static_cast<std::int64_t>(piece);
            FlushIfFull();
        }
    }
    void FlushIfFull() {
        if (out_.size() >= kOutBlock)
            Flush();
    }
    void Flush() {
        if (!out_.empty())
            sink_(out_);
        out_.clear();
    }

    struct Conditional {
        BlockStack atIf;
        std::optional<BlockStack> firstBranchEnd;
    };

    int width_;
    bool keepAttributeLines_;
    Sink sink_;
    BlockStack stack_;
    std::vector<Conditional> conditionals_;
    std::string out_;
    std::string_view run_;
    // The physical lines of the statement being read; those from earlier
    // pieces of input are kept in held_ (a deque: its strings never move).
    std::vector<Physical> group_;
    std::deque<std::string> held_;
    std::size_t heldLines_ = 0;
    std::string joined_;
};

void CodeFormatter::Impl::Directive(std::string_view line) {
    std::string_view rest;
    std::string_view word = TakeWord(SkipBlanks(line.substr(1)), rest);
    if (Is(word, "If")) {
        conditionals_.push_back({stack_, std::nullopt});
    } else if (Is(word, "ElseIf") || Is(word, "Else")) {
        // Each branch starts from where the first one did: the branches are
        // alternatives, often two headers of one procedure.
        if (!conditionals_.empty()) {
            Conditional& c = conditionals_.back();
            if (!c.firstBranchEnd)
                c.firstBranchEnd = stack_;
            stack_ = c.atIf;
        }
    } else if (Is(word, "End") || Is(word, "EndIf")) {
        if (!conditionals_.empty()) {
            if (conditionals_.back().firstBranchEnd)
                stack_ = *conditionals_.back().firstBranchEnd;
            conditionals_.pop_back();
        }
    }
}

// Applies one statement's blocks; gives the line's indent when this
// statement decides it (opening, closing or middle lines).
std::optional<std::int64_t> CodeFormatter::Impl::Statement(std::string_view s, bool& stop) {
    std::string_view rest;
    std::string_view word = TakeWord(s, rest);
    auto open = [&](Block kind) {
        std::int64_t at = Indent();
        stack_.push_back(kind);
        return at;
    };
    auto close = [&](Block kind) -> std::optional<std::int64_t> {
        CloseBlock(stack_, kind);
        return Indent();
    };
    if (Is(word, "If")) {
        // A one-line If holds the rest of the line.
        stop = true;
        if (IfOpensBlock(rest))
            return open(Block::If);
        return std::nullopt;
    }
    if (Is(word, "ElseIf") || Is(word, "Else")) {
        if (!CloseBlock(stack_, Block::If))
            return std::nullopt;
        std::int64_t at = Indent();
        stack_.push_back(Block::If);
        return at;
    }
    if (Is(word, "EndIf"))
        return close(Block::If);
    if (Is(word, "End")) {
        std::string_view what = TakeWord(rest, rest);
        if (Is(what, "If"))
            return close(Block::If);
        if (Is(what, "Select"))
            return close(Block::Select);
        if (Is(what, "With"))
            return close(Block::With);
        if (Is(what, "Type") || Is(what, "Enum"))
            return close(Block::TypeOrEnum);
        if (Is(what, "Sub") || Is(what, "Function") || Is(what, "Property")) {
            stack_.clear();
            return 0;
        }
        return std::nullopt;
    }
    if (Is(word, "Select")) {
        std::string_view second;
        if (Is(TakeWord(rest, second), "Case"))
            return open(Block::Select);
        return std::nullopt;
    }
    if (Is(word, "Case")) {
        auto it = std::find_if(stack_.rbegin(), stack_.rend(),
                               [](Block b) { return b == Block::Case || b == Block::Select; });
        if (it == stack_.rend())
            return std::nullopt;
        stack_.erase(it.base(), stack_.end());
        if (stack_.back() == Block::Case)
            stack_.pop_back();
        return open(Block::Case);
    }
    if (Is(word, "For"))
        return open(Block::For);
    if (Is(word, "Next")) {
        std::size_t n = NextVariables(rest);
        for (std::size_t i = 0; i < n; ++i)
            CloseBlock(stack_, Block::For);
        return Indent();
    }
    if (Is(word, "Do"))
        return open(Block::Do);
    if (Is(word, "Loop"))
        return close(Block::Do);
    if (Is(word, "While"))
        return open(Block::While);
    if (Is(word, "Wend"))
        return close(Block::While);
    if (Is(word, "With"))
        return open(Block::With);
    if (StartsProcedure(s)) {
        // Procedures do not nest: whatever a faulty one left open ends here.
        stack_.clear();
        return open(Block::Procedure);
    }
    if (StartsTypeOrEnum(s))
        return open(Block::TypeOrEnum);
    return std::nullopt;
}

// The statements of one line in turn; the first that decides the line's
// indent wins, later ones only change the levels after it.
std::optional<std::int64_t> CodeFormatter::Impl::Statements(std::string_view s) {
    std::optional<std::int64_t> indent;
    bool first = true;
    for (s = SkipBlanks(s); !s.empty() && !IsComment(s); s = SkipBlanks(s)) {
        bool stop = false;
        std::string_view rest;
        std::string_view word = TakeWord(s, rest);
        std::optional<std::int64_t> at;
        if (Is(word, "Else") && !rest.empty() && rest.front() != ':' && !IsComment(rest)) {
            // "Else x = 1": the Else, then its statement.
            at = Statement(word, stop);
            s = rest;
        } else if (Is(word, "If")) {
            at = Statement(s, stop);
        } else {
            bool comment = false;
            std::size_t end = StatementEnd(s, comment);
            at = Statement(s.substr(0, end), stop);
            s = end < s.size() && !comment ? s.substr(end + 1) : std::string_view();
        }
        if (first)
            indent = at;
        first = false;
        if (stop)
            break;
    }
    return indent;
}

void CodeFormatter::Impl::Emit(const std::vector<Physical>& lines, std::int64_t indent) {
    FlushRun();
    indent = std::max<std::int64_t>(indent, 0);
    std::int64_t firstColumn = LeadingColumn(lines.front().text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && keepAttributeLines_ && IsAttributeLine(lines[i].text)) {
            out_.append(lines[i].text);
            out_.append(lines[i].end);
            continue;
        }
        std::string_view text = TrimRightBlanks(SkipBlanks(lines[i].text));
        std::int64_t column = indent;
        if (i > 0) {
            // A continuation keeps its place relative to its statement; one
            // that stood left of it goes one level in under it.
            std::int64_t own = LeadingColumn(lines[i].text);
            column = own > firstColumn ? own + (indent - firstColumn) : indent + width_;
        }
        if (!text.empty())
            Spaces(column);
        out_.append(text);
        out_.append(lines[i].end);
        FlushIfFull();
    }
}

// A statement's physical lines, read as one line.
void CodeFormatter::Impl::Group() {
    joined_.clear();
    for (const Physical& p : group_) {
        std::string_view t = TrimRightBlanks(p.text);
        if (Continues(t))
            t = TrimRightBlanks(t.substr(0, t.size() - 1));
        joined_.append(t);
        joined_.push_back(' ');
    }
    std::string_view s = SkipBlanks(joined_);
    std::int64_t indent = Indent();
    if (s.empty() || s.front() == '\'') {
        // Blank lines and comments stand at the level they are in.
    } else if (s.front() == '#') {
        Directive(s);
        indent = 0;
    } else if (std::size_t label = LabelLength(s)) {
        Statements(s.substr(label));
        indent = 0;
    } else if (std::optional<std::int64_t> at = Statements(s)) {
        indent = *at;
    }
    Emit(group_, indent);
    group_.clear();
    held_.clear();
    heldLines_ = 0;
}

void CodeFormatter::Impl::Line(std::string_view text, std::string_view end) {
    if (!group_.empty()) {
        group_.push_back({text, end});
        if (!Continues(text))
            Group();
        return;
    }
    if (!text.empty() && text.front() == 'A' && IsAttributeLine(text)) {
        Copy(text, end);
        return;
    }
    std::size_t lead = 0;
    std::int64_t column = 0;
    bool spaces = true;
    for (; lead < text.size(); ++lead) {
        if (text[lead] == ' ') {
            ++column;
        } else if (text[lead] == '\t') {
            column = (column / 4 + 1) * 4;
            spaces = false;
        } else {
            break;
        }
    }
    std::size_t stop = text.size();
    while (stop > lead && IsBlankChar(text[stop - 1]))
        --stop;
    const std::string_view s = text.substr(lead, stop - lead);
    const bool continues = stop >= 2 && text[stop - 1] == '_' && IsBlankChar(text[stop - 2]);
    // Most lines are one statement that opens and closes nothing: no label,
    // directive or second statement (no colon), and no block word first.
    // They stand at the current level, which they leave as it is.
    bool plain = s.empty() || s.front() == '\'';
    if (!plain && !continues && s.front() != '#' && !(s.front() >= '0' && s.front() <= '9') &&
        std::memchr(s.data(), ':', s.size()) == nullptr) {
        std::size_t n = 0;
        while (n < s.size() && IsWordChar(s[n]))
            ++n;
        plain = !IsBlockWord(s.substr(0, n));
    }
    if (!plain || continues) {
        group_.push_back({text, end});
        if (!continues)
            Group();
        return;
    }
    const std::int64_t indent = Indent();
    if (s.empty() ? text.empty() : spaces && column == indent && stop == text.size()) {
        Copy(text, end);
        return;
    }
    FlushRun();
    if (!s.empty()) {
        Spaces(indent);
        out_.append(s);
    }
    out_.append(end);
    FlushIfFull();
}

// The lines of a statement not yet ended are copied, as the piece of input
// they are in goes away.
void CodeFormatter::Impl::Hold() {
    for (; heldLines_ < group_.size(); ++heldLines_) {
        Physical& p = group_[heldLines_];
        std::string& copy = held_.emplace_back(p.text);
        copy.append(p.end);
        p = {std::string_view(copy).substr(0, p.text.size()),
             std::string_view(copy).substr(p.text.size())};
    }
}

void CodeFormatter::Impl::Lines(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const void* found = std::memchr(p + pos, '\n', bytes.size() - pos);
        std::size_t lf = found ? static_cast<std::size_t>(static_cast<const char*>(found) - p)
                               : bytes.size();
        std::size_t next = found ? lf + 1 : bytes.size();
        std::size_t textEnd = found && lf > pos && p[lf - 1] == '\r' ? lf - 1 : lf;
        Line(bytes.substr(pos, textEnd - pos), bytes.substr(textEnd, next - textEnd));
        pos = next;
    }
    FlushRun();
    Hold();
}

void CodeFormatter::Impl::Finish(std::string_view last) {
    if (!last.empty())
        Lines(last);
    // A statement continued past the last line ends with the code.
    if (!group_.empty())
        Group();
    FlushRun();
    Flush();
}

CodeFormatter::CodeFormatter(const FormatOptions& options, Sink sink, bool keepAttributeLines)
    : impl_(std::make_unique<Impl>(options, std::move(sink), keepAttributeLines)) {}

CodeFormatter::~CodeFormatter() = default;

void CodeFormatter::Lines(std::string_view lines) {
    impl_->Lines(lines);
}

void CodeFormatter::Finish(std::string_view last) {
    impl_->Finish(last);
}

std::string FormatCode(std::string_view code, const FormatOptions& options) {
    std::string out;
    out.reserve(code.size() + code.size() / 8);
    CodeFormatter formatter(options, [&](std::string_view piece) { out.append(piece); });
    formatter.Finish(code);
    return out;
}

std::string FormatModule(std::string_view fileBytes, const FormatOptions& options) {
    std::optional<std::size_t> start = CodeStart(fileBytes, false);
    if (!start)
        return std::string(fileBytes);
    std::string out(fileBytes.substr(0, *start));
    out += FormatCode(fileBytes.substr(*start), options);
    return out;
}

} // namespace tk
