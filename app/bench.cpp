// Frame draw times of the desktop renderer on the game's busiest screen, the
// fishing screen, drawn at scale 2. Run it by hand; with a display it also
// times real windows.
//   horomoa2-bench [rounds]
// With a display, the whole desktop game through an outing with a fight of
// SECONDS (30 unless told), its CPU charged with that of the X server PID:
//   horomoa2-bench --outing [SECONDS] [--x-server PID]
// (HOROMOA2_BENCH_TRACE=1 prints each step of that outing as it is reached.)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/bench_outing.h"
#include "desktop/scene.h"
#include "desktop/sdl_host.h"
#include "desktop/snapshot.h"
#include "fishing/kavro.h"
#include "forms/headless/runner.h"
#include "forms/headless/script.h"
#include "shell/game.h"
#include "shell/kavroMDI.h"
#include "shell/kavrostart.h"

namespace {

using namespace forms;
using Clock = std::chrono::steady_clock;

// Past the splash and into an outing at the first breakwater.
const char* ToTheFishingScreen = "advance 4000\n"
                                 "set state.PlayerName = \"ベンチ\"\n"
                                 "menu GAME kavro_LOAD TS1\n"
                                 "advance 200\n";

// Plays the script lines up to the fishing screen on the headless host. What the script reports
// goes into a local stream that is dropped on return, so a line that failed shows only through the
// check of `kavro` in `main`.
void startOuting(Application& app, HeadlessHost& host, horomoa::Game& game) {
    std::ostringstream out;
    Script script(app, host, game.state, out);
    script.loadText(ToTheFishingScreen);
    script.run(game.kavrostart);
}

// Times in milliseconds. `best` starts far above a real time and `worst` at zero, so the first
// round replaces both.
struct Stat {
    double mean = 0, best = 1e300, worst = 0;
};

// Runs `fn` once a round and hands it the round number, which lets a caller alternate between two
// states. Each round adds its share to the mean, so no division follows: four rounds of 2 ms add
// 0.5 each. `rounds` must be at least 1, or `best` keeps its starting value.
Stat time(int rounds, const std::function<void(int)>& fn) {
    Stat s;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        fn(i);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        s.mean += ms / rounds;
        s.best = std::min(s.best, ms);
        s.worst = std::max(s.worst, ms);
    }
    return s;
}

// A negative `pixels` leaves the count out; zero is a real result and is printed.
void report(const char* what, const Stat& s, long long pixels = -1) {
    std::printf("%-46s mean %8.3f ms  best %8.3f  worst %8.3f", what, s.mean, s.best, s.worst);
    if (pixels >= 0) std::printf("  (%lld px)", pixels);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--outing") {
        int seconds = 30, xServer = 0;
        for (int i = 2; i < argc; ++i) {
            // The fight length is raised to at least 15 seconds, because the player in the outing
            // keeps the last 15 seconds for easing the fish and reeling it in.
            if (std::string(argv[i]) == "--x-server" && i + 1 < argc)
                xServer = std::atoi(argv[++i]);
            else
                seconds = std::max(15, std::atoi(argv[i]));
        }
        return bench::desktopOuting(seconds, xServer);
    }
    // Text that is not a number reads as 0 and becomes 1, which keeps the later divisions by
    // `rounds` valid.
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    // Host, application and game each refer to the one before, so they are declared in this order
    // and destroyed in reverse.
    HeadlessHost host;
    Application app{host};
    app.setProgramFolder(executableFolder());
    horomoa::Game game(app);
    startOuting(app, host, game);
    if (!game.kavro.loaded()) {
        std::fprintf(stderr, "the fishing screen did not open\n");
        return 1;
    }
    FormBase& main = *game.kavroMDI;
    horomoa::kavro& screen = *game.kavro;

    const int scale = 2;
    desktop::Fonts fonts;
    desktop::FrameLayout l = desktop::frameLayout(main, scale, {0, 0});
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, l.outer.w, l.outer.h, 32, SDL_PIXELFORMAT_RGB888);
    // Lists the drawing steps of the whole window, not just of what changed, since `damage`
    // compares two complete lists.
    auto build = [&](desktop::DisplayList& out) {
        out.clear();
        desktop::Painter p(out, fonts, scale);
        p.setClip({0, 0, l.outer.w, l.outer.h});
        desktop::paintWindow(p, app, main, {0, 0}, {});
    };
    std::printf("main window %d x %d pixels at scale %d, %d rounds\n", l.outer.w, l.outer.h, scale,
                rounds);

    // `shown` describes what the surface holds and `next` the frame being made.
    desktop::DisplayList shown, next;
    build(shown);
    desktop::rasterize(shown, surface, {0, 0, l.outer.w, l.outer.h}, fonts); // warm the caches
    std::printf("display list: %zu steps\n", shown.ops.size());

    report("full frame (build + draw everything)",
           time(rounds,
                [&](int) {
                    build(next);
                    desktop::rasterize(next, surface, {0, 0, l.outer.w, l.outer.h}, fonts);
                }),
           static_cast<long long>(l.outer.w) * l.outer.h);

    // Times only the build and the comparison. Both lists come from the same game state, so any
    // damage here means that building is not repeatable.
    report("idle frame (nothing changed)", time(rounds, [&](int) {
               build(next);
               if (!desktop::damage(shown, next).empty()) std::printf("unexpected damage\n");
           }));

    // A picture that cannot be read leaves its entry empty and the run goes on.
    Picture frames[2];
    for (int i = 0; i < 2; ++i) {
        try {
            frames[i] = LoadPicture(app.file("d" + std::to_string(i + 1) + ".qel"));
        } catch (const FileError&) {
        }
    }
    // Shared by the measurements below: `changed` resets it, and each report divides the sum by
    // `rounds` to give the average per frame.
    long long pixels = 0;
    // Times a frame as a partial redraw: make the change, build the list, then draw only the
    // rectangles that differ. Rectangles of 100 x 20 and 50 x 20 add 3000 pixels.
    auto changed = [&](const std::function<void(int)>& change) {
        pixels = 0;
        return time(rounds, [&](int i) {
            change(i);
            build(next);
            for (const desktop::PxRect& r : desktop::damage(shown, next)) {
                desktop::rasterize(next, surface, r, fonts);
                pixels += static_cast<long long>(r.w) * r.h;
            }
            // The surface now matches `next`, so that list becomes the base of the next
            // comparison. Without the swap, later rounds would be compared with a frame no longer
            // on the surface.
            std::swap(shown, next);
        });
    };
    // Puts the fishing view in place before the clock starts. If this moves it, the first water
    // round also redraws the move.
    screen.KAVROTYU.Top = 120;
    // The result is stored before it is reported because `changed` also fills `pixels`. Nested in
    // the call to `report`, it could run after `pixels / rounds` had been read, as C++ does not
    // fix the order of arguments.
    Stat water = changed([&](int i) { screen.Image2.Picture = frames[i % 2]; });
    report("water frame (one image changes)", water, pixels / rounds);
    // The round number makes both texts differ from the round before, so both boxes need drawing
    // each time.
    Stat rows = changed([&](int i) {
        screen.Text10.Text = "ｷﾀｰ!! " + std::to_string(i);
        screen.Text9.Text = "行 " + std::to_string(i);
    });
    report("message rows (two text boxes change)", rows, pixels / rounds);
    // Even rounds show the view and odd rounds park it. Round 0 sets the 120 already there, so the
    // switching starts with round 1.
    Stat scene = changed([&](int i) { screen.KAVROTYU.Top = i % 2 ? ParkedTop : 120; });
    report("scene switch (fishing view in and out)", scene, pixels / rounds);

    // Capped at 20 rounds; each one includes writing the file, over the same path.
    report("snapshot of the screen at scale 1 (BMP)", time(std::min(rounds, 20), [&](int) {
               desktop::snapshot(app, "/tmp/horomoa2-bench.bmp");
           }));
    std::remove("/tmp/horomoa2-bench.bmp");
    SDL_FreeSurface(surface);

    // Real windows, when there is a display to show them on.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        auto t0 = Clock::now();
        desktop::SdlHost sdl(desktop::SdlHost::Options{.scale = 2});
        Application desk{sdl};
        desk.setProgramFolder(executableFolder());
        sdl.attach(desk);
        horomoa::Game g2(desk);
        g2.kavrostart.Show();
        // No event loop runs here, so each frame is asked for directly.
        sdl.refresh(desk);
        double first = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::printf("first frame of the splash on screen (host set-up, window, draw): %.1f ms\n",
                    first);
        // The counters are running totals. This copy, taken after the splash, keeps the first
        // frame out of the averages: 10 ms before and 410 ms after 200 rounds give 2 ms a frame.
        auto before = sdl.stats();
        for (int i = 0; i < rounds; ++i) {
            // The blue part alternates between 128 and 192, so consecutive frames differ.
            g2.kavrostart->Shape1.BorderColor = Color::rgb(0, 0, i % 2 ? 192 : 128);
            sdl.invalidate();
            sdl.refresh(desk);
        }
        auto after = sdl.stats();
        std::printf("a changed frame on screen: draw %.3f ms, present %.3f ms per frame\n",
                    (after.drawMs - before.drawMs) / rounds,
                    (after.presentMs - before.presentMs) / rounds);
    }
    return 0;
}
