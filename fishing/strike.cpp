// The strike and the fight.
#include "fishing/kavro.h"

#include <string>

#include "shell/game.h"
#include "shell/sound.h"

namespace horomoa {

namespace {

constexpr int HoldTop = 550;     // the hold-the-rod button in sight, over Image4
constexpr int BreakingPull = 90; // the line holds up to this and breaks above it
constexpr int Frames = 22;

} // namespace

void kavro::MIDIST() {
    StartMusic(g, Midi::Fight);
}

void kavro::Command5_Click() {
    // Whatever the click turns out to be, the strike view goes and the rod is still.
    Picture4.Top = 0;
    Picture5.Top = 0;
    Picture16.Top = ParkedTop;
    Timer5.Interval = 0;
    s.ShakePhase = 0;

    if (s.TackleAway == 1) return g.MsgPutAwayTackle();

    // Read afresh at every test: a hit writes the newest row itself.
    auto comingCall = [this] { return Panel.MsgText(MessagePanel::Newest) == BiteMessageComing; };
    if (s.Nibbling != 1 && s.RoundStage < Stage::Bite && !comingCall()) return Panel.WrongStep();

    if (s.RoundStage == Stage::Bite) {
        RandRoll = app().draw(10);
        // The second breakwater and the second rocks are harder: a wider roll.
        if (s.SpotCode == Spot::Breakwater2) RandRoll = app().draw(15);
        if (s.SpotCode == Spot::Rocks2) RandRoll = app().draw(18);
        if (s.AnglerLevel > 4) RandRoll = 1;
    }

    // Three tests one after the other, each on what the ones before left.
    if (s.RoundStage == Stage::Bite && RandRoll < 6 && s.StrikeMiss == 0) {
        s.ReelQuiet = 1; // the turn that follows is the strike animation's own
        s.RoundStage = Stage::Hooked;
        s.BiteShown = 0;
        Timer2.Interval = 0;
        MIDIST();
        PlaySoundEffect(g, Wav::Hit);
        s.ReelCount = 0;
        ResetView();
        Picture4.Top = 0;
        Picture16.Top = ViewTop;
        Timer7.Interval = 220;
        Panel.Post("HIT!!", MsgColour::Yellow);
        s.Hits = s.Hits + 1;
        if (s.PullStrength > 0) Image3.Top = HoldTop;
    }

    if (s.Nibbling == 1 || comingCall()) {
        PlaySoundEffect(g, Wav::Hayai);
        s.BiteShown = 0;
        s.Nibbling = 0;
        BiteWait = BiteWait + 200; // an early strike scares the fish off for a while
        ResetView();
        Panel.PostTwo("空振り･･･。", MsgColour::Red, "早合わせは禁物です！", MsgColour::White);
        s.StrikeMiss = 0;
        s.PullStrength = 0;
        s.EarlyStrikes = s.EarlyStrikes + 1;
    }

    if (s.RoundStage == Stage::Bite || s.StrikeMiss == 1) {
        PlaySoundEffect(g, Wav::Kara);
        s.StrikeMiss = 0;
        s.RoundStage = Stage::Waiting; // the bait stays on and the wait goes on, slower
        s.BiteShown = 0;
        BiteWait = BiteWait + 150;
        s.Nibbling = 0;
        ResetView();
        Panel.Post(MissedStrikeLine, MsgColour::Red);
        s.PullStrength = 0;
        s.MissedStrikes = s.MissedStrikes + 1;
    }
}

void kavro::Image3_Click() {
    s.PullStrength = s.PullStrength - 3;
    Panel.Post("釣竿を両手で握って、踏ん張っています!", MsgColour::White);
    if (s.PullStrength < 1) {
        Image3.Top = ParkedTop;
        Panel.Post("引きが弱まりました!!", MsgColour::Yellow);
    }
}

void kavro::LoseFish() {
    ResetView();
    StopMusic(g);
    PlaySoundEffect(g, Wav::Bare);
    Panel.PostTwo("バレてしまいました!!", MsgColour::Red, "仕掛けを巻き上げました。",
                  MsgColour::Yellow);
    s.PullStrength = 0;
    s.RoundStage = Stage::Idle;
    s.BaitName = "";
    s.ReelCount = 1;
    s.LostFish = s.LostFish + 1;
    s.KeepSky = 1;
    Form_Load();
}

// The frames run d1 to d12, then d14 to d23: there is no d13.
void kavro::NextFrame(Image& view) {
    long long n = s.AnimFrame.whole();
    LoadOrKeep(view.Picture, app().file("d" + std::to_string(n < 12 ? n + 1 : n + 2) + ".qel"));
    s.AnimFrame = s.AnimFrame + 1;
    if (s.AnimFrame == Frames) s.AnimFrame = 0;
}

void kavro::Timer6_Timer() {
    bool fightView = Image10.Top == ViewTop;
    if (!fightView && KAVROTYU.Top != ViewTop) return;

    if (!fightView) return NextFrame(Image2);

    // The fish pulls while the fight view is up: the line swings and tightens.
    if (s.PullStrength > 0) {
        Value j = app().draw(80);
        Line5.X2 = static_cast<int>((1460 - 7 * s.PullStrength + j + 4 * s.ReelCount).whole());
        Line5.Y2 = static_cast<int>((1560 + 5 * s.PullStrength).whole());
        s.PullStrength = s.PullStrength + 1;
        if (s.PullStrength > BreakingPull) {
            // Nothing left to hold against.
            Image3.Top = ParkedTop;
            LoseFish();
        }
    }
    // Also after a break: the parked fight view still takes the next frame.
    NextFrame(Image10);
}

} // namespace horomoa
