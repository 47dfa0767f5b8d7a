#pragma once
// The undo history of one edited text: every change is a step, except that
// characters typed one after another are one step, and so is everything
// one user action changed (the caller passes the action's serial, 0 when
// it has none). Undo and Redo give the text to show and the part of it that
// changed, to select.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

class TextHistory {
public:
    // The text as it was read: nothing to undo.
    void Reset(std::string text);
    // The text is now `now`.
    void Record(const std::string& now, std::uint64_t action = 0);

    struct Restored {
        std::string text;
        int selStart = 0, selLength = 0;
    };
    // `current` is the text shown; nothing when there is no step to take.
    std::optional<Restored> Undo(const std::string& current);
    std::optional<Restored> Redo(const std::string& current);
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

private:
    std::optional<Restored> restore(std::vector<std::string>& from, std::vector<std::string>& to,
                                    const std::string& current);
    std::vector<std::string> undo_, redo_; // texts before each step / after each undone one
    std::string shown_;                    // the text after the last change
    int typedTo_ = -1; // where the last typed character ended, -1 after other edits
    std::uint64_t action_ = 0;
};

} // namespace tk
