#include "platform/qt/qt_printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/basic_error.h"
#include "platform/qt/fonts.h"
#include "platform/qt/windows1252.h"

namespace tk::qt {

namespace {
constexpr int PrinterError = 482;
}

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
    if (painter_) {
        FontChoice f{fontName_, fontSize_, bold_};
        painter_->setFont(QFont(ToQFont(f), printer_.get()));
    }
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
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        Raise(PrinterError, "The printer could not be started");
    }
    FontChoice f{fontName_, fontSize_, bold_};
    painter_->setFont(QFont(ToQFont(f), printer_.get()));
    y_ = 0;
    pages_ = 1;
}

void QtPrinter::PrintLine(const std::string& text) {
    begin();
    QFontMetrics m(painter_->font(), printer_.get());
    QRect page = printer_->pageLayout().paintRectPixels(printer_->resolution());
    if (y_ > 0 && y_ + m.height() > page.height())
        NewPage();
    painter_->drawText(0, y_ + m.ascent(), FromWindows1252(text));
    y_ += m.lineSpacing();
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
    printer_.reset();
}

} // namespace tk::qt
