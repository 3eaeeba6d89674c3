#pragma once
// Pictures: decoded bitmaps shared between the controls that show them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "forms/run_file.h"

namespace forms {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top to bottom
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Decodes a Windows bitmap (1, 4, 8, 24 or 32 bits per pixel, uncompressed or
// RLE), judged by its content. Every size, offset and palette index is checked
// before the pixels are allocated; a damaged or truncated file, or a picture
// over MaxPictureSide on a side or MaxPicturePixels in all, throws FileError.
Bitmap decodeBmp(std::span<const std::uint8_t> data);
inline constexpr int MaxPictureSide = 4096;
inline constexpr std::int64_t MaxPicturePixels = std::int64_t{16} * 1024 * 1024;

class Picture {
  public:
    Picture() = default;
    Picture(std::shared_ptr<const Bitmap> bmp, std::string source)
        : bmp_(std::move(bmp)), source_(std::move(source)) {}
    bool empty() const { return !bmp_; }
    const Bitmap* bitmap() const { return bmp_.get(); }
    int width() const { return bmp_ ? bmp_->width : 0; }
    int height() const { return bmp_ ? bmp_->height : 0; }
    // The full path it was loaded from, or "(design)" for a form's own picture.
    const std::string& source() const { return source_; }

  private:
    std::shared_ptr<const Bitmap> bmp_;
    std::string source_;
};

// Reads a picture file through readRunFile; FileError when it is missing,
// unreadable or damaged.
Picture LoadPicture(const std::string& path);

} // namespace forms
