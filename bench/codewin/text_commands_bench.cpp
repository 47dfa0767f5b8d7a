// Comment, Uncomment, Indent and the whole-file formatter over generated modules of 100,000 lines
// and multiples of it: the time should grow with the size, not faster.

#include "codewin/format_module.h"
#include "codewin/text_commands.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

namespace {

// One procedure that exercises every kind of line the commands care about.
constexpr std::array<std::string_view, 24> kProcedure = {
    "Private Sub Command1_Click()",
    "    ' Recalculate the totals",
    "    Dim i As Integer, total As Long",
    "    On Error GoTo ErrHandler",
    "    For i = 1 To 10",
    "        If values(i) > 0 Then",
    "            total = total + values(i)",
    "        Else",
    "            total = total - 1",
    "        End If",
    "    Next i",
    "    Select Case total",
    "    Case 0",
    "        lblTotal.Caption = \"none\"",
    "    Case Else",
    "        lblTotal.Caption = Format$(total) ' shown as is",
    "    End Select",
    "    Do While total > 100",
    "        total = total \\ 2",
    "    Loop",
    "",
    "ErrHandler:",
    "    MsgBox \"Error: \" & Err.Description, 16",
    "End Sub",
};

// Repeats the procedure line by line and stops at the exact count, even inside a block: 100,000
// lines are 4,166 procedures and 16 lines, so the last one ends within Case Else.
std::string Module(long lines) {
    std::string text;
    // The lines average about 24 bytes with their CR LF, so 34 for each leaves room and the text
    // never has to move while it grows.
    text.reserve(static_cast<std::size_t>(lines) * 34);
    for (long n = 0; n < lines; ++n) {
        text.append(kProcedure[static_cast<std::size_t>(n) % kProcedure.size()]);
        text.append("\r\n");
    }
    return text;
}

// The module is built once, outside the timed loop, and each pass gets the same unchanged text.
// Freeing the result falls inside the measured time.
template <typename Command> void Run(benchmark::State& state, Command command) {
    const long lines = static_cast<long>(state.range(0));
    const std::string text = Module(lines);
    for (auto _ : state) {
        std::string out = command(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetComplexityN(lines);
    // Counts the bytes read, not those produced, so the rates of commands whose output differs in
    // size can be compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_Comment(benchmark::State& state) {
    Run(state, [](const std::string& t) { return tk::CommentText(t); });
}
void BM_Uncomment(benchmark::State& state) {
    // Gets the plain module, not the output of CommentText: one line in 24 starts with a comment
    // mark.
    Run(state, [](const std::string& t) { return tk::UncommentText(t); });
}
void BM_Indent(benchmark::State& state) {
    Run(state, [](const std::string& t) { return tk::IndentText(t, 3); });
}

void BM_FormatModule(benchmark::State& state) {
    Run(state, [](const std::string& t) { return tk::FormatModule(t, {}); });
}

// Three sizes, each double the last, give the linear fit something to work on: at 400,000 lines
// the time should be about four times that at 100,000.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)
        ->Arg(200000)
        ->Arg(400000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
}

BENCHMARK(BM_Comment)->Apply(Sizes);
BENCHMARK(BM_Uncomment)->Apply(Sizes);
BENCHMARK(BM_Indent)->Apply(Sizes);
BENCHMARK(BM_FormatModule)->Apply(Sizes);

} // namespace
