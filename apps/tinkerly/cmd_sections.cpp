// tinkerly sections | section | save-section: the editor's Module Open in
// batch. A module is cut into its declarations and procedures as the
// editor lists them; save-section writes one back as the editor's Save
// does, after copying the module to its .BAK backup.

#include "cli.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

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

// Feeds `lines` the file a piece at a time, with the position (from 1) of
// each piece, so memory stays flat whatever the module's size; pieces are
// cut after a line feed, never inside a CR LF. Returns the file's size plus
// 1, or 0 having said why the file cannot be read.
long ReadLines(Io& io, const std::string& path,
               const std::function<void(std::string_view, long)>& lines) {
    std::string pending;
    long position = 1;
    auto feed = [&](std::string_view whole) {
        lines(whole, position);
        position += static_cast<long>(whole.size());
    };
    if (!ReadBlocks(io, path, [&](std::string_view block) { WholeLinesOf(block, pending, feed); }))
        return 0;
    feed(pending);
    return position;
}

} // namespace

int RunSections(Io& io, Args args) {
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "sections: unknown option " + bad);
    if (args.size() != 1 || args[0] == "-")
        return UsageError(io, "usage: sections FILE");
    SectionLister lister(args[0]);
    long end = ReadLines(
        io, args[0], [&](std::string_view piece, long position) { lister.Lines(piece, position); });
    if (end == 0)
        return kError;
    // Written a block at a time: one stream call per section would cost
    // more than finding it.
    std::string listing;
    for (const auto& s : lister.Finish(end)) {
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
    SectionLister lister(path);
    std::string eol;
    long end = ReadLines(io, path, [&](std::string_view piece, long position) {
        // The first piece holds the file's first line end, if it has one.
        if (position == 1)
            eol = LineEndOf(piece);
        lister.Lines(piece, position);
    });
    if (end == 0)
        return kError;
    std::vector<ModuleSection> sections = lister.Finish(end);
    const ModuleSection* s = Find(sections, args[1]);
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
    SectionLister lister(path);
    if (source->ReadsAt()) {
        // Read, not mapped: a block through one buffer costs less than
        // mapping the pages and letting them go again.
        std::string block(kPiece / 4, '\0'), pending;
        long position = 1;
        auto feed = [&](std::string_view whole) {
            lister.Lines(whole, position);
            position += static_cast<long>(whole.size());
        };
        try {
            for (std::size_t at = 0; at < bytes.size();) {
                std::size_t got =
                    source->ReadAt(block.data(), std::min(block.size(), bytes.size() - at), at);
                if (got == 0)
                    Raise(err::InputPastEndOfFile);
                at += got;
                WholeLinesOf(std::string_view(block.data(), got), pending, feed);
            }
        } catch (const BasicError& e) {
            return Fail(io, path, e);
        }
        feed(pending);
    } else {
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
    }
    std::vector<ModuleSection> sections = lister.Finish(static_cast<long>(bytes.size()) + 1);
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
