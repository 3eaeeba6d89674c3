#pragma once
// The player file's one record of 366 bytes. Its fields follow one another
// from byte 0 to 267 with no gap (the 32-bit ones start at 182 and 218, not
// on a multiple of 4); numbers are little-endian, texts code page 932 filled
// up with blanks. Bytes 268 on belong to no field.
#include <array>
#include <cstddef>

#include "shell/game_state.h"

namespace horomoa {

class PlayerRecord {
  public:
    static constexpr std::size_t Length = 366;
    static constexpr std::size_t FieldsLength = 268;
    static constexpr std::size_t NameLength = 16; // bytes of PlayerName

    std::array<unsigned char, Length> bytes{};

    // Sets every field from its variable, in file order, except that the
    // HighScore field takes `highScore`. Numbers beyond a field's range are
    // stored as its nearest end; a text that is no number in a number field
    // stops the fill there and gives false.
    bool Fill(const GameState& s, const Value& highScore);
    // Sets every variable but SpareText2 from its field. Texts keep their
    // blanks; the bytes each text came from are kept with the game state.
    void Apply(GameState& s) const;
};

} // namespace horomoa
