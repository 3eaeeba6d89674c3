#pragma once
// The player-file dialog: places, folders and .KX3 files, to load or to save.
#include "forms/application.h"

namespace horomoa {

class Game;
using namespace forms;

class KAVROOPENFILE : public FormBase {
  public:
    KAVROOPENFILE(Application& app, Game& g);

  private:
    Game& g;
};

} // namespace horomoa
