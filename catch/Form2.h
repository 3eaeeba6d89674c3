#pragma once
// The cooler: the kept fish, and the score panel of the evaluation.
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

class Form2 : public FormBase {
  public:
    Form2(Application& app, Game& g);

  private:
    Game& g;
};

} // namespace horomoa
