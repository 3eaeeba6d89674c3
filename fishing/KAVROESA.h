#pragma once
// The bait chooser: twelve baits, one button each.
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

class KAVROESA : public FormBase {
  public:
    KAVROESA(Application& app, Game& g);

  private:
    Game& g;
};

} // namespace horomoa
