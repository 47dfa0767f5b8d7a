// The line helpers and ReplaceAll over texts of 10, 20 and 40 MB: time
// should grow with the size, not faster.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>
#include <string>

#include "text/text.h"

namespace {

constexpr std::size_t kMegabytes = 10;

// Basic source of the usual shape: short and long lines, blank lines,
// comments, CR LF ends.
const std::string& Text(int times) {
    static std::map<int, std::string> made;
    auto [it, fresh] = made.try_emplace(times);
    if (!fresh)
        return it->second;
    static const char* const kLines[] = {
        "Private Sub Command1_Click ()",
        "    Dim strFileName As String",
        "    ' the user picked nothing",
        "",
        "    If Len(strFileName) = 0 Then Exit Sub",
        "    Me.CommonDialog1.Filter = \"Forms (*.frm)|*.frm|All Files (*.*)|*.*\"",
        "    Call ProcessFormFile(strFileName)",
        "End Sub",
    };
    std::string& text = it->second;
    std::size_t size = kMegabytes * 1024 * 1024 * static_cast<std::size_t>(times);
    text.reserve(size + 128);
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += kLines[i % std::size(kLines)];
        text += "\r\n";
    }
    return text;
}

void BM_CountLines(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tk::CountLines(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The callers' loop: For i = 1 To CountLines(t): GetLine(t, i).
void BM_CountLinesThenEveryLine(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        long count = tk::CountLines(text);
        tk::LineCursor cursor;
        std::size_t total = 0;
        for (long n = 1; n <= count; ++n)
            total += tk::GetLine(text, n, cursor).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReplaceAll(benchmark::State& state) {
    // glibc serves results past its (moving) mmap threshold with fresh pages
    // and smaller ones from warm heap pages; a fixed threshold gives every
    // size fresh pages, as a one-shot run has, so the sizes compare.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tk::ReplaceAll(text, "Dim ", "Private "));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_CountLines)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLinesThenEveryLine)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
