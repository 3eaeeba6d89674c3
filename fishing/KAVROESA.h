#pragma once
// The bait chooser: twelve baits, one button each. It holds nothing of its
// own: a choice goes into the game state, and the fishing screen, shown
// again, casts with it and then unloads the chooser.
#include "fishing/baits.h"
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

class KAVROESA : public FormBase {
  public:
    KAVROESA(Application& app, Game& g);

    // A bait button: its caption is the bait's name everywhere in the game.
    static CommandButtonDesign BaitButton(int left, int top, int tabIndex, const char* bait) {
        return {.Left = left,
                .Top = top,
                .Width = 1455,
                .Height = 375,
                .TabIndex = tabIndex,
                .Caption = bait,
                .Appearance = Appearance::Flat,
                .BackColor = Color::sys(SystemColor::Window)};
    }

    // The left column, then the right; the names skip 10 and 11.
    CommandButton Command1{*this, "Command1", BaitButton(120, 120, 0, Bait::Aoisome)};
    CommandButton Command9{*this, "Command9", BaitButton(120, 600, 8, Bait::Iwaisome)};
    CommandButton Command3{*this, "Command3", BaitButton(120, 1080, 2, Bait::Erako)};
    CommandButton Command2{*this, "Command2", BaitButton(120, 1560, 1, Bait::Kawaebi)};
    CommandButton Command7{*this, "Command7", BaitButton(120, 2040, 6, Bait::Okiami)};
    CommandButton Command6{*this, "Command6", BaitButton(120, 2520, 5, Bait::Sanagi)};
    CommandButton Command5{*this, "Command5", BaitButton(1680, 120, 4, Bait::Funamushi)};
    CommandButton Command4{*this, "Command4", BaitButton(1680, 600, 3, Bait::Magani)};
    CommandButton Command12{*this, "Command12", BaitButton(1680, 1080, 9, Bait::Dojou)};
    CommandButton Command8{*this, "Command8", BaitButton(1680, 1560, 7, Bait::Iwashi)};
    CommandButton Command13{*this, "Command13", BaitButton(1680, 2040, 10, Bait::Tsubugai)};
    CommandButton Command14{*this, "Command14", BaitButton(1680, 2520, 11, Bait::Sazae)};

    void Form_Load() override;
    void Form_Activate() override;

    void Command1_Click() { TakeBait(Command1); }
    void Command2_Click() { TakeBait(Command2); }
    void Command3_Click() { TakeBait(Command3); }
    void Command4_Click() { TakeBait(Command4); }
    void Command5_Click() { TakeBait(Command5); }
    void Command6_Click() { TakeBait(Command6); }
    void Command7_Click() { TakeBait(Command7); }
    void Command8_Click() { TakeBait(Command8); }
    void Command9_Click() { TakeBait(Command9); }
    void Command12_Click() { TakeBait(Command12); }
    void Command13_Click() { TakeBait(Command13); }
    void Command14_Click() { TakeBait(Command14); }

  private:
    // What every bait button does: this bait on the hook, and back to fishing.
    void TakeBait(const CommandButton& button);
    Game& g;
};

} // namespace horomoa
