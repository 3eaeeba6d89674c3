// A landed fish: its experience and the best five at once, the catch line
// and the cooler after keep or release, and the hidden corner's three boxes.
#include <gtest/gtest.h>

#include "fishing/kavro.h"
#include "game_play.h"
#include "shell/game.h"

using forms::Color;
using horomoa::kavro;

namespace {

// On the first breakwater, a fish just reeled in: the reel lands it with the
// first half of LandFish and puts the screen back to rest (cast cycle).
struct LandingPlay : Play {
    // The extra script lines run after the outing has begun, so they already find the fishing
    // screen loaded.
    explicit LandingPlay(const std::string& more = "")
        : Play(ExperiencedPlayer + "menu GAME kavro_LOAD TS1\n" + more) {}
    void fish(const char* name, double size, double span, double points) {
        step([this, name, size, span, points] {
            s.FishName = name;
            s.FishSize = size;
            s.FishSpan = span;
            // The span is the distance from the fish's size to its maximum: size 35 and span 10
            // give 45.
            s.FishMax = size + span;
            s.FishPoints = points;
            s.BaitName = "ｺﾞｶｲ";
            s.RoundStage = 5;
        });
    }
    // The order matters. LandFish comes first, while the fish is still on; the stage, reel count
    // and sky flag follow, and Form_Load comes last so that it finds them already set.
    void landed() {
        step([this] {
            k().LandFish();
            s.RoundStage = 0;
            s.ReelCount = 1;
            s.KeepSky = 1;
            k().Form_Load();
        });
    }
};

// The sizes sit on both sides of each limit: below 30 a catch earns 1 point, from 30 it earns 2,
// from 40 it earns 4 and from 50 it earns 7. Starting from 2 points, a fish of 50 therefore ends
// at 9.
TEST(Landing, ExperienceGrowsBySize) {
    const std::pair<double, int> sizes[] = {{0, 1},  {29, 1}, {30, 2}, {39, 2},
                                            {40, 4}, {49, 4}, {50, 7}};
    for (auto [size, points] : sizes) {
        SCOPED_TRACE(size);
        // The final check adds to a starting value of 2, so that value is checked here before
        // anything is landed.
        LandingPlay p("expect state.CatchPoints = 2\n");
        p.fish(size == 0 ? "ﾋﾄﾃﾞ(外道)" : "ｸﾛﾀﾞｲ", size, size == 0 ? 0 : 10, 3);
        p.step([&] { p.k().Image3.Top = 550; }); // still up from refused reel turns
        p.landed();
        // The score is the same for every size at this point: landing adds experience only, and
        // the score waits for the keep.
        p.script("expect front KAVROTSUTTA\n"
                 "expect state.CatchDialogState = 1\n"
                 "expect state.Score = 2\n"
                 "expect kavro.Image3.Top = 50000\n");
        p.go();
        EXPECT_EQ(p.s.CatchPoints.num(), 2 + points);
    }
}

// A fish goes in below all entries of its own size, the later ones move down and the fifth drops
// out. A 40 against 50, 40, 30, 20, 10 takes place 3 and pushes out the 10. A 10 would come after
// place 5, so the list stays as it is.
TEST(Landing, TheBestFiveTakeTheFishBelowEveryEqualOne) {
    using List = std::vector<std::pair<std::string, double>>;
    const List full = {{"A", 50}, {"B", 40}, {"C", 30}, {"D", 20}, {"E", 10}};
    struct Case {
        const char* what;
        List before;
        double size;
        List after;
    };
    const Case cases[] = {
        {"into an empty list", {}, 35, {{"F", 35}, {"", 0}, {"", 0}, {"", 0}, {"", 0}}},
        {"larger than all", full, 60, {{"F", 60}, {"A", 50}, {"B", 40}, {"C", 30}, {"D", 20}}},
        {"between two", full, 45, {{"A", 50}, {"F", 45}, {"B", 40}, {"C", 30}, {"D", 20}}},
        {"as large as place 2", full, 40, {{"A", 50}, {"B", 40}, {"F", 40}, {"C", 30}, {"D", 20}}},
        {"into place 5", full, 15, {{"A", 50}, {"B", 40}, {"C", 30}, {"D", 20}, {"F", 15}}},
        {"as large as place 5", full, 10, full},
        {"smaller than all", full, 5, full},
        {"junk into an empty list", {}, 0, {{"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LandingPlay p;
        p.step([&] {
            // The registration's empty list: no names and sizes of 0.
            for (int k = 1; k <= 5; ++k) {
                // The vector counts from 0 and the ranking from 1. Places beyond the end of the
                // vector are written as empty, so nothing of an earlier list remains.
                bool set = k <= static_cast<int>(c.before.size());
                p.s.RankName(k) = set ? c.before[k - 1].first : "";
                p.s.RankSize(k) = set ? c.before[k - 1].second : 0;
            }
        });
        p.fish("F", c.size, 10, 1);
        p.landed();
        p.go();
        List got;
        for (int k = 1; k <= 5; ++k)
            got.emplace_back(p.s.RankName(k).text(), p.s.RankSize(k).num());
        EXPECT_EQ(got, c.after);
    }
}

// The answer on the catch display, and what the fishing screen makes of it
// once it is in front again.
struct Answer {
    const char* what;
    const char* name;
    double size, span;
    const char* button;
    const char* line; // the newest row, replacing "釣りました!!"
    // True when the fish must end up in the cooler; it decides which of the count, score and fish
    // field values are expected.
    bool stored;
};

// Command1 keeps the catch and Command2 releases it. The catch line reads the same for both, and a
// catch of size 0 is written without a length.
const Answer Answers[] = {
    {"a kept fish", "ｸﾛﾀﾞｲ", 35, 10, "Command1", "35cmのｸﾛﾀﾞｲ を釣りました!", true},
    {"a released fish", "ｸﾛﾀﾞｲ", 35, 10, "Command2", "35cmのｸﾛﾀﾞｲ を釣りました!", false},
    {"a kept junk catch", "ﾋﾄﾃﾞ(外道)", 0, 0, "Command1", "ﾋﾄﾃﾞ(外道) を釣りました!", true},
};

TEST(Landing, TheAnswerWritesTheCatchLineFillsTheCoolerAndShowsIt) {
    for (const Answer& a : Answers) {
        SCOPED_TRACE(a.what);
        LandingPlay p("menu KAVROOPTION LOGOUT\n");
        p.fish(a.name, a.size, a.span, 10);
        // The newest row is there to be replaced by the answer. The cooler starts with one fish at
        // index 0, so a kept one must land at index 1, which Label2 and Label7 show.
        p.step([&] {
            p.k().Panel.Post("釣りました!!", horomoa::MsgColour::Yellow);
            p.s.CatchCount = 1;
            p.s.CatchNames(0) = "ﾒﾊﾞﾙ";
            p.s.CatchSizes(0) = 18;
        });
        p.landed();
        std::string log, row5;
        double score = 0;
        // These values are taken after the landing and before the answer. If the catch line were
        // posted instead of replacing the newest row, the row above it would change.
        p.step([&] {
            log = p.s.MessageLog.text();
            row5 = p.k().Text9.Text.str();
            score = p.s.Score.num();
        });
        p.script(std::string("click KAVROTSUTTA.") + a.button + "\n" +
                 "expect modal Form2\n"
                 // Unloaded from inside its own button's click.
                 "expect unloaded KAVROTSUTTA\n"
                 "expect state.CatchDialogState = 0\n"
                 "expect kavro.Text10.Text = " +
                 a.line +
                 "\n"
                 "expect kavro.Text10.ForeColor = 255,255,0\n"
                 // The rest of the cycle waits for the cooler.
                 "expect state.BaitName = ｺﾞｶｲ\n"
                 "expect Form2.Label1.Caption = ﾒﾊﾞﾙ\n" +
                 (a.stored ? std::string("expect Form2.Label2.Caption = ") + a.name +
                                 "\nexpect Form2.Label7.Caption = " + forms::Value(a.size).text() +
                                 "cm\n"
                           : std::string("expect Form2.Label2.Caption =\n")) +
                 "click Form2.Command1\n"
                 "expect unloaded Form2\n"
                 "expect state.BaitName =\n"
                 "expect state.RoundStage = 0\n");
        p.go();
        horomoa::GameState& s = p.s;
        EXPECT_EQ(p.k().Text9.Text.str(), row5);
        EXPECT_EQ(s.MessageLog.text(), log) << "the replaced row never scrolls out";
        EXPECT_NE(s.MessageLogFull.text().find(a.line), std::string::npos);
        // A kept fish of 35 with 10 points adds 350 to the score, while kept junk of size 0 fills
        // a place and adds 0.
        EXPECT_EQ(s.CatchCount.num(), a.stored ? 2 : 1);
        EXPECT_EQ(s.CatchNames(1).text(), a.stored ? a.name : "");
        EXPECT_EQ(s.Score.num(), score + (a.stored ? 10 * a.size : 0));
        // Keeping clears the name, span, maximum and points but leaves the size standing;
        // releasing leaves all five.
        EXPECT_EQ(s.FishSize.num(), a.size);
        EXPECT_EQ(s.FishName.text(), a.stored ? "" : a.name);
        EXPECT_EQ(s.FishSpan.num(), a.stored ? 0 : a.span);
        EXPECT_EQ(s.FishMax.num(), a.stored ? 0 : a.size + a.span);
        EXPECT_EQ(s.FishPoints.num(), a.stored ? 0 : 10);
    }
}

// With five fish inside, a keep stores nothing and adds no score, but it still writes the catch
// line, counts the fish as kept and clears the fish fields.
TEST(Landing, AFullCoolerTakesNoSixthFishButTheRestOfTheKeepRuns) {
    LandingPlay p;
    p.step([&] {
        p.s.CatchCount = 5;
        // The sizes run from 20 to 24, so the 24cm expected in Label10 is the fifth fish and
        // proves that it was not overwritten.
        for (int i = 0; i < 5; ++i) {
            p.s.CatchNames(i) = "ﾒﾊﾞﾙ";
            p.s.CatchSizes(i) = 20 + i;
        }
    });
    p.fish("ｸﾛﾀﾞｲ", 35, 10, 10);
    p.landed();
    double score = 0;
    p.step([&] { score = p.s.Score.num(); });
    p.script("click KAVROTSUTTA.Command1\n"
             "expect modal Form2\n"
             "expect kavro.Text10.Text = 35cmのｸﾛﾀﾞｲ を釣りました!\n"
             "expect Form2.Label10.Caption = 24cm\n"
             // Full: the OK gives the evaluation.
             "click Form2.Command1\n"
             "click Form2.Command2\nexpect modal KAVROOPENFILE\nclick KAVROOPENFILE.Command2\n"
             "expect unloaded Form2\n");
    p.go();
    horomoa::GameState& s = p.s;
    EXPECT_EQ(s.Score.num(), score);
    // The count goes on to 6 although only five fish are stored, so it can't be used as an index
    // without a check.
    EXPECT_EQ(s.CatchCount.num(), 6);
    EXPECT_EQ(s.CatchNames(4).text(), "ﾒﾊﾞﾙ");
    EXPECT_EQ(s.FishName.text(), "");
    EXPECT_EQ(s.FishPoints.num(), 0);
    EXPECT_EQ(s.FishKept.num(), 1);
}

// A CatchDialogState of 1 means that the display still waits for its answer. Asking then returns
// true and brings it to the front; with the state at 2 the same question returns false.
TEST(Landing, AWaitingCatchDisplayComesBackToTheFront) {
    LandingPlay p;
    p.fish("ｸﾛﾀﾞｲ", 35, 10, 10);
    p.landed();
    bool waiting = false;
    // The three ok lines answer the boxes that the corner click opens, which come up even while
    // the catch display waits.
    p.script("expect front KAVROTSUTTA\n"
             // The fishing screen's corner that the catch display leaves free.
             "click kavro.Image1 125 60\n"
             "expect front KAVROTSUTTA\n"
             "ok\nok\nok\n");
    // The cast and the reel ask this first.
    p.step([&] { waiting = p.k().CatchDisplayWaiting(); });
    // FishCaught is still 1, so bringing the display back does not count the same fish again.
    p.script("expect front KAVROTSUTTA\n"
             "expect state.FishCaught = 1\n"
             "set state.CatchDialogState = 2\n");
    // This check has to sit inside the step, because the state becomes 2 only while the script
    // runs.
    p.step([&] { EXPECT_FALSE(p.k().CatchDisplayWaiting()); });
    p.go();
    EXPECT_TRUE(waiting);
}

TEST(Landing, TheCastAndTheReelWaitForTheCatchDisplaysAnswer) {
    LandingPlay p;
    p.fish("ｸﾛﾀﾞｲ", 35, 10, 10);
    p.landed();
    // The two click handlers are called directly, one after the other, and each must turn back
    // before it changes anything. Stage 0 and reel count 1 are just what landed() left.
    p.step([&] {
        p.k().Picture11_Click();
        p.k().Picture1_Click();
    });
    // Nothing cast, nothing reeled, no sound: the display only comes back.
    p.script("expect front KAVROTSUTTA\n"
             "expect state.RoundStage = 0\n"
             "expect state.ReelCount = 1\n"
             "expect kavro.Picture2.Top = 50000\n"
             "expect kavro.Picture3.Top = 50000\n"
             "expect state.CatchDialogState = 1\n");
    p.go();
}

TEST(Landing, TheCornerShowsTheBestFiveTheVisitsAndTheCounters) {
    // The name is quoted to keep its trailing blanks, which the first box shows before the 45.
    // Places 3 to 5 have size 0 and give empty rows. The 9 in SpotVisits(5) appears in no box. The
    // counters are joined without separators: 12 hits, 0 early and 3 missed strikes read 1203, and
    // 7 caught, 5 kept and 2 released read 752.
    LandingPlay p("set state.RankName(1) = \"ｸﾛﾀﾞｲ    \"\n"
                  "set state.RankSize(1) = 45\n"
                  "set state.RankName(2) = ﾒﾊﾞﾙ\n"
                  "set state.RankSize(2) = 30\n"
                  "set state.SpotVisits(2) = 4\n"
                  "set state.SpotVisits(3) = 2\n"
                  "set state.SpotVisits(5) = 9\n"
                  "set state.Hits = 12\n"
                  "set state.EarlyStrikes = 0\n"
                  "set state.MissedStrikes = 3\n"
                  "set state.LostFish = 1\n"
                  "set state.FishCaught = 7\n"
                  "set state.FishKept = 5\n"
                  "set state.FishReleased = 2\n"
                  "click kavro.Image1\n"
                  "expect msgbox ｸﾛﾀﾞｲ    45\\rﾒﾊﾞﾙ30\\r\\r\\r | ﾗﾝｷﾝｸﾞ\n"
                  "ok\n"
                  "expect msgbox 堤防1\\r磯4\\r沖\\r入食2 | ホロモア２\n"
                  "ok\n"
                  "expect msgbox 1203\\r1\\r752 | ホロモア２\n"
                  "ok\n");
    p.go();
    for (const forms::MessageBox& box : p.h.host.records.boxes)
        EXPECT_FALSE(box.critical) << box.text;
}

} // namespace
