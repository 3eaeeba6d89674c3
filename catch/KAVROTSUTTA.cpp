#include "catch/KAVROTSUTTA.h"

#include <algorithm>

#include "fishing/cast_cycle.h"
#include "shell/game.h"
#include "shell/sound.h"

namespace horomoa {

KAVROTSUTTA::KAVROTSUTTA(Application& app, Game& g)
    : FormBase(app, "KAVROTSUTTA",
               {.Kind = FormKind::MDIChild,
                .Caption = "釣りました!!",
                .BorderStyle = FormBorder::None,
                .ControlBox = false,
                .MaxButton = false,
                .ClientWidth = 5265,
                .ClientHeight = 5580,
                .BackColor = Color::rgb(255, 255, 0),
                .Picture = true}),
      g(g) {
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
}

void KAVROTSUTTA::Form_Load() {
    GameState& s = g.state;
    StartMusic(g, Midi::Catch);

    // Over the fishing screen, which sits in the same corner.
    Top = 0;
    Left = 0;

    for (PictureBox* p : SpeciesPictures)
        p->Top = ParkedTop;
    // A junk catch is none of the species: no picture, no species counter.
    for (int k = 0; k < static_cast<int>(SpeciesList.size()); ++k) {
        if (s.FishName != Value(SpeciesList.at(k))) continue;
        SpeciesPictures.at(k)->Top = ViewTop;
        s.SpeciesCount(k) = s.SpeciesCount(k) + 1;
        if (s.FishSize > s.SpeciesMaxSize(k)) s.SpeciesMaxSize(k) = s.FishSize;
    }

    s.FishCaught = s.FishCaught + 1;
    if (std::ranges::any_of(ByCatchNames, [&](const char* n) { return s.FishName == Value(n); }))
        s.ByCatch = s.ByCatch + 1;

    Label1.Caption = s.FishName;
    // A junk catch has no size to show.
    Label2.Caption = s.FishSpan == 0 ? Value("") : s.FishSize & "cm";

    s.CatchDialogState = CatchDialog::Shown;
}

void KAVROTSUTTA::Timer1_Timer() {
    if (!MusicPlaying(g)) StopMusic(g);
}

void KAVROTSUTTA::Command1_Click() {
    PlayClickSound();
    Answer(CatchDialog::Kept, g.state.FishKept);
}

void KAVROTSUTTA::Command2_Click() {
    PlayReleaseSound();
    Answer(CatchDialog::Released, g.state.FishReleased);
}

// Ends the jingle, counts the answer and leaves it for the fishing screen,
// which books it when it becomes active.
void KAVROTSUTTA::Answer(int state, Var& counter) {
    StopMusic(g);
    g.state.CatchDialogState = state;
    counter = counter + 1;
    g.kavro.Show();
}

void KAVROTSUTTA::PlayClickSound() {
    PlaySoundEffect(g, Wav::Push);
}

void KAVROTSUTTA::PlayReleaseSound() {
    PlaySoundEffect(g, Wav::Tonyu);
}

} // namespace horomoa
