// The rig on the bottom, and the reel: what refuses a turn, the slack line,
// winding in for a new bait, and reeling a hooked fish in.
#include <gtest/gtest.h>

#include "cast_play.h"
#include "fishing/kavro.h"
#include "shell/game.h"

using forms::Color;
using forms::ParkedTop;
using horomoa::kavro;

namespace {

// The tests pin the colour of a row as well as its text: yellow for the prompts and refusals, red
// for a stolen bait or a lost fish, white for plain progress remarks.
const Color White = Color::rgb(255, 255, 255), Yellow = Color::rgb(255, 255, 0),
            Red = Color::rgb(255, 0, 0);

// The message rows from the oldest to the newest. A new message enters at Text10 and pushes the
// others up, so a test that cares for the last few rows compares the tail of this list.
std::vector<std::string> rows(kavro& k) {
    return {k.Text4.Text.str(), k.Text5.Text.str(), k.Text6.Text.str(), k.Text7.Text.str(),
            k.Text8.Text.str(), k.Text9.Text.str(), k.Text10.Text.str()};
}

// Counts over the whole outing, not since the last step. A test that wants the sounds of one turn
// takes the count before it and compares the difference. The full path is matched, as app.file()
// builds it.
std::size_t soundCount(CastPlay& p, const char* file) {
    return static_cast<std::size_t>(std::count(p.h.host.records.sounds.begin(),
                                               p.h.host.records.sounds.end(), p.h.app.file(file)));
}

// Each pair of place and bait gets an outing of its own, so nothing left by one cast can colour
// the next. The second string of a pair is searched for the place's one-character code: "15263"
// names the breakwaters and the rocks and leaves out only place 4, the sea.
TEST(Sinking, SomeBaitsDoNotSuitSomePlaces) {
    // The places (codes) where each bait is no good.
    const std::pair<const char*, const char*> unsuited[] = {
        {"ｱｵｲｿﾒ", ""},       {"ｲﾜｲｿﾒ", ""},    {"ｴﾗｺ", ""},   {"川ｴﾋﾞ", ""},
        {"ｵｷｱﾐ", ""},        {"ｻﾅｷﾞ", ""},     {"ﾌﾅﾑｼ", ""},  {"ﾏｶﾞﾆ", "1"},
        {"ﾄﾞｼﾞｮｳ", "15263"}, {"ｲﾜｼ", "15263"}, {"ﾂﾌﾞ貝", ""}, {"ｻｻﾞｴ", "1"},
    };
    for (const Place& place : Places) {
        for (auto [bait, where] : unsuited) {
            SCOPED_TRACE(std::string(place.code) + " " + bait);
            CastPlay p(place.code);
            // The miss and Picture17 are set by hand while the rig is still sinking, so that
            // finding them cleared and parked afterwards proves that reaching the bottom resets
            // them.
            p.cast(bait).script("set state.StrikeMiss = 1\nset kavro.Picture17.Top = 120\n").sink();
            p.go();
            kavro& k = p.k();
            bool no = std::string(where).find(place.code) != std::string::npos;
            EXPECT_EQ(p.s.BaitUnsuited.num(), no ? 1 : 0);
            EXPECT_EQ(p.s.StrikeMiss.num(), 0);
            EXPECT_EQ(k.Picture17.Top, ParkedTop);
            EXPECT_EQ(k.Timer1.Interval.ms(), 0);
            // The bottom line, then the automatic turn's two slack lines.
            EXPECT_EQ(k.Text8.Text.str(), "仕掛けが底着しました。");
            EXPECT_EQ(k.Text8.ForeColor, Yellow);
            // The automatic turn has already been counted and has used up the first-reel mark, so
            // the player's own first turn starts from a count of 1.
            EXPECT_EQ(p.s.ReelCount.num(), 1);
            EXPECT_EQ(p.s.BottomFirstReel.num(), 0);
        }
    }
}

// Place 1 is the default, and this bait is unsuited there. The line can still be wound tight and
// the bite timer still runs; only the bite roll is kept out of reach.
TEST(Sinking, AnUnsuitedBaitNeverNibblesNorBites) {
    CastPlay p;
    std::vector<double> stages;
    long long next = -1;
    p.toWaiting("ﾄﾞｼﾞｮｳ");
    for (int i = 0; i < 5; ++i)
        p.tick({0}).then([&] {
            // Packs two values into one number so that a single list shows both: 30 is stage 3
            // with no nibble, and a nibble in the same stage would give 31. BiteRoll must read 200
            // even though the forced draw was 0.
            stages.push_back(p.s.RoundStage.num() * 10 + p.s.Nibbling.num());
            EXPECT_EQ(p.k().BiteRoll.num(), 200);
        });
    // Each tick drew its bite roll all the same: the queue is used up.
    p.then([&] {
        // Forced draws queue up behind those not yet taken. Had a tick skipped its roll, its 0
        // would come out here in place of 77.
        p.h.app.forceDraws({77});
        next = p.h.app.draw(100);
    });
    // The steps above are only queued until go() runs them, so the lists and numbers they fill in
    // may be read only after it.
    p.go();
    EXPECT_EQ(stages, (std::vector<double>{30, 30, 30, 30, 30}));
    EXPECT_EQ(next, 77);
    EXPECT_EQ(p.k().Text10.Text.str(), "OK!!");
}

// A turn's entry tests, in stage 3 unless the case says otherwise.
TEST(Reel, EntryTestsRefuseATurnInTheirOrder) {
    // The first three tests are the shaking rod, the tackle put away and the pull; the stage is
    // looked at after them. Each row upsets one condition from the same waiting state.
    struct Case {
        const char* what;
        const char* fixture;
        const char* newest; // the turn counted when it is a re-bait hint
        // For image3, 550 means the hold button is up. A pull of 3 drops to 2 on refusal and shows
        // it; a pull of 1 drops to 0 and leaves it parked. A quiet turn skips the pull test, so
        // the pull stays 3 and no button appears.
        int reelCount, pull, image3;
        // Both are seeded before the click, RandRoll with 7 and the first-reel mark with 1.
        // Finding 7 and 1 again shows that the turn stopped before clearing them; 0 and 0 show
        // that it got past the three tests.
        double randRoll, bottomFirstReel;
        bool makuSound;
    };
    const char* refused = "　リールに手をやる余裕がありません!!";
    const char* hint = "　さらにﾘｰﾙを巻いて下さい。";
    // A refusal by the first three tests leaves even the end of the turn undone.
    const Case cases[] = {
        {"the rod shakes", "set kavro.Timer5.Interval = 100\n", "手順が違います。", 0, 0, ParkedTop,
         7, 1, false},
        {"evaluated", "set state.TackleAway = 1\n", "OK!!", 0, 0, ParkedTop, 7, 1, false},
        {"the fish pulls", "set state.PullStrength = 3\n", refused, 0, 2, 550, 7, 1, false},
        {"the last of the pull", "set state.PullStrength = 1\n", refused, 0, 0, ParkedTop, 7, 1,
         false},
        {"pulling, but quiet", "set state.PullStrength = 3\nset state.ReelQuiet = 1\n", hint, 1, 3,
         ParkedTop, 0, 0, false},
        {"a plain turn", "", hint, 1, 0, ParkedTop, 0, 0, true},
        {"stage 0", "set state.RoundStage = 0\n", "手順が違います。", 0, 0, ParkedTop, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CastPlay p;
        std::size_t makuBefore = 0;
        // Taken once the line is tight, since the turns that got it there have played the winding
        // sound themselves.
        p.toWaiting("ｵｷｱﾐ").then([&] { makuBefore = soundCount(p, "S_MAKU.WAV"); });
        // The fixture comes before the click because some of it changes what the entry tests see.
        // Only the "evaluated" case raises a message box, which the script must expect and answer
        // before the next step.
        p.script(std::string(c.fixture) +
                 "set kavro.RandRoll = 7\nset state.BottomFirstReel = 1\nclick kavro.Picture1\n" +
                 (std::string(c.what) == "evaluated"
                      ? "expect msgbox 道具をしまって下さい。 | 注意 | critical\nok\n"
                      : ""));
        p.then([&] {
            kavro& k = p.k();
            EXPECT_EQ(k.Text10.Text.str(), c.newest);
            EXPECT_EQ(p.s.ReelCount.num(), c.reelCount);
            EXPECT_EQ(p.s.PullStrength.num(), c.pull);
            EXPECT_EQ(p.s.BottomFirstReel.num(), c.bottomFirstReel);
            EXPECT_EQ(k.Picture3.Top, ParkedTop);
            EXPECT_EQ(k.Image3.Top, c.image3);
            EXPECT_EQ(k.RandRoll.num(), c.randRoll);
            EXPECT_EQ(soundCount(p, "S_MAKU.WAV") - makuBefore, c.makuSound ? 1u : 0u);
        });
        p.go();
        // This compares pointers, not text. It works because both refused rows use the variable
        // itself; a row spelling the same words out as a new literal need not match.
        if (c.newest == refused) {
            EXPECT_EQ(p.k().Text9.Text.str(), "★引きが強すぎて、");
            EXPECT_EQ(p.k().Text9.ForeColor, Yellow);
            EXPECT_EQ(p.k().Text10.ForeColor, Yellow);
        }
        if (std::string(c.what) == "pulling, but quiet") {
            EXPECT_EQ(p.s.ReelQuiet.num(), 0);
        }
    }
}

// A turn while the rig still sinks is refused and keeps the chooser's quiet
// mark, so the automatic turn at the bottom is silent all the same.
TEST(Reel, ATurnWhileTheRigSinksIsRefusedAndTheTurnAtTheBottomStaysQuiet) {
    // At place 1 the rig sinks for 4000 ms, so the click falls halfway and the second 2000 ms
    // bring it to the bottom, where the automatic turn uses up the quiet mark.
    CastPlay p;
    p.cast("ｵｷｱﾐ").script("advance 2000\nclick kavro.Picture1\n").then([&] {
        EXPECT_EQ(p.k().Text10.Text.str(), "手順が違います。");
        EXPECT_EQ(p.s.ReelQuiet.num(), 1);
        EXPECT_EQ(p.s.ReelCount.text(), "");
        EXPECT_EQ(p.k().Picture3.Top, ParkedTop);
    });
    p.script("advance 2000\n");
    p.go();
    EXPECT_EQ(soundCount(p, "S_MAKU.WAV"), 0u);
    EXPECT_EQ(p.s.ReelQuiet.num(), 0);
    EXPECT_EQ(p.s.ReelCount.num(), 1);
}

// The slack line's foot comes in by 6 twips a counted turn, drawn with the
// count before the turn; the tenth count straightens it and "OK!!" follows.
TEST(Reel, TakesUpTheSlackInNineTurnsAtTheFirstCastAndEightAtALaterOne) {
    CastPlay p;
    std::vector<int> first, later;
    std::vector<std::string> okRows;
    auto foot = [&](std::vector<int>& into) { into.push_back(p.k().Line4.X2); };
    p.cast("ｵｷｱﾐ").sink().then([&] { foot(first); });
    for (int i = 0; i < 9; ++i) {
        p.then([&] { EXPECT_EQ(p.s.RoundStage.num(), 2); });
        p.turns(1).then([&] { foot(first); });
    }
    p.then([&] {
        kavro& k = p.k();
        okRows = rows(k);
        EXPECT_EQ(k.Text10.ForeColor, Yellow);
        EXPECT_EQ(k.Text9.ForeColor, White);
        EXPECT_EQ(p.s.RoundStage.num(), 3);
        EXPECT_EQ(p.s.ReelCount.num(), 0);
        EXPECT_EQ(k.Timer2.Interval.ms(), 650);
        EXPECT_EQ(p.h.host.records.sounds.back(), p.h.app.file("S_OK.WAV"));
        EXPECT_EQ(k.Line4.Y1, 1360);
    });
    // Wound in for a new bait, which leaves the count at 1 for the next cast.
    p.script("draws 0\n").turns(6).cast("ｵｷｱﾐ").sink().then([&] { foot(later); });
    for (int i = 0; i < 8; ++i)
        p.turns(1).then([&] { foot(later); });
    p.go();
    // The foot stands at 1260 + 6 × the count before the turn: the automatic turn finds 0 and
    // draws 1260, the player's eighth finds 8 and draws 1308. The ninth makes the count ten and
    // jumps to 1320.
    EXPECT_EQ(first,
              (std::vector<int>{1260, 1266, 1272, 1278, 1284, 1290, 1296, 1302, 1308, 1320}));
    // Winding in left the count at 1, so the automatic turn already draws 1266 and one turn fewer
    // is needed to reach ten.
    EXPECT_EQ(later, (std::vector<int>{1266, 1272, 1278, 1284, 1290, 1296, 1302, 1308, 1320}));
    EXPECT_EQ(std::vector<std::string>(okRows.begin() + 4, okRows.end()),
              (std::vector<std::string>{"道糸がたるんでいます。", "もう少しﾘｰﾙを巻いて下さい。",
                                        "OK!!"}));
    EXPECT_EQ(p.s.RoundStage.num(), 3);
}

// Views are switched by moving them: 120 is in sight and ParkedTop is out of it. Every place is
// tried because each has its own picture to get out of the way or behind.
TEST(Reel, TheFirstTurnBringsTheFishingViewInFrontOfThePlace) {
    for (const Place& place : Places) {
        SCOPED_TRACE(place.code);
        CastPlay p(place.code);
        p.cast("ｵｷｱﾐ").sink();
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(p.s.ViewState.num(), 1);
        EXPECT_EQ(k.KAVROTYU.Top, 120);
        EXPECT_EQ((std::array{k.Picture6.Top, k.Picture7.Top, k.Picture10.Top}),
                  (std::array{ParkedTop, ParkedTop, ParkedTop}));
        // The second breakwater and rocks stay behind the view.
        EXPECT_EQ(k.Picture12.Top, std::string(place.code) == "5" ? 120 : ParkedTop);
        EXPECT_EQ(k.Picture13.Top, std::string(place.code) == "6" ? 120 : ParkedTop);
        EXPECT_EQ((std::array{k.Line1.Y1, k.Line2.Y1, k.Line3.Y1, k.Line4.Y1}),
                  (std::array{1320, 1320, 1320, 1360}));
    }
}

// The limits apply to the timer's interval only; BiteWait keeps the value it was given. A wait of
// -90 runs as 10, and 3e9, too big for a 32-bit integer, runs as 2147483647. The wait is set just
// before the ninth turn, the one that starts the timer.
TEST(Reel, StartsTheBiteTimerNoFasterThanTenAndNoSlowerThanATimerAllows) {
    const std::pair<double, long long> cases[] = {
        {650, 650}, {10, 10}, {9, 10}, {-90, 10}, {3e9, 2147483647}};
    for (auto [wait, interval] : cases) {
        SCOPED_TRACE(wait);
        CastPlay p;
        p.cast("ｵｷｱﾐ").sink().turns(8).then([&] { p.k().BiteWait = wait; }).turns(1);
        p.go();
        EXPECT_EQ(p.k().Timer2.Interval.ms(), interval);
        EXPECT_EQ(p.k().BiteWait.num(), wait);
    }
}

// Six turns while waiting wind the rig in; four rolls in ten find the bait gone.
TEST(Reel, WindsInForANewBaitAtTheSixthTurn) {
    // The two sides of the limit: 5 is the highest roll that leaves the bait on the hook, 6 the
    // lowest that finds it gone.
    for (int roll : {5, 6}) {
        SCOPED_TRACE(roll);
        CastPlay p;
        std::string sky;
        p.toWaiting("ﾌﾅﾑｼ").script("draws " + std::to_string(roll) + "\n").then([&] {
            sky = p.k().KAVROTYU.Picture.source();
            // A marked value, so that 650 at the end shows the wait being reset. The timer is
            // already running at 650, and the five turns below must not restart it with 300.
            p.k().BiteWait = 300;
        });
        // The loop counter is captured by value, since the steps run in go(), long after the loop
        // has ended.
        for (int i = 1; i <= 5; ++i)
            p.turns(1).then([&, i] {
                kavro& k = p.k();
                EXPECT_EQ(p.s.ReelCount.num(), i);
                EXPECT_EQ(k.Text9.Text.str(), "★ｴｻを付け直す場合は、");
                EXPECT_EQ(k.Text10.Text.str(), "　さらにﾘｰﾙを巻いて下さい。");
                EXPECT_EQ(k.Text10.ForeColor, Yellow);
                EXPECT_EQ(k.Timer2.Interval.ms(), 650);
            });
        // Queued after the sixth turn. It comes out first at the end only if that turn used up its
        // scripted roll and nothing has drawn since.
        p.turns(1).then([&] { p.h.app.forceDraws({42}); });
        p.go();
        kavro& k = p.k();
        std::vector<std::string> want = {"★ｴｻを付け直す場合は、", "　さらにﾘｰﾙを巻いて下さい。",
                                         "ｴｻを付け直す為、巻き上げました。"};
        if (roll == 6) want.push_back("釣針のｴｻがなくなっていました。");
        auto all = rows(k);
        EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(want.size()), all.end()),
                  want);
        EXPECT_EQ(k.Text10.ForeColor, roll == 6 ? Red : White);
        EXPECT_EQ(p.s.BaitStolen.num(), roll == 6 ? 1 : 0);
        EXPECT_EQ(k.Timer2.Interval.ms(), 0);
        EXPECT_EQ(p.s.RoundStage.num(), 0);
        EXPECT_EQ(p.s.BaitName.text(), "");
        EXPECT_EQ(p.s.ReelCount.num(), 1);
        EXPECT_EQ(p.s.ViewState.num(), 0);
        EXPECT_EQ(k.KAVROTYU.Top, ParkedTop);
        EXPECT_EQ(k.Picture6.Top, 120);
        EXPECT_EQ(k.Picture3.Top, ParkedTop);
        // The screen is back at rest with its sky, and the bait box keeps the last bait.
        EXPECT_EQ(k.KAVROTYU.Picture.source(), sky);
        EXPECT_EQ(p.h.app.draw(100), 42);
        EXPECT_EQ(p.s.KeepSky.num(), 0);
        EXPECT_EQ(k.BiteWait.num(), 650);
        EXPECT_EQ(k.Text2.Text.str(), "ﾌﾅﾑｼ");
    }
}

// A fish on the line, as a hit leaves it: the strike view up, the next turn
// quiet and free of the pull test.
struct HookedPlay : CastPlay {
    // Sets the hooked state directly instead of playing through a bite, so a test can choose the
    // pull, the count and the level. Stopping Timer2 keeps the bite timer from interfering with
    // the turns that follow.
    explicit HookedPlay(int pull, int reelCount = 0, int level = 0) {
        toWaiting("ｵｷｱﾐ").then([this, pull, reelCount, level] {
            // The this-> is needed: inside its own declaration, a plain k would already mean the
            // new reference and not the method.
            kavro& k = this->k();
            s.RoundStage = 5;
            s.ReelCount = reelCount;
            s.ReelQuiet = 1;
            s.PullStrength = pull;
            s.AnglerLevel = level;
            s.BaitName = "ｵｷｱﾐ";
            // The fish the bite drew.
            s.FishName = "ｱｲﾅﾒ";
            s.FishSpan = 14;
            s.FishMax = 27;
            s.FishPoints = 2;
            // With a pull, the size is set 10 below it, so a pull of 60 goes with a size of 50;
            // without one it is 20.
            s.FishSize = pull > 0 ? pull - 10 : 20;
            k.Timer2.Interval = 0;
            k.Picture16.Top = 120;
            if (pull > 0) k.Image3.Top = 550;
        });
    }
};

TEST(Reel, AHookedFishIsReeledQuietlyOnceThenRefusedWhileItPulls) {
    HookedPlay p(60);
    std::size_t maku = 0;
    p.then([&] { maku = soundCount(p, "S_MAKU.WAV"); });
    p.script("draws 5\n").turns(1).then([&] {
        kavro& k = p.k();
        EXPECT_EQ(p.s.ViewState.num(), 2);
        EXPECT_EQ(k.Image10.Top, 120);
        EXPECT_EQ(k.KAVROTYU.Top, ParkedTop);
        EXPECT_EQ(k.Picture16.Top, ParkedTop);
        // The foot of the line shifts 7 twips for each unit of pull: 1460 - 420 + 4 = 1044 at a
        // pull of 60.
        EXPECT_EQ((std::array{k.Line5.X1, k.Line5.Y1, k.Line5.X2, k.Line5.Y2}),
                  (std::array{2040, 120, 1460 - 7 * 60 + 4, 1560}));
        EXPECT_EQ(p.s.ReelCount.num(), 1);
        EXPECT_EQ(k.RandRoll.num(), 5);
        EXPECT_EQ(p.s.ReelQuiet.num(), 0);
        // No reel hint while the fish pulls.
        EXPECT_EQ(k.Text10.Text.str(), "OK!!");
        // The strike animation marks the player's first own turn quiet too.
        p.s.ReelQuiet = 1;
    });
    p.script("draws 5\n").turns(1).then([&] { EXPECT_EQ(p.s.ReelCount.num(), 2); });
    // No draw is scripted here. The second turn used up the quiet mark, so this one is refused by
    // the pull test before any roll, and the pull drops from 60 to 59.
    p.turns(1);
    p.go();
    kavro& k = p.k();
    EXPECT_EQ(soundCount(p, "S_MAKU.WAV"), maku);
    EXPECT_EQ(p.s.ReelCount.num(), 2);
    EXPECT_EQ(p.s.PullStrength.num(), 59);
    EXPECT_EQ(k.Image3.Top, 550);
    EXPECT_EQ(k.Text10.Text.str(), "　リールに手をやる余裕がありません!!");
    EXPECT_EQ(p.s.RoundStage.num(), 5);
}

// The last refused turn takes the pull below 1: the hold button goes, and
// the raise arrow under it can be clicked again.
TEST(Reel, ARefusalThatEndsThePullTakesTheHoldButtonAway) {
    // The quiet mark left by HookedPlay has to be cleared first, or the first click would skip the
    // pull test. That click is refused and takes the pull from 1 to 0; the second then counts as a
    // turn.
    HookedPlay p(1);
    p.script("set state.ReelQuiet = 0\nclick kavro.Picture1\n"
             "expect kavro.Image3.Top = 50000\n"
             "expect state.PullStrength = 0\n"
             "draws 5\nclick kavro.Picture1\n"
             "expect state.ReelCount = 1\n"
             "expect kavro.Text10.Text = ﾘｰﾙを巻いて下さい。\n"
             "expect kavro.Text10.ForeColor = 255,255,255\n"
             "click kavro.Image4\n");
    p.go();
}

TEST(Reel, LosesAFishOnceInEightyTurnsOnlyAtLevelZero) {
    struct Case {
        int level;
        long long draw;
        bool lost;
    };
    // A fish is lost when RandRoll comes to exactly 1, and each level adds 20 to the draw. At
    // level 0 a draw of 1 loses it; at level 1 the same draw gives 21, and even a draw of 0 gives
    // 20.
    for (const Case& c :
         {Case{0, 1, true}, Case{0, 0, false}, Case{0, 2, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.draw));
        HookedPlay p(0, 3, c.level);
        std::size_t music = 0;
        p.then([&] {
            // Put up by hand although nothing pulls, so that finding it parked shows that losing
            // the fish takes it away.
            p.k().Image3.Top = 550;
            music = p.h.host.records.music.size();
        });
        p.script("draws " + std::to_string(c.draw) + "\n").turns(1);
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(k.RandRoll.num(), static_cast<double>(c.draw + 20 * c.level));
        EXPECT_EQ(p.s.LostFish.num(), c.lost ? 1 : 0);
        EXPECT_EQ(p.s.RoundStage.num(), c.lost ? 0 : 5);
        if (!c.lost) {
            EXPECT_EQ(k.Text10.Text.str(), "ﾘｰﾙを巻いて下さい。");
            EXPECT_EQ(p.s.ReelCount.num(), 4);
            continue;
        }
        EXPECT_EQ(rows(k)[4], "ﾘｰﾙを巻いて下さい。");
        EXPECT_EQ(k.Text9.Text.str(), "バレてしまいました!!");
        EXPECT_EQ(k.Text9.ForeColor, Red);
        EXPECT_EQ(k.Text10.Text.str(), "仕掛けを巻き上げました。");
        EXPECT_EQ(k.Text10.ForeColor, Yellow);
        // The number of records before the turn serves as the index of the first one after it, so
        // there has to be a new record before it can be read.
        ASSERT_GT(p.h.host.records.music.size(), music);
        EXPECT_EQ(p.h.host.records.music[music], "close MyID");
        EXPECT_EQ(p.h.host.records.sounds.back(), p.h.app.file("S_BARE.WAV"));
        EXPECT_EQ(p.s.BaitName.text(), "");
        EXPECT_EQ(p.s.ReelCount.num(), 1);
        EXPECT_EQ(p.s.PullStrength.num(), 0);
        EXPECT_EQ(k.Image3.Top, ParkedTop);
        EXPECT_EQ(p.s.ViewState.num(), 0);
        EXPECT_EQ((std::array{k.Image10.Top, k.Line5.Y1, k.Picture6.Top}),
                  (std::array{ParkedTop, ParkedTop, 120}));
        EXPECT_EQ(k.BiteWait.num(), 650);
        EXPECT_EQ(p.s.KeepSky.num(), 0);
    }
}

// With n the count after the turn, the shown rows fit left 1000 + 5n, width 250 + 3n, height 100 +
// 5n and blue 210 - 5n: n = 6 gives 1030, 268, 130 and 180. At n = 5 the shape is still hidden,
// with its starting size and colour.
TEST(Reel, TheShadowGrowsFromTheSixthTurnAndTheThirtyFirstLandsTheFish) {
    struct Case {
        int countBefore;
        bool shown;
        int left, width, height, blue;
    };
    for (const Case& c : {Case{4, false, 960, 200, 100, 128}, Case{5, true, 1030, 268, 130, 180},
                          Case{30, true, 1155, 343, 255, 55}}) {
        SCOPED_TRACE(c.countBefore + 1);
        HookedPlay p(0, c.countBefore);
        // Any draw but 1 would do, since at level 0 a 1 would lose the fish.
        p.script("draws 5\n").turns(1);
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(k.Shape1.Visible, c.shown);
        EXPECT_EQ((std::array{k.Shape1.Left, k.Shape1.Top, k.Shape1.Width, k.Shape1.Height}),
                  (std::array{c.left, 1905, c.width, c.height}));
        EXPECT_EQ(k.Shape1.BackColor, c.shown ? Color::rgb(1, 1, c.blue) : Color::rgb(0, 0, 128));
        bool landed = c.countBefore == 30;
        EXPECT_EQ(p.s.RoundStage.num(), landed ? 0 : 5);
        // Landing sets the count back to 1, as winding in and losing a fish do, so the next cast
        // needs eight turns.
        EXPECT_EQ(p.s.ReelCount.num(), landed ? 1 : c.countBefore + 1);
        if (!landed) continue;
        EXPECT_EQ(k.Text9.Text.str(), "ﾘｰﾙを巻いて下さい。");
        EXPECT_EQ(k.Text10.Text.str(), "釣りました!!");
        EXPECT_EQ(k.Text10.ForeColor, Yellow);
        // The landing empties the hook once the catch has been answered.
        EXPECT_EQ(p.s.BaitName.text(), "ｵｷｱﾐ");
        EXPECT_EQ(p.s.ViewState.num(), 0);
        EXPECT_EQ((std::array{k.Image10.Top, k.Picture6.Top}), (std::array{ParkedTop, 120}));
        EXPECT_EQ(k.BiteWait.num(), 650);
        EXPECT_EQ(p.s.KeepSky.num(), 0);
    }
}

} // namespace
