// tinkerly mcp: requests in, one reply a line out; the tools that write
// answer with the diff and leave the files as they were.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "files/real_file_system.h"
#include "subcommands.h"
#include "support/temp_dir.h"

namespace tk::cli {
namespace {

using Json = nlohmann::json;

// Runs the mcp subcommand once over in-memory streams and the real file system, with all requests
// handed over as one text, and returns its replies in output order. Each output line is parsed on
// its own, so a reply spread over two lines, or any other text on the output stream, makes
// Json::parse throw and the test fail. The exit code must be 0 even when a request is malformed.
std::vector<Json> Serve(const std::string& requests) {
    std::istringstream in(requests);
    std::ostringstream out, err;
    RealFileSystem fs;
    Io io{in, out, err, fs};
    EXPECT_EQ(Dispatch(io, {"mcp"}), 0) << err.str();
    std::vector<Json> replies;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        replies.push_back(Json::parse(line));
    return replies;
}

// dump() without an indent yields a single line and escapes line breaks inside strings, so the
// newline added here is the only one and ends the request.
std::string Call(int id, const std::string& tool, const Json& arguments) {
    return Json{{"jsonrpc", "2.0"},
                {"id", id},
                {"method", "tools/call"},
                {"params", {{"name", tool}, {"arguments", arguments}}}}
               .dump() +
           "\n";
}

TEST(Mcp, ToolsAnswerAndDryRunsWriteNothing) {
    test::TempDir dir;
    std::filesystem::copy(TK_SOURCE_DIR "/tests/lsp/Fixture", dir.path(),
                          std::filesystem::copy_options::recursive);
    auto before = test::Snapshot(dir.path());
    // Nine lines go in and eight replies come out, because the notification has no id and gets
    // none. From tools/list on, a reply's index is therefore one less than its request's id.
    std::string requests =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2024-11-05"}})"
        "\n"
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
        "\n"
        R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})"
        "\n" +
        Call(3, "format", {{"file", dir / "Main.frm"}}) +
        Call(4, "delete_controls", {{"form", dir / "Main.frm"}, {"controls", {"nope"}}}) +
        Call(5, "copy_controls",
             {{"source", dir / "Pics.frm"},
              {"target", dir / "Target.frm"},
              {"controls", {"imgLogo"}},
              {"pictures", true}}) +
        Call(6, "section", {{"file", dir / "Util.bas"}, {"name", "ShowMain"}}) + "not json\n" +
        R"({"jsonrpc":"2.0","id":7,"method":"resources/list"})" + "\n";
    std::vector<Json> replies = Serve(requests);
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[0]["result"]["protocolVersion"], "2024-11-05");
    std::vector<std::string> names;
    for (const Json& t : replies[1]["result"]["tools"])
        names.push_back(t["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"find", "check", "sections", "section", "format",
                                               "clone_form", "copy_controls", "delete_controls"}));

    // Takes the index of the reply, not the request id: text(2) is the answer to format, which was
    // sent with id 3.
    auto text = [&](int i) {
        return replies[i]["result"]["content"][0]["text"].get<std::string>();
    };
    EXPECT_EQ(replies[2]["result"]["isError"], false);
    // The hunk counts nine lines on both sides: three of context, the three that are re-indented,
    // and three more of context.
    EXPECT_NE(
        text(2).find("@@ -46,9 +46,9 @@\n End Sub\r\n \r\n Private Sub txtName_Change()\r\n"
                     "-If Len(txtName.Text) > 3 Then\r\n-Beep\r\n-End If\r\n"
                     "+    If Len(txtName.Text) > 3 Then\r\n+        Beep\r\n+    End If\r\n"),
        std::string::npos)
        << text(2);
    // A tool that fails still answers with a result, marked by isError; the error member is kept
    // for faults of the protocol, as in the last two replies.
    EXPECT_EQ(replies[3]["result"]["isError"], true);
    EXPECT_NE(text(3).find("No control or code named nope"), std::string::npos) << text(3);
    EXPECT_NE(text(4).find("+      Picture         =   \"Target.frx\":0000\r\n"),
              std::string::npos);
    EXPECT_NE(text(4).find("would write " + dir / "Target.frx" + " (12 bytes, was absent)"),
              std::string::npos)
        << text(4);
    EXPECT_EQ(text(5), "Public Sub ShowMain()\r\n    frmMain.Show\r\n"
                       "    frmMain.txtName.Text = APP_TITLE\r\nEnd Sub\r\n");
    // JSON-RPC's parse error. The line after it is still answered, so a bad line must not end the
    // loop. That next code, -32601, stands for an unknown method.
    EXPECT_EQ(replies[6]["error"]["code"], -32700);
    EXPECT_EQ(replies[7]["error"]["code"], -32601);
    EXPECT_EQ(test::Snapshot(dir.path()), before);
}

} // namespace
} // namespace tk::cli
