// horomoa2: the game on the desktop.
#include "desktop/sdl_host.h"
#include "forms/headless/runner.h"
#include "shell/game.h"

int main() {
    desktop::SdlHost host;
    forms::Application app(host);
    app.setProgramFolder(forms::executableFolder());
    host.attach(app);
    horomoa::Game game(app);
    app.run(game.kavrostart);
    return 0;
}
