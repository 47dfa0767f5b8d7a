#include "editor/xbase/stream_conversion.h"

#include "editor/xbase/convert_xbase.h"
#include "editor/xbase/xbase_state.h"
#include "text/report_error_text.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace tk {

namespace {

// The output is handed on in blocks of about this size.
constexpr std::size_t kFlushBytes = 1 << 16;
// Half the nesting count's range.
constexpr std::int16_t kGuessedDepth = 1 << 14;
// A guess never runs over more than this: a few long lines are enough.
constexpr std::size_t kWarmBytes = 1 << 18;

// Calls `line(text, crlf)` for each line of `bytes` (whole lines, each
// ended by LF) until it returns false; returns false then.
template <typename Line> bool EachLine(std::string_view bytes, Line&& line) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t lf = bytes.find('\n', pos);
        bool crlf = lf > pos && bytes[lf - 1] == '\r';
        if (!line(bytes.substr(pos, (crlf ? lf - 1 : lf) - pos), crlf))
            return false;
        pos = lf + 1;
    }
    return true;
}

// Whether the line at `at` starts a routine: PROC or FUNC after blanks.
bool StartsRoutine(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    if (text.size() - at < 4)
        return false;
    char word[4];
    for (int i = 0; i < 4; ++i)
        word[i] = static_cast<char>(text[at + static_cast<std::size_t>(i)] & ~0x20);
    std::string_view four(word, 4);
    return four == "PROC" || four == "FUNC";
}

// The first line starting at or after `from` that starts a routine, or npos.
std::size_t FindRoutineStart(std::string_view text, std::size_t from, std::size_t to) {
    std::size_t pos = from;
    if (pos > 0 && pos <= text.size() && text[pos - 1] != '\n') {
        pos = text.find('\n', pos);
        pos = pos == std::string_view::npos ? text.size() : pos + 1;
    }
    while (pos < std::min(to, text.size())) {
        if (StartsRoutine(text, pos))
            return pos;
        std::size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos)
            break;
        pos = lf + 1;
    }
    return std::string_view::npos;
}

// The last line of `text` (whole lines) that starts a routine, or npos.
std::size_t FindLastRoutineStart(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0) {
        std::size_t lf = start >= 2 ? text.rfind('\n', start - 2) : std::string_view::npos;
        start = lf == std::string_view::npos ? 0 : lf + 1;
        if (StartsRoutine(text, start))
            return start;
    }
    return std::string_view::npos;
}

// The last lines of `text` (whole lines): at most `lines` of them and
// kWarmBytes; `all` tells whether it is the whole text with room for more.
std::string_view TailLines(std::string_view text, std::size_t lines, bool& all) {
    std::size_t start = text.size();
    std::size_t taken = 0;
    while (taken < lines && start > 0) {
        std::size_t lf = start >= 2 ? text.rfind('\n', start - 2) : std::string_view::npos;
        std::size_t before = lf == std::string_view::npos ? 0 : lf + 1;
        if (text.size() - before > kWarmBytes)
            break;
        start = before;
        ++taken;
    }
    all = start == 0 && taken < lines;
    return text.substr(start);
}

// What a run on a worker would have reported: a piece that reports
// anything is converted again in order with the real reporter.
struct CountingReporter : ErrorReporter {
    void Report(int, const std::string&, const std::string&) override { ++reports; }
    void ReportInOwnBox(int, const std::string&, const std::string&) override { ++reports; }
    long reports = 0;
};

struct LineEnds {
    long lf = 0, crlf = 0;
    LineEnds& operator+=(const LineEnds& other) {
        lf += other.lf;
        crlf += other.crlf;
        return *this;
    }
};

// Converts lines with a converter, each line's output taking that line's
// end: the converter writes CR LF, changed to LF for an LF line.
class EndKeepingLines {
public:
    explicit EndKeepingLines(XBaseLineConverter& converter) : converter_(converter) {}

    bool Line(std::string_view line, bool crlf, std::string& out) {
        ++(crlf ? ends.crlf : ends.lf);
        return Write([&](std::string& to) { return converter_.Line(line, to); }, crlf, out);
    }
    // A line with no end of its own: it is not counted.
    bool Unended(std::string_view line, bool crlf, std::string& out) {
        return Write([&](std::string& to) { return converter_.Line(line, to); }, crlf, out);
    }
    bool Finish(bool crlf, std::string& out) {
        return Write([&](std::string& to) { return converter_.Finish(to); }, crlf, out);
    }

    LineEnds ends;

private:
    template <typename Step> bool Write(Step step, bool crlf, std::string& out) {
        if (crlf)
            return step(out);
        lines_.clear();
        bool going = step(lines_);
        std::string_view lines(lines_);
        std::size_t pos = 0;
        for (std::size_t at = lines.find("\r\n"); at != std::string_view::npos;
             at = lines.find("\r\n", pos)) {
            out.append(lines.substr(pos, at - pos));
            out.push_back('\n');
            pos = at + 2;
        }
        out.append(lines.substr(pos));
        return going;
    }

    XBaseLineConverter& converter_;
    std::string lines_;
};

struct Piece {
    std::string warm; // the lines before it that make the guess
    std::string text; // its own lines
    // Filled in by the worker.
    XBaseState start; // the guess
    XBaseState end;
    XBaseLineConverter::NestingReach reach;
    std::string out;
    LineEnds ends;
    bool clean = false; // converted to the end with nothing reported
    bool done = false;  // under the conversion's mutex
};

void ConvertPiece(Piece& piece) {
    piece.clean = false;
    try {
        CountingReporter reporter;
        XBaseLineConverter converter(reporter);
        std::string thrownAway;
        bool going = EachLine(piece.warm, [&](std::string_view line, bool) {
            thrownAway.clear();
            return converter.Line(line, thrownAway);
        });
        // The depth is guessed deep, so that the piece closes every block
        // it closes without going below 0: its output then holds for every
        // real depth at which the real run does not either.
        piece.start = converter.State();
        piece.start.NestDepth = kGuessedDepth;
        converter.Resume(piece.start);
        reporter.reports = 0;
        converter.WatchNesting();
        EndKeepingLines lines(converter);
        going = going && EachLine(piece.text, [&](std::string_view line, bool crlf) {
                    return lines.Line(line, crlf, piece.out);
                });
        piece.end = converter.State();
        piece.reach = converter.NestingReached();
        piece.ends = lines.ends;
        piece.clean = going && reporter.reports == 0;
    } catch (...) {
        // Converted again in order, where the failure is reported.
    }
}

} // namespace

struct XBaseStreamConversion::Impl {
    Impl(ErrorReporter& reporter, Sink sink, XBaseStreamOptions options)
        : sink(std::move(sink)), options(options), real(reporter), lines(real) {
        this->options.threads = std::max(1u, options.threads);
        this->options.pieceBytes = std::max<std::size_t>(1, options.pieceBytes);
    }
    ~Impl() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        work.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    }

    bool Parallel() const { return options.threads > 1; }
    bool MajorityCrLf() const { return lines.ends.lf <= lines.ends.crlf; }

    // On this thread, in order, with the real reporter.
    void Direct(std::string_view bytes) {
        EachLine(bytes, [&](std::string_view line, bool crlf) {
            ended = !this->lines.Line(line, crlf, out);
            if (out.size() >= kFlushBytes)
                Flush();
            return !ended;
        });
    }
    void Flush() {
        if (!out.empty())
            sink(out);
        out.clear();
    }

    // Cuts pieces off what has gathered: before a routine that starts
    // after three quarters of a piece and before one and a half, else after
    // the line that reaches a piece's size.
    void CutPieces() {
        std::size_t piece = options.pieceBytes;
        while (gathered.size() - from >= piece && !ended) {
            std::size_t limit = from + piece + piece / 2;
            std::size_t cut =
                FindRoutineStart(gathered, from + std::max<std::size_t>(1, piece * 3 / 4), limit);
            if (cut == std::string::npos) {
                if (gathered.size() < limit)
                    break;
                cut = gathered.find('\n', from + piece - 1) + 1;
            }
            Submit(cut);
        }
        if (from > 0) {
            gathered.erase(0, from);
            from = 0;
        }
    }

    // The lines gathered from `from` to `cut` go to a worker.
    void Submit(std::size_t cut) {
        // A worker a piece, up to the threads: a text of a few pieces starts
        // only as many.
        if (workers.size() < options.threads)
            workers.emplace_back([this] { Work(); });
        std::unique_ptr<Piece> piece;
        if (spare.empty()) {
            piece = std::make_unique<Piece>();
        } else {
            piece = std::move(spare.back());
            spare.pop_back();
        }
        // The guess starts at a routine where the lines before hold one.
        std::string_view warm = warm_;
        std::size_t routine = FindRoutineStart(warm, 0, warm.size() / 2);
        if (routine != std::string_view::npos) {
            piece->warm.assign(warm.substr(routine));
        } else {
            // Else at the last routine seen, then on with the lines before.
            piece->warm.assign(header_);
            piece->warm.append(warm);
        }
        if (from == 0) {
            // Most pieces are cut at the front: the rest is the smaller copy.
            piece->text.swap(gathered);
            gathered.assign(piece->text, cut);
            piece->text.resize(cut);
        } else {
            piece->text.assign(gathered, from, cut - from);
            from = cut;
        }
        std::string_view text = piece->text;
        piece->out.clear();
        piece->done = false;
        NextWarm(text);
        if (std::size_t at = FindLastRoutineStart(text); at != std::string_view::npos)
            header_.assign(text.substr(at, text.find('\n', at) + 1 - at));
        ++counts.pieces;
        Piece* queued = piece.get();
        inFlight.push_back(std::move(piece));
        {
            std::lock_guard lock(mutex);
            queue.push_back(queued);
        }
        work.notify_one();
        // Each piece done is written at once, so that few wait in memory.
        while (!inFlight.empty() && Done(*inFlight.front()))
            CommitOldest();
        if (inFlight.size() >= options.threads + 2)
            CommitOldest();
    }

    // The last lines of everything cut so far.
    void NextWarm(std::string_view text) {
        bool all = false;
        std::string_view tail = TailLines(text, options.warmLines, all);
        if (!all) {
            warm_.assign(tail);
            return;
        }
        warm_.append(text);
        warm_.erase(0, warm_.size() - TailLines(warm_, options.warmLines, all).size());
    }

    bool Done(Piece& piece) {
        std::lock_guard lock(mutex);
        return piece.done;
    }

    void Work() {
        while (true) {
            Piece* piece = nullptr;
            {
                std::unique_lock lock(mutex);
                work.wait(lock, [&] { return stopping || !queue.empty(); });
                if (stopping)
                    return;
                piece = queue.front();
                queue.pop_front();
            }
            ConvertPiece(*piece);
            {
                std::lock_guard lock(mutex);
                piece->done = true;
            }
            finished.notify_all();
        }
    }

    // The oldest piece's output goes out when its guess was the real state
    // and nothing was reported; else the piece is converted again here.
    void CommitOldest() {
        std::unique_ptr<Piece> piece = std::move(inFlight.front());
        inFlight.pop_front();
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return piece->done; });
        }
        if (!ended) {
            int shift = 0;
            if (piece->clean &&
                ConvertsAlikeFrom(piece->start, piece->reach, real.State(), shift)) {
                Flush();
                sink(piece->out);
                piece->end.NestDepth = static_cast<std::int16_t>(piece->end.NestDepth + shift);
                real.Resume(std::move(piece->end));
                lines.ends += piece->ends;
            } else {
                ++counts.redone;
                Direct(piece->text);
            }
        }
        spare.push_back(std::move(piece));
    }

    // Everything gathered is converted and written, in order.
    void Drain() {
        if (!Parallel())
            return;
        if (from < gathered.size()) {
            // A text smaller than a piece needs no workers.
            if (workers.empty())
                Direct(std::string_view(gathered).substr(from));
            else
                Submit(gathered.size());
        }
        gathered.clear();
        from = 0;
        while (!inFlight.empty())
            CommitOldest();
    }

    Sink sink;
    XBaseStreamOptions options;
    XBaseLineConverter real;
    EndKeepingLines lines; // over `real`; counts every line end handed on
    std::string out;
    bool ended = false; // a run-time error ended the conversion
    XBaseStreamCounts counts;

    std::string gathered; // lines not yet in a piece, from `from` on
    std::size_t from = 0;
    std::string warm_;
    std::string header_;                         // the last line cut so far that starts a routine
    std::deque<std::unique_ptr<Piece>> inFlight; // in order
    std::vector<std::unique_ptr<Piece>> spare;

    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable work, finished;
    std::deque<Piece*> queue;
    bool stopping = false;
};

XBaseStreamConversion::XBaseStreamConversion(ErrorReporter& reporter, Sink sink,
                                             XBaseStreamOptions options)
    : impl_(std::make_unique<Impl>(reporter, std::move(sink), options)) {}

XBaseStreamConversion::~XBaseStreamConversion() = default;

void XBaseStreamConversion::Lines(std::string_view bytes) {
    Impl& i = *impl_;
    if (i.ended)
        return;
    if (!i.Parallel()) {
        i.Direct(bytes);
        return;
    }
    i.gathered.append(bytes);
    i.CutPieces();
}

void XBaseStreamConversion::Last(std::string_view line) {
    Impl& i = *impl_;
    i.Drain();
    if (!i.ended)
        i.ended = !i.lines.Unended(line, i.MajorityCrLf(), i.out);
}

bool XBaseStreamConversion::Finish() {
    Impl& i = *impl_;
    i.Drain();
    if (!i.ended)
        i.ended = !i.lines.Finish(i.MajorityCrLf(), i.out);
    i.Flush();
    return !i.ended;
}

XBaseStreamCounts XBaseStreamConversion::Counts() const {
    return impl_->counts;
}

unsigned UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace tk
