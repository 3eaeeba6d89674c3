#pragma once
// The catch display: the landed fish, its length, keep or release.
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

class KAVROTSUTTA : public FormBase {
  public:
    KAVROTSUTTA(Application& app, Game& g);

  private:
    Game& g;
};

} // namespace horomoa
