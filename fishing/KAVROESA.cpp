#include "fishing/KAVROESA.h"

#include "shell/game.h"

namespace horomoa {

KAVROESA::KAVROESA(Application& app, Game& g)
    : FormBase(app, "KAVROESA",
               {.Kind = FormKind::MDIChild,
                .Caption = "ｴｻの選択",
                .BorderStyle = FormBorder::FixedSingle,
                .ControlBox = false,
                .MinButton = false,
                .MaxButton = false,
                .ClientWidth = 3240,
                .ClientHeight = 3015}),
      g(g) {
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Command9.Click = [this] { Command9_Click(); };
    Command12.Click = [this] { Command12_Click(); };
    Command13.Click = [this] { Command13_Click(); };
    Command14.Click = [this] { Command14_Click(); };
}

// In the top-left corner of the main window, over the fishing view.
void KAVROESA::Form_Load() {
    Top = 100;
    Left = 50;
}

// Whenever the chooser comes to the front: the fishing screen is to cast
// again when it is next active, the hook is empty until a choice, and the
// reel turn at the bottom that follows the cast will be a quiet one.
void KAVROESA::Form_Activate() {
    g.state.BaitFormOpened = 1;
    g.state.BaitName = "";
    g.state.ReelQuiet = 1;
}

// The fishing screen's activation casts and then unloads this form while
// the click is still on the stack; the runtime keeps the form alive until
// the click returns, and nothing here touches it after the show.
void KAVROESA::TakeBait(const CommandButton& button) {
    g.state.BaitChosen = 1;
    g.state.BaitName = button.Caption;
    g.kavro.Show();
}

} // namespace horomoa
