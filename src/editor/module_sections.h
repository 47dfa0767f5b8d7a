#pragma once
// A module file cut into sections: the declarations and one section per
// procedure, found by the header tests of the editor's Module Open. All of
// it works on the file's bytes; positions count from 1, as Seek does.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

inline constexpr const char* kDeclarations = "(declarations)";

struct ModuleSection {
    std::string name;
    long start = 1; // byte position of the section's first line, from 1
};

// "name|0000123": the name, "|" and the start as seven digits.
std::string SectionIndexEntry(const ModuleSection& section);
// The start read back from such an entry; 0 when it has none.
long SectionIndexStart(std::string_view entry);
std::string SectionIndexName(std::string_view entry);

// Where the declarations start: 1 for .BAS, .PRG and .CLS paths, after
// the form description for .FRM paths, nowhere (no declarations) else.
enum class ModuleKind { Module, Form, Other };
ModuleKind ModuleKindOf(std::string_view path);

// Position (from 1) of the first line after the form description: the End
// that brings the Begin/End depth back to 0. The file's end when there is
// no such line.
long FormDescriptionEnd(std::string_view bytes);

// The sections of a module file, in file order.
std::vector<ModuleSection> BuildSectionList(std::string_view bytes, std::string_view path);

// The same, fed the file a piece at a time, so a large module need not be
// held whole: each piece holds whole lines (cut after a line feed, so no
// CR LF is split), and positions count from 1 as in the file.
class SectionLister {
public:
    explicit SectionLister(std::string_view path);
    void Lines(std::string_view bytes, long firstPosition);
    void Line(std::string_view line, long position);
    // `endPosition` is the file's size plus 1.
    std::vector<ModuleSection> Finish(long endPosition);

    // Whether `line` (one line; its end may follow) opens a section in whatever state
    // a lister past a form's description meets it, in a section or between
    // procedures. A module can be cut before such lines and each piece
    // listed apart, at the same time: the list of a piece that starts with
    // one does not depend on the lines before it.
    static bool OpensSectionInAnyState(std::string_view line);
    // A lister for such a piece, its positions those of the whole file.
    static SectionLister ForPieceAtHeader();
    // Whether the lines after this lister's may go to the lister of the
    // next piece: it is past a form's description and owes no entry for
    // the declarations. The lists of the pieces, joined in order, are then
    // the module's list.
    bool Settled() const { return state_ != State::Description && !declarationsPending_; }

private:
    SectionLister() = default;

    enum class State {
        Description, // a form's description, before the declarations
        InSection,   // in a section, looking for its end or the next header
        Between,     // after a procedure's end, looking for a header
    };
    State state_ = State::Between;
    int depth_ = 0;
    bool declarationsPending_ = false;
    std::vector<ModuleSection> sections_;
};

// The header test by which a section's text ends where the next one
// starts (the line trimmed, any case).
bool StartsNextSection(std::string_view line);

// The name of the procedure a header line declares: the word after Sub,
// Function, Procedure, Func, Proc or Method, past Private, Public and
// Static; "" when the line declares none.
std::string HeaderProcedureName(std::string_view line);
// The same for the header line starting at `pos` (from 0) in `text`; a
// header continued with " _" ("Function _" / "    Total( _") names the
// procedure on its next line.
std::string HeaderProcedureNameAt(std::string_view text, std::size_t pos);

struct LoadedSection {
    std::string text;      // its lines, each followed by CR LF
    bool tooLarge = false; // over 32000 characters: refused, text ""
};
inline constexpr std::size_t kMaxSectionChars = 32000;
inline constexpr std::size_t kWarnSectionChars = 30000;

// The text of the section starting at `start`. `declarations` tells that
// the section shown is the declarations, which are empty when the module
// begins with a procedure header. Raises error 62 when `start` lies past
// the end of the file.
LoadedSection LoadSection(std::string_view bytes, long start, bool declarations);

// LoadSection for a piece of the file that begins where the section does,
// so a large module need not be held whole. `endsFile` tells that the piece
// runs to the file's end. Null when the piece stops before the section's
// end is certain: read more and ask again.
std::optional<LoadedSection> LoadSectionFromPiece(std::string_view piece, bool endsFile,
                                                  bool declarations);

// The bytes LoadSection reads for the section starting at byte `from`
// (from 0): [from, end). `closed` tells whether its last line is the End
// Sub / End Function that closes it.
struct SectionExtent {
    std::size_t end = 0;
    bool closed = false;
};
SectionExtent SectionExtentAt(std::string_view bytes, std::size_t from, bool declarations);

} // namespace tk
