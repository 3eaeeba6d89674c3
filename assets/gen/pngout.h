#pragma once
// Writes a rendered picture as an 8-bit RGBA PNG (for the desktop's icons).
#include "svg.h"

#include <cstdint>
#include <vector>

namespace assetgen {

std::vector<std::uint8_t> encodePng(const Image& img);

} // namespace assetgen
