/*
 * Carries text and bitmaps between the program and the system clipboard through Qt. SetText stores
 * each text twice, as Unicode for other programs and as raw bytes in a private format, and GetText
 * prefers the raw bytes. Bitmaps cross as 32-bit ARGB pixels, row by row.
 */
#include "platform/qt/qt_clipboard.h"

#include "text/line_ends.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/qt/windows1252.h"

namespace tk::qt {

std::string QtClipboard::GetText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    // Must be tried before the plain text: the Unicode copy has lost its CR LF ends and would not
    // give back the exact bytes.
    if (data->hasFormat(kBytesMime))
        return data->data(kBytesMime).toStdString();
    if (!data->hasText())
        return {};
    // Other programs end lines in LF; the add-in reads CR LF.
    return ToCrLfLines(ToWindows1252(data->text()));
}

void QtClipboard::SetText(const std::string& text) {
    auto* data = new QMimeData;
    QString unicode = FromWindows1252(text);
    unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(unicode);
    data->setData(kBytesMime, QByteArray::fromStdString(text));
    // The clipboard takes ownership of the data here, so it is not deleted.
    QGuiApplication::clipboard()->setMimeData(data);
}

void QtClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::SetBitmap(const Bitmap& bitmap) {
    // A bitmap with too few pixels for its dimensions is dropped and the clipboard keeps its
    // contents. The product is formed in size_t because it could overflow an int.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() <
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
        return;
    // 0xAARRGGBB words are BGRA bytes in memory, which is QImage's ARGB32.
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const std::uint32_t* src =
            bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width;
        std::copy(src, src + bitmap.width, row);
    }
    QGuiApplication::clipboard()->setImage(image);
}

Clipboard::Bitmap QtClipboard::GetBitmap() {
    Bitmap bitmap;
    // Converts whatever depth the image has, so that a pixel is one 32-bit word below. Without an
    // image the result is the default Bitmap.
    QImage image = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return bitmap;
    bitmap.width = image.width();
    bitmap.height = image.height();
    bitmap.pixels.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        bitmap.pixels.insert(bitmap.pixels.end(), row, row + bitmap.width);
    }
    return bitmap;
}

// Asks only for the offered format, without fetching or converting the image.
bool QtClipboard::HasBitmap() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

} // namespace tk::qt
