// The bite timer: its pace, its rolls for a nibble, a bite and a bite let
// go, and what the first tick of a bite makes of the fish.
#include <gtest/gtest.h>

#include "cast_play.h"
#include "fishing/kavro.h"
#include "shell/game.h"

using forms::Color;
using horomoa::kavro;

namespace {

const Color Yellow = Color::rgb(255, 255, 0), Red = Color::rgb(255, 0, 0);

// Waiting on the tight line, the bite timer about to tick at 650 ms.
struct WaitingPlay : CastPlay {
    explicit WaitingPlay(const std::string& code = "1", const std::string& bait = "ｵｷｱﾐ")
        : CastPlay(code) {
        toWaiting(bait);
    }
    // What is left of the forced draws, seen through one more draw.
    long long nextDraw() {
        h.app.forceDraws({77});
        return h.app.draw(100);
    }
};

TEST(BiteTimer, RaisesAWaitBelowTenToTenAndKeepsTheTimerInRange) {
    const std::pair<double, long long> cases[] = {
        {5, 10}, {-90, 10}, {10, 10}, {650, 650}, {3e9, 2147483647}};
    for (auto [wait, interval] : cases) {
        SCOPED_TRACE(wait);
        WaitingPlay p;
        p.then([&, wait = wait] { p.k().BiteWait = wait; }).tick({500});
        p.go();
        EXPECT_EQ(p.k().BiteWait.num(), std::max(wait, 10.0));
        EXPECT_EQ(p.k().Timer2.Interval.ms(), interval);
        EXPECT_EQ(p.s.RoundStage.num(), 3);
    }
}

TEST(BiteTimer, RollsForABiteOrANibbleWhileWaiting) {
    struct Case {
        long long roll;
        int stage, nibbling;
        const char* newest;
        int biteWait;
        long long shake;
    };
    const Case cases[] = {
        {3, 4, 0, "★きたッ！！", 650, 100},
        {4, 3, 1, "★きてます！", 550, 100},
        {11, 3, 1, "★きてます！", 550, 100},
        {12, 3, 0, "OK!!", 650, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        WaitingPlay p;
        // For a bite: the first row of the table, an ｱｲﾅﾒ of 20 cm.
        p.tick({c.roll, 0, 7});
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(p.s.RoundStage.num(), c.stage);
        EXPECT_EQ(p.s.Nibbling.num(), c.nibbling);
        EXPECT_EQ(k.Text10.Text.str(), c.newest);
        EXPECT_EQ(k.Text10.ForeColor, Yellow);
        EXPECT_EQ(k.BiteWait.num(), c.biteWait);
        EXPECT_EQ(k.Timer5.Interval.ms(), c.shake);
        EXPECT_EQ(p.s.ShakePhase.num(), c.shake ? 1 : 0);
        EXPECT_EQ(p.s.BiteShown.num(), c.stage == 4 ? 1 : 0);
        EXPECT_EQ(k.Timer2.Interval.ms(), 650);
        if (c.stage == 4) {
            EXPECT_EQ(p.s.FishName.text(), "ｱｲﾅﾒ");
        }
    }
}

// The wait after a tick is the one the tick found: a nibble's 100 off
// shows only in the wait after the next tick.
TEST(BiteTimer, ANibbleShortensOnlyTheWaitAfterTheNextTick) {
    WaitingPlay p;
    std::vector<double> waits;
    auto look = [&] { waits.push_back(p.k().BiteWait.num()); };
    // The nibble holds: every shake of the rod draws 5 again.
    p.then([&] { p.h.app.forceDraws(std::vector<long long>(40, 5)); });
    for (int ms : {649, 1, 649, 1, 549, 1})
        p.script("advance " + std::to_string(ms) + "\n").then(look);
    p.go();
    EXPECT_EQ(waits, (std::vector<double>{650, 550, 550, 450, 450, 350}));
    EXPECT_EQ(p.k().Text9.Text.str(), "★きてます！");
    EXPECT_EQ(p.k().Text10.Text.str(), "★きてます！");
}

// While a fish nibbles the tick takes the roll the shake drew last.
TEST(BiteTimer, DrawsNothingDuringANibble) {
    WaitingPlay p;
    long long left = -1;
    p.tick({5}).then([&] { p.k().Timer5.Interval = 0; }).tick({2}).then([&] {
        left = p.h.app.draw(100);
    });
    p.go();
    EXPECT_EQ(left, 2);
    EXPECT_EQ(p.s.RoundStage.num(), 3);
    EXPECT_EQ(p.k().BiteWait.num(), 450);
}

// A shake's draw over a wait of 0 or less is 0 or less: the next tick bites.
TEST(BiteTimer, ANibbleOnAWaitUsedUpTurnsIntoABite) {
    for (double wait : {0.0, -50.0}) {
        SCOPED_TRACE(wait);
        WaitingPlay p;
        double roll = 1;
        p.tick({5}).then([&] { p.k().BiteWait = wait; });
        p.script("advance 100\n").then([&] { roll = p.k().BiteRoll.num(); });
        p.tick();
        p.go();
        EXPECT_LE(roll, 0);
        EXPECT_GE(roll, wait);
        EXPECT_EQ(p.s.RoundStage.num(), 4);
        EXPECT_EQ(p.s.BiteShown.num(), 1);
    }
}

TEST(BiteTimer, ARunningBiteIsLostOnARollBelowThree) {
    for (long long lost : {2, 3}) {
        SCOPED_TRACE(lost);
        WaitingPlay p;
        long long left = -1;
        // The shake's own draws stay out of the way of the bite timer's.
        p.tick({0, 0, 7}).then([&] {
            p.s.StrikeMiss = 1;
            p.k().Timer5.Interval = 0;
        });
        p.tick({500, lost}).then([&] { left = p.nextDraw(); });
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(left, 77); // one bite roll and one lost roll, no more
        EXPECT_EQ(k.RandRoll.num(), static_cast<double>(lost));
        if (lost == 3) {
            EXPECT_EQ(p.s.RoundStage.num(), 4);
            EXPECT_EQ(k.Text10.Text.str(), "★きたッ！！");
            // Every tick of a bite stops the shake and starts it again.
            EXPECT_EQ(k.Timer5.Interval.ms(), 100);
            EXPECT_EQ(p.s.ShakePhase.num(), 1);
            EXPECT_EQ(p.s.StrikeMiss.num(), 1);
            continue;
        }
        EXPECT_EQ(p.s.RoundStage.num(), 3);
        EXPECT_EQ(k.Text9.Text.str(), "アタリが無くなりました。");
        EXPECT_EQ(k.Text10.Text.str(), "ｴｻを取られたかもしれません。");
        EXPECT_EQ(k.Text9.ForeColor, Red);
        EXPECT_EQ(k.Text10.ForeColor, Red);
        EXPECT_EQ(k.BiteWait.num(), 2050);
        EXPECT_EQ(k.BiteRoll.num(), 100);
        EXPECT_EQ(k.Timer5.Interval.ms(), 0);
        EXPECT_EQ(p.s.ShakePhase.num(), 0);
        EXPECT_EQ(p.s.BiteShown.num(), 0);
        EXPECT_EQ(p.s.StrikeMiss.num(), 0);
        EXPECT_EQ(p.s.Nibbling.num(), 0);
        EXPECT_EQ(p.s.PullStrength.num(), 0);
        EXPECT_EQ(k.Timer2.Interval.ms(), 650);
    }
}

// The first tick of a bite: the fish's size sets its pull and the call.
TEST(BiteTimer, TheFishsSizeSetsThePullAndTheStrongBiteLine) {
    struct Case {
        const char* place;
        const char* bait;
        std::vector<long long> draws; // bite roll, fish roll(s), size
        const char* fish;
        int size, pull;
        const char* line; // nullptr: only the bite line
    };
    const char* strong = "　強いアタリです！";
    const char* fierce = "　すさまじいアタリです！";
    const Case cases[] = {
        {"1", "ｵｷｱﾐ", {0, 10, 0}, "ﾜﾀﾘｶﾞﾆ(外道)", 0, 0, nullptr},
        {"1", "ｵｷｱﾐ", {0, 4, 0}, "ｸﾛｿｲ", 32, 0, nullptr},
        {"1", "ｵｷｱﾐ", {0, 3, 7}, "ｲｼｶﾞﾚｲ", 33, 0, strong},
        {"1", "ｵｷｱﾐ", {0, 3, 0}, "ｲｼｶﾞﾚｲ", 40, 0, strong},
        {"2", "ｵｷｱﾐ", {0, 14, 19}, "ｸﾛﾀﾞｲ", 41, 51, strong},
        {"2", "ｵｷｱﾐ", {0, 14, 5}, "ｸﾛﾀﾞｲ", 55, 65, strong},
        {"2", "ｵｷｱﾐ", {0, 14, 4}, "ｸﾛﾀﾞｲ", 56, 66, fierce},
        {"4", "ﾂﾌﾞ貝", {0, 4, 0}, "ｲｼﾀﾞｲ", 70, 80, fierce},
        {"4", "ｲﾜｼ", {0, 7, 0, 0}, "ｻﾒ", 120, 80, fierce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fish) + " " + std::to_string(c.size));
        WaitingPlay p(c.place, c.bait);
        long long left = -1;
        p.tick(c.draws).then([&] { left = p.nextDraw(); });
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(left, 77);
        EXPECT_EQ(p.s.FishName.text(), c.fish);
        EXPECT_EQ(p.s.FishSize.num(), c.size);
        EXPECT_EQ(p.s.PullStrength.num(), c.pull);
        EXPECT_EQ(p.s.RoundStage.num(), 4);
        EXPECT_EQ(k.Timer5.Interval.ms(), 100);
        if (c.line) {
            EXPECT_EQ(k.Text9.Text.str(), "★きたッ！！");
            EXPECT_EQ(k.Text10.Text.str(), c.line);
            EXPECT_EQ(k.Text10.ForeColor, Red);
        } else {
            EXPECT_EQ(k.Text9.Text.str(), "OK!!");
            EXPECT_EQ(k.Text10.Text.str(), "★きたッ！！");
        }
    }
}

TEST(BiteTimer, CallsABiteWithTheChosenBiteMessage) {
    CastPlay p;
    p.script("set state.BiteMessage = ★きてます！\n").toWaiting("ｵｷｱﾐ").tick({0, 0, 7});
    p.go();
    EXPECT_EQ(p.k().Text10.Text.str(), "★きてます！");
    EXPECT_EQ(p.s.RoundStage.num(), 4);
}

// An ｲｼﾀﾞｲ on the rocks takes none but its own baits: the bite is called and
// lost in the same tick, and no size is drawn. Two such bites add 2800.
TEST(BiteTimer, ABiteLostAtOnceAddsFourteenHundredEachTime) {
    WaitingPlay p("2");
    std::vector<std::string> rowsAfterFirst;
    long long left = -1;
    p.tick({0, 4}).then([&] {
        kavro& k = p.k();
        rowsAfterFirst = {k.Text8.Text.str(), k.Text9.Text.str(), k.Text10.Text.str()};
        left = p.nextDraw();
        EXPECT_EQ(k.BiteWait.num(), 2050);
        EXPECT_EQ(k.Timer2.Interval.ms(), 650);
    });
    p.tick({0, 4});
    p.go();
    kavro& k = p.k();
    EXPECT_EQ(rowsAfterFirst, (std::vector<std::string>{"★きたッ！！", "アタリが無くなりました。",
                                                        "ｴｻを取られたかもしれません。"}));
    EXPECT_EQ(left, 77);
    EXPECT_EQ(p.s.FishName.text(), "ｲｼﾀﾞｲ");
    EXPECT_EQ(p.s.RoundStage.num(), 3);
    EXPECT_EQ(p.s.BiteShown.num(), 0);
    EXPECT_EQ(p.s.PullStrength.num(), 0);
    EXPECT_EQ(k.Timer5.Interval.ms(), 0);
    EXPECT_EQ(k.BiteWait.num(), 650 + 2800);
    EXPECT_EQ(k.Timer2.Interval.ms(), 2050);
}

} // namespace
