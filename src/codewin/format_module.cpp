#include "codewin/format_module.h"

#include "text/code_part.h"
#include "text/crlf_scan.h"
#include "text/strings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

namespace {

enum class Block { Procedure, TypeOrEnum, If, Select, Case, For, Do, While, With };

using BlockStack = std::vector<Block>;

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

constexpr std::array<bool, 256> kWordChars = [] {
    std::array<bool, 256> t{};
    for (int u = 0; u < 256; ++u)
        t[u] = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
               u == '_' || u >= 0xC0;
    return t;
}();

bool IsWordChar(char c) {
    return kWordChars[static_cast<unsigned char>(c)];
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

std::size_t WordLength(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && IsWordChar(s[n]))
        ++n;
    return n;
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

// The words the formatter looks for, told apart in one pass over the word.
enum class Keyword : std::uint8_t {
    Other,
    If,
    ElseIf,
    Else,
    EndIf,
    End,
    Select,
    Case,
    For,
    Next,
    Do,
    Loop,
    While,
    Wend,
    With,
    Modifier, // Public, Private, Friend, Static, Global
    Sub,
    Function,
    Property,
    Type,
    Enum,
    Rem,
    Get,
    Let,
    Set,
};

// Up to eight bytes in one number, the first lowest.
constexpr std::uint64_t Packed(std::string_view word) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < word.size(); ++i)
        v |= std::uint64_t{static_cast<unsigned char>(word[i])} << (8 * i);
    return v;
}

struct KeywordEntry {
    std::string_view word; // upper case
    Keyword keyword;
};

constexpr KeywordEntry kKeywords[] = {
    {"IF", Keyword::If},
    {"DO", Keyword::Do},
    {"END", Keyword::End},
    {"FOR", Keyword::For},
    {"SUB", Keyword::Sub},
    {"REM", Keyword::Rem},
    {"GET", Keyword::Get},
    {"LET", Keyword::Let},
    {"SET", Keyword::Set},
    {"ELSE", Keyword::Else},
    {"NEXT", Keyword::Next},
    {"LOOP", Keyword::Loop},
    {"WEND", Keyword::Wend},
    {"WITH", Keyword::With},
    {"CASE", Keyword::Case},
    {"TYPE", Keyword::Type},
    {"ENUM", Keyword::Enum},
    {"ENDIF", Keyword::EndIf},
    {"WHILE", Keyword::While},
    {"ELSEIF", Keyword::ElseIf},
    {"SELECT", Keyword::Select},
    {"PUBLIC", Keyword::Modifier},
    {"FRIEND", Keyword::Modifier},
    {"STATIC", Keyword::Modifier},
    {"GLOBAL", Keyword::Modifier},
    {"PRIVATE", Keyword::Modifier},
    {"FUNCTION", Keyword::Function},
    {"PROPERTY", Keyword::Property},
};

// The keywords in a table of 64 slots found by one multiplication. The
// multiplier gives each keyword its own slot; it was found by trying the
// outputs of a 64-bit LCG in turn (the 2,591st worked). A search at compile
// time takes more steps than every compiler allows, so the multiplier is
// written here and checked below: a keyword added that clashes fails the
// build.
struct KeywordTable {
    std::uint64_t multiplier = 0;
    std::array<std::uint64_t, 64> packed{}; // 0: an empty slot
    std::array<Keyword, 64> keyword{};
    bool everyKeywordHasItsSlot = true;

    static constexpr unsigned Slot(std::uint64_t v, std::uint64_t multiplier) {
        return static_cast<unsigned>((v * multiplier) >> 58);
    }
};

constexpr KeywordTable kKeywordTable = [] {
    KeywordTable t;
    t.multiplier = 0xb438a4c5d81f733f;
    for (const KeywordEntry& e : kKeywords) {
        unsigned slot = KeywordTable::Slot(Packed(e.word), t.multiplier);
        t.everyKeywordHasItsSlot = t.everyKeywordHasItsSlot && t.packed[slot] == 0;
        t.packed[slot] = Packed(e.word);
        t.keyword[slot] = e.keyword;
    }
    return t;
}();
static_assert(kKeywordTable.everyKeywordHasItsSlot,
              "two keywords share a slot: find another multiplier");

// Each byte upper case where it is a word character, NUL where it is not.
constexpr std::array<char, 256> kUpperWordChars = [] {
    std::array<char, 256> t{};
    for (int u = 0; u < 256; ++u)
        t[u] = kWordChars[u] ? case_tables::kUpper[u] : '\0';
    return t;
}();

Keyword KeywordPacked(std::uint64_t v, std::size_t n) {
    const unsigned slot = KeywordTable::Slot(v, kKeywordTable.multiplier);
    return n >= 2 && kKeywordTable.packed[slot] == v ? kKeywordTable.keyword[slot] : Keyword::Other;
}

#if defined(__SSE2__)
// FirstKeyword on 16 readable bytes at `p`, all looked at at once.
Keyword FirstKeyword16(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto within = [&](__m128i x, char low, char high) { // signed bytes: ASCII only
        return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(static_cast<char>(low - 1))),
                             _mm_cmplt_epi8(x, _mm_set1_epi8(static_cast<char>(high + 1))));
    };
    const __m128i lower = within(v, 'a', 'z');
    const __m128i letter = _mm_or_si128(lower, within(v, 'A', 'Z'));
    const __m128i digit = within(v, '0', '9');
    const __m128i underscore = _mm_cmpeq_epi8(v, _mm_set1_epi8('_'));
    // 0xC0 to 0xFF, as signed bytes -64 to -1.
    const __m128i high = _mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(0xBF)));
    const __m128i highAndNegative = _mm_and_si128(high, _mm_cmplt_epi8(v, _mm_setzero_si128()));
    const __m128i word =
        _mm_or_si128(_mm_or_si128(letter, digit), _mm_or_si128(underscore, highAndNegative));
    const unsigned wordBits = static_cast<unsigned>(_mm_movemask_epi8(word));
    const unsigned n = static_cast<unsigned>(__builtin_ctz(~wordBits));
    if (n < 2 || n > 8)
        return Keyword::Other;
    // A keyword is ASCII: a word with a byte above it is none.
    if (static_cast<unsigned>(_mm_movemask_epi8(v)) & ((1u << n) - 1))
        return Keyword::Other;
    const __m128i upper = _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
    std::uint64_t packed = static_cast<std::uint64_t>(_mm_cvtsi128_si64(upper));
    if (n < 8)
        packed &= (std::uint64_t{1} << (8 * n)) - 1;
    return KeywordPacked(packed, n);
}
#endif

// The keyword `s` starts with: its word (the run of word characters at its
// start) looked at no further than a keyword can be long. Words of
// different lengths never pack alike: no word holds a NUL.
Keyword FirstKeyword(std::string_view s) {
#if defined(__SSE2__)
    if (s.size() >= 16)
        return FirstKeyword16(s.data());
#endif
    std::uint64_t v = 0;
    std::size_t n = 0;
    for (; n < s.size(); ++n) {
        const char up = kUpperWordChars[static_cast<unsigned char>(s[n])];
        if (up == '\0')
            break;
        if (n == 8)
            return Keyword::Other;
        v |= std::uint64_t{static_cast<unsigned char>(up)} << (8 * n);
    }
    return KeywordPacked(v, n);
}

Keyword KeywordOf(std::string_view word) {
    return FirstKeyword(word);
}

bool IsComment(std::string_view s) {
    if (!s.empty() && s.front() == '\'')
        return true;
    std::string_view rest;
    return KeywordOf(TakeWord(s, rest)) == Keyword::Rem;
}

// A line's leading blanks: how many, the column they reach (a tab goes to
// the next multiple of 4, the old IDE's tab width), and whether they are
// all spaces.
struct Leading {
    std::size_t blanks = 0;
    std::int64_t column = 0;
    bool spaces = true;
};

Leading LeadingBlanks(std::string_view s) {
    Leading lead;
    // Indents are mostly spaces, often deep on continued lines: sixteen
    // looked at at a time.
#if defined(__SSE2__)
    while (lead.blanks + 16 <= s.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + lead.blanks));
        const unsigned spaceBits =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
        const unsigned n = static_cast<unsigned>(__builtin_ctz(~spaceBits | 0x10000u));
        lead.blanks += n;
        lead.column += n;
        if (n < 16)
            break;
    }
#endif
    for (; lead.blanks < s.size(); ++lead.blanks) {
        if (s[lead.blanks] == ' ') {
            ++lead.column;
        } else if (s[lead.blanks] == '\t') {
            lead.column = (lead.column / 4 + 1) * 4;
            lead.spaces = false;
        } else {
            break;
        }
    }
    return lead;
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

// The bytes StatementEnd stops at.
constexpr std::array<bool, 256> kStatementMarks = [] {
    std::array<bool, 256> t{};
    for (char c : std::string_view("\"#':"))
        t[static_cast<unsigned char>(c)] = true;
    return t;
}();

// Where the statement that starts `s` ends: at a ":" that separates
// statements (not inside a string or date, not ":="), at a comment, or at
// the end. `comment` tells whether a comment ends it.

std::size_t StatementEnd(std::string_view s, bool& comment) {
    comment = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (!kStatementMarks[static_cast<unsigned char>(c)])
            continue;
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
            std::size_t n = WordLength(statement.substr(i));
            if (n == 4 && Is(statement.substr(i, 4), "Then")) {
                std::string_view rest = SkipBlanks(statement.substr(i + 4));
                return rest.empty() || IsComment(rest);
            }
            i += n;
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
        if (KeywordOf(word) != Keyword::Modifier)
            return s;
        s = rest;
    }
}

enum class Opens { Nothing, Procedure, TypeOrEnum };

// What a statement starting with a modifier, Sub, Function, Property, Type
// or Enum opens.
Opens DeclarationOpens(std::string_view statement) {
    std::string_view rest;
    Keyword keyword = KeywordOf(TakeWord(AfterModifiers(statement), rest));
    switch (keyword) {
    case Keyword::Sub:
    case Keyword::Function:
        return rest.empty() ? Opens::Nothing : Opens::Procedure;
    case Keyword::Property: {
        Keyword kind = KeywordOf(TakeWord(rest, rest));
        return kind == Keyword::Get || kind == Keyword::Let || kind == Keyword::Set
                   ? Opens::Procedure
                   : Opens::Nothing;
    }
    case Keyword::Type:
    case Keyword::Enum:
        return !rest.empty() && IsWordChar(rest.front()) ? Opens::TypeOrEnum : Opens::Nothing;
    default:
        return Opens::Nothing;
    }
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
bool IsBlockWord(Keyword keyword) {
    return !(keyword == Keyword::Other || keyword == Keyword::Rem || keyword == Keyword::Get ||
             keyword == Keyword::Let || keyword == Keyword::Set);
}

constexpr std::size_t kOutBlock = std::size_t{1}
                                  << 18; // output is handed on in pieces of this size

} // namespace

class CodeFormatter::Impl {
public:
    Impl(const FormatOptions& options, Sink sink, bool keepAttributeLines)
        : width_(std::max(options.width, 0)), keepAttributeLines_(keepAttributeLines),
          sink_(std::move(sink)), out_(std::make_unique_for_overwrite<char[]>(kOutCapacity)) {}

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
    // What a line may hold that can end a statement.
    struct Marks {
        bool colon = false;
        bool apostrophe = false;
    };
    void Ended(std::string_view bytes, std::size_t start, std::size_t lf, Marks marks);
    void Line(std::string_view text, std::string_view end, Marks marks);
    std::int64_t Decide(std::string_view s, bool oneStatement);
    void Group();
    void Hold();
    void Directive(std::string_view line);
    std::optional<std::int64_t> Statements(std::string_view s, bool oneStatement);
    std::optional<std::int64_t> Statement(std::string_view s, Keyword keyword,
                                          std::string_view rest, bool& stop);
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
            Put(run_);
            FlushIfFull();
        }
        run_ = {};
    }
    void Put(std::string_view bytes) {
        // An empty view may have no data at all, which memcpy must not see.
        if (bytes.empty())
            return;
        if (bytes.size() > kOutCapacity - used_) {
            Flush();
            if (bytes.size() >= kOutBlock) {
                sink_(bytes);
                return;
            }
        }
        std::memcpy(out_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void Spaces(std::int64_t n) {
        while (n > 0) {
            if (used_ == kOutCapacity)
                Flush();
            std::size_t piece =
                static_cast<std::size_t>(std::min<std::int64_t>(n, kOutCapacity - used_));
            std::memset(out_.get() + used_, ' ', piece);
            used_ += piece;
            n -= static_cast<std::int64_t>(piece);
        }
    }
    void FlushIfFull() {
        if (used_ >= kOutBlock)
            Flush();
    }
    void Flush() {
        if (used_ > 0)
            sink_(std::string_view(out_.get(), used_));
        used_ = 0;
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
    static constexpr std::size_t kOutCapacity = 2 * kOutBlock;
    std::unique_ptr<char[]> out_;
    std::size_t used_ = 0;
    std::string_view run_;
    // The physical lines of the statement being read; those from earlier
    // pieces of input are kept in held_ (a deque: its strings never move).
    std::vector<Physical> group_;
    Marks groupMarks_; // what its lines may hold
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
// statement decides it (opening, closing or middle lines). `keyword` is its
// first word's, `rest` what follows that word, blanks skipped.
std::optional<std::int64_t> CodeFormatter::Impl::Statement(std::string_view s, Keyword keyword,
                                                           std::string_view rest, bool& stop) {
    auto open = [&](Block kind) {
        std::int64_t at = Indent();
        stack_.push_back(kind);
        return at;
    };
    auto close = [&](Block kind) -> std::optional<std::int64_t> {
        CloseBlock(stack_, kind);
        return Indent();
    };
    switch (keyword) {
    case Keyword::If:
        // A one-line If holds the rest of the line.
        stop = true;
        if (IfOpensBlock(rest))
            return open(Block::If);
        return std::nullopt;
    case Keyword::ElseIf:
    case Keyword::Else: {
        if (!CloseBlock(stack_, Block::If))
            return std::nullopt;
        std::int64_t at = Indent();
        stack_.push_back(Block::If);
        return at;
    }
    case Keyword::EndIf:
        return close(Block::If);
    case Keyword::End:
        switch (KeywordOf(TakeWord(rest, rest))) {
        case Keyword::If:
            return close(Block::If);
        case Keyword::Select:
            return close(Block::Select);
        case Keyword::With:
            return close(Block::With);
        case Keyword::Type:
        case Keyword::Enum:
            return close(Block::TypeOrEnum);
        case Keyword::Sub:
        case Keyword::Function:
        case Keyword::Property:
            stack_.clear();
            return 0;
        default:
            return std::nullopt;
        }
    case Keyword::Select: {
        std::string_view second;
        if (KeywordOf(TakeWord(rest, second)) == Keyword::Case)
            return open(Block::Select);
        return std::nullopt;
    }
    case Keyword::Case: {
        auto it = std::find_if(stack_.rbegin(), stack_.rend(),
                               [](Block b) { return b == Block::Case || b == Block::Select; });
        if (it == stack_.rend())
            return std::nullopt;
        stack_.erase(it.base(), stack_.end());
        if (stack_.back() == Block::Case)
            stack_.pop_back();
        return open(Block::Case);
    }
    case Keyword::For:
        return open(Block::For);
    case Keyword::Next: {
        std::size_t n = NextVariables(rest);
        for (std::size_t i = 0; i < n; ++i)
            CloseBlock(stack_, Block::For);
        return Indent();
    }
    case Keyword::Do:
        return open(Block::Do);
    case Keyword::Loop:
        return close(Block::Do);
    case Keyword::While:
        return open(Block::While);
    case Keyword::Wend:
        return close(Block::While);
    case Keyword::With:
        return open(Block::With);
    case Keyword::Modifier:
    case Keyword::Sub:
    case Keyword::Function:
    case Keyword::Property:
    case Keyword::Type:
    case Keyword::Enum:
        switch (DeclarationOpens(s)) {
        case Opens::Procedure:
            // Procedures do not nest: whatever a faulty one left open ends here.
            stack_.clear();
            return open(Block::Procedure);
        case Opens::TypeOrEnum:
            return open(Block::TypeOrEnum);
        case Opens::Nothing:
            return std::nullopt;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The statements of one line in turn; the first that decides the line's
// indent wins, later ones only change the levels after it.
// `oneStatement`: `s` holds no colon and no apostrophe, so nothing ends a
// statement before its end.
std::optional<std::int64_t> CodeFormatter::Impl::Statements(std::string_view s, bool oneStatement) {
    std::optional<std::int64_t> indent;
    bool first = true;
    for (s = SkipBlanks(s); !s.empty() && s.front() != '\''; s = SkipBlanks(s)) {
        bool stop = false;
        std::string_view rest;
        std::string_view word = TakeWord(s, rest);
        const Keyword keyword = KeywordOf(word);
        if (keyword == Keyword::Rem)
            break;
        std::optional<std::int64_t> at;
        if (keyword == Keyword::Else && !rest.empty() && rest.front() != ':' && !IsComment(rest)) {
            // "Else x = 1": the Else, then its statement.
            at = Statement(word, keyword, {}, stop);
            s = rest;
        } else if (keyword == Keyword::If) {
            at = Statement(s, keyword, rest, stop);
        } else {
            bool comment = false;
            std::size_t end = oneStatement ? s.size() : StatementEnd(s, comment);
            // The statement's words end where it does; its first word
            // always lies before that end.
            std::size_t restAt = std::min(static_cast<std::size_t>(rest.data() - s.data()), end);
            at = Statement(s.substr(0, end), keyword, s.substr(restAt, end - restAt), stop);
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
    std::int64_t firstColumn = LeadingBlanks(lines.front().text).column;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && keepAttributeLines_ && IsAttributeLine(lines[i].text)) {
            Put(lines[i].text);
            Put(lines[i].end);
            continue;
        }
        const Leading lead = LeadingBlanks(lines[i].text);
        std::string_view text = TrimRightBlanks(lines[i].text.substr(lead.blanks));
        std::int64_t column = indent;
        if (i > 0) {
            // A continuation keeps its place relative to its statement; one
            // that stood left of it goes one level in under it.
            std::int64_t own = lead.column;
            column = own > firstColumn ? own + (indent - firstColumn) : indent + width_;
        }
        if (!text.empty())
            Spaces(column);
        Put(text);
        Put(lines[i].end);
        FlushIfFull();
    }
}

// The indent of a line that holds the statements `s` (blanks cut from its
// start), the levels after it applied.
std::int64_t CodeFormatter::Impl::Decide(std::string_view s, bool oneStatement) {
    std::int64_t indent = Indent();
    if (s.empty() || s.front() == '\'') {
        // Blank lines and comments stand at the level they are in.
    } else if (s.front() == '#') {
        Directive(s);
        indent = 0;
    } else if (std::size_t label = LabelLength(s)) {
        Statements(s.substr(label), oneStatement);
        indent = 0;
    } else if (std::optional<std::int64_t> at = Statements(s, oneStatement)) {
        indent = *at;
    }
    return indent;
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
    Emit(group_, Decide(SkipBlanks(joined_), !groupMarks_.colon && !groupMarks_.apostrophe));
    group_.clear();
    if (heldLines_ > 0) {
        held_.clear();
        heldLines_ = 0;
    }
}

// One physical line; `colon` tells whether it may hold a colon.
void CodeFormatter::Impl::Line(std::string_view text, std::string_view end, Marks marks) {
    if (!group_.empty()) {
        group_.push_back({text, end});
        groupMarks_ = {groupMarks_.colon || marks.colon,
                       groupMarks_.apostrophe || marks.apostrophe};
        if (!Continues(text))
            Group();
        return;
    }
    if (!text.empty() && text.front() == 'A' && IsAttributeLine(text)) {
        Copy(text, end);
        return;
    }
    const Leading leading = LeadingBlanks(text);
    const std::size_t lead = leading.blanks;
    const std::int64_t column = leading.column;
    const bool spaces = leading.spaces;
    std::size_t stop = text.size();
    while (stop > lead && IsBlankChar(text[stop - 1]))
        --stop;
    if (stop >= 2 && text[stop - 1] == '_' && IsBlankChar(text[stop - 2])) {
        // The statement goes on in the next line.
        group_.push_back({text, end});
        groupMarks_ = marks;
        return;
    }
    // A line read alone needs no joining: blanks after it change nothing.
    const std::string_view s = text.substr(lead, stop - lead);
    std::int64_t indent;
    // Most lines are one statement that opens and closes nothing: no label,
    // directive or second statement (no colon), and no block word first.
    // They stand at the current level, which they leave as it is.
    if (s.empty() || s.front() == '\'' ||
        (!marks.colon && s.front() != '#' && !(s.front() >= '0' && s.front() <= '9') &&
         !IsBlockWord(FirstKeyword(s)))) {
        indent = Indent();
    } else {
        indent = std::max<std::int64_t>(Decide(s, !marks.colon && !marks.apostrophe), 0);
    }
    if (s.empty() ? text.empty() : spaces && column == indent && stop == text.size()) {
        Copy(text, end);
        return;
    }
    FlushRun();
    if (!s.empty()) {
        Spaces(indent);
        Put(s);
    }
    Put(end);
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

void CodeFormatter::Impl::Ended(std::string_view bytes, std::size_t start, std::size_t lf,
                                Marks marks) {
    const bool crlf = lf > start && bytes[lf - 1] == '\r';
    const std::size_t textEnd = crlf ? lf - 1 : lf;
    Line(bytes.substr(start, textEnd - start), bytes.substr(textEnd, lf + 1 - textEnd), marks);
}

void CodeFormatter::Impl::Lines(std::string_view bytes) {
    const char* p = bytes.data();
    // Line feeds, colons and apostrophes are found 64 bytes at a time: a
    // line then costs neither a search for its end nor one for where its
    // statements end.
    std::size_t start = 0;
    Marks marks; // in the part of the current line before `base`
    std::size_t base = 0;
    for (; base + 64 <= bytes.size(); base += 64) {
        const std::uint64_t lf = BytesIn64(p + base, '\n');
        const std::uint64_t colons = BytesIn64(p + base, ':');
        const std::uint64_t apostrophes = BytesIn64(p + base, '\'');
        std::uint64_t from = ~std::uint64_t{0}; // this block's bits of the current line
        for (std::uint64_t ends = lf; ends != 0; ends &= ends - 1) {
            const unsigned at = static_cast<unsigned>(__builtin_ctzll(ends));
            const std::uint64_t before = from & ((std::uint64_t{1} << at) - 1);
            Ended(bytes, start, base + at,
                  {marks.colon || (colons & before) != 0,
                   marks.apostrophe || (apostrophes & before) != 0});
            start = base + at + 1;
            marks = {};
            from = at == 63 ? 0 : ~std::uint64_t{0} << (at + 1);
        }
        marks.colon = marks.colon || (colons & from) != 0;
        marks.apostrophe = marks.apostrophe || (apostrophes & from) != 0;
    }
    for (std::size_t i = base; i < bytes.size(); ++i) {
        if (p[i] == '\n') {
            Ended(bytes, start, i, marks);
            start = i + 1;
            marks = {};
        } else if (p[i] == ':') {
            marks.colon = true;
        } else if (p[i] == '\'') {
            marks.apostrophe = true;
        }
    }
    if (start < bytes.size())
        Line(bytes.substr(start), {}, marks);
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
