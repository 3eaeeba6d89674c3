// horomoa2: the game on the desktop.
#include <exception>
#include <iostream>

#include "desktop/sdl_host.h"
#include "forms/headless/runner.h"
#include "shell/game.h"

int main() {
    try {
        desktop::SdlHost host;
        forms::Application app(host);
        app.setProgramFolder(forms::executableFolder());
        host.attach(app);
        horomoa::Game game(app);
        app.run(game.kavrostart);
    } catch (const std::exception& e) {
        std::cerr << "horomoa2: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
