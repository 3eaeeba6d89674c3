// The outing clock: one tick every 8 s, the remaining time counting down, and
// at the limit the clock stops and the cooler comes up for the evaluation,
// also when a cooler is open at that moment.
#include <gtest/gtest.h>

#include "fishing/kavro.h"
#include "game_play.h"
#include "shell/game.h"

namespace {

// The screen loads at 4000 ms, so the clock ticks at 12000, 20000 and on.
const std::string Outing = ExperiencedPlayer + "menu GAME kavro_LOAD TS1\n";

// The remaining time is 60 minus the ticks: 58 ticks show 2, 59 show 1 and 60 show 0. BiteWait
// falls by one on each tick, from 649 at tick 58 to 647 at tick 60. The advance of 7999 stops 1 ms
// before the last tick, so the shaking set up there is still going when the limit comes and must
// be stopped by it. The 16000 ms afterwards would hold two more ticks if the clock still ran.
TEST(Clock, CountsDownAndStopsAtTheLimit) {
    Play p(Outing +
           "set state.ClockTicks = 57\n"
           "advance 8000\n"
           "expect state.ClockTicks = 58\n"
           "expect kavro.Text1.Text = 2\n"
           "expect kavro.BiteWait = 649\n"
           "advance 8000\n"
           "expect kavro.Text1.Text = 1\n"
           "advance 7999\n"
           // The rod shakes for a nibble when the time runs out.
           "set kavro.Timer5.Interval = 100\n"
           "set state.ShakePhase = 2\n"
           "advance 1\n"
           "expect modal Form2\n"
           "expect Form2.Caption = ｸｰﾗｰ\n"
           "expect kavro.Text1.Text = 0\n"
           "expect kavro.BiteWait = 647\n"
           "expect kavro.Timer3.Interval = 0\n"
           "expect kavro.Timer5.Interval = 0\n"
           "expect state.ShakePhase = 0\n"
           "advance 16000\n"
           "expect state.ClockTicks = 60\n"
           "expect kavro.Text1.Text = 0\n"
           "click Form2.Command1\n"
           "expect Form2.Caption = 評価\n"
           "expect Form2.Label12.Caption = 1点\n"
           "click Form2.Command2\nexpect modal KAVROOPENFILE\nclick KAVROOPENFILE.Command2\n"
           "expect unloaded Form2\n"
           "expect state.TackleAway = 1\n"
           "expect state.TotalScore = 1\n");
    p.go();
}

// The cooler needs both a score other than zero and tackle not yet put away. In all the cases the
// clock stops and the time shows 0, with or without a cooler.
TEST(Clock, AtTheLimitTheCoolerComesOnlyForAnEvaluationToGive) {
    struct Case {
        const char* score;
        const char* tackleAway;
        bool cooler;
    };
    // The last case leaves both fields empty, which counts as no score. Only the first case has
    // something to evaluate.
    const Case cases[] = {{"1", "0", true}, {"0", "0", false}, {"1", "1", false}, {"", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.score) + "/" + c.tackleAway);
        // The 24000 ms at the end cover three tick periods, so a clock that was still running
        // would move ClockTicks past 60, and a cooler brought up again would be seen.
        Play p(Outing +
               "set state.ClockTicks = 59\n"
               "set state.Score = " +
               c.score + "\nset state.TackleAway = " + c.tackleAway +
               "\n"
               "advance 8000\n"
               "expect kavro.Timer3.Interval = 0\n"
               "expect kavro.Text1.Text = 0\n" +
               (c.cooler ? "expect modal Form2\nclick Form2.Command1\nclick Form2.Command2\nexpect "
                           "modal KAVROOPENFILE\nclick KAVROOPENFILE.Command2\n"
                         : "expect unloaded Form2\n") +
               // Whatever the score, the time stays at 0.
               "advance 24000\n"
               "expect state.ClockTicks = 60\n"
               "expect kavro.Text1.Text = 0\n"
               "expect unloaded Form2\n");
        p.go();
    }
}

TEST(Clock, ACoolerOpenFromTheMenuIsShownAgainForTheEvaluation) {
    // The catch is written into the state while the cooler is already open and showing an empty
    // row, so the name and the 18cm can only appear if the window is activated again at the limit.
    // The cooler opened from the menu afterwards goes through the same clicks, and the total must
    // stay 1: an outing is added to the total once.
    Play p(Outing +
           "set state.ClockTicks = 59\n"
           "menu Vew hghgj\n"
           "expect modal Form2\n"
           "expect Form2.Label1.Caption =\n"
           "set state.CatchNames(0) = ﾒﾊﾞﾙ\n"
           "set state.CatchSizes(0) = 18\n"
           "advance 8000\n"
           // Hidden and shown again: its activation fills the rows afresh.
           "expect modal Form2\n"
           "expect visible Form2\n"
           "expect Form2.Label1.Caption = ﾒﾊﾞﾙ\n"
           "expect Form2.Label6.Caption = 18cm\n"
           "click Form2.Command1\n"
           "expect Form2.Caption = 評価\n"
           "click Form2.Command2\nexpect modal KAVROOPENFILE\nclick KAVROOPENFILE.Command2\n"
           // The menu's Show ends with the clock's.
           "expect unloaded Form2\n"
           "expect front kavro\n"
           "expect state.TotalScore = 1\n"
           "menu Vew hghgj\n"
           "expect modal Form2\n"
           "click Form2.Command1\n"
           "click Form2.Command2\nexpect modal KAVROOPENFILE\nclick KAVROOPENFILE.Command2\n"
           "expect unloaded Form2\n"
           "expect state.TotalScore = 1\n");
    p.go();
}

TEST(Clock, AfterTheEvaluationACoolerOpenFromTheMenuJustClosesAtTheLimit) {
    // With the tackle already away there is nothing to evaluate, so the cooler is closed and not
    // shown a second time. The clock must stop on this path too.
    Play p(Outing + "set state.ClockTicks = 59\n"
                    "set state.TackleAway = 1\n"
                    "menu Vew hghgj\n"
                    "expect modal Form2\n"
                    "advance 8000\n"
                    "expect unloaded Form2\n"
                    "expect front kavro\n"
                    "expect kavro.Timer3.Interval = 0\n");
    p.go();
}

TEST(Clock, ACoolerOpenAfterALandingIsShownAgainAndTheLandingEndsAfterIt) {
    // The fish is described directly in the state, since no bite is played out here. These fields
    // must be set before LandFish runs in the next step.
    Play p(Outing + "set state.ClockTicks = 59\n"
                    "set state.FishName = ｸﾛﾀﾞｲ\n"
                    "set state.FishSize = 35\n"
                    "set state.FishSpan = 10\n"
                    "set state.FishPoints = 10\n"
                    "set state.BaitName = ｺﾞｶｲ\n");
    // Called from a step and not from a menu command, so that the landing starts at an exact
    // point: after the fields are set and with one tick left to the limit.
    p.step([&] { p.k().LandFish(); });
    // The landing is still under way beneath the cooler, which is why the bait is there after the
    // limit has passed. Only when the evaluation and the save dialog are closed does the landing
    // finish, clearing the bait and setting the round back to stage 0. The 352 points shown at the
    // evaluation must reach the total once, although the cooler was shown twice.
    p.script("click KAVROTSUTTA.Command1\n"
             "expect modal Form2\n"
             "expect Form2.Label1.Caption = ｸﾛﾀﾞｲ\n"
             "advance 8000\n"
             "expect modal Form2\n"
             "expect state.BaitName = ｺﾞｶｲ\n"
             "click Form2.Command1\n"
             "expect Form2.Label12.Caption = 352点\n"
             "click Form2.Command2\nexpect modal KAVROOPENFILE\nclick KAVROOPENFILE.Command2\n"
             "expect unloaded Form2\n"
             "expect state.BaitName =\n"
             "expect state.RoundStage = 0\n"
             "expect state.TotalScore = 352\n"
             "expect front kavro\n");
    p.go();
}

} // namespace
