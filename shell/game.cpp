/*
 * Builds the slots through which the forms reach each other and shows the shared tackle warning.
 * The form headers are included here because game.h only declares those classes.
 */
#include "shell/game.h"

#include "catch/Form2.h"
#include "catch/KAVROTSUTTA.h"
#include "fishing/KAVROESA.h"
#include "fishing/kavro.h"
#include "records/Form1.h"
#include "records/Form3.h"
#include "records/KAVROOPENFILE.h"
#include "shell/kavroMDI.h"
#include "shell/kavrostart.h"
#include "shell/kavrov.h"

namespace horomoa {

// The state is declared before the slots, so it already exists when they receive this Game.
Game::Game(forms::Application& app)
    : app(app), kavrostart(app, "kavrostart", *this), kavroMDI(app, "kavroMDI", *this),
      kavrov(app, "kavrov", *this), kavro(app, "kavro", *this), Form1(app, "Form1", *this),
      KAVROESA(app, "KAVROESA", *this), KAVROTSUTTA(app, "KAVROTSUTTA", *this),
      Form2(app, "Form2", *this), KAVROOPENFILE(app, "KAVROOPENFILE", *this),
      Form3(app, "Form3", *this) {}

Game::~Game() = default;

void Game::MsgPutAwayTackle() {
    app.MsgBox("道具をしまって下さい。", forms::vbCritical, CautionTitle);
}

} // namespace horomoa
