#pragma once
// One run of the game from its splash, for the game's own suites: script
// lines and test steps queue in the order given, then go() plays them.
#include <functional>
#include <string>

#include "fishing/kavro.h"
#include "harness.h"
#include "shell/game.h"
#include "shell/kavroMDI.h"

struct Play {
    Harness<horomoa::Game> h;
    horomoa::Game& g = h.program;
    horomoa::GameState& s = g.state;
    // Past the splash by default.
    explicit Play(const std::string& start = "advance 4000\n") { h.script.loadText(start); }
    Play& script(const std::string& text) {
        h.script.loadText(text);
        return *this;
    }
    Play& step(std::function<void()> fn) {
        h.host.push(std::move(fn));
        return *this;
    }
    void go() {
        h.script.run(g.kavrostart);
        EXPECT_EQ(h.script.failed(), 0) << h.out.str();
    }
    horomoa::kavroMDI& mdi() { return *g.kavroMDI; }
    horomoa::kavro& k() { return *g.kavro; }
};

// A registered player with every place open.
inline const std::string ExperiencedPlayer =
    "advance 4000\nset state.PlayerName = 太郎\nset state.Experience = 50\n";
