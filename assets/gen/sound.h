#pragma once
// Sound effects from a small text file of synthesis settings (see the README):
// voices of oscillators or noise with pitch glides, envelopes and filters,
// mixed and written as 16-bit mono PCM RIFF WAVE.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

std::vector<std::uint8_t> synthesizeWav(const std::string& source);

} // namespace assetgen
