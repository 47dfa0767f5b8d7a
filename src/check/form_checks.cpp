/*
 * Checks one form by scanning its description, then testing the .frx references, the names and the
 * code against what the scan found. In a large form a second thread guesses where the code starts
 * and reads it during the scan; its result is used only if the scan arrives at the same place.
 * Findings come out in a fixed order: the description's lines, binary data in the code, .frx
 * references, names, then the code's own. Orphaned event procedures wait until the scan has ended,
 * as they need the complete, indexed block table.
 */
#include "check/form_checks.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "check/code_checks.h"
#include "check/form_scan.h"
#include "files/path.h"
#include "text/strings.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk::check {

namespace {

// Remembers the size of each .frx file by its resolved path, so many references to one file open
// it once. It keeps references to the file name and the findings, which must outlive it.
class FrxChecker {
public:
    FrxChecker(FileSystem& files, std::string formDir, const std::string& file,
               std::vector<Finding>& out)
        : files_(files), formDir_(std::move(formDir)), file_(file), out_(out) {}

    void Reference(const FrxUse& ref) {
        std::string path = files_.Resolve(JoinPath(formDir_, ToSlashes(ref.name)));
        auto known = sizes_.find(path);
        if (known == sizes_.end()) {
            // Stays empty when the path is no regular file or opening it throws. That answer is
            // remembered too, yet each reference still gets its own finding.
            std::optional<std::uint64_t> size;
            if (files_.IsRegularFile(path)) {
                try {
                    size = files_.Open(path, OpenMode::Read)->Size();
                } catch (const std::exception&) {
                }
            }
            known = sizes_.emplace(path, size).first;
        }
        if (!known->second) {
            // An offset equal to the size is already outside: in a file of 100 bytes 99 passes and
            // 100 is reported, and an empty file has no valid offset.
            out_.push_back(
                {file_, ref.line, Severity::Error, "frx-missing", ref.name + " does not exist"});
        } else if (ref.offset >= *known->second) {
            out_.push_back({file_, ref.line, Severity::Error, "frx-offset",
                            "offset " + std::to_string(ref.offset) + " lies past the end of " +
                                ref.name + " (" + std::to_string(*known->second) + " bytes)"});
        }
    }

private:
    FileSystem& files_;
    std::string formDir_;
    const std::string& file_;
    std::vector<Finding>& out_;
    std::map<std::string, std::optional<std::uint64_t>> sizes_;
};

// Needs the table indexed, since SharedNames and NextOfName follow the chains Index built.
void CheckNames(const ControlTable& blocks, const std::string& file, std::vector<Finding>& out) {
    using Id = ControlTable::Id;
    // Name by name in the order of their upper-case spellings.
    std::vector<std::pair<std::string, Id>> shared;
    for (Id first : blocks.SharedNames())
        shared.emplace_back(UCase(blocks.name(first)), first);
    std::sort(shared.begin(), shared.end());
    for (const auto& [upper, first] : shared) {
        // One Index anywhere makes the whole name a control array. Three blocks with Index 0, none
        // and 0 give missing-index for the second and duplicate-index for the third; with no Index
        // at all, the second and third are each a duplicate-name.
        bool anyIndex = false;
        for (Id c = first; c != ControlTable::kNone; c = blocks.NextOfName(c))
            anyIndex = anyIndex || blocks.index(c).has_value();
        // Holds the first block seen with each index; emplace leaves it in place, so later
        // duplicates all point to that first line.
        std::map<int, Id> indexes;
        for (Id c = first; c != ControlTable::kNone; c = blocks.NextOfName(c)) {
            std::string name(blocks.name(c));
            std::optional<int> index = blocks.index(c);
            if (!anyIndex) {
                if (c != first)
                    out.push_back({file, blocks.line(c), Severity::Error, "duplicate-name",
                                   "a second control named " + name + " (the first is on line " +
                                       std::to_string(blocks.line(first)) +
                                       ") and neither has an Index"});
            } else if (!index) {
                out.push_back({file, blocks.line(c), Severity::Error, "missing-index",
                               "control array element " + name + " has no Index"});
            } else if (auto [it, added] = indexes.emplace(*index, c); !added) {
                out.push_back({file, blocks.line(c), Severity::Error, "duplicate-index",
                               name + "(" + std::to_string(*index) + ") is already on line " +
                                   std::to_string(blocks.line(it->second))});
            }
        }
    }
}

// Where the code most likely starts: after the first line that is "End"
// alone at the left margin, the way the designer closes a form. Only a
// guess: the scan of the description decides. Also the line it starts on.
std::pair<std::size_t, long> GuessCodeStart(std::string_view bytes) {
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    // The code's first line after "\nEnd" at `lf`, npos when the line goes on.
    auto startAfter = [&](std::size_t lf) -> std::size_t {
        // The caller has already matched the line feed and the "E". "End" as the very last bytes
        // gives npos as well, there being no line after it.
        if (lf + 4 > n || p[lf + 2] != 'n' || p[lf + 3] != 'd')
            return std::string_view::npos;
        std::size_t after = lf + 4;
        if (after < n && p[after] == '\n')
            return after + 1;
        if (after + 1 < n && p[after] == '\r' && p[after + 1] == '\n')
            return after + 2;
        return std::string_view::npos;
    };
    long lines = 0; // line feeds before `at`
    std::size_t at = 0;
#if defined(__SSE2__)
    // Line feeds counted in byte lanes, summed before a lane can overflow.
    const __m128i lf = _mm_set1_epi8('\n'), e = _mm_set1_epi8('E');
    __m128i lanes = _mm_setzero_si128();
    int inLanes = 0;
    // The lanes are added up in two halves of eight bytes, so both halves go into `lines`.
    auto sum = [&] {
        __m128i s = _mm_sad_epu8(lanes, _mm_setzero_si128());
        lines += _mm_cvtsi128_si32(s) + _mm_cvtsi128_si32(_mm_srli_si128(s, 8));
        lanes = _mm_setzero_si128();
        inLanes = 0;
    };
    // The second load begins one byte further on, hence 17 bytes must remain, not 16.
    for (; at + 17 <= n; at += 16) {
        __m128i feeds =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), lf);
        __m128i es =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 1)), e);
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(feeds, es)));
        // Bit k stands for a line feed at `at + k` with an "E" right after it; each round clears
        // the lowest bit, so candidates are tried in file order.
        for (; hits; hits &= hits - 1) {
            auto k = static_cast<unsigned>(std::countr_zero(hits));
            if (std::size_t start = startAfter(at + k); start != std::string_view::npos) {
                sum();
                auto before = static_cast<unsigned>(_mm_movemask_epi8(feeds)) & ((2u << k) - 1);
                return {start, lines + std::popcount(before) + 2};
            }
        }
        // A match is the byte 0xFF, or -1, so subtracting it adds one to its lane; a lane holds at
        // most 255.
        lanes = _mm_sub_epi8(lanes, feeds);
        if (++inLanes == 255)
            sum();
    }
    sum();
#endif
    for (; at < n; ++at) {
        if (p[at] != '\n')
            continue;
        if (at + 1 < n && p[at + 1] == 'E')
            if (std::size_t start = startAfter(at); start != std::string_view::npos)
                return {start, lines + 3};
        ++lines;
    }
    return {std::string_view::npos, 0};
}

// The code's checks, read apart from the description's.
struct CodePart {
    // Kept apart from the form's findings because each event's `at` is a position in this vector.
    std::vector<Finding> findings;
    EventProcedures events;
    std::vector<long> refusedLines;

    void Read(std::string_view bytes, std::size_t at, long line, const std::string& file,
              bool orphans, const FileBytes* pages) {
        if (orphans) {
            // An event procedure takes four lines or more.
            events.list.reserve((bytes.size() - at) / 128);
            events.names.reserve((bytes.size() - at) / 8);
        }
        PassedPages passed(pages, at);
        CheckCodeLines(bytes.substr(at), line, file, findings, true, orphans ? &events : nullptr,
                       &passed, &refusedLines);
    }
};

// Forms this large have their code read on a thread of its own while the
// description is scanned.
constexpr std::size_t kReadCodeAside = std::size_t{4} << 20;

} // namespace

void CheckForm(FileSystem& files, const std::string& path, std::string_view bytes,
               const std::string& file, std::vector<Finding>& out, bool orphans,
               const FileBytes* pages) {
    // The code is read on a guess of where it starts; a wrong guess costs
    // only the time of reading it again.
    std::pair<std::size_t, long> guess{std::string_view::npos, 0};
    // The thread writes `guess`, `aside` and `asideFailed`, and they are read only after the join.
    // They are declared before `reader` so that, if ScanForm throws, its destructor joins the
    // thread while they still exist.
    CodePart aside;
    std::exception_ptr asideFailed;
    std::jthread reader;
    if (bytes.size() >= kReadCodeAside)
        reader = std::jthread([&] {
            // An exception leaving the thread's function would end the program, so it is carried
            // over and thrown again after the join.
            try {
                guess = GuessCodeStart(bytes);
                if (guess.first != std::string_view::npos)
                    aside.Read(bytes, guess.first, guess.second, file, orphans, pages);
            } catch (...) {
                asideFailed = std::current_exception();
            }
        });
    FormScan form = ScanForm(bytes, pages);
    if (reader.joinable())
        reader.join();
    if (asideFailed)
        std::rethrow_exception(asideFailed);

    CodePart code;
    // Offset and line must both agree. A nested block's "End" at the left margin makes the guess
    // too early, and an indented closing "End" is missed; `aside` is then dropped whole. Smaller
    // forms keep npos and are read here.
    bool guessed = guess.first == form.codeAt && guess.second == form.codeLine;
    if (!form.stopped) {
        if (guessed)
            code = std::move(aside);
        else
            code.Read(bytes, form.codeAt, form.codeLine, file, orphans, pages);
    }
    for (std::size_t i = 0; i < form.warnings.size(); ++i) {
        const ide::FormWarning& w = form.warnings[i];
        // The scan adds nothing after the message that stopped it, so the last warning of a
        // stopped form is the reason for the stop and becomes the error.
        bool stop = form.stopped && i + 1 == form.warnings.size();
        out.push_back({file, w.line, stop ? Severity::Error : Severity::Warning,
                       stop ? "form-parse" : "form-line", w.message});
    }
    for (long line : code.refusedLines)
        out.push_back(
            {file, line, Severity::Warning, "form-line", "binary data in the code section"});
    FrxChecker frx(files, DirectoryOf(path), file, out);
    for (const FrxUse& use : form.frx)
        frx.Reference(use);
    CheckNames(form.blocks, file, out);
    // After a stop nothing is read as code: the procedures are not known.
    if (form.stopped)
        return;
    // Must come before the findings are moved into `out`, as the events' positions refer to
    // `code.findings`.
    if (orphans)
        ReportOrphans(form.blocks, code.events, file, code.findings);
    out.insert(out.end(), std::make_move_iterator(code.findings.begin()),
               std::make_move_iterator(code.findings.end()));
}

} // namespace tk::check
