#pragma once
// The printer: the system's default printer, or a PDF file at the given
// path when the machine has none. A document starts with the first line
// and ends with EndDoc.

#include <functional>
#include <memory>
#include <string>

#include "platform/services.h"

class QPainter;
class QPrinter;

namespace tk::qt {

class QtPrinter : public Printer {
public:
    explicit QtPrinter(std::string pdfPath = {});
    // Told where the pages went when they went to the PDF file, so the
    // user learns of it.
    void setOnPdfWritten(std::function<void(const std::string& path)> f) {
        onPdfWritten_ = std::move(f);
    }
    ~QtPrinter() override;

    void SetOrientation(int orientation) override;
    int Orientation() const override { return orientation_; }
    void SetFont(const std::string& name, double size, bool bold) override;
    void PrintLine(const std::string& text) override;
    void NewPage() override;
    void EndDoc() override;

    // Where the document goes: a printer's name, or the PDF file's path.
    std::string destination() const;
    int pagesPrinted() const { return pages_; }

private:
    void begin();
    std::string pdfPath_;
    std::function<void(const std::string&)> onPdfWritten_;
    int orientation_ = 1;
    std::string fontName_ = "Courier New";
    double fontSize_ = 10;
    bool bold_ = false;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    int y_ = 0;
    int pages_ = 0;
};

} // namespace tk::qt
