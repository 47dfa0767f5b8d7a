// Reads a form file's lines into the form model. Lenient on purpose: it
// keeps every line, reads what it can, and records where it gave up.

#include <cstdlib>

#include "ide/model/form_file.h"
#include "ide/model/form_words.h"
#include "ide/model/property_value.h"
#include "text/strings.h"

namespace tk::ide {

using namespace form_words;

// The parse state. Run feeds it one line at a time; stack holds open controls and property groups
// together, controls only the controls, so the difference in size is the number of open groups.
struct FormParser {
    FormFile& file;
    FormText& text;
    std::vector<PropertyBag*> stack;    // open blocks, innermost last
    std::vector<FormControl*> controls; // the controls among them
    long lineNo = 0;

    void Warn(std::string message) { file.warnings_.push_back({lineNo, std::move(message)}); }

    // Records the place but does not end the loop: the caller must also return false or set
    // Phase::Stopped.
    void Stop(std::string message) {
        Warn(std::move(message));
        file.stoppedAt_ = lineNo;
    }

    // Takes the indentation of the block's first member line; later members leave it as it is.
    static void NoteMember(PropertyBag& bag, const TextLine& line) {
        if (bag.indentKnown_)
            return;
        std::size_t n = line.text.find_first_not_of(" \t");
        bag.indent_ = line.text.substr(0, n == std::string::npos ? line.text.size() : n);
        bag.indentKnown_ = true;
    }

    // Begin is refused inside a group, so open groups are always innermost. When this is true, the
    // top of the stack is therefore a PropertyGroup, which the casts below rely on.
    bool InGroup() const { return !stack.empty() && stack.size() > controls.size(); }

    // Returns false (and stops the parse) when one more block would nest too deep.
    bool RoomToNest() {
        // Tested before each push, so the stack holds at most kMaxNesting blocks.
        if (stack.size() < kMaxNesting)
            return true;
        Stop(NestedTooDeep());
        return false;
    }

    // Returns false when the line stops the parse.
    bool OpenControl(LineList::iterator it, std::string_view s) {
        if (!RoomToNest())
            return false;
        std::string_view rest = s.substr(5);
        std::string_view cls = NextWord(rest);
        std::string_view name = NextWord(rest);
        if (cls.empty() || name.empty()) {
            Stop(kBeginWithoutName);
            return false;
        }
        FormControl* parent = controls.empty() ? nullptr : controls.back();
        // name is a view into the line itself, so the pointer difference is its column,
        // indentation included: 18 for "   Begin VB.Label Label1". Rename replaces the text at
        // this offset.
        std::size_t nameOffset = static_cast<std::size_t>(name.data() - it->text.data());
        auto c = std::unique_ptr<FormControl>(new FormControl(
            text, it, lineNo, std::string(cls), std::string(name), nameOffset, parent));
        // Taken before the move below empties c; the tree owns the control and the stacks only
        // point to it.
        FormControl* raw = c.get();
        if (parent) {
            parent->childList_.push_back(c.get());
            parent->children_.push_back(std::move(c));
        } else {
            file.form_ = std::move(c);
            // The version decides when there is one: 3 is old, 5 is not. Without it the class name
            // does: "Form" means an old file, "VB.Form" a newer one.
            text.vb3 = text.majorVersion > 0 ? text.majorVersion < 4
                                             : cls.find('.') == std::string_view::npos;
        }
        stack.push_back(raw);
        controls.push_back(raw);
        return true;
    }

    // Returns false when the parse stopped; sets `done` at the form's End.
    bool DescriptionLine(LineList::iterator it, std::string_view s, bool& done) {
        if (HasBinaryBytes(it->text)) {
            Stop(kBinaryInDescription);
            return false;
        }
        if (s.empty())
            return true;
        if (IsKeyword(s, "BeginProperty")) {
            std::string_view rest = s.substr(13);
            std::string_view name = NextWord(rest);
            std::string_view guid = NextWord(rest);
            if (name.empty()) {
                Stop(kGroupWithoutName);
                return false;
            }
            if (!RoomToNest())
                return false;
            // Refers to the bag and not to the stack's slot, so it stays valid when the push below
            // reallocates the stack.
            PropertyBag& outer = *stack.back();
            NoteMember(outer, *it);
            auto g = std::unique_ptr<PropertyGroup>(
                new PropertyGroup(text, it, lineNo, std::string(name), std::string(guid)));
            stack.push_back(g.get());
            outer.groups_.push_back(std::move(g));
            return true;
        }
        if (EqualsNoCase(s, "EndProperty")) {
            if (!InGroup()) {
                Stop(kGroupEndWithoutBegin);
                return false;
            }
            stack.pop_back();
            // After the pop the top is the enclosing block, whose last member line is now this
            // EndProperty. The End of a nested control does not move its parent's last_ in this
            // way.
            stack.back()->last_ = it;
            return true;
        }
        if (IsKeyword(s, "Begin")) {
            if (InGroup()) {
                Stop(InsideGroup("Begin", static_cast<PropertyGroup*>(stack.back())->name(),
                                 stack.back()->line()));
                return false;
            }
            return OpenControl(it, s);
        }
        if (EqualsNoCase(s, "End")) {
            if (InGroup()) {
                Stop(InsideGroup("End", static_cast<PropertyGroup*>(stack.back())->name(),
                                 stack.back()->line()));
                return false;
            }
            // No group is open here, so the top of both stacks is the same control and they are
            // popped together. The stack runs empty at the form's own End.
            stack.pop_back();
            controls.pop_back();
            if (stack.empty())
                done = true;
            return true;
        }
        std::size_t eq = it->text.find('=');
        std::string_view name = eq == std::string::npos
                                    ? std::string_view()
                                    : TrimBlanks(std::string_view(it->text).substr(0, eq));
        // An unreadable line only adds a warning and parsing goes on, unlike the unbalanced blocks
        // above, which stop it.
        if (!IsPropertyName(name)) {
            Warn(kNotAProperty);
            return true;
        }
        // Counts from the start of the whole line: for "Left = 120" the "=" is at 5 and the value
        // at 7. With nothing after "=", it ends up at the line's length.
        std::size_t valueStart = eq + 1;
        while (valueStart < it->text.size() && IsBlank(it->text[valueStart]))
            ++valueStart;
        PropertyBag& bag = *stack.back();
        NoteMember(bag, *it);
        bag.properties_.push_back(std::unique_ptr<FormProperty>(
            new FormProperty(std::string(name), it, valueStart, lineNo)));
        bag.last_ = it;
        return true;
    }

    // Moves from Header to Description at the first Begin and to Code at the form's End; a line
    // that cannot be accepted leads to Stopped from either of the first two.
    void Run() {
        LineList& lines = text.lines;
        enum class Phase { Header, Description, Code, Stopped } phase = Phase::Header;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            ++lineNo;
            std::string_view s = TrimBlanks(it->text);
            switch (phase) {
            case Phase::Header:
                if (HasBinaryBytes(it->text)) {
                    Stop(kBinaryBeforeDescription);
                    phase = Phase::Stopped;
                } else if (s.empty()) {
                } else if (IsKeyword(s, "VERSION")) {
                    std::string_view rest = s.substr(7);
                    file.version_ = std::string(NextWord(rest));
                    // "5.00" gives 5, and without a VERSION line the number stays as it was.
                    // OpenControl reads it to set vb3 when the form's Begin line follows.
                    text.majorVersion = std::atoi(file.version_.c_str());
                } else if (auto value = ObjectValue(s)) {
                    file.objects_.emplace_back(*value);
                } else if (IsKeyword(s, "Begin")) {
                    phase = OpenControl(it, s) ? Phase::Description : Phase::Stopped;
                } else {
                    Stop(kNoBeginLine);
                    phase = Phase::Stopped;
                }
                break;
            case Phase::Description: {
                bool done = false;
                if (!DescriptionLine(it, s, done)) {
                    phase = Phase::Stopped;
                } else if (done) {
                    phase = Phase::Code;
                    file.codeStart_ = std::next(it);
                }
                break;
            }
            // Binary data here adds a warning for each such line but does not stop the parse, so
            // the code stays readable through CodeText.
            case Phase::Code:
                if (HasRefusedCodeBytes(it->text))
                    Warn("binary data in the code section");
                break;
            case Phase::Stopped:
                break;
            }
            // Leaving at once keeps the stopping line's warning the last one. The checks after the
            // loop then do nothing, as they look for other phases.
            if (phase == Phase::Stopped)
                break;
        }
        // The lines ran out early: in Header no Begin was found, in Description a block is still
        // open. The stack cannot be empty in the latter, since the End that empties it changes the
        // phase to Code.
        if (phase == Phase::Header) {
            Stop(kNoDescription);
        } else if (phase == Phase::Description) {
            const FormControl* open = controls.empty() ? nullptr : controls.back();
            long line = stack.back()->line();
            Stop(InGroup() ? GroupNotClosed(static_cast<PropertyGroup*>(stack.back())->name(), line)
                           : BlockNotClosed(open->className(), open->name(), line));
        }
        if (phase == Phase::Code)
            FindAttributes();
    }

    // The attributes are the unbroken run of Attribute lines right after the form's End. The first
    // other line, even a blank one, begins the body, and later Attribute lines belong to the code.
    void FindAttributes() {
        LineList& lines = text.lines;
        auto it = file.codeStart_;
        for (; it != lines.end(); ++it) {
            std::string_view s = TrimBlanks(it->text);
            if (!IsKeyword(s, "Attribute"))
                break;
            std::string_view rest = s.substr(9);
            std::string_view key = NextWord(rest);
            // The second test is for a line without a blank before the "=", as in Attribute
            // VB_Name="Form1". Rename later rewrites the line noted here.
            if (EqualsNoCase(key, "VB_Name") || StartsWithNoCase(key, "VB_Name="))
                text.vbNameLine = it;
        }
        file.bodyStart_ = it;
    }
};

FormFile FormFile::Parse(std::string_view bytes) {
    FormFile file;
    for (TextLine& l : SplitFileLines(bytes))
        file.text_->lines.push_back(std::move(l));
    file.text_->eol = FileLineEnd(bytes);
    // The parser works on the heap-held text, which keeps its address when the file is moved out
    // to the caller, so the controls' references to it stay valid.
    FormParser parser{file, *file.text_, {}, {}, 0};
    parser.Run();
    return file;
}

} // namespace tk::ide
