#include "shell/game.h"

#include "shell/kavroMDI.h"
#include "shell/kavrostart.h"
#include "shell/kavrov.h"

namespace horomoa {

Game::Game(forms::Application& app)
    : app(app), kavrostart(app, "kavrostart", *this), kavroMDI(app, "kavroMDI", *this),
      kavrov(app, "kavrov", *this) {}

Game::~Game() = default;

void Game::MsgPutAwayTackle() {
    app.MsgBox("道具をしまって下さい。", forms::vbCritical, CautionTitle);
}

} // namespace horomoa
