#pragma once
// The system clipboard. Text goes out as Unicode with the platform's line
// ends; the exact bytes travel along in a private format, so what the
// program put there comes back byte for byte while the clipboard still
// holds it. Text from other programs gets CR LF line ends.

#include "platform/services.h"

namespace tk::qt {

class QtClipboard : public Clipboard {
public:
    static constexpr const char* kBytesMime = "application/x-tinkerly-windows-1252";

    std::string GetText() override;
    void SetText(const std::string& text) override;
    void Clear() override;
    void SetBitmap(const Bitmap& bitmap) override;
    bool HasBitmap() override;
    Bitmap GetBitmap() override;
};

} // namespace tk::qt
