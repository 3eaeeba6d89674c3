// The File menu: which places it offers, what a place start writes, the
// refusals, and putting the tackle away. Driven through the menus as a player
// would; the handlers' own checks, which the menu never lets a player reach,
// are called directly.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "fishing/kavro.h"
#include "game_play.h"
#include "shell/game.h"
#include "shell/kavroMDI.h"

using forms::Value;
using horomoa::Game;
using horomoa::GameState;

namespace {

// One run of the game from its splash; the steps queue in the order given.

// The items' Enabled states as a row of 1 and 0.
std::string enabled(std::initializer_list<const forms::MenuItem*> items) {
    // One character for each item, in the order the caller lists them, so an expected string is
    // read by position: with the first item on and the second off the result is "10".
    std::string out;
    for (const forms::MenuItem* m : items)
        out += m->Enabled ? '1' : '0';
    return out;
}

// Every case gets a fresh game, so no name or experience carries over from the row before. The
// states are read once the run is over, with the File menu opened after the name and experience
// were set.
TEST(FileMenu, OffersThePlacesByNameAndExperience) {
    struct Case {
        const char* name;
        std::optional<int> experience; // nothing: never set, as at start-up
        // kavro_LOAD TS2 ISOZURI IS2 OKIZURI IRE, then TOLOKU KAVOP kavroend
        const char* places;
        // The same "110" in every row: registering and opening a player file need neither name nor
        // experience, and putting the tackle away needs an outing, which no case starts.
        const char* others;
    };
    // The rows stand on both sides of each threshold. Reading the six columns, 10 adds ISOZURI, 20
    // TS2, 30 OKIZURI, 40 IS2 and 50 IRE, so the items do not come on from left to right. A
    // missing name switches off only kavro_LOAD: with 50 and no name the row is "011111".
    const Case cases[] = {
        {"", std::nullopt, "000000", "110"},
        {"", 50, "011111", "110"},
        {"太郎", std::nullopt, "100000", "110"},
        {"太郎", 0, "100000", "110"},
        {"太郎", 9, "100000", "110"},
        {"太郎", 10, "101000", "110"},
        {"太郎", 19, "101000", "110"},
        {"太郎", 20, "111000", "110"},
        {"太郎", 29, "111000", "110"},
        {"太郎", 30, "111010", "110"},
        {"太郎", 39, "111010", "110"},
        {"太郎", 40, "111110", "110"},
        {"太郎", 49, "111110", "110"},
        {"太郎", 50, "111111", "110"},
        {"   ", 30, "111010", "110"}, // a name of blanks is a name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "' experience " +
                     (c.experience ? std::to_string(*c.experience) : "empty"));
        Play r;
        r.step([&] {
            r.s.PlayerName = c.name;
            // Left unassigned when the case has no value, because an experience never set is a
            // case of its own beside the stored 0.
            if (c.experience) r.s.Experience = *c.experience;
        });
        r.script("menu GAME\n");
        r.go();
        auto& m = r.mdi();
        EXPECT_EQ(enabled({&m.kavro_LOAD, &m.TS2, &m.ISOZURI, &m.IS2, &m.OKIZURI, &m.IRE}),
                  c.places);
        EXPECT_EQ(enabled({&m.TOLOKU, &m.KAVOP, &m.kavroend}), c.others);
        // The first items of the submenus are gated only by their submenus.
        EXPECT_TRUE(m.TS1.Enabled);
        EXPECT_TRUE(m.IS1.Enabled);
    }
}

// Both snapshots list the same eight items, and the two strings must be opposites at each
// position: "00000011" during the outing, "11111100" after it.
TEST(FileMenu, DuringAnOutingOffersOnlyThePutAwayAndAfterItTheReverse) {
    Play r;
    std::string during, after;
    r.script("set state.PlayerName = 太郎\nset state.Experience = 50\n"
             "menu GAME kavro_LOAD TS1\nmenu GAME\n");
    // The items are read inside a step because the same objects change again later in the script;
    // after go() only the last states would be left. The bare "menu GAME" queued just before opens
    // the menu once more with the outing running.
    r.step([&] {
        auto& m = r.mdi();
        during = enabled({&m.kavro_LOAD, &m.ISOZURI, &m.OKIZURI, &m.IRE, &m.TOLOKU, &m.KAVOP,
                          &m.kavroend, &m.hghgj});
    });
    r.script("menu GAME kavroend\nmenu GAME\n");
    r.step([&] {
        auto& m = r.mdi();
        after = enabled({&m.kavro_LOAD, &m.ISOZURI, &m.OKIZURI, &m.IRE, &m.TOLOKU, &m.KAVOP,
                         &m.kavroend, &m.hghgj});
    });
    r.go();
    EXPECT_EQ(during, "00000011");
    EXPECT_EQ(after, "11111100");
}

struct PlaceCase {
    const char* path; // menu items below GAME
    // Compared as text with the stored code and also turned into a number to find the visit
    // counter that must have grown, so it has to be a number from 1 to 6.
    const char* spot;
    int biteInterval0;
    int catchPoints; // as found after the start; 9 is what the player had
    int sinkTime;
};

// The codes do not follow the order of the menu: TS1 is 1 but TS2 is 5. IRE is the one place whose
// start leaves the catch points alone; the others overwrite them with 2 or 4.
const PlaceCase Places[] = {
    {"kavro_LOAD TS1", "1", 650, 2, 4000}, {"kavro_LOAD TS2", "5", 650, 2, 4000},
    {"ISOZURI IS1", "2", 650, 4, 5000},    {"ISOZURI IS2", "6", 650, 4, 5000},
    {"OKIZURI", "4", 650, 4, 7000},        {"IRE", "3", 100, 9, 5000},
};

TEST(FileMenu, APlaceStartWritesItsPlaceAndTimingCountsTheVisitAndOpensTheScreen) {
    for (const PlaceCase& c : Places) {
        SCOPED_TRACE(c.path);
        Play r;
        r.script("set state.PlayerName = 太郎\nset state.Experience = 50\n"
                 "set state.CatchPoints = 9\n");
        // Every counter starts at 2 so that the start has to add to what is there. For spot "5"
        // the fifth must become 3 and the other five stay 2; from empty counters, a start that
        // merely wrote 1 would pass as well.
        r.step([&] {
            for (int k = 1; k <= 6; ++k)
                r.s.SpotVisits(k) = 2;
        });
        r.script(std::string("menu GAME ") + c.path + "\nexpect front kavro\n");
        r.go();
        EXPECT_EQ(r.s.SpotCode.text(), c.spot);
        // The type is checked besides the characters: the code has to be stored as text, not as a
        // number.
        EXPECT_TRUE(r.s.SpotCode.isText());
        EXPECT_EQ(r.s.BiteInterval0.num(), c.biteInterval0);
        EXPECT_EQ(r.s.CatchPoints.num(), c.catchPoints);
        EXPECT_EQ(r.s.SinkTime.num(), c.sinkTime);
        EXPECT_EQ(r.s.Score.num(), 1);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(r.s.SpotVisits(k).num(), k == std::stoi(c.spot) ? 3 : 2) << "place " << k;
        auto& m = r.mdi();
        // No menu is opened after the start, so these are the states the start itself left.
        EXPECT_EQ(enabled({&m.KAVKAIWA, &m.TOPTION, &m.HIKIMSG, &m.hghgj}), "0001");
    }
}

// Every refusal shows its box and leaves the game exactly as it was.
TEST(FileMenu, ARefusedPlaceStartChangesNothing) {
    using Handler = void (horomoa::kavroMDI::*)();
    struct Case {
        const char* what;
        const char* name;
        int experience;
        Handler handler;
        const char* box;
    };
    // Each row fails one condition only. 30 and 50 are just enough for the two places, so the
    // missing name must be the cause; 29 and 49 are one short with the name given.
    const Case cases[] = {
        {"offshore without a name", "", 30, &horomoa::kavroMDI::OKIZURI_Click,
         "ﾌﾟﾚｲﾔｰの名前を登録して下さい。"},
        {"feeding without a name", "", 50, &horomoa::kavroMDI::IRE_Click,
         "ﾌﾟﾚｲﾔｰの名前を登録して下さい。"},
        {"offshore at 29", "太郎", 29, &horomoa::kavroMDI::OKIZURI_Click, "経験値が足りません。"},
        {"feeding at 49", "太郎", 49, &horomoa::kavroMDI::IRE_Click, "経験値が足りません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play r;
        r.step([&] {
            r.s.PlayerName = c.name;
            r.s.Experience = c.experience;
            r.s.CatchPoints = 9;
        });
        // Called directly because the menu keeps OKIZURI disabled at 29 and IRE at 49, so a script
        // could not get as far as the handler's own check.
        r.step([&] { (r.mdi().*c.handler)(); });
        // The box raised by the step before has to be answered before the script can go on; the
        // menu opened after it brings the File items up to date for the checks below.
        r.script(std::string("expect msgbox ") + c.box + " | 注意 | critical\nok\nmenu GAME\n");
        r.go();
        EXPECT_EQ(r.s.SpotCode.text(), "");
        // Empty, and not merely 0: a start that went through would have written 1 here.
        EXPECT_TRUE(r.s.Score.isEmpty());
        EXPECT_EQ(r.s.CatchPoints.num(), 9);
        EXPECT_TRUE(r.s.SinkTime.isEmpty());
        for (int k = 1; k <= 6; ++k)
            EXPECT_TRUE(r.s.SpotVisits(k).isEmpty());
        EXPECT_FALSE(r.g.kavro.loaded());
        auto& m = r.mdi();
        // Options open, cooler closed: the next File menu still sees no outing.
        EXPECT_EQ(enabled({&m.KAVKAIWA, &m.TOPTION, &m.HIKIMSG, &m.hghgj, &m.TOLOKU, &m.KAVOP,
                           &m.kavroend}),
                  "1110110");
    }
}

// With experience 50 both items are enabled even without a name, so here the refusal is within a
// player's reach. The last line of the script, with nothing after the equals sign, expects an
// empty code.
TEST(FileMenu, ThePlayerIsToldTheNameIsMissingThroughTheMenu) {
    Play r;
    r.script("set state.Experience = 50\n"
             "menu GAME OKIZURI\n"
             "expect msgbox ﾌﾟﾚｲﾔｰの名前を登録して下さい。 | 注意 | critical\nok\n"
             "menu GAME IRE\n"
             "expect msgbox ﾌﾟﾚｲﾔｰの名前を登録して下さい。 | 注意 | critical\nok\n"
             "expect unloaded kavro\n"
             "expect state.SpotCode = \n");
    r.go();
}

TEST(FileMenu, EveryPlaceItemRefusesWhileAnOutingRuns) {
    using Handler = void (horomoa::kavroMDI::*)();
    // The menu disables these items during an outing, so the handlers are called directly.
    // IS2_Click is among them although the outing already runs at that place: a second start there
    // would leave the code at 6 and show only in the visit count.
    const Handler handlers[] = {
        &horomoa::kavroMDI::TS1_Click,     &horomoa::kavroMDI::TS2_Click,
        &horomoa::kavroMDI::IS1_Click,     &horomoa::kavroMDI::IS2_Click,
        &horomoa::kavroMDI::OKIZURI_Click, &horomoa::kavroMDI::IRE_Click,
        &horomoa::kavroMDI::TOLOKU_Click,
    };
    for (Handler handler : handlers) {
        Play r;
        r.script("set state.PlayerName = 太郎\nset state.Experience = 50\n"
                 "menu GAME ISOZURI IS2\n" // the place the outing runs at
                 "menu GAME\n");
        r.step([&] { (r.mdi().*handler)(); });
        r.script("expect msgbox ｹﾞｰﾑ開始前のみ有効 | 注意 | critical\nok\n");
        r.go();
        EXPECT_EQ(r.s.SpotCode.text(), "6");
        EXPECT_EQ(r.s.Score.num(), 1);
        EXPECT_EQ(r.s.SpotVisits(6).num(), 1);
        // TOLOKU_Click would open this form rather than start a place, so its refusal shows here.
        EXPECT_FALSE(r.g.Form1.loaded());
    }
}

TEST(FileMenu, PuttingTheTackleAwayEndsTheOutingAndUnloadsTheScreen) {
    Play r;
    r.script("set state.PlayerName = 太郎\nset state.Experience = 50\n"
             "menu GAME OKIZURI\n"
             "expect front kavro\n");
    r.step([&] {
        GameState& s = r.s;
        // Filled with 3 so that the zeros checked afterwards can only come from the putting away,
        // not from variables that were never touched.
        for (forms::Var* v :
             {&s.RoundStage, &s.CatchCount, &s.ClockTicks, &s.BaitFormOpened, &s.ShakePhase,
              &s.ViewState, &s.BiteShown, &s.StrikeMiss, &s.KeepSky, &s.TackleAway,
              &s.BottomFirstReel, &s.PullStrength, &s.ReelCount, &s.Nibbling, &s.BaitChosen})
            *v = 3;
        s.ShoreKind = 1;
        s.BaitName = "ｲﾜｼ";
        s.Score = 120;
        s.CatchPoints = 11;
        s.TimeSetting = 180; // as a loaded player file may leave it
        s.FishName = "ｻﾒ";
        s.TotalScore = 500;
        for (int k = 0; k <= 4; ++k) {
            s.CatchNames(k) = "ﾒﾊﾞﾙ";
            s.CatchSizes(k) = 20 + k;
        }
        // Marks all the music recorded up to now as seen, so that the two music lines of the next
        // script judge only what the putting away does: one close, and nothing after it.
        r.h.host.checked.music = r.h.host.records.music.size();
    });
    r.script("menu GAME kavroend\n"
             "expect music close MyID\n"
             "expect nomusic\n"
             "expect unloaded kavro\n");
    r.go();
    GameState& s = r.s;
    // A cleared counter must hold a written 0; isNumber() rules out one that was left empty or set
    // to an empty text.
    for (forms::Var* v :
         {&s.RoundStage, &s.CatchCount, &s.ShoreKind, &s.OffshoreFlag, &s.ClockTicks, &s.Score,
          &s.BaitFormOpened, &s.ShakePhase, &s.ViewState, &s.BiteShown, &s.StrikeMiss, &s.KeepSky,
          &s.TackleAway, &s.BottomFirstReel, &s.PullStrength, &s.ReelCount, &s.Nibbling,
          &s.BaitChosen}) {
        EXPECT_TRUE(v->isNumber());
        EXPECT_EQ(v->num(), 0);
    }
    EXPECT_EQ(s.NewSession.num(), 1);
    EXPECT_EQ(s.SpotCode.text(), "");
    EXPECT_EQ(s.BaitName.text(), "");
    // The limit for the next outing is taken over from TimeSetting, which was set to 180 above,
    // and not put back to a fixed value.
    EXPECT_EQ(s.TimeLimit.num(), 180);
    // The five catch slots are cleared to empty text, the sizes too, although they held the
    // numbers 20 to 24 before.
    for (int k = 0; k <= 4; ++k) {
        EXPECT_TRUE(s.CatchNames(k).isText() && s.CatchNames(k).text().empty());
        EXPECT_TRUE(s.CatchSizes(k).isText() && s.CatchSizes(k).text().empty()) << k;
    }
    // Left as they were: the experience of the outing, the catch, the record.
    EXPECT_EQ(s.CatchPoints.num(), 11);
    EXPECT_EQ(s.FishName.text(), "ｻﾒ");
    EXPECT_EQ(s.TotalScore.num(), 500);
    auto& m = r.mdi();
    // The File menu is not opened again after the putting away, so it must have switched these
    // items itself.
    EXPECT_EQ(enabled({&m.TOLOKU, &m.KAVOP, &m.KAVKAIWA, &m.TOPTION, &m.HIKIMSG, &m.hghgj}),
              "111110");
}

// The name typed into the box was never registered, so closing the box has to drop 太郎 and keep 花子.
TEST(FileMenu, OpeningAPlayerFileClosesTheRegistrationBoxWithoutAName) {
    Play r;
    r.script("set state.PlayerName = 花子\n"
             "menu GAME TOLOKU\n"
             "type Form1.Text1 太郎\n"
             "menu GAME KAVOP\n"
             "expect unloaded Form1\n"
             "expect state.PlayerName = 花子\n"
             "expect state.FileDialogMode = 1\n"
             "expect front KAVROOPENFILE\n"
             "click KAVROOPENFILE.Command2\n");
    r.go();
}

TEST(FileMenu, OpeningAPlayerFileDuringAnOutingClosesTheBoxAndRefuses) {
    Play r;
    r.script("set state.PlayerName = 花子\n"
             "menu GAME TOLOKU\n"
             "type Form1.Text1 太郎\n"
             "menu GAME kavro_LOAD TS1\n"
             "expect loaded Form1\n");
    // Called directly because KAVOP is disabled while an outing runs. The box is closed even
    // though the opening is refused, and the dialog mode stays unset where an accepted opening
    // makes it 1.
    r.step([&] { r.mdi().KAVOP_Click(); });
    r.script("expect msgbox ｹﾞｰﾑ開始前のみ有効 | 注意 | critical\nok\n"
             "expect unloaded Form1\n"
             "expect state.PlayerName = 花子\n"
             "expect state.FileDialogMode = \n");
    r.go();
}

} // namespace
