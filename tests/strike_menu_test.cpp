// The main window's part in the catch and the cooler: the cooler item, the
// put-away and the close box.
#include <gtest/gtest.h>

#include "fishing/kavro.h"
#include "game_play.h"
#include "shell/game.h"

namespace {

const std::string Outing = ExperiencedPlayer + "menu GAME kavro_LOAD TS1\n";

TEST(CatchMenus, TheCoolerItemShowsTheCoolerModallyAndUnloadsItAfter) {
    Play p(Outing + "set state.CatchNames(0) = ﾒﾊﾞﾙ\n"
                    "set state.CatchSizes(0) = 18\n"
                    "menu Vew hghgj\n"
                    "expect modal Form2\n"
                    "expect Form2.Label1.Caption = ﾒﾊﾞﾙ\n"
                    "click Form2.Command1\n"
                    "expect unloaded Form2\n"
                    "expect front kavro\n"
                    "expect state.TackleAway =\n");
    p.go();
}

TEST(CatchMenus, PuttingTheTackleAwayClosesAWaitingCatchDisplay) {
    Play p(Outing + "set state.FishName = ｸﾛﾀﾞｲ\n"
                    "set state.FishSize = 35\n"
                    "set state.FishSpan = 10\n");
    p.step([&] { p.k().LandFish(); });
    p.script("expect front KAVROTSUTTA\n"
             "menu GAME kavroend\n"
             "expect unloaded KAVROTSUTTA\n"
             "expect unloaded kavro\n"
             "expect state.CatchDialogState = 0\n"
             // What the display has counted stays counted.
             "expect state.FishCaught = 1\n"
             "expect state.SpeciesCount(8) = 1\n"
             "expect front kavroMDI\n"
             // The next outing starts clean: no catch waiting for it.
             "menu GAME kavro_LOAD TS1\n"
             "expect front kavro\n"
             "expect unloaded KAVROTSUTTA\n");
    p.go();
}

TEST(CatchMenus, TheCoolerGoesWithTheMainWindow) {
    Play p(Outing);
    std::size_t music = 0;
    p.step([&] {
        p.g.Form2.Load(); // loaded, not shown
        music = p.h.host.records.music.size();
    });
    p.script("close kavroMDI\n"
             "expect unloaded Form2\n"
             "expect ended\n");
    p.go();
    EXPECT_EQ(std::vector<std::string>(p.h.host.records.music.begin() + music,
                                       p.h.host.records.music.end()),
              std::vector<std::string>{"close MyID"});
}

} // namespace
