#pragma once
// The registration box: the player types the name the game keeps the
// progress under. OK starts a new player under that name; cancel leaves
// everything as it was.
#include <string_view>

#include "forms/application.h"
#include "shell/game_state.h"

namespace horomoa {

class Game;
using namespace forms;

class Form1 : public FormBase {
  public:
    Form1(Application& app, Game& g);

    Label Label1{*this,
                 "Label1",
                 {.Left = 120,
                  .Top = 120,
                  .Width = 2175,
                  .Height = 255,
                  .Caption = "名前を入力して下さい。",
                  .Font = {.name = "ＭＳ Ｐゴシック", .size = 9, .bold = true}}};
    // The name: first in the tab order, so it has the focus when the box opens.
    TextBox Text1{
        *this, "Text1", {.Left = 360, .Top = 360, .Width = 1935, .Height = 270, .MaxLength = 15}};
    CommandButton Command1{
        *this,
        "Command1",
        {.Left = 600, .Top = 840, .Width = 975, .Height = 255, .TabIndex = 1, .Caption = "OK"}};
    CommandButton Command2{
        *this,
        "Command2",
        {.Left = 1680, .Top = 840, .Width = 975, .Height = 255, .TabIndex = 2, .Caption = "ｷｬﾝｾﾙ"}};

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void PlayClickSound();

  private:
    Game& g;
};

// Gives the game state a new player's record: everything the player file
// keeps except the name and the time option.
void ResetPlayerRecord(GameState& s);

// True when one typed character (one UTF-8 sequence) can stand in the player
// file's Shift-JIS name and be read back as itself.
bool FitsPlayerFile(std::string_view ch);

} // namespace horomoa
