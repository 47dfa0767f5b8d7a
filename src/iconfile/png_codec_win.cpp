/*
 * Turns PNG bytes into 32-bit pixels with alpha in the top byte, and such pixels back into a PNG,
 * through the Windows Imaging Component. Decoding takes size, depth and colour type from the
 * header bytes, checks them against the limits and the budget, and then passes the data through
 * stream, decoder, first frame and converter. Encoding writes BGRA rows into a growing memory
 * stream and copies that stream into a string. Check turns failed calls into an IconError, and the
 * Com holders release their interfaces as the stack unwinds. Factory starts COM on the calling
 * thread before it creates anything.
 */
#include "iconfile/png_codec.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace tk::icons {

namespace {

// COM is started once on each thread that codes a PNG, and stays.
void StartCom() {
    // The initialiser runs once per thread and its result is kept, so a thread on which COM failed
    // to start throws on later calls too, without another try.
    thread_local bool started = [] {
        HRESULT hr = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // Started by someone else already, in either model: usable as it is.
        return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    }();
    if (!started)
        throw IconError("cannot start the Windows Imaging Component");
}

// An owned COM interface pointer.
template <typename T> class Com {
public:
    Com() = default;
    ~Com() {
        if (p_)
            p_->Release();
    }
    // The source is emptied so that the interface is released once; copying is deleted because two
    // holders would both release it.
    Com(Com&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    // For calls that fill in a new interface. The holder must be empty, since a pointer already in
    // it would be overwritten without a Release.
    T** out() { return &p_; }

private:
    T* p_ = nullptr;
};

// The code is shown as eight hex digits: E_OUTOFMEMORY ends the message with "(error 0x8007000e)".
void Check(HRESULT hr, const char* what) {
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(hr));
        throw IconError(std::string(what) + " (error 0x" + code + ")");
    }
}

Com<IWICImagingFactory> Factory() {
    StartCom();
    Com<IWICImagingFactory> factory;
    Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
          "cannot start the PNG reader");
    return factory;
}

// The caller makes sure that four bytes exist at the offset. Going through unsigned char keeps
// bytes of 0x80 and up from being sign-extended; 00 00 01 00 gives 256.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

} // namespace

Image DecodePng(std::string_view bytes, PixelBudget& budget) {
    if (!IsPng(bytes))
        throw IconError("not a PNG image");
    // The header chunk comes first; it tells the bits as stored, which the
    // decoder's pixel format does not always keep (grey with alpha).
    if (bytes.size() < 33 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw IconError("PNG image: IHDR not first");
    // The signature takes 8 bytes, the chunk's length and type 4 each, so its data starts at 16:
    // width, height at 20, depth at 24, colour type at 25. With 13 data bytes and a 4-byte
    // checksum the chunk ends at 33, the least size accepted above.
    std::uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
    int depth = static_cast<unsigned char>(bytes[24]);
    int type = static_cast<unsigned char>(bytes[25]);
    int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        throw IconError("PNG image: image too large");
    if (static_cast<std::uint64_t>(w) * h > kMaxPixels)
        throw IconError("PNG image: image too large");
    if (!budget.CanTake(static_cast<std::uint64_t>(w) * h))
        throw IconError("PNG image: the file's images hold too many pixels in all");

    Com<IWICImagingFactory> factory = Factory();
    Com<IWICStream> stream;
    Check(factory->CreateStream(stream.out()), "PNG image: cannot read");
    // The stream reads the caller's memory in place, so the bytes must stay valid until CopyPixels
    // is done. The cast only satisfies the parameter type.
    Check(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                       static_cast<DWORD>(bytes.size())),
          "PNG image: cannot read");
    Com<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.out()),
          "cannot start the PNG reader");
    Check(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand),
          "PNG image: bad header");
    Com<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.out()), "PNG image: no image");
    // Straight (not premultiplied) 8-bit BGRA, whatever the stored format.
    Com<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(converter.out()), "PNG image: cannot convert");
    Check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                nullptr, 0.0, WICBitmapPaletteTypeCustom),
          "PNG image: cannot convert");
    // Rows are packed without padding: 32 x 32 pixels need a stride of 128 and 4096 bytes in all.
    std::vector<unsigned char> bgra(static_cast<std::size_t>(w) * h * 4);
    Check(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(bgra.size()), bgra.data()),
          "PNG image: bad image data");
    // Charged only now, so an image that fails to decode uses up none of the budget.
    budget.Take(static_cast<std::uint64_t>(w) * h);

    Image img;
    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    // A palette image counts its index bits, other types all their channels: 16-bit grey with
    // alpha gives 16 * 2 = 32.
    img.bitCount = type == 3 ? depth : depth * channels;
    img.png = true;
    img.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const unsigned char* p = bgra.data() + i * 4;
        // Bytes 33 22 11 FF (blue, green, red, alpha) become 0xFF112233.
        img.pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 |
                        static_cast<std::uint32_t>(p[2]) << 16 |
                        static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    return img;
}

std::string EncodePng(const Image& image) {
    std::vector<unsigned char> bgra(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t px = image.pixels[i];
        bgra[i * 4] = px & 0xFF;
        bgra[i * 4 + 1] = px >> 8 & 0xFF;
        bgra[i * 4 + 2] = px >> 16 & 0xFF;
        bgra[i * 4 + 3] = px >> 24;
    }
    Com<IWICImagingFactory> factory = Factory();
    Com<IStream> memory;
    // TRUE makes the stream own its memory block and free it on the last Release.
    Check(::CreateStreamOnHGlobal(nullptr, TRUE, memory.out()), "writing PNG: no memory");
    Com<IWICBitmapEncoder> encoder;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()),
          "cannot start the PNG writer");
    Check(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache),
          "cannot start the PNG writer");
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    Check(encoder->CreateNewFrame(frame.out(), options.out()), "writing PNG: no frame");
    Check(frame->Initialize(options.get()), "writing PNG: no frame");
    auto w = static_cast<UINT>(image.width), h = static_cast<UINT>(image.height);
    Check(frame->SetSize(w, h), "writing PNG: bad size");
    // SetPixelFormat writes back the format the encoder will really use, so it has to be compared
    // before BGRA bytes are handed over.
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    Check(frame->SetPixelFormat(&format), "writing PNG: bad pixel format");
    if (!IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA))
        throw IconError("writing PNG: the encoder does not take RGBA");
    Check(frame->WritePixels(h, w * 4, static_cast<UINT>(bgra.size()), bgra.data()),
          "writing PNG: cannot write the pixels");
    // The frame has to be committed before the encoder; only after both is the PNG in the stream
    // complete.
    Check(frame->Commit(), "writing PNG: cannot finish");
    Check(encoder->Commit(), "writing PNG: cannot finish");

    STATSTG stat;
    Check(memory->Stat(&stat, STATFLAG_NONAME), "writing PNG: cannot finish");
    std::string out(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
    LARGE_INTEGER start{};
    // Writing moved the stream's position, so it goes back to the start before the read.
    Check(memory->Seek(start, STREAM_SEEK_SET, nullptr), "writing PNG: cannot finish");
    ULONG got = 0;
    Check(memory->Read(out.data(), static_cast<ULONG>(out.size()), &got),
          "writing PNG: cannot finish");
    out.resize(got);
    return out;
}

} // namespace tk::icons
