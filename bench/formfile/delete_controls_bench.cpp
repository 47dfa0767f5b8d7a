// Deleting one control from synthetic form files of 20, 40 and 80 MB: the
// time per byte should stay flat as the file grows.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "formfile/form_tools.h"

namespace {

constexpr std::size_t kScaleBytes = 20u << 20;

// A form of buttons and frames (each frame with a font group and two
// children), a menu, and a Click procedure for every control; the control
// to delete stands in the middle.
std::string SyntheticForm(std::size_t bytes) {
    std::string description =
        "VERSION 5.00\r\nBegin VB.Form frmBig \r\n"
        "   Caption         =   \"Synthetic\"\r\n"
        "   ClientHeight    =   9000\r\n   LinkTopic       =   \"frmBig\"\r\n";
    std::string code = "Attribute VB_Name = \"frmBig\"\r\nOption Explicit\r\n";
    description.reserve(bytes + 4096);
    code.reserve(bytes / 2);
    bool placed = false;
    for (long i = 0; description.size() + code.size() < bytes; ++i) {
        std::string name = "cmd" + std::to_string(i);
        if (!placed && description.size() + code.size() > bytes / 2) {
            name = "cmdTarget";
            placed = true;
        }
        if (i % 10 == 0) {
            std::string frame = "fra" + std::to_string(i);
            description +=
                "   Begin VB.Frame " + frame + " \r\n      Caption         =   \"Group " +
                std::to_string(i) +
                "\"\r\n      BeginProperty Font \r\n         Name            =   \"Arial\"\r\n"
                "         Size            =   9\r\n      EndProperty\r\n"
                "      Height          =   1215\r\n      Width           =   2775\r\n";
            for (int c = 0; c < 2; ++c)
                description +=
                    "      Begin VB.OptionButton opt" + std::to_string(i) + "_" +
                    std::to_string(c) +
                    " \r\n         Caption         =   \"Choice\"\r\n"
                    "         Height          =   255\r\n         Left            =   120\r\n"
                    "         TabIndex        =   " +
                    std::to_string(c) + "\r\n      End\r\n";
            description += "   End\r\n";
        }
        description +=
            "   Begin VB.CommandButton " + name + " \r\n      Caption         =   \"Button " +
            std::to_string(i) +
            "\"\r\n      Height          =   375\r\n      Left            =   240\r\n"
            "      TabIndex        =   " +
            std::to_string(i) +
            "\r\n      Top             =   480\r\n      Width           =   1215\r\n   End\r\n";
        code += "\r\nPrivate Sub " + name +
                "_Click ()\r\n   Dim total As Long\r\n   If total > 0 Then\r\n"
                "      total = total - 1\r\n   End If\r\n   lblTotal.Caption = "
                "Format$(total)\r\nEnd Sub\r\n";
    }
    description += "   Begin VB.Menu mnuFile \r\n      Caption         =   \"&File\"\r\n"
                   "      Begin VB.Menu mnuFileExit \r\n         Caption         =   \"E&xit\"\r\n "
                   "     End\r\n"
                   "   End\r\nEnd\r\n";
    return description + code;
}

void BM_DeleteOneControl(benchmark::State& state) {
    // glibc raises its mmap threshold after freeing a large block, but not
    // past 32 MB: the 20 MB result would then reuse warm heap pages while
    // the larger ones get fresh pages each time. A fixed threshold gives
    // every size fresh pages, as a one-shot command-line run has.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const std::string form = SyntheticForm(kScaleBytes * static_cast<std::size_t>(state.range(0)));
    std::size_t outSize = 0;
    for (auto _ : state) {
        std::string out = tk::DeleteControls(form, {"cmdTarget"}, tk::DeleteScope::ControlsAndCode);
        outSize = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    if (outSize >= form.size())
        state.SkipWithError("nothing was deleted");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * form.size()));
    state.counters["MB"] = static_cast<double>(form.size()) / (1 << 20);
}
BENCHMARK(BM_DeleteOneControl)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
