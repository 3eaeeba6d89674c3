// The rod and the line: the arrow buttons, the rod's bounds, the redraw on
// activation, the shake of a nibble and of a bite, and the strike animation.
#include <gtest/gtest.h>

#include "cast_play.h"
#include "fishing/kavro.h"
#include "shell/game.h"

using forms::ParkedTop;
using horomoa::kavro;

namespace {

// Gathers the Y1 of the four lines so that one comparison covers them. In the positions compared
// below the first three are equal and Line4 lies 40 lower.
std::array<int, 4> rodAndLine(kavro& k) {
    return {k.Line1.Y1, k.Line2.Y1, k.Line3.Y1, k.Line4.Y1};
}

// Waiting on the tight line at the first breakwater, the rod at 1320.
struct WaitingPlay : CastPlay {
    WaitingPlay() { toWaiting("ｵｷｱﾐ"); }
};

// The stage decides whether a click is refused with a line, ignored or counted, and the newest row
// decides how BiteWait changes. A counted click moves the tip by 100 at stage 3 but leaves it at
// stage 4, although the direction is set in both.
TEST(RodButtons, ActByStageAndByTheNewestRow) {
    struct Case {
        const char* what;
        int stage;
        const char* newest; // nullptr: leave the row as it is
        const char* button;
        const char* line; // the line posted, nullptr for none
        // Added to the 400 set before the click. A counted click takes 5 off, giving 395, unless
        // the newest row is ★きてます！, when it adds 30 and gives 430; the bite call ★きたッ！！ still
        // takes 5 off.
        int biteWaitChange;
        double sweepDir;
        int tip;
    };
    const char* wrong = "手順が違います。";
    const Case cases[] = {
        {"up, idle", 0, nullptr, "Image4", wrong, 0, 0, 1320},
        {"down, idle", 0, nullptr, "Image5", wrong, 0, 0, 1320},
        {"up, slack", 2, nullptr, "Image4", "ﾘｰﾙを使って下さい。", 0, 0, 1320},
        {"down, slack", 2, nullptr, "Image5", wrong, 0, 0, 1320},
        {"up, waiting", 3, nullptr, "Image4", nullptr, -5, 1, 1220},
        {"down, waiting", 3, nullptr, "Image5", nullptr, -5, 2, 1420},
        {"up, nibble called", 3, "★きてます！", "Image4", nullptr, 30, 1, 1220},
        {"down, nibble called", 3, "★きてます！", "Image5", nullptr, 30, 2, 1420},
        {"up, bite called", 3, "★きたッ！！", "Image4", nullptr, -5, 1, 1220},
        {"up, biting", 4, "★きてます！", "Image4", nullptr, 30, 1, 1320},
        {"down, biting", 4, "x", "Image5", nullptr, -5, 2, 1320},
        {"up, hooked", 5, nullptr, "Image4", nullptr, 0, 0, 1320},
        {"down, hooked", 5, nullptr, "Image5", nullptr, 0, 0, 1320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaitingPlay p;
        std::string before;
        p.then([&] {
            kavro& k = p.k();
            p.s.RoundStage = c.stage;
            if (c.newest) k.Text10.Text = c.newest;
            // Taken after the row may have been replaced, so that a case posting nothing can
            // require exactly this text after the click.
            before = k.Text10.Text.str();
            k.BiteWait = 400;
        });
        p.script(std::string("click kavro.") + c.button + "\n");
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(k.Text10.Text.str(), c.line ? c.line : before);
        if (c.line) {
            // This compares pointers, not texts. It works because the rows store the variable
            // wrong itself; a row spelling the same text as a literal of its own could end up
            // expecting white.
            EXPECT_EQ(k.Text10.ForeColor, c.line == wrong ? forms::Color::rgb(255, 0, 255)
                                                          : forms::Color::rgb(255, 255, 255));
        }
        EXPECT_EQ(k.BiteWait.num(), 400 + c.biteWaitChange);
        EXPECT_EQ(k.SweepDir.num(), c.sweepDir);
        EXPECT_EQ(p.s.RodTipY.num(), c.tip);
        EXPECT_EQ(k.Line1.Y1, c.tip);
    }
}

// The cooler's evaluation sets TackleAway to 1; here it is written directly. Both arrows must stop
// at the warning before their usual effects, so BiteWait keeps its 400 and SweepDir stays empty.
TEST(RodButtons, OnlyWarnOnceTheOutingIsEvaluated) {
    WaitingPlay p;
    p.script("set state.TackleAway = 1\nset kavro.BiteWait = 400\n"
             "click kavro.Image4\nexpect msgbox 道具をしまって下さい。 | 注意 | critical\nok\n"
             "click kavro.Image5\nexpect msgbox 道具をしまって下さい。 | 注意 | critical\nok\n"
             "expect kavro.BiteWait = 400\nexpect kavro.SweepDir =\nexpect state.RodTipY = 1320\n");
    p.go();
}

// A step that would pass a bound is cut short, not refused: from 820 a full step up would give
// 720, and the tip goes to 800. From there ten steps down reach 1800 and the eleventh changes
// nothing.
TEST(RodButtons, KeepTheTipBetween800And1800) {
    WaitingPlay p;
    std::vector<int> up, down;
    for (int i = 0; i < 6; ++i)
        p.script("click kavro.Image4\n").then([&] { up.push_back(p.k().Line1.Y1); });
    for (int i = 0; i < 11; ++i)
        p.script("click kavro.Image5\n").then([&] { down.push_back(p.k().Line1.Y1); });
    p.go();
    EXPECT_EQ(up, (std::vector<int>{1220, 1120, 1020, 920, 820, 800}));
    EXPECT_EQ(down,
              (std::vector<int>{900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1800}));
    EXPECT_EQ(rodAndLine(p.k()), (std::array{1800, 1800, 1800, 1840}));
    EXPECT_EQ(p.k().Line4.X2, 1320);
}

// A nibble holds the rod still; the sweep still counts, and the next redraw
// after the nibble moves the rod.
TEST(RodButtons, DuringANibbleChangeTheWaitButNotTheRod) {
    WaitingPlay p;
    p.tick({5}).then([&] { EXPECT_EQ(p.s.Nibbling.num(), 1); });
    p.script("set kavro.BiteWait = 400\nclick kavro.Image4\n").then([&] {
        kavro& k = p.k();
        EXPECT_EQ(k.SweepDir.num(), 1);
        EXPECT_EQ(k.BiteWait.num(), 430); // the nibble call is the newest row
        EXPECT_EQ(p.s.RodTipY.num(), 1320);
        // Ends the nibble by hand: the flag goes, the shake timer stops and the phase returns to
        // 0, so the next click is free to move the rod from 1320.
        p.s.Nibbling = 0;
        k.Timer5.Interval = 0;
        p.s.ShakePhase = 0;
    });
    p.script("click kavro.Image4\n");
    p.go();
    EXPECT_EQ(p.s.RodTipY.num(), 1220); // one step: the held sweep is not made up for
}

// An activation repeats the last sweep: the click leaves the direction up and the tip at 1220, and
// coming back from the other window takes one more step to 1120. After the six clicks on Picture1
// the same return must leave 1120, where another step would show 1020.
TEST(RodButtons, AnActivationWithTheFishingViewShownRedrawsTheRod) {
    WaitingPlay p;
    p.script("click kavro.Image4\n"
             "expect state.RodTipY = 1220\n"
             "menu sonota kavrover\n"
             "click kavro.Text10\n"
             "expect front kavro\n"
             "expect state.RodTipY = 1120\n"
             "expect kavro.Line2.Y1 = 1120\n"
             // Behind the place picture nothing is redrawn.
             "draws 0\n"
             "click kavro.Picture1\nclick kavro.Picture1\nclick kavro.Picture1\n"
             "click kavro.Picture1\nclick kavro.Picture1\nclick kavro.Picture1\n"
             "expect kavro.KAVROTYU.Top = 50000\n"
             "menu sonota kavrover\n"
             "click kavro.Text10\n"
             "expect state.RodTipY = 1120\n");
    p.go();
}

// A nibble twitches the tip 90 down and 30 up in turns and renews the bite
// roll every 100 ms; a bite pulls it 200 to 399 down, a new depth each time.
TEST(RodShake, NibblesAndBitesMoveTheTipEachTenthOfASecond) {
    WaitingPlay p;
    std::vector<std::array<int, 4>> seen;
    std::vector<double> phases, rolls;
    auto look = [&] {
        seen.push_back(rodAndLine(p.k()));
        phases.push_back(p.s.ShakePhase.num());
        rolls.push_back(p.k().BiteRoll.num());
    };
    p.tick({6}).then([&] {
        EXPECT_EQ(p.k().Timer5.Interval.ms(), 100);
        look();
    });
    p.script("draws 300\nadvance 100\n").then(look);
    p.script("draws 301\nadvance 100\n").then(look);
    p.script("draws 302\nadvance 100\n").then(look);
    p.go();
    // Both twitches are measured from the resting 1320, not from the last position: 1320 + 90 =
    // 1410, then 1320 - 30 = 1290, then 1410 again. The first entry is read before the first
    // shake, when the phase is already 1.
    EXPECT_EQ(seen, (std::vector<std::array<int, 4>>{{1320, 1320, 1320, 1360},
                                                     {1410, 1410, 1410, 1450},
                                                     {1290, 1290, 1290, 1330},
                                                     {1410, 1410, 1410, 1450}}));
    EXPECT_EQ(phases, (std::vector<double>{1, 2, 1, 2}));
    EXPECT_EQ(rolls, (std::vector<double>{6, 300, 301, 302}));
}

TEST(RodShake, ABitePullsTheTipDownToANewDepthEachTick) {
    WaitingPlay p;
    std::vector<std::array<int, 4>> seen;
    // A bite on an ｱｲﾅﾒ of 20 cm: no pull, no strong-bite line.
    p.tick({0, 0, 7});
    // The depth is 200 plus the draw, so 0 gives 1520, 50 gives 1570 and 199 gives 1719. The pulls
    // are counted from 1320 and do not add up.
    for (long long r : {0, 50, 199})
        p.script("draws " + std::to_string(r) + "\nadvance 100\n").then([&] {
            seen.push_back(rodAndLine(p.k()));
            EXPECT_EQ(p.s.ShakePhase.num(), 1);
        });
    p.go();
    EXPECT_EQ(seen,
              (std::vector<std::array<int, 4>>{
                  {1520, 1520, 1520, 1560}, {1570, 1570, 1570, 1610}, {1719, 1719, 1719, 1759}}));
}

// With Nibbling cleared between two ticks, the timer ticks once more, finds nothing to shake and
// stops itself. That tick leaves the tip where the last twitch put it instead of returning it to
// 1320, and makes no new roll, so BiteRoll stays 300.
TEST(RodShake, StopsWhenNeitherANibbleNorABiteIsLeft) {
    WaitingPlay p;
    std::array<int, 4> before{};
    p.tick({6}).script("draws 300\nadvance 100\n").then([&] {
        p.s.Nibbling = 0;
        before = rodAndLine(p.k());
    });
    p.script("advance 100\n");
    p.go();
    EXPECT_EQ(p.k().Timer5.Interval.ms(), 0);
    EXPECT_EQ(rodAndLine(p.k()), before);
    EXPECT_EQ(p.k().BiteRoll.num(), 300);
}

// As a hit leaves it: both early frames up, the strike view in sight, 220 ms.
struct StrikePlay : WaitingPlay {
    StrikePlay() {
        then([this] {
            // The local k hides the member function of the same name from its own initializer on,
            // so the call needs this->.
            kavro& k = this->k();
            s.RoundStage = 5;
            s.ReelCount = 0;
            s.ReelQuiet = 1;
            k.Timer2.Interval = 0;
            k.ResetView();
            k.Picture4.Top = 0;
            k.Picture16.Top = 120;
            k.Timer7.Interval = 220;
        });
    }
    std::array<int, 3> frames() { return {k().Picture4.Top, k().Picture5.Top, k().Picture16.Top}; }
};

TEST(StrikeAnimation, ShowsThreeFramesThenTurnsTheReelOnce) {
    StrikePlay p;
    std::vector<std::array<int, 3>> seen;
    // Stops 1 ms before and exactly on the frame changes. Picture4 goes at 220 ms and Picture5 250
    // ms later, at 470; the last stop is at 719, and the single millisecond after the loop brings
    // the reel's turn at 720.
    for (int ms : {219, 1, 249, 1, 249})
        p.script("advance " + std::to_string(ms) + "\n").then([&] { seen.push_back(p.frames()); });
    p.script("draws 5\nadvance 1\n");
    p.go();
    EXPECT_EQ(seen, (std::vector<std::array<int, 3>>{{0, 0, 120},
                                                     {ParkedTop, 0, 120},
                                                     {ParkedTop, 0, 120},
                                                     {ParkedTop, ParkedTop, 120},
                                                     {ParkedTop, ParkedTop, 120}}));
    kavro& k = p.k();
    // The reel's turn brought up the fight, and the frames are back for the next strike.
    EXPECT_EQ(p.frames(), (std::array{0, 0, ParkedTop}));
    EXPECT_EQ(p.s.ViewState.num(), 2);
    EXPECT_EQ(p.s.ReelCount.num(), 1);
    EXPECT_EQ(p.s.ReelQuiet.num(), 1);
    EXPECT_EQ(k.Timer7.Interval.ms(), 0);
}

// The click at 300 ms, between the two frame changes, turns the reel before the animation does.
// The ticks that follow must not turn it a second time: ReelCount stays 1, the frames stay parked
// and Timer7 keeps running at 250, where the undisturbed animation ends with the timer at 0.
TEST(StrikeAnimation, AfterThePlayerReeledFirstItOnlyRearmsItself) {
    StrikePlay p;
    p.script("advance 300\ndraws 5\nclick kavro.Picture1\n"
             "expect state.ReelCount = 1\n"
             "expect kavro.Picture16.Top = 50000\n"
             "advance 2000\n"
             "expect state.ReelCount = 1\n"
             "expect kavro.Timer7.Interval = 250\n"
             "expect kavro.Picture4.Top = 50000\n"
             "expect kavro.Picture5.Top = 50000\n");
    p.go();
}

} // namespace
