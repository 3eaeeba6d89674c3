/*
 * Encodes a picture with float channels as an 8-bit RGBA PNG in memory. The pixels are first
 * converted to one block of bytes, which libpng then reads row by row while a callback gathers its
 * output in a vector. Errors reported by libpng come back as a jump and leave as an exception.
 */
#include "pngout.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {

// The io pointer is the vector given to png_set_write_fn, which must live until writing has ended.
void append(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void flush(png_structp) {}

// Limits before scaling, so values outside 0 to 1 do not wrap around; 0.5 gives 128.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::vector<std::uint8_t> encodePng(const Image& img) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: out of memory");
    }
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(img.width) *
                                   static_cast<std::size_t>(img.height) * 4);
    for (std::size_t i = 0; i < rows.size() / 4; ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            rows[i * 4 + k] = byte(img.rgb[i * 3 + k]);
        // A picture without an alpha plane is written as fully opaque.
        rows[i * 4 + 3] = img.alpha.empty() ? 255 : byte(img.alpha[i]);
    }
    // libpng's error handler jumps back here, so this must stand before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the picture");
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.width),
                 static_cast<png_uint_32>(img.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, rows.data() + static_cast<std::size_t>(y) *
                                             static_cast<std::size_t>(img.width) * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace assetgen
