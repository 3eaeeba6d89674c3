#pragma once
// The record sheet: the player's record in one modal table of 121 cells,
// read from the game state when the sheet loads.
#include <memory>
#include <vector>

#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

class Form3 : public FormBase {
  public:
    Form3(Application& app, Game& g);

    CommandButton Command1{
        *this,
        "Command1",
        {.Left = 3240, .Top = 4200, .Width = 1335, .Height = 255, .Caption = "OK"}};

    // Label1 to Label121.
    forms::Label& Cells(int label) { return *cells_.at(static_cast<std::size_t>(label - 1)); }

    void Form_Load() override;
    void Command1_Click();

  private:
    std::vector<std::unique_ptr<forms::Label>> cells_;
    Game& g;
};

} // namespace horomoa
