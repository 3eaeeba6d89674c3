#pragma once
// Pictures: decoded bitmaps shared between the controls that show them.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace forms {

// A file could not be read or understood. The only errors the game traps.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top to bottom
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Decodes a Windows bitmap (1, 4, 8, 24 or 32 bits per pixel, uncompressed or
// RLE), judged by its content. Every size, offset and palette index is checked;
// a damaged or truncated file throws FileError.
Bitmap decodeBmp(std::span<const std::uint8_t> data);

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

// Reads a picture file; FileError when it is missing, unreadable or damaged.
Picture LoadPicture(const std::string& path);

} // namespace forms
