/*
 * Turns PNG bytes into 32-bit pixels with alpha in the top byte, and such pixels back into an RGBA
 * PNG, through libpng. Both directions hand libpng a Context as error and I/O pointer, which is
 * how the callbacks reach the input position, the output string and the error message. Errors
 * found by libpng and those raised here with png_error end in OnError, which jumps back to the
 * setjmp of the running function; there the libpng structs are freed and an IconError is thrown.
 * Decoding checks size and budget before it allocates pixel buffers, and charges the budget only
 * after a complete read.
 */
#include "iconfile/png_codec.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace tk::icons {

namespace {

// libpng reports errors by longjmp to the setjmp in the caller; the message
// is kept here so that it can be raised as an IconError afterwards.
struct Context {
    std::string_view in;
    // Stays at or below in.size(); the subtraction in ReadBytes relies on it.
    std::size_t pos = 0;
    std::string* out = nullptr;
    char message[200] = {};
};

// libpng requires that an error handler does not return, hence the jump. Messages longer than 199
// characters are cut.
void OnError(png_structp png, png_const_charp msg) {
    auto* c = static_cast<Context*>(png_get_error_ptr(png));
    std::snprintf(c->message, sizeof c->message, "%s", msg ? msg : "error");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* c = static_cast<Context*>(png_get_io_ptr(png));
    // Comparing with what is left avoids an overflowing sum: with 100 bytes and pos 90, a request
    // for 12 fails because only 10 remain.
    if (length > c->in.size() - c->pos)
        png_error(png, "PNG data runs past the end");
    std::memcpy(data, c->in.data() + c->pos, length);
    c->pos += length;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* c = static_cast<Context*>(png_get_io_ptr(png));
    c->out->append(reinterpret_cast<const char*>(data), length);
}

// WriteBytes appends straight to the string, so there is nothing to flush.
void Flush(png_structp) {}

} // namespace

Image DecodePng(std::string_view bytes, PixelBudget& budget) {
    if (!IsPng(bytes))
        throw IconError("not a PNG image");
    Context ctx;
    ctx.in = bytes;
    Image img;
    std::vector<png_bytep> rows;
    std::vector<unsigned char> rgba;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
    if (!png)
        throw IconError("cannot start the PNG reader");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw IconError("cannot start the PNG reader");
    }
    // Only objects declared above survive the jump; nothing below the
    // setjmp owns memory that a jump would leak.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw IconError(std::string("PNG image: ") + ctx.message);
    }
    png_set_read_fn(png, &ctx, ReadBytes);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    // Taken before the conversions below are applied, so these values describe the stored format;
    // bitCount is worked out from them at the end.
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info);
    int type = png_get_color_type(png, info);
    int channels = png_get_channels(png, info);
    // Multiplied in 64 bits because a 32-bit product can wrap: 65536 x 65536 would give 0. Raising
    // through png_error lets the setjmp branch free the structs.
    if (static_cast<std::uint64_t>(w) * h > kMaxPixels)
        png_error(png, "image too large");
    if (!budget.CanTake(static_cast<std::uint64_t>(w) * h))
        png_error(png, "the file's images hold too many pixels in all");

    png_set_expand(png); // palette to RGB, transparency to alpha, small grey to 8 bits
    png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Gives images without alpha an opaque fourth byte; alpha already present is kept.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers are spaced w * 4 bytes apart, 64 for a width of 16, so longer rows would
    // overrun the buffer.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4)
        png_error(png, "unexpected row layout");

    rgba.resize(static_cast<std::size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so data cut off after the pixels still fails before the budget is
    // charged.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    budget.Take(static_cast<std::uint64_t>(w) * h);

    img.width = static_cast<int>(w);
    img.height = static_cast<int>(h);
    // Bits per stored pixel: an 8-bit palette image gives 8, 8-bit grey with alpha 8 * 2 = 16,
    // 8-bit RGB 8 * 3 = 24.
    img.bitCount = type == PNG_COLOR_TYPE_PALETTE ? depth : depth * channels;
    img.png = true;
    img.pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const unsigned char* p = rgba.data() + i * 4;
        img.pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 |
                        static_cast<std::uint32_t>(p[0]) << 16 |
                        static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    return img;
}

// The image must hold width * height pixels, since the row pointers are computed from the sides
// and not from pixels.size().
std::string EncodePng(const Image& image) {
    std::string out;
    Context ctx;
    ctx.out = &out;
    std::vector<unsigned char> rgba(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t px = image.pixels[i];
        rgba[i * 4] = px >> 16 & 0xFF;
        rgba[i * 4 + 1] = px >> 8 & 0xFF;
        rgba[i * 4 + 2] = px & 0xFF;
        rgba[i * 4 + 3] = px >> 24;
    }
    // Buffers are built before the setjmp, so a jump skips no destructor.
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * image.width * 4;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
    if (!png)
        throw IconError("cannot start the PNG writer");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw IconError("cannot start the PNG writer");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw IconError(std::string("writing PNG: ") + ctx.message);
    }
    png_set_write_fn(png, &ctx, WriteBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace tk::icons
