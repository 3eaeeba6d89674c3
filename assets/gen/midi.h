#pragma once
// Music from a text score in a dialect of MML (see the README): one block of
// notes per track, written out as a standard MIDI file of format 1 that plays
// once.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

std::vector<std::uint8_t> compileScore(const std::string& source);

} // namespace assetgen
