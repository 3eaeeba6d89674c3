// horomoa2-script: the game on the headless host, driven by a script.
#include "forms/headless/runner.h"
#include "shell/game.h"
#ifdef HOROMOA2_HAVE_DESKTOP
#include "desktop/snapshot.h"
#endif

int main(int argc, char** argv) {
    forms::SnapshotFn snapshot;
#ifdef HOROMOA2_HAVE_DESKTOP
    snapshot = [](forms::Application& app, const std::string& file) {
        return desktop::snapshot(app, file);
    };
#endif
    return forms::runScriptMain(
        argc, argv, [](forms::Application& app) { return std::make_unique<horomoa::Game>(app); },
        snapshot);
}
