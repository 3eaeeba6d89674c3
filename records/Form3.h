#pragma once
// The record sheet: the player's record in one modal table.
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

class Form3 : public FormBase {
  public:
    Form3(Application& app, Game& g);

  private:
    Game& g;
};

} // namespace horomoa
