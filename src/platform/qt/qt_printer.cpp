#include "platform/qt/qt_printer.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/fonts.h"
#include "platform/qt/windows1252.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::qt {

namespace {

constexpr int PrinterError = 482;
// Narrow margins, as a printer's own unprintable edge: a portrait page
// holds the 73 lines and a landscape page the 57 lines that callers count.
const QMarginsF kMarginsPt(36, 18, 18, 18);

// On paper a Courier face looks like what was asked for; the screen's fixed
// font stands in when the machine has none.
QFont PrinterFont(const std::string& name, double size, bool bold) {
    if (EqualsNoCase(name, "Courier") || EqualsNoCase(name, "Courier New")) {
        for (const char* family : {"Nimbus Mono PS", "Liberation Mono", "Courier New"}) {
            if (!QFontDatabase::hasFamily(family))
                continue;
            QFont f(family);
            f.setPointSizeF(size);
            f.setBold(bold);
            return f;
        }
    }
    return ToQFont(FontChoice{name, size, bold});
}

} // namespace

QtPrinter::QtPrinter(std::string pdfPath) : pdfPath_(std::move(pdfPath)) {}

QtPrinter::~QtPrinter() {
    if (painter_)
        painter_->end();
}

void QtPrinter::SetOrientation(int orientation) {
    orientation_ = orientation;
}

void QtPrinter::SetFont(const std::string& name, double size, bool bold) {
    fontName_ = name;
    fontSize_ = size;
    bold_ = bold;
    if (painter_)
        painter_->setFont(QFont(PrinterFont(fontName_, fontSize_, bold_), printer_.get()));
}

std::string QtPrinter::destination() const {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull())
        return ToWindows1252(info.printerName());
    return pdfPath_;
}

void QtPrinter::begin() {
    if (painter_)
        return;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (pdfPath_.empty())
            Raise(PrinterError, "No printer is installed");
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(PathToQt(pdfPath_));
    } else {
        printer_->setPrinterName(info.printerName());
    }
    printer_->setPageOrientation(orientation_ == 2 ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
    printer_->setPageMargins(kMarginsPt, QPageLayout::Point);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        Raise(PrinterError, "The printer could not be started");
    }
    painter_->setFont(QFont(PrinterFont(fontName_, fontSize_, bold_), printer_.get()));
    y_ = 0;
    pages_ = 1;
}

void QtPrinter::PrintLine(const std::string& text) {
    begin();
    QFontMetrics m(painter_->font(), printer_.get());
    QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    // Lines are set solid, a line as high as the font's size, as a line
    // printer does; the font's own spacing would leave room for fewer.
    int step = std::min(m.lineSpacing(), static_cast<int>(painter_->font().pointSizeF() *
                                                          printer_->resolution() / 72));
    if (y_ > 0 && y_ + step > page.height())
        NewPage();
    painter_->drawText(0, y_ + m.ascent(), FromWindows1252(text));
    y_ += step;
}

void QtPrinter::NewPage() {
    begin();
    printer_->newPage();
    ++pages_;
    y_ = 0;
}

void QtPrinter::EndDoc() {
    if (!painter_)
        return;
    painter_->end();
    painter_.reset();
    bool pdf = printer_->outputFormat() == QPrinter::PdfFormat;
    printer_.reset();
    if (pdf && onPdfWritten_)
        onPdfWritten_(pdfPath_);
}

} // namespace tk::qt
