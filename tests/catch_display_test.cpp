// The catch display: its design, what it shows and counts for every species
// and junk catch, the jingle and its poll, and keep or release. The landing
// that opens it belongs to the fishing screen; here each case stands at the
// fishing screen, hands over a fish in the game state and opens the display
// as the landing does (Load, then Show).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

#include "catch/Form2.h"
#include "catch/KAVROTSUTTA.h"
#include "game_play.h"
#include "shell/game.h"

using forms::ControlKind;
using forms::Value;
using horomoa::KAVROTSUTTA;

namespace {

constexpr int Parked = forms::ParkedTop;

// At the first breakwater, the fishing screen in front.
struct CatchPlay : Play {
    CatchPlay() : Play(ExperiencedPlayer + "menu GAME kavro_LOAD TS1\n") {}

    // The fish just reeled in, as the fish tables hand it over.
    void land(const Value& name, const Value& size, const Value& span) {
        step([this, name, size, span] {
            s.FishName = name;
            s.FishSize = size;
            s.FishSpan = span;
            h.host.checked.music = h.host.records.music.size();
            h.host.checked.sounds = h.host.records.sounds.size();
            g.KAVROTSUTTA.Load();
            g.KAVROTSUTTA.Show();
        });
    }
    KAVROTSUTTA& d() { return *g.KAVROTSUTTA; }
    // What the music device was sent since the last check, and what it was sent next.
    std::vector<std::string> musicSinceCheck() {
        auto& m = h.host.records.music;
        std::vector<std::string> out(m.begin() + static_cast<long>(h.host.checked.music), m.end());
        h.host.checked.music = m.size();
        return out;
    }
    std::string folder() const { return h.app.ProgramFolder(); }
};

const std::array<const char*, 19> SpeciesOrder = {
    "ｱｲﾅﾒ",  "ｼﾛｷﾞｽ", "ｲｼｶﾞﾚｲ", "ｸﾛｿｲ", "ﾒﾊﾞﾙ", "ｳﾐﾀﾅｺﾞ", "ｼﾏﾀﾞｲ", "ｲｼﾀﾞｲ", "ｸﾛﾀﾞｲ", "ｳﾏﾂﾞﾗﾊｷﾞ",
    "ｶﾜﾊｷﾞ", "ﾋﾗﾒ",   "ｻﾒ",     "ｶｻｺﾞ", "ｲｼﾓﾁ", "ﾒｼﾞﾅ",   "ｲｽｽﾞﾐ", "ｼﾏｲｻｷ", "ｷｭｰｾﾝ",
};

TEST(CatchDisplay, IsABorderlessChildOverTheFishingScreenWithTheChequer) {
    CatchPlay p;
    p.land("ｱｲﾅﾒ", 27, 10);
    p.go();
    KAVROTSUTTA& d = p.d();
    EXPECT_EQ(d.kind(), forms::FormKind::MDIChild);
    EXPECT_EQ(d.Caption.text(), "釣りました!!");
    EXPECT_EQ(d.BorderStyle, forms::FormBorder::None);
    EXPECT_FALSE(d.ControlBox);
    EXPECT_FALSE(d.MaxButton);
    EXPECT_EQ((std::array{d.Left, d.Top, d.ScaleWidth(), d.ScaleHeight()}),
              (std::array{0, 0, 5265, 5580}));
    EXPECT_EQ(d.BackColor, forms::Color::rgb(255, 255, 0));
    ASSERT_FALSE(d.Picture.empty());
    EXPECT_EQ(d.Picture.bitmap(), p.h.app.designPicture("KAVROTSUTTA", "Picture").bitmap());
    EXPECT_EQ((std::array{d.Picture.width(), d.Picture.height()}), (std::array{351, 372}));
    EXPECT_EQ(p.h.app.activeForm(), &d);
    // Keep has the focus, so Enter keeps.
    EXPECT_EQ(p.h.app.focused(), &d.Command1);
}

TEST(CatchDisplay, HasEveryControlOfTheDesign) {
    struct Row {
        const char* name;
        ControlKind kind;
        int left, top, width, height; // a timer: its interval in `left`
    };
    constexpr ControlKind P = ControlKind::PictureBox, L = ControlKind::Label,
                          B = ControlKind::CommandButton, T = ControlKind::Timer;
    std::vector<Row> rows;
    static const std::array<std::string, 19> names = [] {
        std::array<std::string, 19> n;
        for (int i = 0; i < 19; ++i)
            n[static_cast<std::size_t>(i)] = "Picture" + std::to_string(i + 1);
        return n;
    }();
    for (const std::string& n : names)
        rows.push_back({n.c_str(), P, 120, Parked, 3495, 4815}); // a junk catch: all parked
    rows.push_back({"Label1", L, 3600, 120, 1695, 615});
    rows.push_back({"Label2", L, 3600, 720, 1695, 735});
    rows.push_back({"Command1", B, 3720, 3480, 1455, 630});
    rows.push_back({"Command2", B, 3720, 4200, 1455, 630});
    rows.push_back({"Timer1", T, 210, 0, 0, 0});

    CatchPlay p;
    p.land("ﾋﾄﾃﾞ(外道)", 0, 0);
    p.go();
    KAVROTSUTTA& d = p.d();
    ASSERT_EQ(d.controls().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        forms::Control& c = *d.controls()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(c.Name, row.name);
        EXPECT_EQ(c.kind(), row.kind);
        EXPECT_EQ(c.container(), nullptr);
        if (row.kind == T)
            EXPECT_EQ(static_cast<forms::Timer&>(c).Interval.ms(), row.left);
        else
            EXPECT_EQ((std::array{c.Left, c.Top, c.Width, c.Height}),
                      (std::array{row.left, row.top, row.width, row.height}));
        if (row.kind == P) {
            auto& box = static_cast<forms::PictureBox&>(c);
            EXPECT_EQ(box.BorderStyle, forms::BorderStyle::FixedSingle);
            ASSERT_FALSE(box.Picture.empty());
            EXPECT_EQ((std::array{box.Picture.width(), box.Picture.height()}),
                      (std::array{240, 320}));
        }
    }
    for (forms::Label* l : {&d.Label1, &d.Label2}) {
        SCOPED_TRACE(l->Name);
        EXPECT_EQ(l->Font, (forms::Font{.name = "System", .size = 13.5, .bold = true}));
        EXPECT_EQ(l->Alignment, forms::Alignment::Center);
        EXPECT_EQ(l->BackStyle, forms::BackStyle::Transparent);
        EXPECT_EQ(l->ForeColor, forms::Color::sys(forms::SystemColor::WindowText));
    }
    EXPECT_EQ(d.Command1.Caption.text(), "キープ");
    EXPECT_EQ(d.Command2.Caption.text(), "リリース");
    EXPECT_LT(d.Command1.TabIndex, d.Command2.TabIndex);
    // Nineteen different fish.
    for (std::size_t i = 0; i < 19; ++i)
        for (std::size_t j = i + 1; j < 19; ++j)
            EXPECT_NE(d.SpeciesPictures[i]->Picture.bitmap(),
                      d.SpeciesPictures[j]->Picture.bitmap());
}

// Every species and every junk catch: the picture in view, the two labels and
// the counters it moves.
TEST(CatchDisplay, ShowsAndCountsEverySpeciesAndJunkCatch) {
    struct Case {
        const char* name;
        const char* picture; // nullptr: none in view
        int size, span;
        const char* length;
    };
    const Case cases[] = {
        {"ｱｲﾅﾒ", "Picture8", 27, 10, "27cm"},
        {"ｼﾛｷﾞｽ", "Picture11", 18, 8, "18cm"},
        {"ｲｼｶﾞﾚｲ", "Picture9", 33, 15, "33cm"},
        {"ｸﾛｿｲ", "Picture4", 25, 10, "25cm"},
        {"ﾒﾊﾞﾙ", "Picture3", 16, 6, "16cm"},
        {"ｳﾐﾀﾅｺﾞ", "Picture5", 21, 8, "21cm"},
        {"ｼﾏﾀﾞｲ", "Picture1", 30, 12, "30cm"},
        {"ｲｼﾀﾞｲ", "Picture2", 48, 20, "48cm"},
        {"ｸﾛﾀﾞｲ", "Picture10", 45, 20, "45cm"},
        {"ｳﾏﾂﾞﾗﾊｷﾞ", "Picture6", 26, 10, "26cm"},
        {"ｶﾜﾊｷﾞ", "Picture7", 19, 8, "19cm"},
        {"ﾋﾗﾒ", "Picture12", 60, 30, "60cm"},
        {"ｻﾒ", "Picture13", 102, 50, "102cm"},
        {"ｶｻｺﾞ", "Picture14", 17, 7, "17cm"},
        {"ｲｼﾓﾁ", "Picture15", 22, 9, "22cm"},
        {"ﾒｼﾞﾅ", "Picture16", 38, 15, "38cm"},
        {"ｲｽｽﾞﾐ", "Picture17", 29, 10, "29cm"},
        {"ｼﾏｲｻｷ", "Picture18", 24, 8, "24cm"},
        {"ｷｭｰｾﾝ", "Picture19", 20, 8, "20cm"},
        // The length shows only for a fish drawn from a span.
        {"ｷｭｰｾﾝ", "Picture19", 20, 0, ""},
        {"ﾜﾀﾘｶﾞﾆ(外道)", nullptr, 0, 0, ""},
        {"ｳﾂﾎﾞ(外道)", nullptr, 0, 0, ""},
        {"ﾋﾄﾃﾞ(外道)", nullptr, 0, 0, ""},
        {"ｳﾐｳｼ(外道)", nullptr, 0, 0, ""},
        {"ﾈﾝﾌﾞﾂﾀﾞｲ(外道)", nullptr, 0, 0, ""},
        // Names are compared whole: these are no species and no junk.
        {"ｳﾂﾎﾞ", nullptr, 0, 0, ""},
        {"ｱｲﾅﾒ ", nullptr, 27, 10, "27cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " span " + std::to_string(c.span));
        CatchPlay p;
        p.step([&] {
            for (int k = 0; k < 25; ++k) {
                p.s.SpeciesCount(k) = 3;
                p.s.SpeciesMaxSize(k) = 5;
            }
            p.s.FishCaught = 10;
            p.s.ByCatch = 4;
            p.s.FishKept = 6;
            p.s.FishReleased = 2;
        });
        p.land(c.name, c.size, c.span);
        p.go();
        KAVROTSUTTA& d = p.d();
        for (int i = 1; i <= 19; ++i) {
            std::string n = "Picture" + std::to_string(i);
            EXPECT_EQ(d.control(n)->Top, c.picture && n == c.picture ? 120 : Parked) << n;
        }
        EXPECT_EQ(d.Label1.Caption.text(), c.name);
        EXPECT_EQ(d.Label2.Caption.text(), c.length);

        std::optional<int> k;
        for (int i = 0; i < 19; ++i)
            if (std::string(c.name) == SpeciesOrder[static_cast<std::size_t>(i)]) k = i;
        for (int i = 0; i < 25; ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            EXPECT_EQ(p.s.SpeciesCount(i).num(), k == i ? 4 : 3);
            EXPECT_EQ(p.s.SpeciesMaxSize(i).num(), k == i ? c.size : 5);
        }
        bool junk = std::string(c.name).ends_with("(外道)");
        EXPECT_EQ(p.s.FishCaught.num(), 11);
        EXPECT_EQ(p.s.ByCatch.num(), junk ? 5 : 4);
        // The answer is still to come.
        EXPECT_EQ(p.s.FishKept.num(), 6);
        EXPECT_EQ(p.s.FishReleased.num(), 2);
        EXPECT_EQ(p.s.CatchDialogState.num(), 1);
    }
}

TEST(CatchDisplay, KeepsTheLargestFishOfASpecies) {
    struct Case {
        std::optional<int> before; // nothing: never set, as for a new player's first outing
        int size;
        int after;
    };
    const Case cases[] = {
        {std::nullopt, 27, 27}, // the first of its kind
        {0, 27, 27},
        {27, 27, 27}, // equal stays
        {27, 20, 27}, // smaller stays
        {27, 35, 35}, // larger replaces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before.value_or(-1)) + " then " + std::to_string(c.size));
        CatchPlay p;
        p.step([&] {
            if (c.before) p.s.SpeciesMaxSize(8) = *c.before;
        });
        p.land("ｸﾛﾀﾞｲ", c.size, 20);
        p.go();
        EXPECT_EQ(p.s.SpeciesMaxSize(8).num(), c.after);
        EXPECT_EQ(p.s.SpeciesCount(8).num(), 1);
    }
}

TEST(CatchDisplay, PlaysTheJingleUntilItEndsThenThePollClosesTheDevice) {
    CatchPlay p;
    std::vector<std::vector<std::string>> seen;
    auto take = [&] { p.step([&] { seen.push_back(p.musicSinceCheck()); }); };
    p.land("ｱｲﾅﾒ", 27, 10);
    take();
    p.script("advance 210\n");
    take();
    p.script("music-ends\nadvance 210\n");
    take();
    p.script("advance 210\n");
    take();
    p.go();
    const std::string open = "open " + p.h.app.file("QEL2_01.MID") + " alias MyID";
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"close MyID", open, "play MyID"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"status MyID mode"}));
    EXPECT_EQ(seen[2], (std::vector<std::string>{"status MyID mode", "close MyID"}));
    // Closed now: the poll asks and closes at every tick, to no effect.
    EXPECT_EQ(seen[3], (std::vector<std::string>{"status MyID mode", "close MyID"}));
    // The display waits for its answer, silent.
    EXPECT_TRUE(p.g.KAVROTSUTTA.loaded());
    EXPECT_TRUE(p.d().Visible);
    EXPECT_EQ(p.s.CatchDialogState.num(), 1);
}

TEST(CatchDisplay, WithMusicOffStartsNothingButStillPolls) {
    CatchPlay p;
    std::vector<std::vector<std::string>> seen;
    p.script("menu KAVROOPTION mhv BGMOFF\n");
    p.land("ｱｲﾅﾒ", 27, 10);
    p.step([&] { seen.push_back(p.musicSinceCheck()); });
    p.script("advance 420\n");
    p.step([&] { seen.push_back(p.musicSinceCheck()); });
    p.go();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::vector<std::string>{});
    EXPECT_EQ(seen[1], (std::vector<std::string>{"status MyID mode", "close MyID",
                                                 "status MyID mode", "close MyID"}));
}

// Keep or release: the sound, the end of the jingle, the counter, and the
// fishing screen shown again to book the answer. The display never goes by
// itself: the fishing screen unloads it once it has booked the answer.
TEST(CatchDisplay, KeepOrReleaseHandsTheAnswerToTheFishingScreen) {
    struct Case {
        const char* how; // a script line
        bool soundOff;
        const char* sound; // nullptr: none
        int state, kept, released;
    };
    const Case cases[] = {
        {"click KAVROTSUTTA.Command1", false, "S_push.WAV", 2, 1, 0},
        {"key Enter", false, "S_push.WAV", 2, 1, 0},
        {"click KAVROTSUTTA.Command2", false, "S_TONYU.WAV", 3, 0, 1},
        {"click KAVROTSUTTA.Command1", true, nullptr, 2, 1, 0},
        {"click KAVROTSUTTA.Command2", true, nullptr, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.soundOff ? " sound off" : ""));
        CatchPlay p;
        if (c.soundOff) p.script("menu KAVROOPTION nhvj WAVOFF\n");
        p.land("ｸﾛﾀﾞｲ", 45, 20);
        std::vector<std::string> sounds, music;
        bool displayLoaded = false;
        int state = -1;
        p.script("advance 210\n"); // one poll, the jingle playing
        p.step([&] {
            p.s.FishKept = 5;
            p.s.FishReleased = 7;
            p.musicSinceCheck();
            p.h.host.checked.sounds = p.h.host.records.sounds.size();
        });
        p.script(std::string(c.how) + "\n");
        p.step([&] {
            auto& rs = p.h.host.records.sounds;
            sounds.assign(rs.begin() + static_cast<long>(p.h.host.checked.sounds), rs.end());
            music = p.musicSinceCheck();
            displayLoaded = p.g.KAVROTSUTTA.loaded();
            state = static_cast<int>(p.s.CatchDialogState.num());
            // The fishing screen may answer with the cooler: close it.
            if (p.g.Form2.loaded() && p.g.Form2->Visible) p.script("click Form2.Command1\n");
        });
        p.go();
        if (c.sound) {
            ASSERT_FALSE(sounds.empty());
            EXPECT_EQ(sounds.front(), p.h.app.file(c.sound));
        } else {
            EXPECT_EQ(sounds, std::vector<std::string>{});
        }
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music.front(), "close MyID");
        EXPECT_EQ(p.s.FishKept.num(), 5 + c.kept);
        EXPECT_EQ(p.s.FishReleased.num(), 7 + c.released);
        // Either the answer still waits for the fishing screen, or the
        // fishing screen has booked it and let the display go.
        if (displayLoaded) {
            EXPECT_EQ(state, c.state);
            EXPECT_TRUE(p.d().Visible);
        } else {
            EXPECT_EQ(state, 0);
        }
        // The fishing screen came to the front and restarted its music.
        EXPECT_NE(std::find(music.begin(), music.end(),
                            "open " + p.h.app.file("QEL2_03.MID") + " alias MyID"),
                  music.end());
    }
}

} // namespace
