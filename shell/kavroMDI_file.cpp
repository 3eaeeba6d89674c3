// The File and View menus of the main window.
#include "records/KAVROOPENFILE.h"
#include "shell/game.h"
#include "shell/kavroMDI.h"
#include "shell/sound.h"

namespace horomoa {

namespace {

// What a place start writes: the place and its timing.
struct PlaceStart {
    const char* spot;
    int biteInterval0; // ms
    int catchPoints;   // 0: the feeding course keeps what it finds
    int sinkTime;      // ms
};

constexpr PlaceStart Breakwater1Start{Spot::Breakwater1, 650, 2, 4000};
constexpr PlaceStart Breakwater2Start{Spot::Breakwater2, 650, 2, 4000};
constexpr PlaceStart Rocks1Start{Spot::Rocks1, 650, 4, 5000};
constexpr PlaceStart Rocks2Start{Spot::Rocks2, 650, 4, 5000};
constexpr PlaceStart OffshoreStart{Spot::Offshore, 650, 4, 7000};
constexpr PlaceStart FeedingStart{Spot::Feeding, 100, 0, 5000};

constexpr int OffshoreGate = 30;
constexpr int FeedingGate = 50;

constexpr const char* NameRefusal = "ﾌﾟﾚｲﾔｰの名前を登録して下さい。";
constexpr const char* ExperienceRefusal = "経験値が足りません。";

void WritePlaceStart(GameState& s, const PlaceStart& p) {
    s.SpotCode = p.spot;
    s.BiteInterval0 = p.biteInterval0;
    if (p.catchPoints != 0) s.CatchPoints = p.catchPoints;
    s.SinkTime = p.sinkTime;
    s.SpotVisits(Value(p.spot)) = s.SpotVisits(Value(p.spot)) + 1;
    s.Score = s.Score + 1;
}

} // namespace

void kavroMDI::GAME_Click() {
    kavroend.Enabled = false;
    DisableSpotMenus();
    // The cooler item is the menu's own mark of a running outing.
    if (hghgj.Enabled) {
        TOLOKU.Enabled = false;
        KAVOP.Enabled = false;
        kavroend.Enabled = true;
        return;
    }
    // Only the breakwater asks for a name; the other places only for experience.
    if (g.state.PlayerName != "") kavro_LOAD.Enabled = true;
    TS2.Enabled = g.state.Experience >= 20;
    IS2.Enabled = g.state.Experience >= 40;
    if (g.state.Experience >= 10) ISOZURI.Enabled = true;
    if (g.state.Experience >= OffshoreGate) OKIZURI.Enabled = true;
    if (g.state.Experience >= FeedingGate) IRE.Enabled = true;
}

void kavroMDI::DisableSpotMenus() {
    kavro_LOAD.Enabled = false;
    ISOZURI.Enabled = false;
    OKIZURI.Enabled = false;
    IRE.Enabled = false;
}

void kavroMDI::LockOptionMenus() {
    KAVKAIWA.Enabled = false;
    TOPTION.Enabled = false;
    HIKIMSG.Enabled = false;
    hghgj.Enabled = true;
}

void kavroMDI::MsgOnlyBeforeGame() {
    app().MsgBox("ｹﾞｰﾑ開始前のみ有効", vbCritical, CautionTitle);
}

// A place start checks everything first: a refused one changes nothing, and
// only an outing that really begins locks the options and opens the cooler.
void kavroMDI::TS1_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    LockOptionMenus();
    WritePlaceStart(g.state, Breakwater1Start);
    g.kavro.Load();
}

void kavroMDI::TS2_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    LockOptionMenus();
    WritePlaceStart(g.state, Breakwater2Start);
    g.kavro.Load();
}

void kavroMDI::IS1_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    LockOptionMenus();
    WritePlaceStart(g.state, Rocks1Start);
    g.kavro.Load();
}

void kavroMDI::IS2_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    LockOptionMenus();
    WritePlaceStart(g.state, Rocks2Start);
    g.kavro.Load();
}

void kavroMDI::OKIZURI_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    if (g.state.PlayerName == "") return app().MsgBox(NameRefusal, vbCritical, CautionTitle);
    if (g.state.Experience < OffshoreGate)
        return app().MsgBox(ExperienceRefusal, vbCritical, CautionTitle);
    LockOptionMenus();
    WritePlaceStart(g.state, OffshoreStart);
    g.kavro.Load();
}

void kavroMDI::IRE_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    if (g.state.PlayerName == "") return app().MsgBox(NameRefusal, vbCritical, CautionTitle);
    if (g.state.Experience < FeedingGate)
        return app().MsgBox(ExperienceRefusal, vbCritical, CautionTitle);
    LockOptionMenus();
    WritePlaceStart(g.state, FeedingStart);
    g.kavro.Load();
}

// Put the tackle away: the outing ends, unsaved, and its forms go.
void kavroMDI::kavroend_Click() {
    StopMusic(g);
    TOLOKU.Enabled = true;
    KAVOP.Enabled = true;
    KAVKAIWA.Enabled = true;
    TOPTION.Enabled = true;
    HIKIMSG.Enabled = true;
    hghgj.Enabled = false;

    GameState& s = g.state;
    s.RoundStage = 0;
    s.CatchCount = 0;
    s.ShoreKind = 0;
    s.OffshoreFlag = 0;
    s.ClockTicks = 0;
    s.Score = 0;
    s.BaitFormOpened = 0;
    s.BaitName = "";
    s.SpotCode = "";
    s.ShakePhase = 0;
    s.TimeLimit = s.TimeSetting;
    s.ViewState = 0;
    s.BiteShown = 0;
    s.StrikeMiss = 0;
    s.KeepSky = 0;
    s.TackleAway = 0;
    s.BottomFirstReel = 0;
    s.NewSession = 1;
    s.PullStrength = 0;
    s.ReelCount = 0;
    // A nibble or a chosen bait left over would carry into the next outing's
    // first strike and first activation.
    s.Nibbling = 0;
    s.BaitChosen = 0;
    for (int k = 0; k <= 4; ++k) {
        s.CatchNames(k) = "";
        s.CatchSizes(k) = "";
    }

    g.kavro.Unload();
    g.KAVROESA.Unload();
    g.Form2.Unload();
    // A catch display left waiting would show the screen again with no place:
    // it goes too, with what it has already counted.
    g.KAVROTSUTTA.Unload();
    s.CatchDialogState = 0;
}

// Registration: the box sets the name and starts the new record on its OK.
void kavroMDI::TOLOKU_Click() {
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    g.Form1.Show();
}

void kavroMDI::KAVOP_Click() {
    g.Form1.Unload(); // an open registration closes without a name
    if (g.state.SpotCode != "") return MsgOnlyBeforeGame();
    g.state.FileDialogMode = 1;
    g.KAVROOPENFILE.ShowModal();
}

void kavroMDI::hghgj_Click() {
    g.Form2.ShowModal();
    g.Form2.Unload();
}

// The record sheet, loaded afresh for every look, so it shows the record of the moment.
void kavroMDI::kavroka_Click() {
    g.Form3.ShowModal();
    g.Form3.Unload();
}

} // namespace horomoa
