// horomoa2: the game on the desktop.
#include <exception>
#include <iostream>

#include "desktop/sdl_host.h"
#include "forms/headless/runner.h"
#include "forms/places.h"
#include "shell/game.h"

int main() {
    try {
        // Player files live in the player folder, made at start.
        std::string players = forms::playerFolderFromEnvironment();
        if (!forms::makeFolders(players))
            std::cerr << "horomoa2: cannot make the player folder " << players << "\n";
        desktop::SdlHost host({.playerFolder = players});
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
