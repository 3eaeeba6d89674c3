// The cast button in every state, the bait chooser and its hand-back to the
// fishing screen, and the baiting that follows a cast.
#include <gtest/gtest.h>

#include "cast_play.h"
#include "fishing/kavro.h"
#include "shell/game.h"

using forms::Color;
using forms::ParkedTop;
using horomoa::kavro;
using horomoa::KAVROESA;

namespace {

// Rows move up as messages come in: Text10 holds the last one written and Text9 the one before it.
std::string newest(kavro& k) {
    return k.Text10.Text.str();
}

// The controls are compared with the BaitButtons table by position, so the order in which the form
// holds its buttons counts as well as their names and places.
TEST(BaitChooser, IsASmallChildWindowOfTwelveFlatBaitButtons) {
    CastPlay p;
    p.script("click kavro.Picture11\nexpect front KAVROESA\n");
    p.go();
    KAVROESA& f = p.esa();
    EXPECT_EQ(f.kind(), forms::FormKind::MDIChild);
    EXPECT_EQ(f.Caption.text(), "ｴｻの選択");
    EXPECT_EQ(f.BorderStyle, forms::FormBorder::FixedSingle);
    EXPECT_FALSE(f.ControlBox);
    EXPECT_FALSE(f.MinButton);
    EXPECT_FALSE(f.MaxButton);
    EXPECT_EQ((std::array{f.ScaleWidth(), f.ScaleHeight()}), (std::array{3240, 3015}));
    EXPECT_EQ((std::array{f.Left, f.Top}), (std::array{50, 100}));
    // An ASSERT, because the loop below indexes controls() by the length of the table and would
    // read past the end of a shorter list.
    ASSERT_EQ(f.controls().size(), std::size(BaitButtons));
    for (std::size_t i = 0; i < std::size(BaitButtons); ++i) {
        const BaitButton& want = BaitButtons[i];
        SCOPED_TRACE(want.name);
        // The cast gives null for any other kind of control, and the ASSERT after it ends the test
        // before the pointer is used.
        auto* b = dynamic_cast<forms::CommandButton*>(f.controls()[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Name, want.name);
        EXPECT_EQ(b->Caption.str(), want.bait);
        EXPECT_EQ((std::array{b->Left, b->Top, b->Width, b->Height}),
                  (std::array{want.left, want.top, 1455, 375}));
        // The tab order has its own column in the table; it is not taken from the position i.
        EXPECT_EQ(b->TabIndex, want.tabIndex);
        EXPECT_EQ(b->Appearance, forms::Appearance::Flat);
        EXPECT_EQ(b->BackColor, Color::sys(forms::SystemColor::Window));
    }
}

// Each button gets a fresh CastPlay, so no bait is left on the hook from the round before. The
// cast button is clicked just once: choosing the bait must carry the waiting cast on by itself, up
// to stage 2, with BaitChosen and BaitFormOpened back at 0.
TEST(BaitChooser, EachButtonPutsItsOwnCaptionOnTheHookAndTheCastGoesAhead) {
    for (const BaitButton& b : BaitButtons) {
        SCOPED_TRACE(b.name);
        CastPlay p;
        p.script(std::string("click kavro.Picture11\nclick KAVROESA.") + b.name +
                 "\nexpect unloaded KAVROESA\nexpect front kavro\n");
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(p.s.BaitName.text(), b.bait);
        EXPECT_EQ(k.Text2.Text.str(), b.bait);
        EXPECT_EQ(k.Text9.Text.str(), std::string("釣針に") + b.bait + "をつけました。");
        EXPECT_EQ(newest(k), "仕掛けを海に投入しました。");
        EXPECT_EQ(k.Text9.ForeColor, Color::rgb(255, 255, 255));
        EXPECT_EQ(k.Text10.ForeColor, Color::rgb(255, 255, 255));
        EXPECT_EQ(p.s.RoundStage.num(), 2);
        EXPECT_EQ(p.s.BaitChosen.num(), 0);
        EXPECT_EQ(p.s.BaitFormOpened.num(), 0);
    }
}

// What a click on the cast button does in each state of the outing.
TEST(Cast, DependsOnTheStateOfTheOuting) {
    // pushSound and casts differ only in the row without bait, where the click is taken but ends
    // in the question for a bait.
    struct Case {
        const char* what;
        const char* fixture;
        bool warning, pushSound, chooserShown, casts;
        int picture2Top;
        const char* newestRow;
    };
    const Case cases[] = {
        {"evaluated", "set state.TackleAway = 1\n", true, false, false, false, ParkedTop,
         "堤防釣り編開始!"},
        {"no bait", "", false, true, true, false, 720, "エサを選んで下さい。"},
        {"a bait", "set state.BaitName = ｵｷｱﾐ\n", false, true, false, true, ParkedTop,
         "仕掛けを海に投入しました。"},
        {"stage 2", "set state.RoundStage = 2\n", false, false, false, false, ParkedTop,
         "手順が違います。"},
        {"stage 3", "set state.RoundStage = 3\n", false, false, false, false, ParkedTop,
         "手順が違います。"},
        {"stage 4", "set state.RoundStage = 4\n", false, false, false, false, ParkedTop,
         "手順が違います。"},
        {"stage 5", "set state.RoundStage = 5\n", false, false, false, false, ParkedTop,
         "手順が違います。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CastPlay p;
        // What a cast must reset, and what a refused one must leave alone.
        p.script(std::string(c.fixture) +
                 "set state.BiteShown = 1\nset state.RodTipY = 900\nset state.PullStrength = 7\n"
                 "set state.BaitUnsuited = 1\nset state.CastStep = 6\nset state.Nibbling = 1\n"
                 "set kavro.Shape1.Visible = -1\n"
                 "click kavro.Picture11\n" +
                 (c.warning ? "expect msgbox 道具をしまって下さい。 | 注意 | critical\nok\n" : ""));
        p.go();
        kavro& k = p.k();
        const auto& sounds = p.h.host.records.sounds;
        // A click that casts also makes just one sound here, since no time passes in this test and
        // the splash of the rig comes only with the sixth baiting tick.
        EXPECT_EQ(sounds.size(), c.pushSound ? 1u : 0u);
        if (c.pushSound) {
            EXPECT_EQ(sounds.back(), p.h.app.file("S_push.WAV"));
        }
        EXPECT_EQ(k.Picture2.Top, c.picture2Top);
        EXPECT_EQ(newest(k), c.newestRow);
        EXPECT_EQ(p.g.KAVROESA.loaded(), c.chooserShown);
        if (c.chooserShown) {
            EXPECT_EQ(p.h.app.activeForm(), &p.esa());
        }
        // The push sound is heard in just the two rows that get past the tackle and stage checks,
        // so its flag also tells which rows reset the state. Without bait, for example, RodTipY
        // goes from 900 to 1320 while Nibbling keeps its 1.
        bool accepted = c.pushSound;
        EXPECT_EQ(p.s.BiteShown.num(), accepted ? 0 : 1);
        EXPECT_EQ(p.s.RodTipY.num(), accepted ? 1320 : 900);
        EXPECT_EQ(p.s.PullStrength.num(), accepted ? 0 : 7);
        // Reset by every cast in stage 0, also one that only asks.
        EXPECT_EQ(p.s.BaitUnsuited.num(), accepted ? 0 : 1);
        EXPECT_EQ(p.s.CastStep.num(), accepted ? 0 : 6);
        // From here on the values change only when the rig is really cast, so a click that merely
        // opens the chooser must leave them as the fixture set them.
        EXPECT_EQ(p.s.Nibbling.num(), c.casts ? 0 : 1);
        EXPECT_EQ(k.Shape1.Visible, !c.casts);
        EXPECT_EQ(k.Timer1.Interval.ms(), c.casts ? 4000 : 0);
        // Timer8 paces the baiting pictures: six ticks of 250 ms make the 1500 ms until the rig
        // goes in.
        EXPECT_EQ(k.Timer8.Interval.ms(), c.casts ? 250 : 0);
        EXPECT_EQ(k.Text2.Text.str(), c.casts ? "ｵｷｱﾐ" : "");
        if (c.casts) {
            EXPECT_EQ(p.s.RoundStage.num(), 2);
        }
        // Asking for a bait must not move the stage on, as a cast from any of the stages 2 to 5 is
        // refused.
        if (accepted && !c.casts) {
            EXPECT_EQ(p.s.RoundStage.num(), 0);
        }
    }
}

// The baiting pictures take turns every 250 ms; at 1500 ms the rig goes in.
TEST(Cast, TheBaitingShowsTheTwoPicturesInTurnThenTheRigGoesIn) {
    // The Top of each picture and the step count just after a tick; sound tells whether that very
    // tick played one.
    struct Step {
        int picture8, picture9, picture17, castStep;
        bool sound;
    };
    // Picture8 stays put for five ticks while Picture9 comes in on the even ones and is parked on
    // the odd ones. The sixth tick parks Picture8, brings in Picture17 and plays the sound.
    const Step want[] = {
        {120, ParkedTop, ParkedTop, 1, false}, // 250 ms
        {120, 0, ParkedTop, 2, false},         // 500
        {120, ParkedTop, ParkedTop, 3, false}, // 750
        {120, 0, ParkedTop, 4, false},         // 1000
        {120, ParkedTop, ParkedTop, 5, false}, // 1250
        {ParkedTop, 0, 120, 6, true},          // 1500: the second picture leaves with the first
    };
    CastPlay p;
    std::vector<Step> seen;
    std::vector<std::size_t> soundsAt;
    // The count after the cast is the starting point, so the push sound of the click is not taken
    // for a sound of the first tick.
    p.cast("ｵｷｱﾐ").then([&] { soundsAt.push_back(p.h.host.records.sounds.size()); });
    for (int i = 0; i < 6; ++i) {
        // Splitting each quarter second into 249 and 1 ms pins the tick to its exact moment. One
        // entry is added to seen per tick, so its size is the step expected before the next: with
        // two entries, CastStep must still be 2.
        p.script("advance 249\n").then([&] {
            // Nothing moves before the quarter second is full.
            EXPECT_EQ(p.s.CastStep.num(), static_cast<double>(seen.size()));
        });
        p.script("advance 1\n").then([&] {
            kavro& k = p.k();
            // The sound count is compared with the last one stored, so this entry must be made
            // before the new count is pushed; the other way round sound would always be false.
            seen.push_back({k.Picture8.Top, k.Picture9.Top, k.Picture17.Top,
                            static_cast<int>(p.s.CastStep.num()),
                            p.h.host.records.sounds.size() > soundsAt.back()});
            soundsAt.push_back(p.h.host.records.sounds.size());
        });
    }
    // Time for four more ticks, to show that the baiting has stopped: CastStep must stay at 6 and
    // the splash must remain the last sound. The 2500 ms in all stay short of the 4000 ms set on
    // Timer1.
    p.script("advance 1000\n");
    p.go();
    // Must hold before the loop, which uses the same index for want.
    ASSERT_EQ(seen.size(), std::size(want));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(
            (std::array{seen[i].picture8, seen[i].picture9, seen[i].picture17, seen[i].castStep}),
            (std::array{want[i].picture8, want[i].picture9, want[i].picture17, want[i].castStep}));
        EXPECT_EQ(seen[i].sound, want[i].sound);
    }
    EXPECT_EQ(p.h.host.records.sounds.back(), p.h.app.file("S_TONYU.WAV"));
    EXPECT_EQ(p.k().Timer8.Interval.ms(), 0);
    EXPECT_EQ(p.s.CastStep.num(), 6);
}

} // namespace
