// The cast cycle: the cast and the bait, the sinking rig and the reel, the rod
// and its shakes, and the bite timer.
#include "fishing/kavro.h"

#include <algorithm>

#include "fishing/baits.h"
#include "shell/game.h"
#include "shell/sound.h"

namespace horomoa {

namespace {

using MsgColour::Red;
using MsgColour::White;
using MsgColour::Yellow;

int twips(const Value& v) {
    return static_cast<int>(v.whole());
}

// The tip ends of the three rod strokes.
void PutRodTip(kavro& k, const Value& y) {
    k.Line1.Y1 = twips(y);
    k.Line2.Y1 = twips(y);
    k.Line3.Y1 = twips(y);
}

// The slack is taken up at the tenth count; the re-bait winds in at the sixth;
// the fish is on the bank at the thirty-first.
constexpr int SlackTurns = 10;
constexpr int ReBaitTurns = 5;
constexpr int ShadowFrom = 5;
constexpr int LandAfter = 30;

// The bite timer is never faster than this, and the platform's timers take
// no interval beyond a signed 32-bit count of milliseconds.
constexpr int BiteWaitFloor = 10;
constexpr long long LongestInterval = 2147483647;

long long TimerInterval(const Value& ms) {
    return std::min(ms.whole(), LongestInterval);
}

// Where the hold-the-rod button stands while the fish pulls: over Image4.
constexpr int HoldTop = 550;

// A sweep of the rod while waiting makes a bite come a little sooner; one
// while the newest line calls a nibble puts it off.
void SweepRod(kavro& k, int dir) {
    k.SweepDir = dir;
    k.BiteWait = k.BiteWait + Value(k.Text10.Text.str() == BiteMessageComing ? 30 : -5);
    k.DrawRod();
}

} // namespace

// --- The cast -------------------------------------------------------------------------

void kavro::Picture11_Click() {
    // A landed fish waits for its answer first.
    if (CatchDisplayWaiting()) return;
    if (s.TackleAway == 1) return g.MsgPutAwayTackle();
    Picture2.Top = 720;
    if (s.RoundStage >= Stage::Sinking) {
        Panel.WrongStep();
        Picture2.Top = ParkedTop;
        return;
    }
    s.BiteShown = 0;
    PlaySoundEffect(g, Wav::Push);
    s.RodTipY = 1320;
    if (s.RoundStage == Stage::Idle) {
        s.PullStrength = 0;
        ChooseBait();
    }
    // Only asked for a bait: the button stays pressed until the cast.
    if (s.RoundStage == Stage::Idle) return;
    s.Nibbling = 0;
    Shape1.Visible = false;
    Timer1.Interval = s.SinkTime.whole();
    s.RoundStage = Stage::Sinking;
    Picture2.Top = ParkedTop;
}

void kavro::ChooseBait() {
    s.BaitUnsuited = 0;
    s.CastStep = 0;
    if (s.BaitName == "") {
        Panel.Post("エサを選んで下さい。", White);
        g.KAVROESA.Show();
        return;
    }
    Timer8.Interval = 250;
    Text2.Text = s.BaitName;
    Panel.PostTwo(Value("釣針に") & s.BaitName & "をつけました。", White,
                  "仕掛けを海に投入しました。", White);
    s.RoundStage = Stage::Baited;
}

// The baiting: the two pictures of the hands in turn, then the rig goes in.
void kavro::Timer8_Timer() {
    Timer8.Interval = 0;
    Picture8.Top = ViewTop;
    const bool second = s.CastStep == 1 || s.CastStep == 3 || s.CastStep == 5;
    Picture9.Top = second ? 0 : ParkedTop;
    s.CastStep = s.CastStep + 1;
    if (s.CastStep < 6) {
        Timer8.Interval = 250;
        return;
    }
    Picture8.Top = ParkedTop;
    Picture17.Top = ViewTop;
    PlaySoundEffect(g, Wav::Tonyu);
}

// --- Sinking and reeling ------------------------------------------------------------

// The rig is on the bottom: some baits are no good here, and the reel turns once.
void kavro::Timer1_Timer() {
    s.StrikeMiss = 0;
    const bool awayFromSea =
        (s.BaitName == Bait::Dojou || s.BaitName == Bait::Iwashi) && s.SpotCode != Spot::Offshore;
    const bool shellOnBreakwater = (s.BaitName == Bait::Magani || s.BaitName == Bait::Sazae) &&
                                   s.SpotCode == Spot::Breakwater1;
    if (awayFromSea || shellOnBreakwater) s.BaitUnsuited = 1;
    Picture17.Top = ParkedTop;
    Panel.Post("仕掛けが底着しました。", Yellow);
    Timer1.Interval = 0;
    s.BottomFirstReel = 1;
    Picture1_Click();
}

void kavro::Picture1_Click() {
    if (CatchDisplayWaiting()) return;
    // The pressed reel goes away at the end of every turn that got this far.
    auto endTurn = [this] {
        if (s.BottomFirstReel == 0)
            Picture3.Top = ParkedTop;
        else
            s.BottomFirstReel = 0;
    };

    if (Timer5.Interval != 0) return Panel.WrongStep();
    if (s.TackleAway == 1) return g.MsgPutAwayTackle();
    if (s.ReelQuiet != 1) {
        if (s.PullStrength > 0) {
            // No hand free for the reel while the fish pulls.
            Image3.Top = HoldTop;
            Panel.PostTwo("★引きが強すぎて、", Yellow, "　リールに手をやる余裕がありません!!",
                          Yellow);
            s.PullStrength = s.PullStrength - 1;
            // Once the pull is gone the button would only hide the raise arrow.
            if (s.PullStrength < 1) Image3.Top = ParkedTop;
            return;
        }
        if (s.BottomFirstReel == 0) Picture3.Top = 0;
    }
    RandRoll = 0;
    if (s.RoundStage < Stage::Baited) {
        Panel.WrongStep();
        return endTurn();
    }
    if (Timer1.Interval > 0) {
        Panel.WrongStep();
        return endTurn();
    }
    if (s.RoundStage == Stage::Sinking) DrawRod();
    if (s.ReelQuiet == 0)
        PlaySoundEffect(g, Wav::Maku);
    else
        s.ReelQuiet = 0;

    // Each block sees what the ones before it left.
    if (s.RoundStage == Stage::Waiting) {
        s.ReelCount = s.ReelCount + 1;
        Panel.PostTwo("★ｴｻを付け直す場合は、", Yellow, "　さらにﾘｰﾙを巻いて下さい。", Yellow);
        if (s.ReelCount > ReBaitTurns) {
            Timer2.Interval = 0;
            ResetView();
            Panel.Post("ｴｻを付け直す為、巻き上げました。", White);
            RandRoll = app().draw(10);
        }
        if (RandRoll > 5) {
            // Four times in ten a fish has had the bait.
            s.RoundStage = Stage::Idle;
            s.BaitName = "";
            ResetView();
            Panel.Post("釣針のｴｻがなくなっていました。", Red);
            s.BaitStolen = s.BaitStolen + 1;
            s.ReelCount = 1;
            s.KeepSky = 1;
            Form_Load();
            return endTurn();
        }
        if (s.ReelCount > ReBaitTurns) {
            s.RoundStage = Stage::Idle;
            s.BaitName = "";
            s.ReelCount = 1;
            s.KeepSky = 1;
            Form_Load();
            return endTurn();
        }
    }

    if (s.RoundStage == Stage::Sinking) {
        if (s.ReelCount < SlackTurns) {
            s.ReelCount = s.ReelCount + 1;
            Panel.PostTwo("道糸がたるんでいます。", White, "もう少しﾘｰﾙを巻いて下さい。", White);
        }
        if (s.ReelCount == SlackTurns) {
            DrawRod();
            s.RoundStage = Stage::Waiting;
            s.ReelCount = 0;
            PlaySoundEffect(g, Wav::Ok);
            Panel.Post("OK!!", Yellow);
            Timer2.Interval = BiteWait < BiteWaitFloor ? BiteWaitFloor : TimerInterval(BiteWait);
        }
    }

    if (s.RoundStage == Stage::Hooked) {
        if (s.ViewState < View::Fight) ShowFightView();
        s.ReelCount = s.ReelCount + 1;
        const Value n = s.ReelCount;
        Line5.Y1 = 120;
        Line5.Y2 = 1560;
        Line5.X2 = twips(Value(1460) - Value(7) * s.PullStrength + Value(4) * n);
        Picture16.Top = ParkedTop;
        // An angler of any level keeps every fish on the reel: 20 and more is never 1.
        RandRoll = Value(app().draw(80)) + Value(20) * s.AnglerLevel;
        if (s.PullStrength < 1) Panel.Post(ReelInLine, White);
        if (RandRoll == 1) {
            // Nothing left to hold against.
            Image3.Top = ParkedTop;
            LoseFish();
            return endTurn();
        }
        if (n > ShadowFrom) {
            // The fish comes closer: its shadow grows and darkens.
            Shape1.Visible = true;
            Shape1.Left = twips(Value(1000) + Value(5) * n);
            Shape1.Width = twips(Value(250) + Value(3) * n);
            Shape1.Height = twips(Value(100) + Value(5) * n);
            Shape1.BackColor = Color::rgb(1, 1, twips(Value(210) - Value(5) * n));
        }
        if (n > LandAfter) {
            ResetView();
            Panel.Post("釣りました!!", Yellow);
            LandFish();
            s.RoundStage = Stage::Idle;
            s.ReelCount = 1;
            s.KeepSky = 1;
            Form_Load();
        }
    }
    endTurn();
}

// --- The rod and the line -------------------------------------------------------------

void kavro::DrawRod() {
    // During a nibble or a bite the shake moves the rod, not this.
    if (s.RoundStage != Stage::Bite && s.Nibbling != 1) {
        if (s.RoundStage == Stage::Sinking) {
            s.RodTipY = 1320;
            Line4.Y1 = twips(s.RodTipY + Value(40));
        }
        if (s.RoundStage > Stage::Sinking && SweepDir == 1) s.RodTipY = s.RodTipY - Value(100);
        if (s.RoundStage > Stage::Sinking && SweepDir == 2) s.RodTipY = s.RodTipY + Value(100);
        if (s.RodTipY < 800)
            s.RodTipY = 800;
        else if (s.RodTipY > 1800)
            s.RodTipY = 1800;
        PutRodTip(*this, s.RodTipY);
    }
    if (s.ViewState == View::Background) {
        // The breakwater-2 and rocks-2 backgrounds stay behind the view.
        s.ViewState = View::Fishing;
        KAVROTYU.Top = ViewTop;
        Picture6.Top = ParkedTop;
        Picture7.Top = ParkedTop;
        Picture10.Top = ParkedTop;
    }
    // The slack line slants less with every counted turn.
    if (s.RoundStage == Stage::Sinking && s.ReelCount < SlackTurns)
        Line4.X2 = twips(Value(1260) + Value(6) * s.ReelCount);
    if (s.RoundStage == Stage::Waiting || s.ReelCount == SlackTurns) {
        Line4.Y1 = twips(s.RodTipY + Value(40));
        Line4.X2 = 1320;
    }
    if (s.Nibbling == 1 && s.ShakePhase == 0) {
        s.ShakePhase = 1;
        Timer5.Interval = 100;
    }
    if (s.RoundStage == Stage::Bite && s.ShakePhase == 0) {
        s.ShakePhase = 1;
        Timer5.Interval = 100;
    }
}

// Raise the rod.
void kavro::Image4_Click() {
    if (s.TackleAway == 1) return g.MsgPutAwayTackle();
    if (s.RoundStage < Stage::Sinking) return Panel.WrongStep();
    if (s.RoundStage == Stage::Sinking) return Panel.Post("ﾘｰﾙを使って下さい。", White);
    if (s.RoundStage == Stage::Waiting || s.RoundStage == Stage::Bite) SweepRod(*this, 1);
}

// Lower the rod: the same, with no hint while the line is slack.
void kavro::Image5_Click() {
    if (s.TackleAway == 1) return g.MsgPutAwayTackle();
    if (s.RoundStage < Stage::Waiting) return Panel.WrongStep();
    if (s.RoundStage == Stage::Waiting || s.RoundStage == Stage::Bite) SweepRod(*this, 2);
}

void kavro::Timer5_Timer() {
    Timer5.Interval = 0;
    // While a fish nibbles the bite roll is renewed here, not by the bite timer.
    if (s.Nibbling == 1) BiteRoll = app().draw(BiteWait.whole());
    if (s.Nibbling == 1 && s.ShakePhase == 1) {
        s.ShakePhase = 2;
        PutRodTip(*this, s.RodTipY + Value(90));
        Line4.Y1 = twips(s.RodTipY + Value(130));
        Timer5.Interval = 100;
        return;
    }
    if (s.Nibbling == 1 && s.ShakePhase == 2) {
        s.ShakePhase = 1;
        PutRodTip(*this, s.RodTipY - Value(30));
        Line4.Y1 = twips(s.RodTipY + Value(10));
        Timer5.Interval = 100;
        return;
    }
    if (s.RoundStage == Stage::Bite && s.ShakePhase == 1) {
        const Value r = app().draw(200);
        PutRodTip(*this, s.RodTipY + Value(200) + r);
        Line4.Y1 = twips(s.RodTipY + Value(240) + r);
        Timer5.Interval = 100;
    }
}

// The strike animation: the rod low, half raised, high; then the reel turns by itself.
void kavro::Timer7_Timer() {
    Timer7.Interval = 0;
    if (Picture16.Top == ViewTop && Picture4.Top == ParkedTop && Picture5.Top == ParkedTop) {
        Picture1_Click();
        Picture4.Top = 0;
        Picture5.Top = 0;
        s.ReelQuiet = 1;
        return;
    }
    // One frame a tick.
    if (Picture4.Top == ParkedTop && Picture5.Top == 0) Picture5.Top = ParkedTop;
    if (Picture4.Top == 0 && Picture5.Top == 0) Picture4.Top = ParkedTop;
    Timer7.Interval = 250;
}

// --- The bite timer -------------------------------------------------------------------

void kavro::Timer2_Timer() {
    // The wait after this tick is the one it found, whatever happens below.
    if (BiteWait < BiteWaitFloor) BiteWait = BiteWaitFloor;
    Timer2.Interval = TimerInterval(BiteWait);
    if (s.Nibbling == 0) BiteRoll = app().draw(BiteWait.whole());
    // No fish takes a bait that does not suit the place.
    if (s.BaitUnsuited == 1) BiteRoll = 200;
    if (s.RoundStage == Stage::Bite) RandRoll = app().draw(150);
    if (s.RoundStage == Stage::Bite && RandRoll < 3) BiteLost();
    if (BiteRoll < 4 && s.RoundStage == Stage::Waiting) s.RoundStage = Stage::Bite;
    if (BiteRoll < 12 && s.RoundStage == Stage::Waiting) {
        s.Nibbling = 1;
        BiteWait = BiteWait - Value(100);
        Panel.Post(BiteMessageComing, Yellow);
        DrawRod();
        return;
    }
    s.Nibbling = 0;
    Timer5.Interval = 0;
    s.ShakePhase = 0;
    if (s.RoundStage == Stage::Bite && s.BiteShown == 0) {
        Panel.Post(s.BiteMessage, Yellow);
        s.BiteShown = 1;
        if (!SelectFish()) return BiteLost();
        // Only a fish above 40 cm pulls.
        if (s.FishSize > 40) {
            s.PullStrength = s.FishSize + Value(10);
            if (s.PullStrength > 80) s.PullStrength = 80;
        }
        if (s.FishSize > 55)
            Panel.Post("　すさまじいアタリです！", Red);
        else if (s.FishSize > 32)
            Panel.Post("　強いアタリです！", Red);
        DrawRod();
        return;
    }
    if (s.RoundStage == Stage::Bite) DrawRod();
}

void kavro::BiteLost() {
    s.RoundStage = Stage::Waiting;
    BiteWait = BiteWait + Value(1400);
    // Neither a bite nor a nibble in the rest of this tick.
    BiteRoll = 100;
    Timer5.Interval = 0;
    s.ShakePhase = 0;
    s.BiteShown = 0;
    s.StrikeMiss = 0;
    Panel.PostTwo("アタリが無くなりました。", Red, "ｴｻを取られたかもしれません。", Red);
    s.PullStrength = 0;
    s.Nibbling = 0;
}

} // namespace horomoa
