// The strike button: a wrong step, an early strike, a miss or a hit, as one
// table over the stage of the cast, what the panel shows and the rolls.
#include <gtest/gtest.h>

#include "fishing/kavro.h"
#include "game_play.h"
#include "shell/game.h"

using forms::Color;
using horomoa::kavro;

namespace {

constexpr Color Red = Color::rgb(255, 0, 0), White = Color::rgb(255, 255, 255),
                Yellow = Color::rgb(255, 255, 0), Magenta = Color::rgb(255, 0, 255);

// A panel row counts as equal only if both its text and its colour match.
struct Row {
    std::string text;
    Color colour;
    bool operator==(const Row&) const = default;
};

// Found by the test library when a comparison fails, so that the message shows the text and colour
// instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Row& r) {
    return o << r.text << " (" << forms::toText(r.colour) << ")";
}

// What one click turned out to be.
enum class Outcome { WrongStep, Early, Hit, Miss, EarlyThenMiss, Nothing };

// One click: the state set before it, the rolls it may draw, and the outcome it must have.
struct StrikeCase {
    const char* what;
    const char* place; // the menu path that starts it
    int stage, nibbling;
    bool coming; // the newest row reads the bite call "★きてます！"
    int strikeMiss, level, pull;
    // The rolls in the order in which the strike takes them; an empty list means that it must not
    // draw at all.
    std::vector<long long> draws;
    Outcome outcome;
};

// EarlyTop and MissRow look alike, but the first ends in a full-width stop and the second in a
// half-width one. They are separate texts and must not be merged.
const Row WrongStepRow{"手順が違います。", Magenta}, HitRow{"HIT!!", Yellow},
    EarlyTop{"空振り･･･。", Red}, EarlyBottom{"早合わせは禁物です！", White},
    MissRow{"空振り･･･｡", Red};

// The sounds, the newest rows, BiteWait's change and the counters of each outcome.
struct Expected {
    std::vector<const char*> sounds;
    std::vector<Row> newest; // upper first
    // This is the change against the value before the click, not the value itself.
    int biteWait;
    int hits, early, missed;
};

// EarlyThenMiss is both outcomes in a row: the sounds and rows follow each other, and the wait
// grows by 200 + 150 = 350. A hit leaves the wait alone.
Expected expected(Outcome o) {
    switch (o) {
    case Outcome::WrongStep:
        return {{}, {WrongStepRow}, 0, 0, 0, 0};
    case Outcome::Early:
        return {{"S_HAYAI.WAV"}, {EarlyTop, EarlyBottom}, 200, 0, 1, 0};
    case Outcome::Hit:
        return {{"S_HIT.WAV"}, {HitRow}, 0, 1, 0, 0};
    case Outcome::Miss:
        return {{"S_KARA.WAV"}, {MissRow}, 150, 0, 0, 1};
    case Outcome::EarlyThenMiss:
        return {{"S_HAYAI.WAV", "S_KARA.WAV"}, {EarlyTop, EarlyBottom, MissRow}, 350, 0, 1, 1};
    case Outcome::Nothing:
        break;
    }
    return {{}, {}, 0, 0, 0, 0};
}

constexpr const char* TS1 = "kavro_LOAD TS1";
constexpr const char* TS2 = "kavro_LOAD TS2";
constexpr const char* IS2 = "ISOZURI IS2";
using enum Outcome;

// On the first breakwater a roll of 5 hits and 6 misses. Where a second roll is drawn it replaces
// the first: 3 then 14 misses although 3 alone would hit, and 9 then 5 hits. At level 5 even a 17
// hits, but a refused bait misses at any level tried here.
const StrikeCase Strikes[] = {
    {"before the first cast", TS1, 0, 0, false, 0, 0, 0, {}, WrongStep},
    {"waiting, nothing nibbles", TS1, 3, 0, false, 0, 0, 0, {}, WrongStep},
    {"during a nibble", TS1, 3, 1, false, 0, 0, 0, {}, Early},
    // The nibble has ended without a word: the bite call still stands.
    {"after a silent end of a nibble", TS1, 3, 0, true, 0, 0, 0, {}, Early},
    // The early strike has cleared StrikeMiss before the miss is tested.
    {"a nibble on a bait the fish refuses", TS1, 3, 1, false, 1, 0, 0, {}, Early},
    {"a bite, roll 5", TS1, 4, 0, false, 0, 0, 0, {5}, Hit},
    {"a bite, roll 6", TS1, 4, 0, false, 0, 0, 0, {6}, Miss},
    // A hit writes "HIT!!" first, so no early strike follows it.
    {"a bite under the bite call, roll 2", TS1, 4, 0, true, 0, 0, 0, {2}, Hit},
    {"a bite under the bite call, roll 7", TS1, 4, 0, true, 0, 0, 0, {7}, EarlyThenMiss},
    {"a bite on a refused bait", TS1, 4, 0, false, 1, 0, 0, {0}, Miss},
    // The second breakwater draws again from 0 to 14, the second rocks from 0 to 17.
    {"breakwater 2, rolls 3 then 14", TS2, 4, 0, false, 0, 0, 0, {3, 14}, Miss},
    {"breakwater 2, rolls 9 then 5", TS2, 4, 0, false, 0, 0, 0, {9, 5}, Hit},
    {"rocks 2, rolls 0 then 17", IS2, 4, 0, false, 0, 0, 0, {0, 17}, Miss},
    {"rocks 2, rolls 9 then 5", IS2, 4, 0, false, 0, 0, 0, {9, 5}, Hit},
    {"level 5 on rocks 2, rolls 9 then 17", IS2, 4, 0, false, 0, 5, 0, {9, 17}, Hit},
    {"level 5 on a refused bait", TS1, 4, 0, false, 1, 5, 0, {0}, Miss},
    {"a bite of a fish that pulls", TS1, 4, 0, false, 0, 0, 51, {0}, Hit},
    // In the fight the click only parks the strike view.
    {"during the fight", TS1, 5, 0, false, 0, 0, 60, {}, Nothing},
};

// The panel has rows 0 to 6 with the newest at 6, so n = 2 reads rows 5 and 6, upper first. n must
// not exceed 7, or the row index would start below zero.
std::vector<Row> newestRows(kavro& k, std::size_t n) {
    std::vector<Row> out;
    for (int r = 7 - static_cast<int>(n); r < 7; ++r)
        out.push_back(
            Row{k.Panel.MsgText(r).text(), Color::fromStored(k.Panel.MsgColor(r).whole())});
    return out;
}

// All seven texts, for the outcomes that must leave the panel as it was.
std::vector<std::string> rowTexts(kavro& k) {
    std::vector<std::string> out;
    for (int r = 0; r < 7; ++r)
        out.push_back(k.Panel.MsgText(r).text());
    return out;
}

TEST(Strike, OneClickAsTheStageThePanelAndTheRollsMakeIt) {
    for (const StrikeCase& c : Strikes) {
        SCOPED_TRACE(c.what);
        const Expected x = expected(c.outcome);
        Play p(ExperiencedPlayer + "menu GAME " + c.place + "\n");
        std::size_t sounds = 0, music = 0;
        std::vector<std::string> before;
        double biteWait = 0;
        long long sentinel = -1;
        // Each value is set to something other than what the click should leave, so that a step
        // left out shows up: the timers run, Picture16 is up and Picture5 is parked.
        p.step([&] {
            kavro& k = p.k();
            p.s.RoundStage = c.stage;
            p.s.Nibbling = c.nibbling;
            p.s.StrikeMiss = c.strikeMiss;
            p.s.AnglerLevel = c.level;
            p.s.PullStrength = c.pull;
            // The bite call is written straight into the newest row, without a post that would
            // scroll the others. It has to come before the rows are copied into before.
            if (c.coming) k.Panel.MsgText(6) = horomoa::BiteMessageComing;
            k.Timer2.Interval = 650;
            k.Timer5.Interval = 100; // the rod shakes
            p.s.ShakePhase = 1;
            k.Picture16.Top = 120;
            k.Picture5.Top = forms::ParkedTop;
            biteWait = k.BiteWait.num();
            before = rowTexts(k);
            sounds = p.h.host.records.sounds.size();
            music = p.h.host.records.music.size();
            std::vector<long long> draws = c.draws;
            // If the strike draws too often this value is gone, and if it draws too seldom one of
            // its own rolls comes out first. Either way the sentinel differs.
            draws.push_back(4321); // must still be waiting afterwards
            p.h.app.forceDraws(draws);
        });
        // The click is not followed by any advance, so the timers set above can't fire and change
        // the result.
        p.script("click kavro.Command5\n");
        p.step([&] { sentinel = p.h.app.draw(10000); });
        p.go();
        kavro& k = p.k();
        horomoa::GameState& s = p.s;
        EXPECT_EQ(sentinel, 4321) << "the strike drew other than its rolls";

        // The entry steps, at every click.
        EXPECT_EQ(k.Picture5.Top, 0);
        EXPECT_EQ(k.Timer5.Interval.ms(), 0);
        EXPECT_EQ(s.ShakePhase.num(), 0);

        std::vector<std::string> played(p.h.host.records.sounds.begin() + sounds,
                                        p.h.host.records.sounds.end());
        std::vector<std::string> want;
        for (const char* f : x.sounds)
            want.push_back(p.h.app.file(f));
        EXPECT_EQ(played, want);

        // With no new row expected the whole panel must be unchanged; otherwise only the rows that
        // were added are compared, with their colours.
        if (x.newest.empty())
            EXPECT_EQ(rowTexts(k), before);
        else
            EXPECT_EQ(newestRows(k, x.newest.size()), x.newest);
        // What is posted is also drawn.
        EXPECT_EQ(k.Text10.Text.str(), k.Panel.MsgText(6).text());

        EXPECT_EQ(k.BiteWait.num(), biteWait + x.biteWait);
        bool hit = c.outcome == Hit;
        // A sound is played by each early strike, hit and miss, so an empty list marks a wrong
        // step or a click during the fight.
        bool struck = !x.sounds.empty();
        // A miss puts the cast back from stage 4 to waiting at stage 3. An early strike alone
        // leaves the stage where it was.
        int missedTo = x.missed ? 3 : c.stage;
        EXPECT_EQ(s.RoundStage.num(), hit ? 5 : missedTo);
        EXPECT_EQ(s.Hits.num(), x.hits);
        EXPECT_EQ(s.EarlyStrikes.num(), x.early);
        EXPECT_EQ(s.MissedStrikes.num(), x.missed);

        // A hit stops Timer2 and starts Timer7 at 220 ms; any other outcome leaves Timer2 at its
        // 650 ms and Timer7 off.
        EXPECT_EQ(k.Timer2.Interval.ms(), hit ? 0 : 650);
        EXPECT_EQ(k.Timer7.Interval.ms(), hit ? 220 : 0);
        EXPECT_EQ(k.Picture16.Top, hit ? 120 : forms::ParkedTop);
        EXPECT_EQ(k.Picture4.Top, 0);
        // The holding button appears only for a hit on a fish that pulls. The case with a pull of
        // 60 during the fight is no hit, so the button stays parked there.
        EXPECT_EQ(k.Image3.Top, hit && c.pull > 0 ? 550 : forms::ParkedTop);
        if (struck) {
            EXPECT_EQ(s.BiteShown.num(), 0);
            EXPECT_EQ(s.Nibbling.num(), 0);
            EXPECT_EQ(s.StrikeMiss.num(), 0);
            // Every outcome parks the fishing view and shows the place again.
            EXPECT_EQ(k.KAVROTYU.Top, forms::ParkedTop);
        }
        if (hit) {
            EXPECT_EQ(s.ReelQuiet.num(), 1);
            EXPECT_EQ(s.ReelCount.num(), 0);
            EXPECT_EQ(s.PullStrength.num(), c.pull);
            // The close comes before the open because both tunes use the alias MyID, which has to
            // be free again.
            std::vector<std::string> fight(p.h.host.records.music.begin() + music,
                                           p.h.host.records.music.end());
            EXPECT_EQ(fight,
                      (std::vector<std::string>{
                          "close MyID", "open " + p.h.app.file("QEL2_02.MID") + " alias MyID",
                          "play MyID"}));
        } else if (struck) {
            EXPECT_EQ(s.PullStrength.num(), 0);
        }
    }
}

TEST(Strike, SpaceStrikesSinceTheFocusStaysOnTheButton) {
    // Typing into the panel would normally move the focus there. The space key must still reach
    // the strike button, and the forced roll of 0 makes that strike a certain hit.
    Play p(ExperiencedPlayer + "menu GAME kavro_LOAD TS1\n"
                               "type kavro.Text8 x\n" // a click into the panel
                               "set state.RoundStage = 4\n"
                               "draws 0\n"
                               "key Space\n"
                               "expect state.RoundStage = 5\n"
                               "expect kavro.Text10.Text = HIT!!\n");
    p.go();
}

TEST(Strike, AfterTheEvaluationTheClickOnlyResetsAndWarns) {
    // Stage 4 would normally lead to a hit or a miss. With TackleAway set, only the entry steps
    // run: the shaking stops and Picture16 is parked, but the stage, the counters and the opening
    // line stay. The counters are expected empty, not 0, because nothing has written to them.
    Play p(ExperiencedPlayer + "menu GAME kavro_LOAD TS1\n"
                               "set state.TackleAway = 1\n"
                               "set state.RoundStage = 4\n"
                               "set kavro.Timer5.Interval = 100\n"
                               "set kavro.Picture16.Top = 120\n"
                               "click kavro.Command5\n"
                               "expect msgbox 道具をしまって下さい。 | 注意 | critical\n"
                               "ok\n"
                               "expect kavro.Timer5.Interval = 0\n"
                               "expect kavro.Picture16.Top = 50000\n"
                               "expect state.RoundStage = 4\n"
                               "expect state.Hits =\n"
                               "expect state.MissedStrikes =\n"
                               "expect kavro.Text10.Text = 堤防釣り編開始!\n");
    p.go();
}

} // namespace
