#include "catch/Form2.h"

#include "records/KAVROOPENFILE.h"
#include "shell/game.h"
#include "shell/sound.h"

namespace horomoa {

Form2::Form2(Application& app, Game& g)
    : FormBase(app, "Form2",
               {.Caption = "ｸｰﾗｰ",
                .BorderStyle = FormBorder::FixedDialog,
                .ControlBox = false,
                .MinButton = false,
                .MaxButton = false,
                .ClientWidth = 2655,
                .ClientHeight = 1920}),
      g(g) {
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void Form2::Form_Load() {
    Left = Int(Value(app().ScreenWidth() - ScaleWidth()) / 2).whole();
    Top = Int(Value(app().ScreenHeight() - ScaleHeight()) / 2).whole();
}

void Form2::Form_Activate() {
    GameState& s = g.state;
    for (int i = 0; i < 5; ++i)
        NameLabels.at(i)->Caption = s.CatchNames(i);
    // A row without a name keeps its length label as it was.
    for (int i = 0; i < 5; ++i)
        if (s.CatchNames(i) != "") SizeLabels.at(i)->Caption = s.CatchSizes(i) & "cm";
}

void Form2::Command1_Click() {
    GameState& s = g.state;
    PlayClickSound();
    // The outing is over once the cooler is full or the time is up.
    bool over = s.Score > 0 && (s.CatchNames(4) != "" || s.ClockTicks > s.TimeSetting - 1);
    if (!over) {
        g.Form2.Hide();
        return;
    }
    // An outing is evaluated once; after that the OK only shows the points
    // again, for another chance to save them.
    if (s.TackleAway != 1) {
        s.TotalScore = s.TotalScore + s.Score;
        s.Experience = s.Experience + s.CatchPoints;
        // Booked: the same experience is not earned twice.
        s.CatchPoints = 0;
        s.TackleAway = 1;
    }
    ShowScorePanel();
}

// The score view: the panel covers the rows and the cooler's OK.
void Form2::ShowScorePanel() {
    Caption = "評価";
    Picture1.Top = 0;
    Label12.Caption = g.state.Score & "点";
    g.state.FileDialogMode = 2;
}

void Form2::Command2_Click() {
    PlayClickSound();
    StopMusic(g);
    Caption = "ｸｰﾗｰ";
    Picture1.Top = ParkedTop;
    g.Form2.Hide();
    ShowSaveDialog();
}

// The player-file dialog, in save mode since the evaluation.
void Form2::ShowSaveDialog() {
    g.KAVROOPENFILE.ShowModal();
}

void Form2::PlayClickSound() {
    PlaySoundEffect(g, Wav::Push);
}

} // namespace horomoa
