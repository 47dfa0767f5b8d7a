#pragma once
// Run-time errors with the Basic error numbers the add-in tests for.

#include <stdexcept>
#include <string>

namespace tk {

namespace err {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int ObjectVariableNotSet = 91;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIOError = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int BadRecordLength = 59;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int TooManyFiles = 67;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ControlArrayElementMissing = 340;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidPropertyArrayIndex = 381;
inline constexpr int InvalidPicture = 481;
inline constexpr int ObjectRequired = 424;
inline constexpr int CantCreateObject = 429;
inline constexpr int NoSuchPropertyOrMethod = 438;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int Cancel = 32755;
} // namespace err

// The standard description of an error number ("File not found" for 53).
std::string ErrorText(int number);

class BasicError : public std::runtime_error {
public:
    // `cause`: what the system said, where the number alone loses it
    // ("Permission denied" behind a 75); "" otherwise.
    explicit BasicError(int number, std::string description = {}, std::string cause = {});
    int number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& cause() const { return cause_; }

private:
    int number_;
    std::string description_;
    std::string cause_;
};

[[noreturn]] void Raise(int number, std::string description = {});

// "Errors ignored": runs one step; a failure skips the rest of that step
// and the caller goes on with the next. Returns whether the step completed.
// Only run-time failures are ignored: anything else (a scenario script's
// own error, say) goes on to the caller.
template <class Step> bool ResumeNext(Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace tk
