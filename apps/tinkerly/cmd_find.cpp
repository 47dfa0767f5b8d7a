// tinkerly find TEXT (PROJECT | --dir DIR) [--definitions | --assignments]:
// the Code Finder's whole search at once, one line per match, in the order
// the window would stop at them. Files are searched in parallel; the output
// keeps the file order.

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli.h"
#include "files/file_system.h"
#include "files/path.h"
#include "finder/file_scan.h"
#include "finder/match_rules.h"
#include "finder/ordered_work.h"
#include "finder/piece_scan.h"
#include "finder/search_files.h"
#include "finder/text_finder.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::cli {

namespace {

constexpr const char* kUsage =
    "usage: tinkerly find TEXT (PROJECT | --dir DIR) [--definitions | --assignments]";
constexpr const char* kDefaultFormat = "{file}\\t{line}\\t{procedure}\\t{text}\\n";
constexpr auto kProgressAfter = std::chrono::seconds(1);
// A file's output is written in blocks of this size once the file is the
// next in order. Until then it is kept: a block for each file, and past
// that up to kHeldOutput for all files together; a file that would keep
// more waits for its turn. So memory stays the same however big the files
// or their output.
constexpr std::size_t kOutputBlock = std::size_t{1} << 18;
constexpr std::size_t kHeldOutput = std::size_t{8} << 20;
// With more than one thread a file this big is cut into pieces of lines
// that any thread may search.
constexpr std::uint64_t kSplitFrom = std::uint64_t{8} << 20;
constexpr std::size_t kSplitPiece = std::size_t{1} << 18;
constexpr std::size_t kParkedOutput = std::size_t{4} << 20;
// Threads that help with the pieces beside each split file's own. More
// than a few only contend for the memory the pieces are read through and
// wait on each other: a 48 MB file is searched fastest by four to six.
constexpr unsigned kSplitHelpers = 5;
// A piece keeps this many matches while the pieces before it are searched;
// past that it is only looked through for its line feeds and last title,
// then waits for them and formats the rest as found.
constexpr std::size_t kHitsAhead = 4096;

// One piece of the output layout: literal text, or a field of the match.
enum class Field { Literal, File, Line, Procedure, Text, Entry };
// `literal` is used only with Field::Literal; the other fields are filled from each match.
struct Piece {
    Field field;
    std::string literal;
};

// Splits the layout once, before the search, so that each match only walks the pieces. "{line}:
// {text}" becomes Line, the literal ": ", then Text. On failure `pieces` may be partly filled and
// must not be used.
bool ParseFormat(const std::string& format, std::vector<Piece>& pieces, std::string& problem) {
    std::string literal;
    auto flush = [&] {
        if (!literal.empty())
            pieces.push_back({Field::Literal, literal});
        literal.clear();
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\\' && i + 1 < format.size()) {
            char e = format[++i];
            // Besides \t and \n, a backslash stands for the character after it, so "\{" prints a
            // brace instead of opening a field. A backslash at the very end has nothing to escape
            // and is kept as text.
            literal += e == 't' ? '\t' : e == 'n' ? '\n' : e;
            continue;
        }
        if (c != '{') {
            literal += c;
            continue;
        }
        // Only "{" is special; a "}" that closes nothing is copied as text.
        std::size_t close = format.find('}', i);
        if (close == std::string::npos) {
            problem = "unclosed { in --format";
            return false;
        }
        std::string name = format.substr(i + 1, close - i - 1);
        Field f;
        if (name == "file")
            f = Field::File;
        else if (name == "line")
            f = Field::Line;
        else if (name == "procedure")
            f = Field::Procedure;
        else if (name == "text")
            f = Field::Text;
        else if (name == "entry")
            f = Field::Entry;
        else {
            problem = "unknown field {" + name + "} in --format";
            return false;
        }
        // Text gathered so far must go in before the field, or it would print after it.
        flush();
        pieces.push_back({f, {}});
        // Continues from the closing brace, which the loop's ++i then steps over.
        i = close;
    }
    flush();
    return true;
}

struct FileResult {
    std::string output; // what is left to write
    std::string error;  // the "Can't open" report, "" when the file was read
    long matches = 0;
    bool written = false;                // the output so far went out while the file was searched
    std::size_t held = 0;                // output kept past a block, counted in held_
    std::size_t nextPass = kOutputBlock; // the output size that calls passOn
    std::exception_ptr failure;          // thrown by the search, thrown again in order
};

// Ends the search of a file whose output can no longer be written.
struct Abandoned {};

// A big file searched by several threads a piece at a time. Each piece is
// first looked through for its line feeds and its last header; once every
// piece before it has been, its first line's number and title are known
// and it is searched, and its output joins the file's in piece order.
struct SplitPiece {
    std::atomic<int> stage{0}; // 1 looked through, 2 searched
    long lineFeeds = 0;
    std::optional<std::string> lastTitle; // its last header's
    long firstLine = 1;                   // known once `known` passes it
    std::string firstTitle;
    std::string output;
    long matches = 0;
};

struct SplitFile {
    std::size_t item = 0; // the file's place in the search
    FileResult* result = nullptr;
    FileHandle* file = nullptr;
    std::uint64_t size = 0;
    std::size_t pieces = 0;
    std::unique_ptr<SplitPiece[]> piece;
    std::function<const std::string&()> shown;
    std::mutex shownMutex;
    const SearchEntry* entry = nullptr;
    std::atomic<std::size_t> nextTaken{0}, nextOut{0};
    std::atomic<std::size_t> known{0}; // pieces whose first line and title are known
    std::atomic<int> knownWaiters{0};  // pieces waiting for `known` to pass them
    std::mutex knownMutex, outMutex;   // who moves `known`, who passes output on
    std::atomic<std::size_t> working{0};
    std::atomic<std::size_t> parked{0}; // output of pieces searched, not yet passed on
    std::atomic<bool> failed{false};
    std::exception_ptr failure; // set under knownMutex
};

// The path shown for a file: relative to the project's folder (or DIR),
// "/" between folders, in the case the disk spells it.
std::string ShownPath(FileSystem& files, const std::string& directory, const std::string& path) {
    std::string rel = ToSlashes(path);
    std::string base = ToSlashes(directory);
    if (!base.empty() && rel.size() > base.size() && rel.compare(0, base.size(), base) == 0 &&
        rel[base.size()] == '/')
        rel = rel.substr(base.size() + 1);
    std::string real = files.Resolve(path);
    if (real.size() >= rel.size() && EqualsNoCase(real.substr(real.size() - rel.size()), rel))
        rel = real.substr(real.size() - rel.size());
    return rel;
}

class FindRun {
public:
    FindRun(Io& io, std::string text, MatchKind kind, std::vector<Piece> layout)
        : io_(io), files_(io.fs), text_(std::move(text)), finder_(text_), kind_(kind),
          layout_(std::move(layout)) {}

    bool inProject = true;
    std::string directory;
    std::vector<SearchEntry> entries;

    // Returns the exit code.
    int Run(unsigned threads) {
        threads_ = threads;
        waitsForTurn_.assign(entries.size(), 0);
        struct Helpers {
            FindRun& run;
            ~Helpers() { run.stopHelpers(); }
        } helpers{*this};
        started_ = std::chrono::steady_clock::now();
        progressWanted_ = ::isatty(STDERR_FILENO) == 1;
        // Output to the same terminal would run into the progress line.
        outputOnTerminal_ = ::isatty(STDOUT_FILENO) == 1;
        long matches = 0;
        bool openError = false;
        std::size_t delivered = 0;
        RunInOrder<FileResult>(
            entries.size(), threads, [this](std::size_t i) { return searchOne(i); },
            [&](std::size_t i, FileResult& r) {
                std::lock_guard lock(outMutex_);
                if (r.failure) {
                    // Files waiting for their turn would wait for ever.
                    abandoned_ = true;
                    turnMoved_.notify_all();
                    std::rethrow_exception(r.failure);
                }
                if (!r.error.empty())
                    clearProgress();
                write(r.output);
                if (!r.error.empty()) {
                    writeGathered();
                    io_.out.flush();
                    io_.err << r.error;
                    openError = true;
                }
                matches += r.matches;
                held_ -= r.held;
                turn_ = i + 1;
                turnNow_ = turn_;
                // Waking every waiting file for every file passed on costs
                // more than the files: only the one whose turn it is, or
                // all once half the room is free again.
                if (waiting_ > 0 &&
                    ((turn_ < entries.size() && waitsForTurn_[turn_]) || held_ <= kHeldOutput / 2))
                    turnMoved_.notify_all();
                progress(++delivered);
            },
            [&](std::size_t) {
                std::lock_guard lock(outMutex_);
                progress(delivered);
            });
        clearProgress();
        writeGathered();
        io_.out.flush();
        if (!io_.out) {
            return Fail(io_, "standard output", "write error");
        }
        // As grep: 0 with matches, 1 without.
        if (openError)
            return kError;
        return matches > 0 ? 0 : 1;
    }

private:
    // What a search throws beyond a file's own errors goes back with the
    // file, to be thrown in the file's turn.
    FileResult searchOne(std::size_t i) {
        try {
            return searchFile(i);
        } catch (const Abandoned&) {
            throw;
        } catch (...) {
            FileResult r;
            r.failure = std::current_exception();
            return r;
        }
    }

    FileResult searchFile(std::size_t i) {
        FileResult r;
        const SearchEntry& entry = entries[i];
        // Each worker keeps its buffer from file to file.
        thread_local std::string buffer;
        // Most entries name their file as written; only the others pay for
        // the lookups of the path rule.
        std::string path =
            inProject ? ProjectWrittenPath(directory, entry) : DirectoryEntryPath(directory, entry);
        std::string shown;
        auto found = [&](const FoundLine& line) {
            if (shown.empty())
                shown = ShownPath(files_, directory, path);
            ++r.matches;
            append(r.output, line, shown, entry);
            if (r.output.size() >= r.nextPass)
                passOn(i, r);
        };
        try {
            std::unique_ptr<FileHandle> file;
            try {
                file = files_.Open(path, OpenMode::Read);
            } catch (const BasicError& e) {
                bool missing = e.number() == err::FileNotFound || e.number() == err::PathNotFound;
                // A line whose last word is no name has no file by the
                // path rule either: the written path's error names it.
                if (!inProject || !missing || !e.cause().empty() || entry.entry.empty())
                    throw;
                // Not where it is written: the file of that name in the
                // project's folder, by the path rule.
                path = ProjectEntryPath(files_, directory, entry);
                file = files_.Open(path, OpenMode::Read);
            }
            const std::uint64_t size = threads_ > 1 ? file->Size() : 0;
            if (size >= kSplitFrom && file->ReadsAt()) {
                SplitFile split;
                split.item = i;
                split.result = &r;
                split.file = file.get();
                split.size = size;
                split.entry = &entry;
                split.shown = [&]() -> const std::string& {
                    if (shown.empty())
                        shown = ShownPath(files_, directory, path);
                    return shown;
                };
                searchSplit(split);
            } else {
                ScanInPieces(
                    finder_, text_, kind_, buffer,
                    [&](char* data, std::size_t room) { return file->Read(data, room); }, found);
            }
            file->Close();
            // Kept until the file's turn, the output counts with the rest
            // kept, or waits: workers that ran ahead of a slow file would
            // otherwise pile up the output of every file after it.
            if (!r.output.empty())
                passOn(i, r);
        } catch (const BasicError& e) {
            failed(r, ErrorLine(ShownPath(files_, directory, path), ReasonOf(io_, path, e)));
        } catch (const std::bad_alloc&) {
            failed(r, ErrorLine(ShownPath(files_, directory, path), "Out of memory"));
        }
        return r;
    }

    // Searches a split file with whatever threads are free, and returns
    // once all its output has been passed on.
    void searchSplit(SplitFile& split) {
        split.pieces = PieceCount(split.size, kSplitPiece);
        split.piece = std::make_unique<SplitPiece[]>(split.pieces);
        split.piece[0].firstTitle = "declarations";
        {
            std::lock_guard lock(splitMutex_);
            startHelpers();
            split_.push_back(&split);
        }
        piecesFree_.notify_all();
        while (split.nextOut < split.pieces && !split.failed) {
            std::size_t k = 0;
            ++split.working;
            if (take(split, k)) {
                searchPiece(split, k);
            } else {
                --split.working;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        {
            std::lock_guard lock(splitMutex_);
            split_.erase(std::find(split_.begin(), split_.end(), &split));
        }
        // The helpers inside have their piece to finish.
        while (split.working > 0)
            std::this_thread::yield();
        if (split.failed)
            std::rethrow_exception(split.failure);
    }

    // Takes the next piece when one is left and not too far ahead of the
    // output: the file whose output goes out now may have a piece ahead for
    // each thread; the others wait for their turn with little.
    bool take(SplitFile& split, std::size_t& k) {
        const std::size_t ahead = split.item == turnNow_.load() ? threads_ + 1 : 2;
        // Pieces whose output is large wait until some of it has gone on.
        if (split.parked.load() > kParkedOutput)
            return false;
        k = split.nextTaken.load();
        while (k < split.pieces && k < split.nextOut.load() + ahead && !split.failed)
            if (split.nextTaken.compare_exchange_weak(k, k + 1))
                return true;
        return false;
    }

    // Searches piece k, taken with `working` counted.
    void searchPiece(SplitFile& split, std::size_t k) {
        SplitPiece& piece = split.piece[k];
        try {
            // Each thread keeps its buffer from piece to piece.
            thread_local std::string buffer;
            const std::string_view bytes = ReadPieceOfLines(
                [&](char* data, std::size_t room, std::uint64_t offset) {
                    return split.file->ReadAt(data, room, offset);
                },
                split.size, kSplitPiece, k, buffer);
            // Searched at once with its lines counted from 0 and no title:
            // the pieces before give the number and title to add once known.
            FileScan scan(finder_, text_, bytes, 0, {});
            thread_local std::vector<FoundLine> hits;
            hits.clear();
            FoundLine line;
            bool more = true;
            while (hits.size() < kHitsAhead && (more = scan.Next(kind_, line)))
                hits.push_back(line);
            if (!more) {
                lookedThrough(split, k, scan);
            } else {
                // The rest is searched once the pieces before are known; the
                // next ones need only this piece's line feeds and last title.
                FileScan look(finder_, text_, bytes, 0, {});
                lookedThrough(split, k, look);
            }
            const std::string* shown = nullptr;
            auto format = [&](const FoundLine& hit) {
                if (!shown) {
                    std::lock_guard lock(split.shownMutex);
                    shown = &split.shown();
                }
                FoundLine known = hit;
                known.number += piece.firstLine;
                if (known.title.data() == nullptr)
                    known.title = piece.firstTitle;
                ++piece.matches;
                append(piece.output, known, *shown, *split.entry);
            };
            // The pieces before are being searched now, or done; a piece
            // without matches needs nothing from them.
            if ((more || !hits.empty()) && split.known.load() < k) {
                ++split.knownWaiters;
                for (std::size_t at; (at = split.known.load()) < k;)
                    split.known.wait(at);
                --split.knownWaiters;
            }
            if (split.failed)
                throw Abandoned();
            for (const FoundLine& hit : hits)
                format(hit);
            // So many matches are formatted as they are found, not kept.
            if (more)
                while (scan.Next(kind_, line))
                    format(line);
            split.parked += piece.output.capacity();
            piece.stage.store(2);
            passOnPieces(split);
        } catch (...) {
            std::lock_guard lock(split.knownMutex);
            if (!split.failed) {
                split.failure = std::current_exception();
                split.failed = true;
                // Pieces waiting for this one's end look no further.
                split.known.store(SIZE_MAX);
                split.known.notify_all();
            }
        }
        --split.working;
    }

    // Piece k has been looked through to its end with `scan`: its line
    // feeds and last title give the next pieces theirs.
    static void lookedThrough(SplitFile& split, std::size_t k, FileScan& scan) {
        SplitPiece& piece = split.piece[k];
        piece.lineFeeds = scan.EndLine();
        if (std::string_view last = scan.EndTitle(); last.data() != nullptr)
            piece.lastTitle = std::string(last);
        piece.stage.store(1);
        std::lock_guard lock(split.knownMutex);
        std::size_t j = split.known.load();
        for (; j < split.pieces && split.piece[j].stage.load() >= 1; ++j) {
            if (j + 1 == split.pieces)
                continue;
            SplitPiece& next = split.piece[j + 1];
            next.firstLine = split.piece[j].firstLine + split.piece[j].lineFeeds;
            next.firstTitle =
                split.piece[j].lastTitle ? *split.piece[j].lastTitle : split.piece[j].firstTitle;
        }
        if (j != split.known.load()) {
            split.known.store(j);
            // A wake costs a call into the system even with none asleep.
            if (split.knownWaiters.load() > 0)
                split.known.notify_all();
        }
    }

    // Passes on the output of the pieces searched in a row, one thread at a
    // time; a piece finished meanwhile is seen on the way out.
    void passOnPieces(SplitFile& split) {
        while (true) {
            std::unique_lock lock(split.outMutex, std::try_to_lock);
            if (!lock.owns_lock())
                return; // the thread that has it will see this piece
            std::size_t k = split.nextOut.load();
            for (; k < split.pieces && split.piece[k].stage.load() == 2; ++k) {
                SplitPiece& piece = split.piece[k];
                FileResult& r = *split.result;
                r.output += piece.output;
                r.matches += piece.matches;
                split.parked -= piece.output.capacity();
                std::string().swap(piece.output);
                split.nextOut.store(k + 1);
                if (r.output.size() >= r.nextPass)
                    passOn(split.item, r);
            }
            lock.unlock();
            if (k >= split.pieces || split.piece[k].stage.load() != 2)
                return;
        }
    }

    // Called with splitMutex_ held. The helpers search pieces of split
    // files, the first file in order first.
    void startHelpers() {
        if (!helpers_.empty())
            return;
        for (unsigned t = 1; t < threads_ && t <= kSplitHelpers; ++t) {
            try {
                helpers_.emplace_back([this] { help(); });
            } catch (const std::system_error&) {
                break; // the files' own threads do the work
            }
        }
    }

    void help() {
        std::unique_lock lock(splitMutex_);
        while (!stopHelpers_) {
            SplitFile* chosen = nullptr;
            std::size_t k = 0;
            std::vector<SplitFile*> order = split_;
            std::sort(order.begin(), order.end(),
                      [](const SplitFile* a, const SplitFile* b) { return a->item < b->item; });
            for (SplitFile* s : order) {
                ++s->working;
                if (take(*s, k)) {
                    chosen = s;
                    break;
                }
                --s->working;
            }
            if (chosen) {
                lock.unlock();
                searchPiece(*chosen, k);
                lock.lock();
                continue;
            }
            // Woken when a file is split; else a look now and then, as
            // output goes out and pieces may be taken again.
            piecesFree_.wait_for(lock, std::chrono::microseconds(200));
        }
    }

    void stopHelpers() {
        {
            std::lock_guard lock(splitMutex_);
            stopHelpers_ = true;
        }
        piecesFree_.notify_all();
        for (std::thread& t : helpers_)
            t.join();
        helpers_.clear();
    }

    // A file that cannot be read shows its error in place of its matches;
    // only those already written stay.
    static void failed(FileResult& r, std::string error) {
        r.output.clear();
        r.output.shrink_to_fit();
        if (!r.written)
            r.matches = 0;
        r.error = std::move(error);
    }

    // A block of file i's output is full: written when the file's turn has
    // come, else kept while the output kept for all files has room.
    void passOn(std::size_t i, FileResult& r) {
        std::unique_lock lock(outMutex_);
        while (turn_ != i) {
            if (abandoned_)
                throw Abandoned();
            // Counted as the memory it takes, room to grow included.
            const std::size_t taken = r.output.capacity();
            if (held_ - r.held + taken <= kHeldOutput) {
                held_ += taken - r.held;
                r.held = taken;
                r.nextPass = r.output.size() + kOutputBlock;
                return;
            }
            waitsForTurn_[i] = 1;
            ++waiting_;
            turnMoved_.wait(lock);
            waitsForTurn_[i] = 0;
            --waiting_;
        }
        write(r.output);
        r.output.clear();
        // What was kept before the turn came is not needed again.
        if (r.output.capacity() > 4 * kOutputBlock)
            std::string().swap(r.output);
        held_ -= r.held;
        r.held = 0;
        r.nextPass = kOutputBlock;
        r.written = true;
    }

    // Called with outMutex_ held. Small outputs of many files are gathered
    // into blocks: one write each costs more than the bytes.
    void write(const std::string& bytes) {
        if (bytes.empty())
            return;
        // Output to the same terminal would run into the progress line.
        if (outputOnTerminal_) {
            clearProgress();
            io_.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return;
        }
        if (gathered_.size() + bytes.size() < kOutputBlock) {
            gathered_ += bytes;
            return;
        }
        writeGathered();
        io_.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void writeGathered() {
        io_.out.write(gathered_.data(), static_cast<std::streamsize>(gathered_.size()));
        gathered_.clear();
    }

    // One match in the output's layout, its size worked out first so the
    // line is copied in once.
    void append(std::string& out, const FoundLine& found, const std::string& shown,
                const SearchEntry& entry) const {
        char number[24];
        const auto numberEnd = std::to_chars(number, number + sizeof number, found.number).ptr;
        // Indexed by Field; a literal is its piece's own.
        const std::string_view fields[] = {
            {},          shown,      {number, static_cast<std::size_t>(numberEnd - number)},
            found.title, found.text, entry.entry};
        auto text = [&](const Piece& p) {
            return p.field == Field::Literal ? std::string_view(p.literal)
                                             : fields[static_cast<int>(p.field)];
        };
        std::size_t size = 0;
        for (const Piece& p : layout_)
            size += text(p).size();
        std::size_t at = out.size();
        out.resize(at + size);
        char* to = out.data() + at;
        for (const Piece& p : layout_)
            to = Put(to, text(p));
    }

    // Most fields are a few bytes: copied inline, a call to memcpy each
    // would cost more than the bytes.
    static char* Put(char* to, std::string_view t) {
        const std::size_t n = t.size();
        const char* from = t.data();
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            std::uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                to[i] = from[i];
        }
        return to + n;
    }

    // Redrawn at most ten times a second, once the search has taken a second.
    void progress(std::size_t done) {
        if (!progressWanted_)
            return;
        const auto now = std::chrono::steady_clock::now();
        // A search that ends within the first second draws nothing; after that, calls less than
        // 100 ms after the last drawing are dropped.
        if (now - started_ < kProgressAfter || now - drawn_ < std::chrono::milliseconds(100))
            return;
        drawn_ = now;
        // "\r" goes back to the start of the line and "\033[K" clears what is left of the old
        // text, so each drawing replaces the one before.
        io_.err << "\rtinkerly find: " << done << " of " << entries.size()
                << " files searched\033[K" << std::flush;
        progressShown_ = true;
    }
    void clearProgress() {
        // Does nothing when no line is showing, so Run() can call it freely without sending escape
        // sequences to a redirected stream.
        if (!progressShown_)
            return;
        io_.err << "\r\033[K" << std::flush;
        progressShown_ = false;
    }

    Io& io_;
    FileSystem& files_;
    std::string text_;
    TextFinder finder_;
    MatchKind kind_;
    std::vector<Piece> layout_;
    bool progressShown_ = false;
    bool progressWanted_ = false;
    bool outputOnTerminal_ = false;
    std::string gathered_; // output not yet written, less than a block
    // Guards the output, the progress line and what follows.
    std::mutex outMutex_;
    std::condition_variable turnMoved_;
    std::size_t turn_ = 0;           // the file whose output is written next
    std::vector<char> waitsForTurn_; // the files waiting in passOn
    std::size_t waiting_ = 0;
    std::atomic<std::size_t> turnNow_{0}; // turn_, read without outMutex_
    std::size_t held_ = 0;                // output kept past a block, all files together
    bool abandoned_ = false;
    unsigned threads_ = 1;
    // The split files being searched, and the threads that help with them.
    std::mutex splitMutex_;
    std::condition_variable piecesFree_; // a split file to help with
    std::vector<SplitFile*> split_;
    std::vector<std::thread> helpers_;
    bool stopHelpers_ = false;
    std::chrono::steady_clock::time_point started_, drawn_;
};

} // namespace

int RunFind(Io& io, Args args) {
#if defined(__GLIBC__)
    // Outputs of a block and more are made on one thread and freed on
    // another: left to the allocator's pools of each thread they would stay
    // memory of the process; mapped, they go back when freed.
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kOutputBlock));
#endif
    std::string dir, format = kDefaultFormat, threadsText;
    const bool inDirectory = TakeOption(args, "--dir", dir);
    const bool definitions = TakeFlag(args, "--definitions");
    const bool assignments = TakeFlag(args, "--assignments");
    TakeOption(args, "--format", format);
    const bool threadsGiven = TakeOption(args, "--threads", threadsText);
    if (std::string bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "find: unknown option " + bad + "\n" + kUsage);
    if (definitions && assignments)
        return UsageError(io, "find: --definitions and --assignments exclude each other");
    if (args.size() != (inDirectory ? 1u : 2u))
        return UsageError(io, kUsage);
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    if (threadsGiven) {
        try {
            std::size_t used = 0;
            int n = std::stoi(threadsText, &used);
            if (used != threadsText.size() || n < 1)
                throw std::invalid_argument(threadsText);
            threads = static_cast<unsigned>(n);
        } catch (const std::exception&) {
            return UsageError(io,
                              "find: --threads needs a positive number, not '" + threadsText + "'");
        }
    }
    std::vector<Piece> layout;
    std::string problem;
    if (!ParseFormat(format, layout, problem))
        return UsageError(io, "find: " + problem);

    const MatchKind kind = definitions   ? MatchKind::Definitions
                           : assignments ? MatchKind::Assignments
                                         : MatchKind::AllInstances;
    FindRun run(io, args[0], kind, std::move(layout));
    FileSystem& files = io.fs;
    if (inDirectory) {
        run.inProject = false;
        run.directory = dir;
        try {
            if (!files.IsDirectory(dir))
                Raise(err::PathNotFound);
            run.entries = DirectoryEntries(files.List(dir, "*.*"));
        } catch (const BasicError& e) {
            return Fail(io, dir, e);
        }
    } else {
        const std::string& project = args[1];
        FileBytes bytes;
        if (!ReadInput(io, project, bytes))
            return kError;
        run.directory = ProjectDirectory(project);
        run.entries = ProjectEntries(bytes.view());
    }
    return run.Run(threads);
}

} // namespace tk::cli
