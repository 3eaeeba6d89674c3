// The fish of each place, by roll, and the rules of the baits.
#include <array>
#include <span>
#include <stdexcept>

#include "fishing/baits.h"
#include "fishing/kavro.h"
#include "shell/game.h"

namespace horomoa {

namespace {

// The fish that the bait rules name.
constexpr const char* Kurodai = "ｸﾛﾀﾞｲ";
constexpr const char* Ishidai = "ｲｼﾀﾞｲ";
constexpr const char* Same = "ｻﾒ";
constexpr const char* Hirame = "ﾋﾗﾒ";

// One row of a table: the rolls it covers, the place it is for (nullptr:
// every place of the group), the fish and its sizes. A junk row has no
// sizes and leaves the points as they were.
struct FishRow {
    int firstRoll, lastRoll;
    const char* spot;
    const char* name;
    int span, max, points;
    bool junk = false;
};

constexpr FishRow Junk(int first, int last, const char* spot, const char* name) {
    return {first, last, spot, name, 0, 0, 0, true};
}

// A place's own rows come first, so that they win over the general row.
constexpr std::array BreakwaterTable{
    FishRow{7, 7, Spot::Breakwater2, "ｼﾏｲｻｷ", 10, 30, 2},
    FishRow{8, 8, Spot::Breakwater2, "ｷｭｰｾﾝ", 16, 25, 3},
    Junk(11, 14, Spot::Breakwater2, "ﾈﾝﾌﾞﾂﾀﾞｲ(外道)"),
    FishRow{1, 2, nullptr, "ｱｲﾅﾒ", 14, 27, 2},
    FishRow{3, 3, nullptr, "ｼﾛｷﾞｽ", 14, 24, 4},
    FishRow{4, 4, nullptr, "ｲｼｶﾞﾚｲ", 13, 40, 3},
    FishRow{5, 5, nullptr, "ｸﾛｿｲ", 15, 32, 3},
    FishRow{6, 7, nullptr, "ﾒﾊﾞﾙ", 10, 22, 1},
    FishRow{8, 9, nullptr, "ｳﾐﾀﾅｺﾞ", 10, 23, 3},
    FishRow{10, 10, nullptr, "ｼﾏﾀﾞｲ", 12, 22, 7},
    Junk(11, 11, nullptr, "ﾜﾀﾘｶﾞﾆ(外道)"),
    Junk(12, 12, nullptr, "ｳﾂﾎﾞ(外道)"),
    Junk(13, 13, nullptr, "ﾋﾄﾃﾞ(外道)"),
    Junk(14, 14, nullptr, "ｳﾐｳｼ(外道)"),
    FishRow{15, 15, nullptr, Kurodai, 25, 40, 10},
    FishRow{16, 16, nullptr, "ｲｼﾓﾁ", 18, 40, 4},
    FishRow{17, 20, nullptr, "ﾒﾊﾞﾙ", 10, 20, 1},
};

constexpr std::array RocksTable{
    FishRow{6, 6, Spot::Rocks2, "ｼﾏｲｻｷ", 15, 30, 2},
    FishRow{7, 7, Spot::Rocks2, "ｷｭｰｾﾝ", 16, 25, 3},
    FishRow{9, 9, Spot::Rocks2, "ｲｽｽﾞﾐ", 12, 23, 5},
    FishRow{9, 9, Spot::Feeding, "ｳﾐﾀﾅｺﾞ", 14, 25, 2},
    Junk(11, 14, Spot::Rocks2, "ﾈﾝﾌﾞﾂﾀﾞｲ(外道)"),
    FishRow{1, 2, nullptr, "ｱｲﾅﾒ", 15, 35, 2},
    FishRow{3, 3, nullptr, "ｶﾜﾊｷﾞ", 13, 30, 3},
    FishRow{4, 4, nullptr, "ｳﾏﾂﾞﾗﾊｷﾞ", 15, 36, 1},
    FishRow{5, 5, nullptr, Ishidai, 30, 48, 9},
    FishRow{6, 7, nullptr, "ﾒﾊﾞﾙ", 15, 30, 1},
    FishRow{8, 8, nullptr, "ｸﾛｿｲ", 15, 40, 3},
    FishRow{9, 9, nullptr, "ｳﾐﾀﾅｺﾞ", 12, 23, 3},
    FishRow{10, 10, nullptr, "ｼﾏﾀﾞｲ", 12, 20, 7},
    Junk(11, 11, nullptr, "ﾜﾀﾘｶﾞﾆ(外道)"),
    Junk(12, 12, nullptr, "ｳﾂﾎﾞ(外道)"),
    Junk(13, 13, nullptr, "ﾋﾄﾃﾞ(外道)"),
    Junk(14, 14, nullptr, "ｳﾐｳｼ(外道)"),
    FishRow{15, 15, nullptr, Kurodai, 25, 60, 10},
    FishRow{16, 16, nullptr, "ﾒｼﾞﾅ", 25, 50, 8},
    FishRow{17, 20, nullptr, "ﾒﾊﾞﾙ", 13, 28, 1},
};

constexpr std::array OffshoreTable{
    FishRow{1, 2, nullptr, "ｱｲﾅﾒ", 20, 55, 2},     FishRow{3, 3, nullptr, "ｶｻｺﾞ", 15, 45, 2},
    FishRow{4, 4, nullptr, "ｳﾏﾂﾞﾗﾊｷﾞ", 18, 50, 1}, FishRow{5, 5, nullptr, Ishidai, 30, 70, 9},
    FishRow{6, 7, nullptr, "ｱｲﾅﾒ", 20, 55, 2},     FishRow{8, 8, nullptr, "ｸﾛｿｲ", 19, 50, 3},
    FishRow{9, 9, nullptr, Same, 60, 120, 1},      FishRow{10, 10, nullptr, Hirame, 40, 100, 7},
    Junk(11, 11, nullptr, "ｳﾂﾎﾞ(外道)"),           Junk(12, 12, nullptr, "ﾋﾄﾃﾞ(外道)"),
    Junk(13, 13, nullptr, "ｳﾂﾎﾞ(外道)"),           Junk(14, 14, nullptr, "ﾋﾄﾃﾞ(外道)"),
    FishRow{15, 15, nullptr, "ｶｻｺﾞ", 15, 45, 2},   FishRow{16, 20, nullptr, "ﾒﾊﾞﾙ", 13, 33, 1},
};

// A bait rule: when the bait is (or is not) among `baits` and the fish is
// (or is not) `fish` (nullptr: any fish), the strike misses or the fish
// lets go at once.
enum class Effect { StrikeMisses, LetsGo };
enum class Among { Is, IsNot };

struct BaitRule {
    Effect effect;
    Among bait;
    std::array<const char*, 3> baits;
    Among fishIs;
    const char* fish;
};

constexpr std::array BreakwaterRules{
    BaitRule{Effect::StrikeMisses, Among::Is, {Bait::Sanagi}, Among::IsNot, Kurodai},
};

constexpr std::array RocksRules{
    BaitRule{Effect::StrikeMisses, Among::Is, {Bait::Sanagi}, Among::IsNot, Kurodai},
    BaitRule{Effect::StrikeMisses, Among::Is, {Bait::Magani}, Among::IsNot, Ishidai},
    BaitRule{Effect::StrikeMisses, Among::Is, {Bait::Sazae}, Among::IsNot, Ishidai},
    BaitRule{Effect::LetsGo,
             Among::IsNot,
             {Bait::Magani, Bait::Sazae, Bait::Tsubugai},
             Among::Is,
             Ishidai},
};

constexpr std::array OffshoreRules{
    BaitRule{Effect::LetsGo, Among::IsNot, {Bait::Iwashi}, Among::Is, Same},
    BaitRule{Effect::LetsGo, Among::IsNot, {Bait::Iwashi, Bait::Dojou}, Among::Is, Hirame},
    BaitRule{Effect::StrikeMisses, Among::Is, {Bait::Sanagi}, Among::Is, nullptr},
    BaitRule{Effect::StrikeMisses, Among::Is, {Bait::Magani}, Among::IsNot, Ishidai},
    BaitRule{Effect::StrikeMisses, Among::Is, {Bait::Sazae}, Among::IsNot, Ishidai},
    BaitRule{Effect::LetsGo,
             Among::IsNot,
             {Bait::Magani, Bait::Sazae, Bait::Tsubugai},
             Among::Is,
             Ishidai},
};

struct FishTable {
    std::span<const FishRow> rows;
    std::span<const BaitRule> rules;
};

const FishRow& RowOf(const FishTable& table, const Value& roll, const Value& spot) {
    for (const FishRow& row : table.rows)
        if (roll >= row.firstRoll && roll <= row.lastRoll && (!row.spot || spot == row.spot))
            return row;
    // Every roll of every table has a fish at each place of its group.
    throw std::logic_error("no fish for roll " + roll.text() + " at place " + spot.text());
}

bool Applies(const BaitRule& rule, const Value& bait, const Value& fish) {
    bool among = false;
    for (const char* b : rule.baits)
        if (b && bait == b) among = true;
    if (among != (rule.bait == Among::Is)) return false;
    return !rule.fish || (fish == rule.fish) == (rule.fishIs == Among::Is);
}

} // namespace

bool kavro::SelectFish() {
    s.FishSpan = 0;
    s.FishMax = 0;
    s.FishRoll = Value(1) + Value(app().draw(20));
    const bool offshore = s.ShoreKind != Shore::Rocks && s.OffshoreFlag == 1;
    const FishTable table = s.ShoreKind == Shore::Rocks ? FishTable{RocksTable, RocksRules}
                            : offshore                  ? FishTable{OffshoreTable, OffshoreRules}
                                       : FishTable{BreakwaterTable, BreakwaterRules};
    // A live bait at sea draws only the big fish and the junk.
    if (offshore && (s.BaitName == Bait::Iwashi || s.BaitName == Bait::Dojou))
        s.FishRoll = Value(8) + Value(1) + Value(app().draw(5));

    const FishRow& row = RowOf(table, s.FishRoll, s.SpotCode);
    s.FishName = row.name;
    if (!row.junk) {
        s.FishSpan = row.span;
        s.FishMax = row.max;
        s.FishPoints = row.points;
    }
    for (const BaitRule& rule : table.rules) {
        if (!Applies(rule, s.BaitName, s.FishName)) continue;
        if (rule.effect == Effect::LetsGo) return false;
        s.StrikeMiss = 1;
    }
    s.FishSize = s.FishMax - Value(app().draw(s.FishSpan.whole()));
    return true;
}

} // namespace horomoa
