// harden-probe FOLDER: the game on the SDL host (SDL's dummy video and audio
// drivers) with FOLDER as its program folder, through everything that loads a
// run-time file on the desktop: the splash and its icon, the main window and
// its icon, a sound, an outing (its pictures and its music, played for a
// moment) and the help viewer. Exits 0 when the game went on to the end; the
// damage tests run it once per damaged file and time it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "desktop/sdl_host.h"
#include "fishing/kavro.h"
#include "shell/game.h"
#include "shell/kavroMDI.h"
#include "shell/kavrostart.h"
#include "shell/sound.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Sound through SDL's dummy device unless the caller names another.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    try {
        desktop::SdlHost host(desktop::SdlHost::Options{.scale = 2});
        forms::Application app(host);
        app.setProgramFolder(argv[1]);
        host.attach(app);
        horomoa::Game game(app);

        game.kavrostart.Show();
        host.refresh(app);
        game.kavroMDI.Show(); // its Load unloads the splash
        host.refresh(app);
        horomoa::kavroMDI& mdi = *game.kavroMDI;

        horomoa::PlaySoundEffect(game, horomoa::Wav::Push);
        SDL_Delay(50);

        game.state.PlayerName = "釣太郎";
        app.forceDraws({2});
        app.openMenu(mdi.GAME);
        app.openMenu(mdi.kavro_LOAD);
        app.chooseMenu(mdi.TS1);
        host.refresh(app);
        if (!game.kavro.loaded()) throw std::runtime_error("the outing did not start");
        SDL_Delay(150); // the music plays meanwhile
        horomoa::MusicPlaying(game);

        app.openMenu(mdi.sonota);
        app.chooseMenu(mdi.MOKUJI);
        host.refresh(app);
        if (!host.helpViewerWindow()) throw std::runtime_error("no help viewer");
        horomoa::StopMusic(game);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
