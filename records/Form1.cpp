#include "records/Form1.h"

#include "shell/game.h"
#include "shell/sound.h"

namespace horomoa {

Form1::Form1(Application& app, Game& g)
    : FormBase(app, "Form1",
               {.Kind = FormKind::MDIChild,
                .Caption = "登録",
                .BorderStyle = FormBorder::FixedDialog,
                .ControlBox = false,
                .MinButton = false,
                .MaxButton = false,
                .ClientWidth = 2730,
                .ClientHeight = 1215}),
      g(g) {
    Text1.Accepts = FitsPlayerFile;
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void Form1::Form_Load() {
    Top = 0;
    Left = 0;
}

void Form1::Command1_Click() {
    PlayClickSound();
    // The old record goes only now, when a new player takes its place.
    ResetPlayerRecord(g.state);
    g.state.PlayerName = Text1.Text.str(); // as typed, blanks and all
    g.Form1.Unload();
}

void Form1::Command2_Click() {
    PlayClickSound();
    g.Form1.Unload();
}

void Form1::PlayClickSound() {
    PlaySoundEffect(g, Wav::Push);
}

void ResetPlayerRecord(GameState& s) {
    s.HighScore = 0;
    for (int k = 1; k <= 5; ++k) {
        s.RankName(k) = "";
        s.RankSize(k) = 0;
    }
    s.RodColorBase1 = 255;
    s.RodColorBase2 = 128;
    s.RodColorBase3 = 192;
    s.AnglerLevel = 0;
    s.RodName = DefaultRodName;
    for (const char* spot : {Spot::Breakwater1, Spot::Rocks1, Spot::Offshore, Spot::Feeding})
        s.SpotVisits(Value(spot)) = 0;
    s.RodColorOffset1 = 0;
    s.RodColorOffset2 = 0;
    for (const char* spot : {Spot::Breakwater2, Spot::Rocks2})
        s.SpotVisits(Value(spot)) = 0;
    for (int k = 0; k <= 24; ++k)
        s.SpeciesCount(k) = 0;
    for (int k = 0; k <= 24; ++k)
        s.SpeciesMaxSize(k) = 0;
    for (Var* counter : {&s.Hits, &s.EarlyStrikes, &s.MissedStrikes, &s.LostFish, &s.BaitStolen,
                         &s.ByCatch, &s.FishCaught, &s.FishKept, &s.FishReleased})
        *counter = 0;
    s.SpareNumber = 0;
    s.SpareText1 = "";
    s.SpareText2 = "";
    s.TotalScore = 0;
    s.Experience = 0;
}

} // namespace horomoa
