// The search engine over a whole project held in memory, so reading files
// is left out: case folded against case kept, and the three kinds of match.
// The project is the one make_project writes; TK_FINDER_PROJECT names its
// folder (compare_rg.sh sets it), TK_FINDER_TEXT the text (RecordCount).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "finder/file_scan.h"
#include "finder/text_finder.h"

namespace {

const std::vector<std::string>& Files() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        const char* dir = std::getenv("TK_FINDER_PROJECT");
        if (!dir)
            return v;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().extension() == ".vbp")
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            v.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return v;
    }();
    return files;
}

std::string Text() {
    const char* t = std::getenv("TK_FINDER_TEXT");
    return t ? t : "RecordCount";
}

std::size_t Bytes() {
    std::size_t n = 0;
    for (const auto& f : Files())
        n += f.size();
    return n;
}

// Argument: kind (0 all, 1 definitions, 2 assignments).
void BM_Scan(benchmark::State& state) {
    if (Files().empty()) {
        state.SkipWithError("set TK_FINDER_PROJECT to a folder written by finder_make_project");
        return;
    }
    const std::string text = Text();
    const tk::TextFinder finder(text);
    const auto kind = static_cast<tk::MatchKind>(state.range(0));
    long matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const auto& bytes : Files()) {
            tk::FileScan scan(finder, text, bytes);
            tk::FoundLine found;
            while (scan.Next(kind, found))
                ++matches;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes()));
}
BENCHMARK(BM_Scan)->ArgNames({"kind"})->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
