#pragma once
// Writes rendered pictures as Windows bitmaps: 4-bit or 8-bit with a palette
// chosen for the picture, or 24-bit.
#include "svg.h"

#include <cstdint>
#include <vector>

namespace assetgen {

// depth 4, 8 or 24; dither 0 (none) to 1 (full Floyd-Steinberg) for palettes.
std::vector<std::uint8_t> encodeBmp(const Image& img, int depth, double dither);

} // namespace assetgen
