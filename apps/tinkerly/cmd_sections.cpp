// tinkerly sections | section | save-section: the editor's Module Open in
// batch. A module is cut into its declarations and procedures as the
// editor lists them; save-section writes one back as the editor's Save
// does, after copying the module to its .BAK backup.

#include "cli.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "editor/editor_files.h"
#include "editor/module_sections.h"
#include "files/backup.h"
#include "files/file_bytes.h"
#include "files/file_system.h"
#include "files/replace_session.h"
#include "text/basic_error.h"
#include "text/blank.h"
#include "text/strings.h"

namespace tk::cli {

namespace {

// The section called `name`: the first of that exact name, else the first
// of that name in any case.
// A line of `sections` ("NAME|START") names its own section, so one of two
// of the same name can be had too.
const ModuleSection* Find(const std::vector<ModuleSection>& sections, const std::string& name) {
    if (name.find('|') != std::string::npos)
        for (const auto& s : sections)
            if (SectionIndexEntry(s) == name)
                return &s;
    for (const auto& s : sections)
        if (s.name == name)
            return &s;
    for (const auto& s : sections)
        if (EqualsNoCase(s.name, name))
            return &s;
    return nullptr;
}

// What a pass over a mapped module holds of it at a time.
constexpr std::size_t kPiece = std::size_t{1} << 20;

// A module's sections, its size plus 1 and its first line's end ("" when
// it has no line).
struct Listing {
    std::vector<ModuleSection> sections;
    long end = 1;
    std::string eol;
};

constexpr std::size_t kBlock = std::size_t{1} << 18;

// Feeds `lister` the bytes [from, to) of the file, or from `from` to its
// end, a block at a time cut after line feeds, so memory stays flat
// whatever the module's size. Returns the position (from 1) past the last
// byte read; sets `eol` from the first lines of the file when given.
long ListPiece(FileHandle& file, SectionLister& lister, std::uint64_t from,
               std::optional<std::uint64_t> to, std::string* eol) {
    std::string block(kBlock, '\0'), pending;
    long position = static_cast<long>(from) + 1;
    auto feed = [&](std::string_view whole) {
        if (eol && position == 1)
            *eol = LineEndOf(whole);
        lister.Lines(whole, position);
        position += static_cast<long>(whole.size());
    };
    const bool atOffset = file.ReadsAt();
    for (std::uint64_t at = from; !to || at < *to;) {
        std::size_t want =
            to ? static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, *to - at)) : kBlock;
        std::size_t got =
            atOffset ? file.ReadAt(block.data(), want, at) : file.Read(block.data(), want);
        if (got == 0) {
            if (to)
                Raise(err::InputPastEndOfFile);
            break;
        }
        at += got;
        WholeLinesOf(std::string_view(block.data(), got), pending, feed);
    }
    feed(pending);
    return position;
}

// Where a piece starting near `from` may begin: the first line in the
// block there that follows a line feed and opens a section in any
// lister's state; nothing when the block has none.
std::optional<std::uint64_t> CutNear(FileHandle& file, std::uint64_t from, std::uint64_t size) {
    std::string block(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - from)), '\0');
    std::string_view b(block.data(), file.ReadAt(block.data(), block.size(), from));
    for (std::size_t lf = b.find('\n'); lf != std::string_view::npos;) {
        std::size_t next = b.find('\n', lf + 1);
        if (next == std::string_view::npos)
            break;
        if (SectionLister::OpensSectionInAnyState(b.substr(lf + 1, next - lf)))
            return from + lf + 1;
        lf = next;
    }
    return std::nullopt;
}

// The module open as `file` listed as one lister reading it whole would.
// A big one, where the file is read at an offset, is cut into pieces
// before lines that open a section whatever came before, and the pieces
// are listed by threads of their own; should the first piece end inside a
// form's description, its lister goes on over the rest instead.
Listing ListModule(FileHandle& file, const std::string& path) {
    constexpr std::uint64_t kLeastPiece = std::uint64_t{4} << 20;
    constexpr unsigned kMostThreads = 4;
    Listing listing;
    SectionLister first(path);
    std::vector<std::uint64_t> cuts;
    if (file.ReadsAt()) {
        const std::uint64_t size = file.Size();
        const unsigned threads = static_cast<unsigned>(std::min<std::uint64_t>(
            {kMostThreads, std::max(1u, std::thread::hardware_concurrency()), size / kLeastPiece}));
        for (unsigned k = 1; k < threads; ++k)
            if (auto cut = CutNear(file, size / threads * k, size);
                cut && (cuts.empty() || *cut > cuts.back()))
                cuts.push_back(*cut);
    }
    if (cuts.empty()) {
        listing.end = ListPiece(file, first, 0, std::nullopt, &listing.eol);
        listing.sections = first.Finish(listing.end);
        return listing;
    }
    std::vector<SectionLister> rest(cuts.size(), SectionLister::ForPieceAtHeader());
    std::vector<std::exception_ptr> failed(cuts.size());
    std::vector<long> ends(cuts.size());
    {
        std::vector<std::jthread> workers;
        for (std::size_t k = 0; k < cuts.size(); ++k)
            workers.emplace_back([&, k] {
                try {
                    std::optional<std::uint64_t> to;
                    if (k + 1 < cuts.size())
                        to = cuts[k + 1];
                    ends[k] = ListPiece(file, rest[k], cuts[k], to, nullptr);
                } catch (...) {
                    failed[k] = std::current_exception();
                }
            });
        ListPiece(file, first, 0, cuts[0], &listing.eol);
    }
    if (!first.Settled()) {
        listing.end = ListPiece(file, first, cuts[0], std::nullopt, nullptr);
        listing.sections = first.Finish(listing.end);
        return listing;
    }
    for (const std::exception_ptr& e : failed)
        if (e)
            std::rethrow_exception(e);
    listing.end = ends.back();
    std::vector<std::vector<ModuleSection>> lists;
    lists.push_back(first.Finish(listing.end));
    std::size_t count = lists.back().size();
    for (SectionLister& piece : rest) {
        lists.push_back(piece.Finish(listing.end));
        count += lists.back().size();
    }
    // Made once at its full size, each piece's list let go once moved.
    listing.sections.reserve(count);
    for (std::vector<ModuleSection>& list : lists) {
        std::move(list.begin(), list.end(), std::back_inserter(listing.sections));
        std::vector<ModuleSection>().swap(list);
    }
    return listing;
}

// The module's listing, or nothing having said why it cannot be read.
std::optional<Listing> ListModule(Io& io, const std::string& path) {
    try {
        auto file = io.fs.Open(path, OpenMode::Read);
        Listing listing = ListModule(*file, path);
        file->Close();
        return listing;
    } catch (const BasicError& e) {
        Fail(io, path, e);
    } catch (const std::bad_alloc&) {
        Fail(io, path, ErrorText(err::OutOfMemory));
    }
    return std::nullopt;
}

} // namespace

int RunSections(Io& io, Args args) {
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "sections: unknown option " + bad);
    if (args.size() != 1 || args[0] == "-")
        return UsageError(io, "usage: sections FILE");
    std::optional<Listing> module = ListModule(io, args[0]);
    if (!module)
        return kError;
    // Written a block at a time: one stream call per section would cost
    // more than finding it.
    std::string listing;
    for (const auto& s : module->sections) {
        listing.append(SectionIndexEntry(s)).append(1, '\n');
        if (listing.size() >= kPiece / 16) {
            WriteOut(io, listing);
            listing.clear();
        }
    }
    WriteOut(io, listing);
    return 0;
}

int RunSection(Io& io, Args args) {
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "section: unknown option " + bad);
    if (args.size() != 2 || args[0] == "-")
        return UsageError(io, "usage: section FILE NAME");
    const std::string& path = args[0];
    // One pass lists the sections, a second reads from the one named to
    // its end: the module is never held whole.
    std::optional<Listing> module = ListModule(io, path);
    if (!module)
        return kError;
    const std::string& eol = module->eol;
    const ModuleSection* s = Find(module->sections, args[1]);
    if (!s)
        return Fail(io, path, "no section named " + args[1]);
    try {
        const bool declarations = s->name == kDeclarations;
        const std::size_t from = static_cast<std::size_t>(s->start - 1);
        auto file = io.fs.Open(path, OpenMode::Read);
        std::string piece;
        std::size_t skipped = 0, tryAt = 1 << 16;
        std::optional<LoadedSection> loaded;
        std::string block(1 << 16, '\0');
        while (!loaded) {
            std::size_t got = file->Read(block.data(), block.size());
            if (got == 0)
                break;
            std::string_view b(block.data(), got);
            if (skipped < from) {
                std::size_t skip = std::min(from - skipped, b.size());
                skipped += skip;
                b.remove_prefix(skip);
            }
            piece.append(b);
            // Asked again each time the piece doubles, so a long section
            // costs a few scans, not one per block.
            if (piece.size() >= tryAt) {
                loaded = LoadSectionFromPiece(piece, false, declarations);
                tryAt = 2 * piece.size();
            }
        }
        file->Close();
        if (!loaded) {
            if (skipped < from)
                Raise(err::InputPastEndOfFile);
            loaded = LoadSectionFromPiece(piece, true, declarations);
        }
        if (loaded->tooLarge)
            return Fail(io, path, "section " + s->name + " is over 32000 characters");
        // Printed with the module's own line ends, so it can go back through save-section.
        io.out << WithLineEnds(loaded->text, eol.empty() ? std::string("\r\n") : eol);
    } catch (const BasicError& e) {
        return Fail(io, path, e);
    }
    return 0;
}

int RunSaveSection(Io& io, Args args) {
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "save-section: unknown option " + bad);
    if (args.size() != 2 || args[0] == "-")
        return UsageError(io, "usage: save-section FILE NAME < TEXT");
    const std::string& path = args[0];
    // Standard input first: the module's lock is not held while it is read.
    FileBytes input;
    if (!ReadInput(io, "-", input))
        return kError;
    const std::string text(input.view());
    FileSystem& fs = io.fs;
    const std::string backup = BackupPathFor(path, "BAK");
    // From the read to the rename the module stays locked, so a rewrite by
    // another run cannot slip in between and be lost.
    std::unique_ptr<ReplaceSession> session;
    std::unique_ptr<FileHandle> source;
    FileBytes module;
    try {
        if (fs.IsDirectory(path))
            return Fail(io, path, std::strerror(EISDIR));
        session = std::make_unique<ReplaceSession>(fs, path);
        if (!session->existed())
            return Fail(io, path, ErrorText(err::FileNotFound));
        // Kept open for the copies made inside the system; mapped, not
        // read, for the rest, its pages let go as each pass leaves them.
        source = fs.Open(session->target(), OpenMode::Read);
        module = ReadFileBytes(*source, MapPages::OnUse);
    } catch (const BasicError& e) {
        return Fail(io, path, e);
    }
    const std::string_view bytes = module.view();
    // Copies [from, to) a piece at a time, letting each go once written.
    auto write = [&](FileHandle& out, std::size_t from, std::size_t to) {
        for (std::size_t pos = from; pos < to;) {
            std::size_t next = std::min(to, pos + kPiece);
            module.Prefetch(pos, next);
            out.Write(bytes.substr(pos, next - pos));
            module.Release(pos, next);
            pos = next;
        }
    };
    // The backup is the module as it is, so it is written while the
    // sections are listed; a refusal below stops it and drops its
    // temporary. It is copied inside the system where it can be, in pieces
    // so a stop comes soon (the old file stays readable through the open
    // handle after the rename, for the restore when the backup fails).
    const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
    const std::string refusal = blank ? std::string() : BackupRefusal(fs, path, backup);
    std::optional<BackupAhead> ahead;
    std::exception_ptr aheadFailed;
    if (!blank && refusal.empty()) {
        try {
            ahead.emplace(
                fs, *session,
                [&](FileHandle& out) {
                    for (std::size_t pos = 0; pos < bytes.size();) {
                        std::size_t next = std::min(bytes.size(), pos + 8 * kPiece);
                        if (!out.CopyRange(*source, pos, next - pos))
                            write(out, pos, next);
                        pos = next;
                    }
                },
                backup);
        } catch (const BasicError&) {
            aheadFailed = std::current_exception();
        }
    }
    std::vector<ModuleSection> sections;
    if (source->ReadsAt()) {
        try {
            sections = ListModule(*source, path).sections;
        } catch (const BasicError& e) {
            return Fail(io, path, e);
        }
    } else {
        SectionLister lister(path);
        for (std::size_t pos = 0; pos < bytes.size();) {
            // Pieces are cut after a line feed, so no CR LF is split.
            std::size_t to = std::min(bytes.size(), pos + kPiece);
            if (to < bytes.size()) {
                std::size_t lf = bytes.rfind('\n', to - 1);
                if (lf != std::string_view::npos && lf >= pos) {
                    to = lf + 1;
                } else {
                    lf = bytes.find('\n', to);
                    to = lf == std::string_view::npos ? bytes.size() : lf + 1;
                }
            }
            module.Prefetch(pos, to);
            lister.Lines(bytes.substr(pos, to - pos), static_cast<long>(pos) + 1);
            module.Release(pos, to);
            pos = to;
        }
        sections = lister.Finish(static_cast<long>(bytes.size()) + 1);
    }
    const ModuleSection* s = Find(sections, args[1]);
    if (!s)
        return Fail(io, path, "no section named " + args[1]);
    if (blank)
        return Fail(io, path, "standard input is blank: nothing saved");
    if (!refusal.empty())
        return Fail(io, backup, "Can't make backup file! (" + refusal + ")");
    try {
        if (aheadFailed)
            std::rethrow_exception(aheadFailed);
        // The section named is the one replaced when the text's header names
        // it too, or names nothing: a name listed twice, or an empty one,
        // would lead a search by name elsewhere.
        std::optional<std::size_t> at;
        std::string header = HeaderProcedureNameAt(text, 0);
        if (s->name != kDeclarations && (header.empty() || EqualsNoCase(header, s->name)))
            at = static_cast<std::size_t>(s->start - 1);
        SectionMergePlan merge = PlanSectionMerge(
            bytes, text,
            s->name == kDeclarations ? SectionKind::Declarations : SectionKind::Procedure,
            ModuleFileKindOf(path), at);
        ahead->Commit([&](FileHandle& out) {
            write(out, 0, merge.start);
            out.Write(merge.text);
            write(out, merge.end, bytes.size());
        });
        if (!merge.procedureFound)
            Fail(io, path, "eof: no procedure of that name; the text was added at the end");
    } catch (const BasicError& e) {
        return Fail(io, path, e);
    }
    io.out << "wrote " << path << " (section " << s->name << "; backup " << backup << ")\n";
    return 0;
}

} // namespace tk::cli
