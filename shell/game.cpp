#include "shell/game.h"

#include "fishing/kavro.h"
#include "records/Form1.h"
#include "shell/kavroMDI.h"
#include "shell/kavrostart.h"
#include "shell/kavrov.h"

namespace horomoa {

Game::Game(forms::Application& app)
    : app(app), kavrostart(app, "kavrostart", *this), kavroMDI(app, "kavroMDI", *this),
      kavrov(app, "kavrov", *this), kavro(app, "kavro", *this), Form1(app, "Form1", *this) {}

Game::~Game() = default;

void Game::MsgPutAwayTackle() {
    app.MsgBox("道具をしまって下さい。", forms::vbCritical, CautionTitle);
}

} // namespace horomoa
