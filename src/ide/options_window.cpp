/*
 * Builds the options dialog from the current settings and reads its fields back when OK is
 * clicked. Declare places the rows down the window with a running y and ties the buttons to Apply
 * and Unload. Apply fills a copy of the settings field by field and leaves through refuse at the
 * first bad value, so the window stays open. Add-in fields are matched to options_ by control
 * index.
 */
#include "ide/options_window.h"

#include <charconv>

#include "ide/ide.h"
#include "platform/code_pages.h"
#include "platform/message_box_codes.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::ide {

namespace {

constexpr int kLabelLeft = 240, kFieldLeft = 2880, kRow = 420, kWidth = 6840;

// The whole trimmed text must be a number: "12" passes, "12pt" fails because parsing stops at the
// "p", and a number too large for int fails through ec. An out-of-range number such as 50 for 6 to
// 48 is still stored in value, so callers must discard value on false.
bool ReadNumber(const std::string& text, int low, int high, int& value) {
    std::string t = Trim(text);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty() && value >= low &&
           value <= high;
}

} // namespace

OptionsWindow::OptionsWindow(Ide& ide)
    : Form(ide.runtime(), "IDEOptions", "Options"), ide_(ide), options_(ide.addInOptions()) {}

void OptionsWindow::Declare() {
    const IdeSettings& s = ide_.settings();
    int y = 120;
    // Places a label and its field on one line, then moves y down a row. The field's left, top and
    // height are set here, so the zeros in the calls below are only placeholders. The first row
    // lands at 450 (120 + 330), the next at 870.
    auto row = [&](const char* label, const char* caption, ControlDecl field) {
        add(Decl(label, ControlKind::Label, caption, kLabelLeft, y + 45, kFieldLeft - kLabelLeft,
                 255));
        field.left = kFieldLeft;
        field.top = y;
        field.height = 315;
        add(field);
        y += kRow;
    };
    add(Decl("lblEditor", ControlKind::Label, "Code windows", 120, y, 3000, 255));
    y += 330;
    row("lblFont", "&Font:", Decl("txtFont", ControlKind::TextBox, s.fontName, 0, 0, 3000));
    row("lblSize",
        "&Size:", Decl("txtSize", ControlKind::TextBox, std::to_string(s.fontSize), 0, 0, 900));
    row("lblTab",
        "&Tab width:", Decl("txtTab", ControlKind::TextBox, std::to_string(s.tabWidth), 0, 0, 900));
    ControlDecl pages = Decl("cboCodePage", ControlKind::ComboBox, "", 0, 0, 3720);
    for (const CodePage& p : CodePages())
        pages.items.push_back(p.caption);
    row("lblCodePage", "Show &text in:", pages);
    y += 120;
    if (!options_.empty()) {
        add(Decl("lblAddIns", ControlKind::Label, "Add-ins", 120, y, 3000, 255));
        y += 330;
        for (std::size_t i = 0; i < options_.size(); ++i) {
            ControlDecl label = Decl("lblOption", ControlKind::Label, options_[i].caption,
                                     kLabelLeft, y + 45, kFieldLeft - kLabelLeft - 60, 255);
            // The index is the option's place in options_; Apply uses it to find the field again.
            label.index = static_cast<int>(i);
            add(label);
            ControlDecl field =
                Decl("txtOption", ControlKind::TextBox, options_[i].get(), kFieldLeft, y, 900, 315);
            field.index = static_cast<int>(i);
            add(field);
            y += kRow;
        }
    }
    y += 120;
    ControlDecl ok =
        Decl("cmdOK", ControlKind::CommandButton, "OK", kWidth - 2 * 1335, y, 1215, 375);
    ok.isDefault = true;
    add(ok);
    ControlDecl cancel =
        Decl("cmdCancel", ControlKind::CommandButton, "Cancel", kWidth - 1335, y, 1215, 375);
    cancel.cancel = true;
    add(cancel);
    y += 375 + 120;
    // By now y is the full height of the content, so this must follow the last row. The window is
    // centred across the screen, with a third of the spare height above it.
    move((runtime().screenWidth() - kWidth) / 2, (runtime().screenHeight() - y) / 3, kWidth, y);
    Control& box = ctl("cboCodePage");
    const auto& all = CodePages();
    // The list holds the pages in CodePages() order, so a position serves as the list index here
    // and is turned back into a page number in Apply. A number not found there selects nothing.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].number == s.codePage)
            box.setListIndex(static_cast<int>(i));
    on("cmdOK", Event::Click, [this](Control&, EventArgs&) { Apply(); });
    on("cmdCancel", Event::Click, [this](Control&, EventArgs&) { Unload(); });
}

bool OptionsWindow::refuse(const std::string& field, const std::string& message, int index) {
    runtime().dialogs().MsgBox(message, mb::Exclamation, "Options");
    // A negative index means a single control, any other an element of a control array.
    Control& c = index < 0 ? ctl(field) : ctl(field, index);
    // A failure to move the focus must not keep the text from being selected or the refusal from
    // being returned.
    ResumeNext([&] { SetFocus(c); });
    c.setSelection(0, static_cast<int>(c.text().size()));
    return false;
}

bool OptionsWindow::Apply() {
    // Edits go into a copy, so a refused field leaves the IDE's own settings as they were.
    IdeSettings s = ide_.settings();
    s.fontName = Trim(ctl("txtFont").text());
    if (s.fontName.empty())
        return refuse("txtFont", "Name a font for the code windows.");
    if (!ReadNumber(ctl("txtSize").text(), 6, 48, s.fontSize))
        return refuse("txtSize", "The font size is a whole number from 6 to 48.");
    if (!ReadNumber(ctl("txtTab").text(), 1, 16, s.tabWidth))
        return refuse("txtTab", "The tab width is a whole number from 1 to 16.");
    // With nothing selected the index fails this range test and the code page stays as it was.
    int page = ctl("cboCodePage").listIndex();
    if (page >= 0 && page < static_cast<int>(CodePages().size()))
        s.codePage = CodePages()[static_cast<std::size_t>(page)].number;
    // Each add-in checks its own values; the first it refuses stops OK.
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const std::string value = ctl("txtOption", static_cast<int>(i)).text();
        // An unchanged value is not sent to the add-in's setter.
        if (value == options_[i].get())
            continue;
        // The setter answers with the reason for a refusal; an empty string means it took the
        // value.
        std::string why = options_[i].set(value);
        if (!why.empty())
            return refuse("txtOption", why, static_cast<int>(i));
    }
    if (!ide_.ApplySettings(s))
        return false;
    Unload();
    return true;
}

} // namespace tk::ide
