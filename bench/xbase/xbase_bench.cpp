// Converts the corpus's xBase programs, concatenated to at least 5 MB, and
// then to twice and four times that: the time should grow with the size.

#include "editor/xbase/convert_xbase.h"
#include "text/line_ends.h"
#include "text/report_error_text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Drops the error details and keeps only a count, which the benchmark tests after each conversion.
struct CountingReporter : tk::ErrorReporter {
    void Report(int, const std::string&, const std::string&) override { ++reports; }
    int reports = 0;
};

// The .prg files in a fixed order, each with CR LF line ends.
std::string CorpusPrograms() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(TK_CORPUS_DIR) / "xbase")) {
        std::string ext = e.path().extension().string();
        // The lambda takes unsigned char because tolower is undefined for negative values;
        // lowering the case lets "MAIN.PRG" count as well.
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file() && ext == ".prg")
            files.push_back(e.path());
    }
    // Directory iteration has no specified order, so sorting is what keeps the joined text the
    // same from run to run.
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        all += tk::ToCrLfLines(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        // Without this, a program lacking a final line end would run into the first line of the
        // next one.
        if (!all.ends_with("\r\n"))
            all += "\r\n";
    }
    return all;
}

const std::string& Base() {
    static const std::string base = [] {
        std::string programs = CorpusPrograms();
        std::string text;
        // Appends whole rounds of the corpus, so the text ends at or past 5 MB: a 2 MB corpus
        // gives 6 MB.
        while (text.size() < 5u * 1024 * 1024)
            text += programs;
        return text;
    }();
    return base;
}

void BM_ConvertXBase(benchmark::State& state) {
    std::string text;
    // Built before the timed loop, so reading files and joining text stay out of the measurement.
    for (long i = 0; i < state.range(0); ++i)
        text += Base();
    std::size_t outSize = 0;
    for (auto _ : state) {
        CountingReporter reporter;
        std::string out = tk::ConvertXBaseBlock(text, reporter);
        if (reporter.reports != 0) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the conversion reported an error");
            break;
        }
        outSize = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // Counts input bytes, not output, so the rates for the three sizes compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["input_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["output_MB"] = static_cast<double>(outSize) / (1024.0 * 1024.0);
}

BENCHMARK(BM_ConvertXBase)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
