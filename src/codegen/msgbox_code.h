#pragma once
// The MsgBox designer's engine: the style number, the preview's message and
// the Basic source, each a pure function of what the designer holds.

#include <string>
#include <string_view>
#include <vector>

namespace tk {

namespace msgbox {
// Button sets, as the style number counts them.
inline constexpr int Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
                     RetryCancel = 5;
// Icon values; None only while the box is system modal.
inline constexpr int NoIcon = 0, Stop = 16, Question = 32, Exclamation = 48, Information = 64;
inline constexpr int NotModal = 0, SystemModal = 4096;
} // namespace msgbox

// Statement: "MsgBox sMsg, ..."; function: "iRV = MsgBox(...)" and the
// If skeleton that tests the answer.
enum class MsgBoxForm { Statement, Function };

struct MsgBoxDesign {
    MsgBoxForm form = MsgBoxForm::Statement;
    int buttonSet = msgbox::Ok;
    int iconValue = msgbox::Stop;
    int modalValue = msgbox::NotModal;
    std::string message; // lines separated by CR LF, as typed
    std::string title;   // as typed; the code trims it, the preview does not
};

// Buttons + modal value, plus the icon unless the box is system modal.
int MsgBoxStyle(const MsgBoxDesign& design);

// The message's lines: cut at CR LF, no empty line after a final CR LF.
std::vector<std::string> MessageLines(std::string_view message);

// The text the preview box shows: the lines joined by CR LF.
std::string MsgBoxPreviewText(std::string_view message);

// The generated source, every line ending in CR LF. The message lines are
// joined by Chr(10) in the generated code.
std::string MsgBoxCode(const MsgBoxDesign& design);

} // namespace tk
