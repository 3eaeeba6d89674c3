// Which fish bites: every roll of every place's table, the live baits at
// sea, and the bait rules that make a strike miss or a fish let go.
#include <gtest/gtest.h>

#include <map>

#include "cast_play.h"
#include "fishing/kavro.h"
#include "shell/game.h"

using horomoa::kavro;

namespace {

struct Fish {
    const char* name;
    int span, max, points; // span 0: junk, no size
};

Fish junk(const char* name) {
    return {name, 0, 0, 0};
}

using Table = std::array<Fish, 20>;

const Table Breakwater1 = {{
    {"ｱｲﾅﾒ", 14, 27, 2},   {"ｱｲﾅﾒ", 14, 27, 2},  {"ｼﾛｷﾞｽ", 14, 24, 4},  {"ｲｼｶﾞﾚｲ", 13, 40, 3},
    {"ｸﾛｿｲ", 15, 32, 3},   {"ﾒﾊﾞﾙ", 10, 22, 1},  {"ﾒﾊﾞﾙ", 10, 22, 1},   {"ｳﾐﾀﾅｺﾞ", 10, 23, 3},
    {"ｳﾐﾀﾅｺﾞ", 10, 23, 3}, {"ｼﾏﾀﾞｲ", 12, 22, 7}, junk("ﾜﾀﾘｶﾞﾆ(外道)"),  junk("ｳﾂﾎﾞ(外道)"),
    junk("ﾋﾄﾃﾞ(外道)"),    junk("ｳﾐｳｼ(外道)"),   {"ｸﾛﾀﾞｲ", 25, 40, 10}, {"ｲｼﾓﾁ", 18, 40, 4},
    {"ﾒﾊﾞﾙ", 10, 20, 1},   {"ﾒﾊﾞﾙ", 10, 20, 1},  {"ﾒﾊﾞﾙ", 10, 20, 1},   {"ﾒﾊﾞﾙ", 10, 20, 1},
}};

const Table Rocks1 = {{
    {"ｱｲﾅﾒ", 15, 35, 2},   {"ｱｲﾅﾒ", 15, 35, 2},  {"ｶﾜﾊｷﾞ", 13, 30, 3},  {"ｳﾏﾂﾞﾗﾊｷﾞ", 15, 36, 1},
    {"ｲｼﾀﾞｲ", 30, 48, 9},  {"ﾒﾊﾞﾙ", 15, 30, 1},  {"ﾒﾊﾞﾙ", 15, 30, 1},   {"ｸﾛｿｲ", 15, 40, 3},
    {"ｳﾐﾀﾅｺﾞ", 12, 23, 3}, {"ｼﾏﾀﾞｲ", 12, 20, 7}, junk("ﾜﾀﾘｶﾞﾆ(外道)"),  junk("ｳﾂﾎﾞ(外道)"),
    junk("ﾋﾄﾃﾞ(外道)"),    junk("ｳﾐｳｼ(外道)"),   {"ｸﾛﾀﾞｲ", 25, 60, 10}, {"ﾒｼﾞﾅ", 25, 50, 8},
    {"ﾒﾊﾞﾙ", 13, 28, 1},   {"ﾒﾊﾞﾙ", 13, 28, 1},  {"ﾒﾊﾞﾙ", 13, 28, 1},   {"ﾒﾊﾞﾙ", 13, 28, 1},
}};

const Table Offshore = {{
    {"ｱｲﾅﾒ", 20, 55, 2},  {"ｱｲﾅﾒ", 20, 55, 2}, {"ｶｻｺﾞ", 15, 45, 2}, {"ｳﾏﾂﾞﾗﾊｷﾞ", 18, 50, 1},
    {"ｲｼﾀﾞｲ", 30, 70, 9}, {"ｱｲﾅﾒ", 20, 55, 2}, {"ｱｲﾅﾒ", 20, 55, 2}, {"ｸﾛｿｲ", 19, 50, 3},
    {"ｻﾒ", 60, 120, 1},   {"ﾋﾗﾒ", 40, 100, 7}, junk("ｳﾂﾎﾞ(外道)"),  junk("ﾋﾄﾃﾞ(外道)"),
    junk("ｳﾂﾎﾞ(外道)"),   junk("ﾋﾄﾃﾞ(外道)"),  {"ｶｻｺﾞ", 15, 45, 2}, {"ﾒﾊﾞﾙ", 13, 33, 1},
    {"ﾒﾊﾞﾙ", 13, 33, 1},  {"ﾒﾊﾞﾙ", 13, 33, 1}, {"ﾒﾊﾞﾙ", 13, 33, 1}, {"ﾒﾊﾞﾙ", 13, 33, 1},
}};

// A place's table: its group's, with the rows the place has of its own.
Table tableOf(const std::string& code) {
    const Fish nenbutsu = junk("ﾈﾝﾌﾞﾂﾀﾞｲ(外道)");
    std::map<int, Fish> own;
    Table t = Breakwater1;
    if (code == "5") own = {{7, {"ｼﾏｲｻｷ", 10, 30, 2}}, {8, {"ｷｭｰｾﾝ", 16, 25, 3}}};
    if (code == "2" || code == "3" || code == "6") t = Rocks1;
    if (code == "3") own = {{9, {"ｳﾐﾀﾅｺﾞ", 14, 25, 2}}};
    if (code == "6")
        own = {{6, {"ｼﾏｲｻｷ", 15, 30, 2}}, {7, {"ｷｭｰｾﾝ", 16, 25, 3}}, {9, {"ｲｽｽﾞﾐ", 12, 23, 5}}};
    if (code == "5" || code == "6")
        for (int roll = 11; roll <= 14; ++roll)
            own[roll] = nenbutsu;
    if (code == "4") t = Offshore;
    for (auto& [roll, fish] : own)
        t[static_cast<std::size_t>(roll - 1)] = fish;
    return t;
}

// At a place, with a bait on the hook and nothing else going on.
struct SelectPlay : CastPlay {
    SelectPlay(const std::string& code, const std::string& bait) : CastPlay(code) {
        then([this, bait] { s.BaitName = bait; });
    }
    // One selection with these draws; the fish's points and size are
    // marked beforehand, so that what it leaves alone shows.
    bool select(const std::vector<long long>& draws) {
        s.FishPoints = -1;
        s.FishSize = -5;
        s.StrikeMiss = 0;
        h.app.forceDraws(draws);
        return k().SelectFish();
    }
};

TEST(FishTables, EveryRollAtEveryPlaceGivesItsFish) {
    for (const Place& place : Places) {
        SCOPED_TRACE(place.code);
        const Table want = tableOf(place.code);
        SelectPlay p(place.code, "ﾂﾌﾞ貝");
        p.then([&] {
            for (int roll = 1; roll <= 20; ++roll) {
                SCOPED_TRACE(roll);
                const Fish& f = want[static_cast<std::size_t>(roll - 1)];
                bool took = p.select({roll - 1});
                EXPECT_EQ(p.s.FishRoll.num(), roll);
                EXPECT_EQ(p.s.FishName.text(), f.name);
                EXPECT_EQ(p.s.FishSpan.num(), f.span);
                EXPECT_EQ(p.s.FishMax.num(), f.max);
                EXPECT_EQ(p.s.FishPoints.num(), f.span ? f.points : -1);
                // At sea the two big fish want a live bait.
                bool big = std::string(f.name) == "ｻﾒ" || std::string(f.name) == "ﾋﾗﾒ";
                EXPECT_EQ(took, !big);
                if (!took) {
                    EXPECT_EQ(p.s.FishSize.num(), -5);
                    continue;
                }
                EXPECT_LE(p.s.FishSize.num(), f.max);
                EXPECT_GE(p.s.FishSize.num(), f.span ? f.max - f.span + 1 : 0);
            }
        });
        p.go();
    }
}

TEST(FishTables, ALiveBaitAtSeaDrawsOnlyTheBigFishAndTheJunk) {
    const char* byDraw[] = {"ｻﾒ", "ﾋﾗﾒ", "ｳﾂﾎﾞ(外道)", "ﾋﾄﾃﾞ(外道)", "ｳﾂﾎﾞ(外道)"};
    for (const char* bait : {"ｲﾜｼ", "ﾄﾞｼﾞｮｳ"}) {
        SelectPlay p("4", bait);
        p.then([&] {
            for (long long d = 0; d < 5; ++d) {
                SCOPED_TRACE(std::string(bait) + " " + std::to_string(d));
                // A shark takes only a sardine, and is not measured.
                bool lost = d == 0 && std::string(bait) == "ﾄﾞｼﾞｮｳ";
                // The first roll is drawn all the same, and then replaced.
                bool took = p.select(lost ? std::vector<long long>{13, d}
                                          : std::vector<long long>{13, d, 0});
                EXPECT_EQ(p.s.FishRoll.num(), static_cast<double>(9 + d));
                EXPECT_EQ(p.s.FishName.text(), byDraw[d]);
                EXPECT_EQ(took, !lost);
                EXPECT_EQ(p.s.StrikeMiss.num(), 0);
                if (took) {
                    EXPECT_EQ(p.s.FishSize.num(), p.s.FishMax.num());
                }
            }
        });
        p.go();
    }
}

TEST(FishTables, BaitRulesMakeTheStrikeMissOrTheFishLetGo) {
    enum Outcome { Hooked, Miss, Lost };
    struct Case {
        const char* place;
        const char* bait;
        int roll;
        Outcome outcome;
    };
    const Case cases[] = {
        {"1", "ｻﾅｷﾞ", 15, Hooked}, {"1", "ｻﾅｷﾞ", 1, Miss},    {"1", "ｻﾅｷﾞ", 11, Miss},
        {"1", "ｵｷｱﾐ", 5, Hooked},  {"5", "ﾏｶﾞﾆ", 1, Hooked},  {"5", "ｻｻﾞｴ", 12, Hooked},
        {"5", "ｻﾅｷﾞ", 16, Miss},   {"2", "ｻﾅｷﾞ", 15, Hooked}, {"2", "ｻﾅｷﾞ", 3, Miss},
        {"2", "ｻﾅｷﾞ", 5, Lost},    {"2", "ﾏｶﾞﾆ", 5, Hooked},  {"2", "ﾏｶﾞﾆ", 1, Miss},
        {"2", "ｻｻﾞｴ", 5, Hooked},  {"2", "ｻｻﾞｴ", 13, Miss},   {"2", "ﾂﾌﾞ貝", 5, Hooked},
        {"2", "ﾂﾌﾞ貝", 1, Hooked}, {"2", "ｵｷｱﾐ", 5, Lost},    {"2", "ｵｷｱﾐ", 1, Hooked},
        {"6", "ｲﾜｲｿﾒ", 5, Lost},   {"3", "ﾏｶﾞﾆ", 12, Miss},   {"4", "ｵｷｱﾐ", 9, Lost},
        {"4", "ｵｷｱﾐ", 10, Lost},   {"4", "ｵｷｱﾐ", 5, Lost},    {"4", "ｵｷｱﾐ", 1, Hooked},
        {"4", "ｻﾅｷﾞ", 1, Miss},    {"4", "ｻﾅｷﾞ", 11, Miss},   {"4", "ｻﾅｷﾞ", 5, Lost},
        {"4", "ｻﾅｷﾞ", 9, Lost},    {"4", "ﾏｶﾞﾆ", 5, Hooked},  {"4", "ﾏｶﾞﾆ", 8, Miss},
        {"4", "ｻｻﾞｴ", 14, Miss},   {"4", "ﾂﾌﾞ貝", 5, Hooked}, {"4", "ﾂﾌﾞ貝", 9, Lost},
        {"4", "ﾂﾌﾞ貝", 10, Lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + c.bait + " " + std::to_string(c.roll));
        SelectPlay p(c.place, c.bait);
        bool took = true;
        long long left = -1;
        p.then([&] {
            took = p.select({c.roll - 1, 0});
            p.h.app.forceDraws({77});
            left = p.h.app.draw(100);
        });
        p.go();
        EXPECT_EQ(took, c.outcome != Lost);
        // (A fish that lets go may have marked a miss on the way: the bite
        // timer clears it with the lost bite.)
        if (c.outcome != Lost) {
            EXPECT_EQ(p.s.StrikeMiss.num(), c.outcome == Miss ? 1 : 0);
        }
        // A fish that lets go is not measured: its size draw is still waiting.
        EXPECT_EQ(left, c.outcome == Lost ? 0 : 77);
        EXPECT_EQ(p.s.FishSize.num(), c.outcome == Lost ? -5 : p.s.FishMax.num());
    }
}

} // namespace
