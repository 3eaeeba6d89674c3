#pragma once
// Little-endian writers shared by the BMP and WAV encoders.
#include <cstdint>
#include <vector>

namespace assetgen {

inline void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 255));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}

inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

} // namespace assetgen
