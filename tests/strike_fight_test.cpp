// The fight: the pull tightening the line tick by tick while the fight view is
// up, the line breaking above 90, holding the rod against it, and the water
// frames that the same timer runs on whichever view is in sight.
#include <gtest/gtest.h>

#include "fishing/kavro.h"
#include "game_play.h"
#include "program_folder.h"
#include "shell/game.h"

using forms::Color;
using forms::ParkedTop;
using horomoa::kavro;

namespace {

// On the first breakwater with a fish on; the screen loads at 4000 ms, so
// its 150 ms timer ticks at 4150, 4300 and so on.
struct FightPlay : Play {
    FightPlay() : Play(ExperiencedPlayer + "menu GAME kavro_LOAD TS1\n") {}
    // The fight view up, as the first reel turn after the strike leaves it.
    void hooked(double pull, double reelCount) {
        // The arguments are captured by value because the step is only queued here and runs in
        // go(), after this call has returned.
        step([this, pull, reelCount] {
            s.RoundStage = 5;
            s.PullStrength = pull;
            s.ReelCount = reelCount;
            s.BaitName = "ｺﾞｶｲ";
            k().ShowFightView();
        });
    }
    // Frames of the water where the fishing view is up.
    void fishingView(int frame) {
        step([this, frame] {
            s.AnimFrame = frame;
            k().KAVROTYU.Top = 120;
        });
    }
    // For a loaded frame this is the bare file name, such as d5.qel, while Picture.source() gives
    // the whole path.
    std::string frameOf(const forms::Image& view) { return view.property("Picture"); }
};

// The four rows fit X2 = 1460 - 7 * pull + j + 4 * reelCount and Y2 = 1560 + 5 * pull. With pull
// 80, draw 79 and reel count 7 that is 1460 - 560 + 79 + 28 = 1007 and 1560 + 400 = 1960. The
// grown pull of 81 would give a Y2 of 1965, so the rows also pin the order: the line moves first,
// then the pull grows.
TEST(Fight, EachTickSwingsTheLineFromThePullBeforeItGrows) {
    struct Tick {
        double pull;
        long long j;
        double reelCount;
        int x2, y2;
        double pullAfter;
    };
    const Tick ticks[] = {
        {51, 0, 0, 1103, 1815, 52},
        {80, 79, 7, 1007, 1960, 81},
        {1, 40, 30, 1613, 1565, 2},
        {89, 12, 3, 861, 2005, 90}, // 90 holds
    };
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.pull);
        FightPlay p;
        p.hooked(t.pull, t.reelCount);
        // Two values are queued: the tick takes the first for its swing, and 777 must be left for
        // the draw in the next step. A tick that drew twice would use it up.
        p.script("draws " + std::to_string(t.j) + " 777\nadvance 150\n");
        long long next = 0;
        p.step([&] { next = p.h.app.draw(1000); });
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(next, 777) << "one draw per tick";
        EXPECT_EQ(k.Line5.X2, t.x2);
        EXPECT_EQ(k.Line5.Y2, t.y2);
        EXPECT_EQ(p.s.PullStrength.num(), t.pullAfter);
        EXPECT_EQ(p.s.RoundStage.num(), 5);
        EXPECT_EQ(k.Image10.Top, 120);
    }
}

// A tick that brings the pull from 89 to 90 leaves the line whole; the tick that starts from 90
// reaches 91 and breaks it.
TEST(Fight, AboveNinetyTheLineBreaksAndTheCycleEnds) {
    FightPlay p;
    std::string sky;
    std::size_t sounds = 0, music = 0;
    p.hooked(90, 12);
    p.step([&] {
        kavro& k = p.k();
        // The button and the line's upper end get positions on the screen first, so that finding
        // them parked later proves that the break moved them.
        k.Image3.Top = 550;
        k.Line5.Y1 = 120;
        p.s.AnimFrame = 4;
        sky = k.KAVROTYU.Picture.source();
        // The lengths of both lists are remembered just before the tick, so that the checks see
        // only what the break adds.
        sounds = p.h.host.records.sounds.size();
        music = p.h.host.records.music.size();
    });
    p.script("draws 0\nadvance 150\n");
    p.go();
    kavro& k = p.k();
    horomoa::GameState& s = p.s;
    EXPECT_EQ(s.PullStrength.num(), 0);
    EXPECT_EQ(s.RoundStage.num(), 0);
    EXPECT_EQ(s.BaitName.text(), "");
    EXPECT_EQ(s.ReelCount.num(), 1);
    EXPECT_EQ(s.LostFish.num(), 1);
    EXPECT_EQ(k.KAVROTYU.Picture.source(), sky); // the set-up ran again and kept the sky
    EXPECT_EQ(k.BiteWait.num(), 650);
    EXPECT_EQ(k.Image3.Top, ParkedTop);
    EXPECT_EQ(k.Image10.Top, ParkedTop);
    EXPECT_EQ((std::array{k.Line5.Y1, k.Line5.Y2}), (std::array{ParkedTop, ParkedTop}));
    EXPECT_EQ(k.Picture6.Top, 120);
    EXPECT_EQ(k.Text9.Text.str(), "バレてしまいました!!");
    EXPECT_EQ(k.Text9.ForeColor, Color::rgb(255, 0, 0));
    EXPECT_EQ(k.Text10.Text.str(), "仕掛けを巻き上げました。");
    EXPECT_EQ(k.Text10.ForeColor, Color::rgb(255, 255, 0));
    EXPECT_EQ(std::vector<std::string>(p.h.host.records.sounds.begin() + sounds,
                                       p.h.host.records.sounds.end()),
              std::vector<std::string>{p.h.app.file("S_BARE.WAV")});
    EXPECT_EQ(std::vector<std::string>(p.h.host.records.music.begin() + music,
                                       p.h.host.records.music.end()),
              std::vector<std::string>{"close MyID"});
    // The parked fight view still took this tick's frame.
    EXPECT_EQ(p.frameOf(k.Image10), "d5.qel");
    EXPECT_EQ(s.AnimFrame.num(), 5);
}

// Holding subtracts 3 with no floor at zero, so a pull of 2 becomes -1. The button stays when 4
// drops to 1 and goes when 3 drops to 0.
TEST(Fight, HoldingTheRodTakesThreeAndBelowOneTheButtonGoes) {
    struct Hold {
        double pull, after;
        bool eased; // the button leaves and the easing line follows
    };
    const Hold holds[] = {{10, 7, false}, {4, 1, false}, {2, -1, true}, {3, 0, true}};
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.pull);
        FightPlay p;
        p.hooked(h.pull, 3);
        p.step([&] { p.k().Image3.Top = 550; });
        // No time is advanced, so no tick adds 1 to the pull before or after the click.
        p.script("click kavro.Image3\n");
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(p.s.PullStrength.num(), h.after);
        EXPECT_EQ(k.Image3.Top, h.eased ? ParkedTop : 550);
        // The newest row is Text10. When the pull eases, a second line is posted and moves the
        // holding line up to Text9.
        forms::TextBox& hold = h.eased ? k.Text9 : k.Text10;
        EXPECT_EQ(hold.Text.str(), "釣竿を両手で握って、踏ん張っています!");
        EXPECT_EQ(hold.ForeColor, Color::rgb(255, 255, 255));
        if (h.eased) {
            EXPECT_EQ(k.Text10.Text.str(), "引きが弱まりました!!");
            EXPECT_EQ(k.Text10.ForeColor, Color::rgb(255, 255, 0));
        }
    }
}

// A pull of -1 is what holding the rod leaves of 2. The 450 ms are three ticks: the frame counter
// goes from 0 to 3, while the pull, the line and the queued draw stay as they were.
TEST(Fight, WithNoPullLeftTheTicksOnlyRunTheFrames) {
    FightPlay p;
    p.hooked(-1, 3);
    p.step([&] {
        p.k().Line5.X2 = 1500;
        p.s.AnimFrame = 0;
    });
    p.script("draws 555\nadvance 450\n");
    long long next = 0;
    p.step([&] { next = p.h.app.draw(1000); });
    p.go();
    EXPECT_EQ(next, 555);
    EXPECT_EQ(p.s.PullStrength.num(), -1);
    EXPECT_EQ(p.k().Line5.X2, 1500);
    EXPECT_EQ(p.frameOf(p.k().Image10), "d3.qel");
    EXPECT_EQ(p.s.AnimFrame.num(), 3);
}

TEST(Fight, TheFramesSkipThirteenAndWrapAfterTwentyThree) {
    FightPlay p;
    std::vector<std::string> seen;
    // Each call queues one tick and then a look at the picture, so every frame is recorded before
    // the next tick replaces it.
    auto tick = [&] {
        p.script("advance 150\n");
        p.step([&] { seen.push_back(p.frameOf(p.k().Image2)); });
    };
    p.fishingView(10);
    for (int i = 0; i < 3; ++i)
        tick();
    // From a counter of 21 the next tick shows d23.qel and the one after it d1.qel, so two ticks
    // cover the last frame and the wrap.
    p.step([&] { p.s.AnimFrame = 21; });
    for (int i = 0; i < 2; ++i)
        tick();
    p.go();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"d11.qel", "d12.qel", "d14.qel", "d23.qel", "d1.qel"}));
    EXPECT_EQ(p.s.AnimFrame.num(), 1);
    EXPECT_EQ(p.k().Image10.Picture.source(), "(design)");
}

// The 1500 ms are ten ticks, none of which may move the counter or load a picture while neither
// view is in sight.
TEST(Fight, WithBothViewsParkedATickDoesNothing) {
    FightPlay p;
    p.step([&] { p.s.AnimFrame = 7; });
    p.script("advance 1500\n");
    p.go();
    EXPECT_EQ(p.s.AnimFrame.num(), 7);
    EXPECT_TRUE(p.k().Image2.Picture.empty());
    EXPECT_EQ(p.k().Image10.Picture.source(), "(design)");
}

TEST(Fight, AMissingOrDamagedFrameIsPassedOverAndTheCycleGoesOn) {
    Folder f("frames");
    for (const char* name : {"d2.qel", "d5.qel"})
        f.copy(name);
    // The length of 6 is needed: built from the bare literal, the string would end at its first
    // zero byte and lose the rest of the header.
    f.write("d4.qel", std::string("BM\x36\x00\x00\x00", 6) + "not a picture");
    FightPlay p;
    p.h.app.setProgramFolder(f.dir.string());
    std::vector<std::string> seen;
    p.fishingView(1);
    // The four ticks come to d2, the missing d3, the damaged d4 and d5. The two bad ones leave d2
    // on the view, yet the counter moves past them.
    for (int i = 0; i < 4; ++i) {
        p.script("advance 150\n");
        p.step([&] { seen.push_back(p.k().Image2.Picture.source()); });
    }
    p.go();
    EXPECT_EQ(seen, (std::vector<std::string>{f.path("d2.qel"), f.path("d2.qel"), f.path("d2.qel"),
                                              f.path("d5.qel")}));
    EXPECT_EQ(p.s.AnimFrame.num(), 5);
    EXPECT_TRUE(p.h.host.records.boxes.empty());
}

} // namespace
