#include "editor/module_sections.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <cstring>
#include <optional>

#include "text/basic_error.h"
#include "text/basic_lines.h"
#include "text/blank.h"
#include "text/strings.h"
#include "text/word_scanners.h"

namespace tk {

namespace {

// Reads a file's lines as Line Input does, remembering where each began.
struct LineReader {
    explicit LineReader(std::string_view b, std::size_t from = 0) : bytes(b), pos(from) {}
    bool Eof() const { return pos >= bytes.size(); }
    std::string_view Next() {
        LineSpan span = BasicLineAt(bytes, pos);
        pos = span.next;
        return bytes.substr(span.begin, span.end - span.begin);
    }
    long Position() const { return static_cast<long>(pos) + 1; }
    std::string_view bytes;
    std::size_t pos;
};

std::string Word(TextCursor& cursor) {
    return NextVBWord(cursor);
}

// The section name a line declares, when the scan takes it for a header.
std::optional<std::string> HeaderName(std::string_view line) {
    // Four letters, short enough to stay in the string itself: most lines
    // are turned down here without a copy.
    std::string_view t = TrimView(line);
    if (t.empty())
        return std::nullopt;
    // A comment, an assignment, Dim, If ...: no keyword starts so.
    if (std::string_view("FUNC_SBMETHPRO").find(UpperChar(t[0])) == std::string_view::npos)
        return std::nullopt;
    std::string w = UCase(t.substr(0, 4));
    // The keywords are upper case already: a plain search is one in any case.
    const bool keyword = std::string_view("FUNC_SUB _METH_PROC").find(w) != std::string_view::npos;
    if (!keyword && w != "STAT" && w != "PUBL" && w != "PRIV")
        return std::nullopt;
    TextCursor cursor(line);
    if (keyword) {
        Word(cursor); // the keyword
        return Word(cursor);
    }
    std::string word = Word(cursor);
    if (word == "Public" || word == "Private")
        word = UCase(Word(cursor));
    if (word == "Static")
        word = UCase(Word(cursor));
    if (IsBlank(word) || !ContainsNoCase("FUNCTION_PROCEDURE_METHOD_SUB", word))
        return std::nullopt;
    return Word(cursor);
}

// The first four bytes, upper case, of the line whose first byte past its
// leading blanks is at `i`, trimmed; 0 when the trimmed line is shorter.
inline std::uint32_t FirstFourUpper(std::string_view bytes, std::size_t i) {
    if (bytes.size() - i < 4)
        return 0;
    std::uint32_t raw;
    std::memcpy(&raw, bytes.data() + i, 4);
    // A CR or LF among the four, found without a test for each byte.
    constexpr std::uint32_t kOnes = 0x01010101, kHighs = 0x80808080;
    auto zeroByte = [](std::uint32_t x) { return (x - kOnes) & ~x & kHighs; };
    if (zeroByte(raw ^ ('\r' * kOnes)) | zeroByte(raw ^ ('\n' * kOnes)))
        return 0;
    const char* p = bytes.data() + i;
    if (p[3] == ' ') {
        // Trimmed, the line goes on past its fourth byte only if something
        // other than blanks follows on it.
        std::size_t k = i + 4;
        while (k < bytes.size() && bytes[k] == ' ')
            ++k;
        if (k == bytes.size() || bytes[k] == '\r' || bytes[k] == '\n')
            return 0;
    }
    auto up = [](char c) { return std::uint32_t(static_cast<unsigned char>(UpperChar(c))); };
    return up(p[0]) << 24 | up(p[1]) << 16 | up(p[2]) << 8 | up(p[3]);
}

constexpr std::uint32_t Four(const char (&s)[5]) {
    return std::uint32_t(static_cast<unsigned char>(s[0])) << 24 |
           std::uint32_t(static_cast<unsigned char>(s[1])) << 16 |
           std::uint32_t(static_cast<unsigned char>(s[2])) << 8 |
           std::uint32_t(static_cast<unsigned char>(s[3]));
}

// Whether HeaderName could take the line at `i` (its first byte past the
// blanks) for a header: false only where it surely would not, so the line
// need not be cut out and tried. HeaderName goes on only when the line's
// first four letters lie anywhere in its keyword string or open Static,
// Public or Private.
inline bool MayBeHeader(std::string_view bytes, std::size_t i) {
    std::uint32_t four = FirstFourUpper(bytes, i);
    if (four == 0)
        return true;
    static constexpr std::array<std::uint32_t, 19> kFours = [] {
        std::array<std::uint32_t, 19> fours{};
        constexpr char kKeywords[] = "FUNC_SUB _METH_PROC";
        std::size_t n = 0;
        for (std::size_t k = 0; k + 4 < sizeof kKeywords; ++k)
            fours[n++] =
                Four({kKeywords[k], kKeywords[k + 1], kKeywords[k + 2], kKeywords[k + 3], 0});
        fours[n++] = Four("STAT");
        fours[n++] = Four("PUBL");
        fours[n++] = Four("PRIV");
        std::sort(fours.begin(), fours.end());
        return fours;
    }();
    return std::binary_search(kFours.begin(), kFours.end(), four);
}

// Whether the line at `i` could be the header or the end that stops a
// section: only a line opening Fun, Pro, Pri, Pub, Sub, Sta or End, in any
// case, can be.
inline bool MayEndASectionAt(std::string_view bytes, std::size_t i) {
    std::uint32_t four = FirstFourUpper(bytes, i);
    if (four == 0)
        return true;
    switch (four >> 8) {
    case Four("FUN ") >> 8:
    case Four("PRO ") >> 8:
    case Four("PRI ") >> 8:
    case Four("PUB ") >> 8:
    case Four("SUB ") >> 8:
    case Four("STA ") >> 8:
    case Four("END ") >> 8:
        return true;
    default:
        return false;
    }
}

// What the reader stopped at after recording a section.
enum class AddStatus { EndOfFile = 0, Header = 1, ProcedureEnd = 2 };

// The trimmed line, in any case.
bool BeginsAddHeader(std::string_view t) {
    // Only the prefixes that start with the line's first letter can match.
    switch (t.empty() ? '\0' : UpperChar(t[0])) {
    case 'F':
        return StartsWithNoCase(t, "FUNCTION ") || StartsWithNoCase(t, "FUNC ");
    case 'P':
        for (const char* p : {"PROCEDURE ", "PRIVATE SU", "PRIVATE FU", "PUBLIC FUN", "PUBLIC SUB"})
            if (StartsWithNoCase(t, p))
                return true;
        return false;
    case 'S':
        return StartsWithNoCase(t, "SUB ") ||
               (StartsWithNoCase(t, "STATIC") &&
                (ContainsNoCase(t, "FUNCTION") || ContainsNoCase(t, "SUB")));
    default:
        return false;
    }
}

// Whether the line, trimmed, starts with a letter that BeginsAddHeader or
// a procedure's end could start with.
bool MayEndASection(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i == line.size())
        return false;
    switch (line[i]) {
    case 'F':
    case 'f':
    case 'P':
    case 'p':
    case 'S':
    case 's':
    case 'E':
    case 'e':
        return true;
    default:
        return false;
    }
}

// The declarations are empty when the module opens with a procedure. A
// blank first line is no header, though InStr would find "" anywhere.
bool OpensWithHeader(std::string_view firstLine) {
    if (IsBlank(firstLine))
        return false;
    // Only the first ten bytes are compared: a first line may be long.
    const std::string ten = UCase(firstLine.substr(0, 10));
    const std::string_view four = std::string_view(ten).substr(0, 4);
    return ContainsNoCase("Func_Sub ", four) || ContainsNoCase("Static Sub_Static Fun", ten) ||
           ContainsNoCase("Private Sub_Public Sub_Private Fun_Public Fun", ten);
}

// The first `n` bytes of the line without its blanks, in upper case: the
// tests of a line's start look no further, and a line may be megabytes long.
std::string UpperHead(std::string_view line, std::size_t n) {
    return UCase(TrimView(line).substr(0, n));
}

// "End Sub" or "End Function", in any case, with any blanks between.
bool ClosesProcedure(std::string_view line) {
    std::string_view t = TrimView(line);
    if (t.size() < 4 || !EqualsNoCase(t.substr(0, 4), "END "))
        return false;
    std::size_t c = t.find_first_not_of(' ', 3);
    std::string_view second = t.substr(c, t.find(' ', c) - c);
    return EqualsNoCase(second, "FUNCTION") || EqualsNoCase(second, "SUB");
}

} // namespace

std::string SectionIndexEntry(const ModuleSection& section) {
    // Seven digits at least, zeros in front; printf would cost more than
    // the rest of a long listing.
    char digits[24];
    char* end = digits + sizeof digits;
    char* d = end;
    for (unsigned long v = static_cast<unsigned long>(std::max(section.start, 0L));
         v != 0 || end - d < 7; v /= 10)
        *--d = static_cast<char>('0' + v % 10);
    std::string entry;
    entry.reserve(section.name.size() + 1 + static_cast<std::size_t>(end - d));
    entry.append(section.name).append(1, '|').append(d, end);
    return entry;
}

long SectionIndexStart(std::string_view entry) {
    std::size_t bar = entry.find('|');
    if (bar == std::string_view::npos)
        return 0;
    long v = 0;
    // At most seven digits are read, the width SectionIndexEntry pads to, so "Main|0000123" gives
    // 123 and starts up to 9999999 survive the round trip.
    for (char c : entry.substr(bar + 1, 7)) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string SectionIndexName(std::string_view entry) {
    return std::string(entry.substr(0, entry.find('|')));
}

ModuleKind ModuleKindOf(std::string_view path) {
    if (ContainsNoCase(path, ".BAS") || ContainsNoCase(path, ".PRG") ||
        ContainsNoCase(path, ".CLS"))
        return ModuleKind::Module;
    if (ContainsNoCase(path, ".FRM"))
        return ModuleKind::Form;
    return ModuleKind::Other;
}

long FormDescriptionEnd(std::string_view bytes) {
    LineReader reader(bytes);
    int depth = 0;
    while (!reader.Eof()) {
        std::string t = Trim(reader.Next());
        // A prefix test, so BeginProperty and EndProperty lines count as well and balance each
        // other. Begin, Begin, End, End takes the depth through 1, 2, 1, 0, and the position after
        // the second End is returned.
        if (StartsWith(t, "Begin")) {
            ++depth;
        } else if (StartsWith(t, "End")) {
            if (--depth == 0)
                return reader.Position();
        }
    }
    return reader.Position();
}

SectionLister::SectionLister(std::string_view path) {
    ModuleKind kind = ModuleKindOf(path);
    if (kind == ModuleKind::Form) {
        state_ = State::Description;
    } else if (kind == ModuleKind::Module) {
        sections_.push_back({kDeclarations, 1});
        state_ = State::InSection;
    }
}

void SectionLister::Line(std::string_view line, long position) {
    if (declarationsPending_) {
        sections_.push_back({kDeclarations, position});
        declarationsPending_ = false;
    }
    switch (state_) {
    case State::Description: {
        // The End that brings the Begin/End depth back to 0 ends it; the
        // declarations start on the line after.
        std::string_view t = TrimView(line);
        if (StartsWith(t, "Begin")) {
            ++depth_;
        } else if (StartsWith(t, "End") && --depth_ == 0) {
            declarationsPending_ = true;
            state_ = State::InSection;
        }
        return;
    }
    case State::InSection: {
        // Both tests need the line to start with F, P, S or E: most lines
        // are passed over without making their upper case.
        if (!MayEndASection(line))
            return;
        std::string_view t = TrimView(line);
        if (BeginsAddHeader(t)) {
            // The header test proper decides; a line it turns down is read
            // past as a procedure's end is.
            if (auto name = HeaderName(line))
                sections_.push_back({std::move(*name), position});
            else
                state_ = State::Between;
        } else if (StartsWithNoCase(t, "END") &&
                   (ContainsNoCase(t, "FUNCTION") || ContainsNoCase(t, "SUB"))) {
            state_ = State::Between;
        }
        return;
    }
    case State::Between:
        if (auto name = HeaderName(line)) {
            sections_.push_back({std::move(*name), position});
            state_ = State::InSection;
        }
        return;
    }
}

std::vector<ModuleSection> SectionLister::Finish(long endPosition) {
    // A form whose description never ends has its declarations at the end.
    if (declarationsPending_ || state_ == State::Description)
        sections_.push_back({kDeclarations, endPosition});
    declarationsPending_ = false;
    return std::move(sections_);
}

void SectionLister::Lines(std::string_view bytes, long firstPosition) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Out of a form's description, a line whose first letters no test
        // of the state can start with changes nothing: most lines are
        // passed over in the one scan, never cut out.
        if (!declarationsPending_ && state_ != State::Description) {
            pos = state_ == State::InSection
                      ? FindLineWhere(bytes, pos,
                                      [](std::string_view b, std::size_t i) {
                                          return MayEndASectionAt(b, i);
                                      })
                      : FindLineWhere(bytes, pos, [](std::string_view b, std::size_t i) {
                            return MayBeHeader(b, i);
                        });
            if (pos == bytes.size())
                return;
        }
        LineSpan span = BasicLineAt(bytes, pos);
        Line(bytes.substr(span.begin, span.end - span.begin),
             firstPosition + static_cast<long>(pos));
        pos = span.next;
    }
}

bool SectionLister::OpensSectionInAnyState(std::string_view line) {
    // One line only, the one the cut goes before.
    if (BasicLineAt(line, 0).next < line.size())
        return false;
    // Asked of the lister itself, in both states, so the answer cannot
    // drift from what it does.
    for (State state : {State::InSection, State::Between}) {
        SectionLister lister;
        lister.state_ = state;
        lister.Lines(line, 1);
        if (lister.sections_.size() != 1 || lister.state_ != State::InSection)
            return false;
    }
    return true;
}

SectionLister SectionLister::ForPieceAtHeader() {
    SectionLister lister;
    lister.state_ = State::InSection;
    return lister;
}

std::vector<ModuleSection> BuildSectionList(std::string_view bytes, std::string_view path) {
    SectionLister lister(path);
    lister.Lines(bytes, 1);
    return lister.Finish(static_cast<long>(bytes.size()) + 1);
}

bool StartsNextSection(std::string_view line) {
    std::string u = UpperHead(line, 10);
    for (const char* p : {"FUNCTION", "PROCEDURE", "FUNC ", "PROC ", "SUB ", "METHOD "})
        if (StartsWith(u, p))
            return true;
    std::string ten = u.substr(0, 10);
    for (const char* p : {"STATIC SUB", "STATIC FUN", "STATIC PRO", "PUBLIC FUN", "PUBLIC SUB",
                          "PRIVATE FU", "PRIVATE SU"})
        if (ten == p)
            return true;
    return false;
}

std::string HeaderProcedureName(std::string_view line) {
    TextCursor cursor(line);
    std::string word = Word(cursor);
    // Skips the scope words in any number and order, so "Private Static Function Total" still
    // gives "Total".
    while (EqualsNoCase(word, "Private") || EqualsNoCase(word, "Public") ||
           EqualsNoCase(word, "Static"))
        word = Word(cursor);
    for (const char* keyword : {"Sub", "Function", "Procedure", "Func", "Proc", "Method"})
        if (EqualsNoCase(word, keyword))
            return Word(cursor);
    return {};
}

std::string HeaderProcedureNameAt(std::string_view text, std::size_t pos) {
    LineSpan span = BasicLineAt(text, pos);
    std::string name = HeaderProcedureName(text.substr(span.begin, span.end - span.begin));
    while (name == "_" && span.next < text.size()) {
        span = BasicLineAt(text, span.next);
        TextCursor cursor(text.substr(span.begin, span.end - span.begin));
        name = Word(cursor);
    }
    return name;
}

SectionExtent SectionExtentAt(std::string_view bytes, std::size_t from, bool declarations) {
    SectionExtent extent{std::min(from, bytes.size()), false};
    LineReader reader(bytes, extent.end);
    if (reader.Eof())
        return extent; // an empty section at the end of the file
    std::string_view first = reader.Next();
    if (declarations && OpensWithHeader(first))
        return extent;
    extent.end = reader.pos;
    while (!reader.Eof()) {
        std::size_t begin = reader.pos;
        std::string_view line = reader.Next();
        if (ClosesProcedure(line)) {
            extent.end = reader.pos;
            extent.closed = true;
            break;
        }
        if (StartsNextSection(line)) {
            extent.end = begin;
            break;
        }
        extent.end = reader.pos;
    }
    return extent;
}

LoadedSection LoadSection(std::string_view bytes, long start, bool declarations) {
    LoadedSection out;
    if (start < 1 || static_cast<std::size_t>(start - 1) > bytes.size())
        Raise(err::InputPastEndOfFile);
    const std::size_t from = static_cast<std::size_t>(start - 1);
    const SectionExtent extent = SectionExtentAt(bytes, from, declarations);
    LineReader reader(bytes, from);
    bool firstLine = true;
    while (reader.pos < extent.end) {
        std::string_view line = reader.Next();
        // The closing End line is taken whatever the size so far. A line
        // that would pass the limit is not copied first.
        bool closing = extent.closed && reader.pos >= extent.end && !firstLine;
        if (!firstLine && !closing && out.text.size() + line.size() + 2 > kMaxSectionChars) {
            out.text.clear();
            out.tooLarge = true;
            break;
        }
        out.text.append(line);
        out.text += "\r\n";
        firstLine = false;
    }
    return out;
}

std::optional<LoadedSection> LoadSectionFromPiece(std::string_view piece, bool endsFile,
                                                  bool declarations) {
    if (!endsFile) {
        // The scan must have stopped on a line the piece holds whole, with
        // a byte after it, so no CR LF is cut in two.
        SectionExtent extent = SectionExtentAt(piece, 0, declarations);
        if (extent.end >= piece.size())
            return std::nullopt;
        if (!extent.closed && BasicLineAt(piece, extent.end).next >= piece.size())
            return std::nullopt;
    }
    return LoadSection(piece, 1, declarations);
}

} // namespace tk
