#pragma once
// The numbers of Basic's MsgBox: the style is a sum of one button set, one
// icon, one default button and the modality; the answer names the button.

namespace tk {

namespace mb {
// Button sets.
inline constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
                     RetryCancel = 5;
// Icons.
inline constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
// Default buttons.
inline constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
// Modality.
inline constexpr int ApplicationModal = 0, SystemModal = 4096;
} // namespace mb

// Message box answers, as Basic numbers them.
namespace answer {
inline constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

} // namespace tk
