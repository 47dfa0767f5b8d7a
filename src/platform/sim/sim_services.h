/*
 * Keeps what the program puts on the clipboard, pointer and printer so that it can be inspected
 * afterwards. The clipboard holds either text or a bitmap, as storing one drops the other. The
 * printer starts a page only when something needs it, copying the orientation and font set at that
 * moment, and keeps the pages of all documents in one list.
 */
#pragma once
// The simulated backend's clipboard, screen and printer: plain memory that
// tests read back.

#include <string>
#include <vector>

#include "platform/services.h"

namespace tk {

class SimClipboard : public Clipboard {
public:
    std::string GetText() override { return hasText_ ? text_ : std::string(); }
    void SetText(const std::string& text) override {
        text_ = text;
        hasText_ = true;
        bitmap_ = {};
    }
    void Clear() override {
        text_.clear();
        hasText_ = false;
        bitmap_ = {};
    }
    void SetBitmap(const Bitmap& bitmap) override {
        bitmap_ = bitmap;
        text_.clear();
        hasText_ = false;
    }
    // Width alone decides, so a default-constructed bitmap counts as none.
    bool HasBitmap() override { return bitmap_.width > 0; }
    Bitmap GetBitmap() override { return bitmap_; }
    const Bitmap& bitmap() const { return bitmap_; }

private:
    std::string text_;
    bool hasText_ = false;
    Bitmap bitmap_;
};

class SimScreen : public Screen {
public:
    int MousePointer() const override { return pointer_; }
    void SetMousePointer(int pointer) override {
        pointer_ = pointer;
        // Every call is recorded, even one that repeats the current shape; the initial 0 is not in
        // the history.
        history_.push_back(pointer);
    }
    const std::vector<int>& history() const { return history_; }
    // Advance widths of 8-point MS Sans Serif at 96 dpi, near enough for
    // labels that only have to fit their text.
    TextExtent MeasureText(const std::string& text, const FontChoice& font) const override;

private:
    int pointer_ = 0;
    std::vector<int> history_;
};

class SimPrinter : public Printer {
public:
    // The settings are those in force when the page began. A later SetOrientation or SetFont shows
    // only in the next page's fields, except that boldness is also kept for each line.
    struct Page {
        int orientation = 1;
        std::string fontName;
        double fontSize = 0;
        bool bold = false;
        std::vector<std::string> lines;
        // Runs parallel to lines: the same index refers to the same line.
        std::vector<bool> lineBold; // the font's bold when each line was printed
    };
    void SetOrientation(int orientation) override { orientation_ = orientation; }
    int Orientation() const override { return orientation_; }
    void SetFont(const std::string& name, double size, bool bold) override {
        fontName_ = name;
        fontSize_ = size;
        bold_ = bold;
    }
    void PrintLine(const std::string& text) override {
        if (!open_)
            startPage();
        pages_.back().lines.push_back(text);
        pages_.back().lineBold.push_back(bold_);
    }
    // Closes the current page without starting the next, so ending the document here adds no blank
    // page. With no page open it adds an empty one: PrintLine, NewPage, NewPage, PrintLine gives
    // three pages, the second without lines.
    void NewPage() override {
        if (!open_)
            startPage();
        open_ = false;
    }
    void EndDoc() override {
        open_ = false;
        // Counts every call, even when nothing was printed.
        ++documents_;
    }
    const std::vector<Page>& pages() const { return pages_; }
    int documents() const { return documents_; }

private:
    void startPage() {
        pages_.push_back(Page{orientation_, fontName_, fontSize_, bold_, {}, {}});
        open_ = true;
    }
    int orientation_ = 1;
    std::string fontName_ = "Courier New";
    double fontSize_ = 10;
    bool bold_ = false;
    // While this is true, pages_ has at least one page, which PrintLine relies on when it calls
    // back().
    bool open_ = false;
    int documents_ = 0;
    std::vector<Page> pages_;
};

} // namespace tk
