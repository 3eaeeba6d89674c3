/*
 * Converts the player's part of the game state to the bytes of a player record and back, with one
 * constant table driving both directions. Fill and Apply walk that table, which gives each field's
 * offset, kind and way to its variable, so a change to an entry alters saving and loading
 * together. Build-time checks reject a table that leaves a gap or overlap. The two methods also
 * share PlayerFileTexts in the state: Apply notes the raw bytes of each text it loads, and a later
 * Fill looks there before it encodes.
 */
#include "records/player_record.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "records/cp932.h"

namespace horomoa {

namespace {

enum class Kind { Text16, Text10, Number16, Number32 };

constexpr int sizeOf(Kind k) {
    switch (k) {
    case Kind::Text16:
        return 16;
    case Kind::Text10:
        return 10;
    case Kind::Number16:
        return 2;
    case Kind::Number32:
        return 4;
    }
    return 0;
}

constexpr bool isText(Kind k) {
    return k == Kind::Text16 || k == Kind::Text10;
}

// A run of fields of one kind: `count` slots of one variable from `first`
// on (a plain variable: one field), the next slot right after the last.
struct Field {
    int offset;
    Kind kind;
    // Returns a reference, so the same function serves Fill for reading and Apply for writing, and
    // its address can identify the variable.
    Value& (*variable)(GameState&, int slot);
    int first = 0, count = 1;
};

// Ignores the slot number, so a plain variable fits the same function pointer type as an array
// slot.
template <Var GameState::*V> Value& var(GameState& s, int) {
    return s.*V;
}
template <auto A> Value& slot(GameState& s, int i) {
    return (s.*A)(i);
}

// Offsets are bytes from the start of the record. For a run, slot i lies at offset + i * size:
// RankName(3) has first = 1, so i = 2 and it starts at 22 + 2 * 10 = 42.
constexpr Field Layout[] = {
    {0, Kind::Text16, var<&GameState::PlayerName>},
    {16, Kind::Number16, var<&GameState::TotalScore>},
    {18, Kind::Number16, var<&GameState::Experience>},
    {20, Kind::Number16, var<&GameState::HighScore>},
    {22, Kind::Text10, slot<&GameState::RankName>, 1, 5},
    {72, Kind::Number16, slot<&GameState::RankSize>, 1, 5},
    {82, Kind::Number16, slot<&GameState::SpeciesCount>, 0, 25},
    {132, Kind::Number16, slot<&GameState::SpeciesMaxSize>, 0, 25},
    {182, Kind::Number32, var<&GameState::RodColorBase1>},
    {186, Kind::Number32, var<&GameState::RodColorBase2>},
    {190, Kind::Number32, var<&GameState::RodColorBase3>},
    {194, Kind::Number16, var<&GameState::AnglerLevel>},
    {196, Kind::Text10, var<&GameState::RodName>},
    // Visits by place code, in the file's order of the places.
    {206, Kind::Number16, slot<&GameState::SpotVisits>, 1},
    {208, Kind::Number16, slot<&GameState::SpotVisits>, 5},
    {210, Kind::Number16, slot<&GameState::SpotVisits>, 2},
    {212, Kind::Number16, slot<&GameState::SpotVisits>, 6},
    {214, Kind::Number16, slot<&GameState::SpotVisits>, 4},
    {216, Kind::Number16, slot<&GameState::SpotVisits>, 3},
    {218, Kind::Number32, var<&GameState::RodColorOffset1>},
    {222, Kind::Number32, var<&GameState::RodColorOffset2>},
    {226, Kind::Number16, var<&GameState::Hits>},
    {228, Kind::Number16, var<&GameState::EarlyStrikes>},
    {230, Kind::Number16, var<&GameState::MissedStrikes>},
    {232, Kind::Number16, var<&GameState::LostFish>},
    {234, Kind::Number16, var<&GameState::BaitStolen>},
    {236, Kind::Number16, var<&GameState::ByCatch>},
    {238, Kind::Number16, var<&GameState::FishCaught>},
    {240, Kind::Number16, var<&GameState::FishKept>},
    {242, Kind::Number16, var<&GameState::FishReleased>},
    {244, Kind::Number16, var<&GameState::TimeSetting>},
    {246, Kind::Number16, var<&GameState::SpareNumber>},
    {248, Kind::Text10, var<&GameState::SpareText1>},
    {258, Kind::Text10, var<&GameState::SpareText2>},
};

// Adds up the sizes and compares each offset with the running total. The five ranks of 10 bytes
// from 22 end at 72, where RankSize must begin.
constexpr bool tilesTheFields() {
    int at = 0;
    for (const Field& f : Layout) {
        if (f.offset != at) return false;
        at += sizeOf(f.kind) * f.count;
    }
    return at == PlayerRecord::FieldsLength;
}
static_assert(tilesTheFields(), "the fields follow one another from byte 0 to 267");
static_assert(Layout[0].kind == Kind::Text16 && sizeOf(Kind::Text16) == PlayerRecord::NameLength);

// The value as a whole number within [lo, hi], the nearest end for one
// beyond; nothing for a text that is no number.
std::optional<std::int64_t> wholeNumber(const Value& v, std::int64_t lo, std::int64_t hi) {
    // A value that is neither number nor text keeps this 0.
    double x = 0;
    if (v.isNumber())
        x = v.num();
    else if (v.isText() && !Value::parseNumber(v.text(), x))
        return std::nullopt;
    if (std::isnan(x)) return std::nullopt;
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    x = std::nearbyint(x);
    // The range is tested before the cast, because casting a double that does not fit the integer
    // type is undefined. For a 16-bit field 40000 gives 32767.
    if (x <= static_cast<double>(lo)) return lo;
    if (x >= static_cast<double>(hi)) return hi;
    return static_cast<std::int64_t>(x);
}

} // namespace

bool PlayerRecord::Fill(const GameState& state, const Value& highScore) {
    // The layout reaches the variables for writing too; the fill only reads them.
    GameState& s = const_cast<GameState&>(state);
    for (const Field& f : Layout) {
        const int size = sizeOf(f.kind);
        for (int i = 0; i < f.count; ++i) {
            const Value& variable = f.variable(s, f.first + i);
            // Recognised by address, so the caller's value replaces HighScore in the record while
            // the state keeps its own.
            const Value& v = &variable == &s.HighScore ? highScore : variable;
            unsigned char* at = bytes.data() + f.offset + i * size;
            if (isText(f.kind)) {
                std::string text = v.text(), encoded;
                auto kept = s.PlayerFileTexts.find(&variable);
                // A text that differs from the loaded one is encoded anew; the kept bytes belong
                // to the old text.
                if (kept != s.PlayerFileTexts.end() && kept->second.text == text)
                    encoded = kept->second.bytes;
                else
                    encoded = cp932::encode(text, size);
                // Brings the text to exactly the field's width, so the copy below cannot run into
                // the next field.
                encoded.resize(size, ' ');
                std::copy(encoded.begin(), encoded.end(), at);
                continue;
            }
            const int bits = 8 * size;
            std::optional<std::int64_t> n = wholeNumber(v, -(std::int64_t{1} << (bits - 1)),
                                                        (std::int64_t{1} << (bits - 1)) - 1);
            // Fields before this one are already written, so after false the record is only partly
            // filled.
            if (!n) return false;
            // The unsigned form keeps the two's complement bits: -2 in 16 bits is stored as FE FF,
            // low byte first.
            auto u = static_cast<std::uint64_t>(*n);
            for (int b = 0; b < size; ++b)
                at[b] = static_cast<unsigned char>(u >> (8 * b));
        }
    }
    return true;
}

void PlayerRecord::Apply(GameState& s) const {
    for (const Field& f : Layout) {
        const int size = sizeOf(f.kind);
        for (int i = 0; i < f.count; ++i) {
            const unsigned char* at = bytes.data() + f.offset + i * size;
            Value& v = f.variable(s, f.first + i);
            if (&v == &s.SpareText2) continue; // saved, never loaded back
            if (isText(f.kind)) {
                std::string raw(reinterpret_cast<const char*>(at), size);
                std::string text = cp932::decode(raw);
                v = text;
                // Keyed by the variable's address, so a second load replaces the entry of the
                // first.
                s.PlayerFileTexts[&v] = {raw, text};
            } else if (f.kind == Kind::Number16) {
                // The cast to 16 bits restores the sign: FE FF joins to 65534 and becomes -2.
                v = static_cast<std::int16_t>(at[0] | at[1] << 8);
            } else {
                // Each byte is widened to unsigned first; as a plain int, a high byte of 128 or
                // more would be shifted into the sign bit.
                v = static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) |
                                              static_cast<std::uint32_t>(at[1]) << 8 |
                                              static_cast<std::uint32_t>(at[2]) << 16 |
                                              static_cast<std::uint32_t>(at[3]) << 24);
            }
        }
    }
}

} // namespace horomoa
