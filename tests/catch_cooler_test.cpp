// The cooler: its design and place on the screen, its rows, the evaluation
// of the outing and the score panel. The fishing screen and the menu open it
// modally and unload it when it closes; here each case opens it the same way
// from the fishing screen of an outing, with the cooler lists set.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "catch/Form2.h"
#include "game_play.h"
#include "shell/game.h"

using forms::ControlKind;
using forms::Value;
using horomoa::Form2;

namespace {

// The Top of a picture that is out of view. The score panel is shown and hidden by moving it
// between 0 and this value, so the tests read its Top to tell which view is up.
constexpr int Parked = forms::ParkedTop;

// An outing at the first breakwater: the place start has given Score 1.
struct CoolerPlay : Play {
    CoolerPlay() : Play(ExperiencedPlayer + "menu GAME kavro_LOAD TS1\n") {}

    // What the window showed when its modal Show returned, before the unload.
    struct Closed {
        std::string caption;
        int panelTop = 0;
    };
    std::vector<Closed> closings;

    // Opens the cooler as its callers do: modally, and unloaded once it hides.
    void open() {
        // ShowModal returns only when the form hides, so the two lines after it run at closing
        // time, while the steps and clicks queued after open() act on the dialog as it stands
        // open. The caption and the panel's Top must be read before Unload takes the form away. A
        // test that opens the cooler therefore has to click it closed as well.
        step([this] {
            g.Form2.ShowModal();
            closings.push_back({g.Form2->Caption.text(), g.Form2->Picture1.Top});
            g.Form2.Unload();
        });
    }
    void fill(std::array<Value, 5> names, std::array<Value, 5> sizes) {
        // The arrays are captured by copy because the step runs after fill has returned and its
        // parameters are gone.
        step([this, names, sizes] {
            for (int i = 0; i < 5; ++i) {
                s.CatchNames(i) = names[static_cast<std::size_t>(i)];
                s.CatchSizes(i) = sizes[static_cast<std::size_t>(i)];
            }
        });
    }
    Form2& c() { return *g.Form2; }
    // Returns the sounds recorded since the last check and moves the mark to the end, so a sound
    // is reported once. Calling it and dropping the result serves to forget what was played so
    // far.
    std::vector<std::string> soundsSinceCheck() {
        auto& r = h.host.records.sounds;
        std::vector<std::string> out(r.begin() + static_cast<long>(h.host.checked.sounds), r.end());
        h.host.checked.sounds = r.size();
        return out;
    }
};

TEST(Cooler, IsAFixedDialogInTheMiddleOfTheScreen) {
    CoolerPlay p;
    p.open();
    // The checks run as a step because the form is there only while its modal Show lasts; after
    // go() it has been closed and unloaded.
    p.step([&] {
        Form2& c = p.c();
        EXPECT_EQ(c.kind(), forms::FormKind::TopLevel);
        EXPECT_EQ(c.Caption.text(), "ｸｰﾗｰ");
        EXPECT_EQ(c.BorderStyle, forms::FormBorder::FixedDialog);
        EXPECT_FALSE(c.ControlBox);
        EXPECT_FALSE(c.MinButton);
        EXPECT_FALSE(c.MaxButton);
        EXPECT_TRUE(c.Icon.empty());
        EXPECT_EQ((std::array{c.ScaleWidth(), c.ScaleHeight()}), (std::array{2655, 1920}));
        // (15360 - 2655) / 2 and (11520 - 1920) / 2 on the headless screen.
        EXPECT_EQ((std::array{c.Left, c.Top}), (std::array{6352, 4800}));
        EXPECT_EQ(p.h.app.modalForm(), &c);
        EXPECT_EQ(p.h.app.focused(), &c.Command1);
    });
    p.script("click Form2.Command1\n");
    p.go();
}

TEST(Cooler, HasEveryControlOfTheDesignInItsStackingOrder) {
    struct Row {
        const char* name;
        ControlKind kind;
        const char* container;
        int left, top, width, height;
    };
    constexpr ControlKind P = ControlKind::PictureBox, L = ControlKind::Label,
                          B = ControlKind::CommandButton;
    // Topmost first: the score panel lies above the cooler's OK.
    const Row rows[] = {
        {"Picture1", P, "", 0, Parked, 2655, 1935},
        {"Label11", L, "Picture1", 120, 120, 1095, 495},
        {"Label12", L, "Picture1", 120, 480, 2415, 855},
        {"Command2", B, "Picture1", 1320, 1440, 1215, 375},
        {"Command1", B, "", 1320, 1440, 1215, 375},
        {"Label1", L, "", 120, 120, 1455, 255},
        {"Label2", L, "", 120, 360, 1455, 255},
        {"Label3", L, "", 120, 600, 1455, 255},
        {"Label4", L, "", 120, 840, 1455, 255},
        {"Label5", L, "", 120, 1080, 1455, 255},
        {"Label6", L, "", 1560, 120, 975, 255},
        {"Label7", L, "", 1560, 360, 975, 255},
        {"Label8", L, "", 1560, 600, 975, 255},
        {"Label9", L, "", 1560, 840, 975, 255},
        {"Label10", L, "", 1560, 1080, 975, 255},
    };
    CoolerPlay p;
    p.open();
    p.step([&] {
        Form2& c = p.c();
        // The size is asserted because the loop indexes controls() by row. A failure leaves only
        // this step, so the click that closes the dialog still follows.
        ASSERT_EQ(c.controls().size(), std::size(rows));
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            forms::Control& ctl = *c.controls()[i];
            SCOPED_TRACE(row.name);
            EXPECT_EQ(ctl.Name, row.name);
            EXPECT_EQ(ctl.kind(), row.kind);
            // A control lying directly on the form has no container, which the table writes as an
            // empty name.
            EXPECT_EQ(ctl.container() ? ctl.container()->Name : std::string(), row.container);
            EXPECT_EQ((std::array{ctl.Left, ctl.Top, ctl.Width, ctl.Height}),
                      (std::array{row.left, row.top, row.width, row.height}));
        }
        const forms::Font rowFont{.name = "ＭＳ Ｐゴシック", .size = 9, .bold = true};
        for (int i = 0; i < 5; ++i) {
            for (forms::Label* l : {c.NameLabels[static_cast<std::size_t>(i)],
                                    c.SizeLabels[static_cast<std::size_t>(i)]}) {
                SCOPED_TRACE(l->Name);
                EXPECT_EQ(l->Caption.text(), "");
                EXPECT_EQ(l->BackColor, forms::Color::rgb(255, 255, 255));
                EXPECT_EQ(l->BackStyle, forms::BackStyle::Opaque);
                EXPECT_EQ(l->BorderStyle, forms::BorderStyle::FixedSingle);
                EXPECT_EQ(l->Font, rowFont);
            }
            EXPECT_EQ(c.NameLabels[static_cast<std::size_t>(i)]->Alignment, forms::Alignment::Left);
            EXPECT_EQ(c.SizeLabels[static_cast<std::size_t>(i)]->Alignment,
                      forms::Alignment::Right);
        }
        EXPECT_EQ(c.Picture1.BackColor, forms::Color::rgb(255, 255, 0));
        EXPECT_EQ(c.Picture1.BorderStyle, forms::BorderStyle::FixedSingle);
        EXPECT_EQ(c.Label11.Caption.text(), "得 点");
        EXPECT_EQ(c.Label11.ForeColor, forms::Color::rgb(0, 0, 255));
        EXPECT_EQ(c.Label11.BackStyle, forms::BackStyle::Transparent);
        EXPECT_EQ(c.Label11.Font,
                  (forms::Font{.name = "ＭＳ Ｐゴシック", .size = 20.25, .bold = true}));
        EXPECT_EQ(c.Label12.Caption.text(), "点");
        EXPECT_EQ(c.Label12.ForeColor, forms::Color::rgb(255, 0, 0));
        EXPECT_EQ(c.Label12.Alignment, forms::Alignment::Right);
        EXPECT_EQ(c.Label12.BackStyle, forms::BackStyle::Transparent);
        EXPECT_EQ(c.Label12.Font,
                  (forms::Font{.name = "ＭＳ Ｐゴシック", .size = 36, .bold = true}));
        EXPECT_EQ(c.Command1.Caption.text(), "OK");
        EXPECT_EQ(c.Command2.Caption.text(), "OK");
        EXPECT_LT(c.Command1.TabIndex, c.Command2.TabIndex);
        // Parked, the panel leaves the cooler's OK to the mouse.
        forms::Point ok{1320 + 600, 1440 + 180};
        // The point 1920, 1620 lies inside the rectangle of both OK buttons, since they share the
        // same position and size, one on the form and one on the panel. Which of them gets the
        // click depends on where the panel is.
        EXPECT_EQ(c.hitTest(ok), &c.Command1);
    });
    p.script("click Form2.Command1\n");
    p.go();
}

TEST(Cooler, ShowsTheKeptFishRowByRow) {
    CoolerPlay p;
    // A released catch leaves the rows empty; the lists after a put-away hold texts.
    p.fill({"", "", "", "", ""}, {"", "", "", "", ""});
    p.open();
    // Indexes 0 to 4 hold the names and 5 to 9 the lengths of the same rows.
    std::array<std::string, 10> empty, two, full;
    // Queues the reading for the cooler then open. The array is filled when the step runs, so it
    // must outlive go() and be compared after it.
    auto captions = [&](std::array<std::string, 10>& out) {
        p.step([&] {
            for (std::size_t i = 0; i < 5; ++i) {
                out[i] = p.c().NameLabels[i]->Caption.text();
                out[i + 5] = p.c().SizeLabels[i]->Caption.text();
            }
        });
    };
    captions(empty);
    p.script("click Form2.Command1\n");
    // A kept junk catch shows its length as 0cm.
    p.fill({"ｸﾛﾀﾞｲ", "ｳﾂﾎﾞ(外道)", "", "", ""}, {45, 0, "", "", ""});
    p.open();
    captions(two);
    p.script("click Form2.Command1\n");
    p.step([&] { p.s.Score = 0; }); // so that a full cooler only closes
    p.fill({"ｸﾛﾀﾞｲ", "ｳﾂﾎﾞ(外道)", "ﾒﾊﾞﾙ", "ｻﾒ", "ｷｭｰｾﾝ"}, {45, 0, 16, 102, 20});
    p.open();
    captions(full);
    p.script("click Form2.Command1\n");
    p.go();
    EXPECT_EQ(empty, (std::array<std::string, 10>{}));
    // The number 0 and an empty text are different lengths: the junk catch in the second row shows
    // 0cm, while the unused rows show nothing, not even the unit.
    EXPECT_EQ(two, (std::array<std::string, 10>{"ｸﾛﾀﾞｲ", "ｳﾂﾎﾞ(外道)", "", "", "", "45cm", "0cm",
                                                "", "", ""}));
    EXPECT_EQ(full, (std::array<std::string, 10>{"ｸﾛﾀﾞｲ", "ｳﾂﾎﾞ(外道)", "ﾒﾊﾞﾙ", "ｻﾒ", "ｷｭｰｾﾝ",
                                                 "45cm", "0cm", "16cm", "102cm", "20cm"}));
}

TEST(Cooler, FillsItsRowsAgainAtEveryActivation) {
    // The time-up hides an open cooler and shows it again: the rows then show
    // the lists as they stand, and a row without a name keeps its length.
    CoolerPlay p;
    p.fill({"ｸﾛﾀﾞｲ", "ﾒﾊﾞﾙ", "", "", ""}, {45, 16, "", "", ""});
    p.open();
    p.fill({"ｱｲﾅﾒ", "", "", "", ""}, {27, 16, "", "", ""});
    // Calls the handler directly in place of hiding and showing the form, with the lists changed
    // while the cooler is open.
    p.step([&] { p.c().Form_Activate(); });
    std::array<std::string, 4> rows;
    p.step([&] {
        rows = {p.c().Label1.Caption.text(), p.c().Label6.Caption.text(),
                p.c().Label2.Caption.text(), p.c().Label7.Caption.text()};
    });
    p.script("click Form2.Command1\n");
    p.go();
    EXPECT_EQ(rows, (std::array<std::string, 4>{"ｱｲﾅﾒ", "27cm", "", "16cm"}));
}

// The cooler's OK: close, or evaluate once the outing is over.
TEST(Cooler, EvaluatesWhenTheCoolerIsFullOrTheTimeIsUp) {
    // An outing is evaluated when Score is above 0 and either the fifth name is filled or
    // ClockTicks has reached TimeSetting. With a setting of 60, 59 ticks only close the cooler
    // while 60 and 61 evaluate. A junk catch in the fifth slot fills the cooler too, and empty
    // ticks count as time not yet up.
    struct Case {
        std::optional<int> score; // nothing: empty, no outing started
        const char* fifth;        // CatchNames(4)
        std::optional<int> ticks;
        int setting;
        bool evaluates;
    };
    const Case cases[] = {
        {std::nullopt, "ｱｲﾅﾒ", 60, 60, false},
        {0, "ｱｲﾅﾒ", 60, 60, false},
        {1, "", 0, 60, false},
        {1, "", 59, 60, false},
        {1, "", std::nullopt, 60, false},
        {1, "", 60, 60, true},
        {1, "", 61, 60, true},
        {1, "ｱｲﾅﾒ", 0, 60, true},
        {1, "ｳﾂﾎﾞ(外道)", std::nullopt, 60, true},
        {1, "", 119, 120, false},
        {1, "", 120, 120, true},
        {135, "", 240, 240, true},
        {-3, "ｱｲﾅﾒ", 60, 60, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("score " + (k.score ? std::to_string(*k.score) : "empty") + " fifth '" +
                     k.fifth + "' ticks " + (k.ticks ? std::to_string(*k.ticks) : "empty") +
                     " of " + std::to_string(k.setting));
        CoolerPlay p;
        // The fifth length is 30 even where the fifth name is empty, so those rows also show that
        // the name alone decides whether the cooler is full.
        p.fill({"ｸﾛﾀﾞｲ", "ﾒﾊﾞﾙ", "ｻﾒ", "ｷｭｰｾﾝ", k.fifth}, {45, 16, 102, 20, 30});
        p.step([&] {
            // A default Value is empty, which is a different state from 0, so both are tried.
            p.s.Score = k.score ? Value(*k.score) : Value();
            p.s.ClockTicks = k.ticks ? Value(*k.ticks) : Value();
            p.s.TimeSetting = k.setting;
            // Figures that make the booking visible: with a Score of 135 the total becomes 1135,
            // the 7 catch points raise the experience from 20 to 27 and are then cleared, and the
            // mode goes from 1 to 2.
            p.s.TotalScore = 1000;
            p.s.Experience = 20;
            p.s.CatchPoints = 7;
            p.s.FileDialogMode = 1;
            p.soundsSinceCheck();
        });
        p.open();
        p.script("click Form2.Command1\n");
        std::vector<std::string> sounds;
        bool open = false;
        std::string caption, points;
        int panelTop = 0;
        p.step([&] {
            sounds = p.soundsSinceCheck();
            // After a plain close the form is already unloaded, so loaded() has to be asked before
            // c() reaches into it.
            open = p.g.Form2.loaded() && p.c().Visible;
            if (!open) return;
            caption = p.c().Caption.text();
            panelTop = p.c().Picture1.Top;
            points = p.c().Label12.Caption.text();
            // Queued from inside the step because only now is it known whether the panel is up. An
            // evaluated cooler needs the panel's OK to close, and that opens the player-file
            // dialog, which is cancelled; after a plain close neither window would be there to
            // click.
            p.script("click Form2.Command2\nclick KAVROOPENFILE.Command2\n");
        });
        p.go();
        EXPECT_EQ(sounds, std::vector<std::string>{p.h.app.file("S_push.WAV")});
        EXPECT_EQ(open, k.evaluates);
        ASSERT_EQ(p.closings.size(), 1u);
        if (k.evaluates) {
            EXPECT_EQ(caption, "評価");
            EXPECT_EQ(panelTop, 0);
            EXPECT_EQ(points, std::to_string(*k.score) + "点");
            EXPECT_EQ(p.s.TotalScore.num(), 1000 + *k.score);
            EXPECT_EQ(p.s.Experience.num(), 27);
            EXPECT_EQ(p.s.CatchPoints.num(), 0);
            EXPECT_EQ(p.s.FileDialogMode.num(), 2);
            EXPECT_EQ(p.s.TackleAway.num(), 1);
        } else {
            EXPECT_EQ(p.closings[0].caption, "ｸｰﾗｰ");
            EXPECT_EQ(p.closings[0].panelTop, Parked);
            EXPECT_EQ(p.s.TotalScore.num(), 1000);
            EXPECT_EQ(p.s.Experience.num(), 20);
            EXPECT_EQ(p.s.CatchPoints.num(), 7);
            EXPECT_EQ(p.s.FileDialogMode.num(), 1);
            EXPECT_EQ(p.s.TackleAway.num(), 0);
        }
        // What the cooler never touches.
        EXPECT_EQ(p.s.Score, k.score ? Value(*k.score) : Value());
        EXPECT_EQ(p.s.CatchNames(4).text(), k.fifth);
        EXPECT_EQ(p.s.CatchSizes(0).num(), 45);
    }
}

TEST(Cooler, TheScorePanelsOkStopsTheMusicAndClosesTheCoolerInItsListView) {
    CoolerPlay p;
    p.fill({"ｸﾛﾀﾞｲ", "ﾒﾊﾞﾙ", "ｻﾒ", "ｷｭｰｾﾝ", "ｱｲﾅﾒ"}, {45, 16, 102, 20, 30});
    p.step([&] { p.s.Score = 135; });
    p.open();
    p.script("click Form2.Command1\n");
    std::vector<std::string> sounds;
    bool covered = false;
    p.step([&] {
        // The panel covers the cooler's OK: a click there reaches the panel's.
        covered = p.c().hitTest({1320 + 600, 1440 + 180}) == &p.c().Command2;
        // Both marks are moved up to now, so the sound and the music command expected below must
        // come from the panel's OK and not from the evaluation before it.
        p.soundsSinceCheck();
        p.h.host.checked.music = p.h.host.records.music.size();
    });
    p.script("click Form2.Command2\nexpect sound S_push.WAV\nexpect music close MyID\n"
             // The player-file dialog opens to save; cancelled here.
             "expect front KAVROOPENFILE\nexpect KAVROOPENFILE.Command1.Caption = 書き込む\n"
             "click KAVROOPENFILE.Command2\n");
    p.go();
    EXPECT_TRUE(covered);
    ASSERT_EQ(p.closings.size(), 1u);
    // Recorded as the form hid: the panel's OK had already put the caption back and parked the
    // panel.
    EXPECT_EQ(p.closings[0].caption, "ｸｰﾗｰ");
    EXPECT_EQ(p.closings[0].panelTop, Parked);
    EXPECT_FALSE(p.g.Form2.loaded());
}

// One evaluation per outing: opened again with the outing still over, the
// cooler's OK shows the points again and books nothing twice.
TEST(Cooler, EvaluatesAnOutingOnce) {
    CoolerPlay p;
    p.fill({"ｸﾛﾀﾞｲ", "ﾒﾊﾞﾙ", "ｻﾒ", "ｷｭｰｾﾝ", "ｱｲﾅﾒ"}, {45, 16, 102, 20, 30});
    p.step([&] {
        p.s.Score = 135;
        p.s.TotalScore = 1000;
        p.s.Experience = 20;
        p.s.CatchPoints = 7;
    });
    p.open();
    p.script("click Form2.Command1\nclick Form2.Command2\nclick KAVROOPENFILE.Command2\n");
    std::array<double, 3> first{};
    p.step([&] {
        // Copied between the two openings, because the values after go() could not tell which of
        // the two evaluations had booked them.
        first = {p.s.TotalScore.num(), p.s.Experience.num(), p.s.CatchPoints.num()};
        // A fish kept after the evaluation still adds to the outing's points,
        // and a player file loaded meanwhile would have reset the mode.
        p.s.Score = 150;
        p.s.CatchPoints = 3;
        p.s.FileDialogMode = 1;
    });
    p.open();
    p.script("click Form2.Command1\n");
    std::string caption, points;
    int panelTop = 0;
    p.step([&] {
        caption = p.c().Caption.text();
        panelTop = p.c().Picture1.Top;
        points = p.c().Label12.Caption.text();
    });
    p.script("click Form2.Command2\nclick KAVROOPENFILE.Command2\n");
    p.go();
    EXPECT_EQ(first, (std::array<double, 3>{1135, 27, 0}));
    EXPECT_EQ(caption, "評価");
    EXPECT_EQ(panelTop, 0);
    // The panel shows the current Score, although nothing of it is booked this time.
    EXPECT_EQ(points, "150点");
    EXPECT_EQ(p.s.FileDialogMode.num(), 2);
    // Still the figures of the first evaluation. A second booking would have added 150 to the
    // total, giving 1285, and moved the 3 new catch points into the experience, giving 30 and
    // leaving 0. The file mode above is set to 2 again all the same.
    EXPECT_EQ(p.s.TotalScore.num(), 1135);
    EXPECT_EQ(p.s.Experience.num(), 27);
    EXPECT_EQ(p.s.CatchPoints.num(), 3);
    EXPECT_EQ(p.s.TackleAway.num(), 1);
    EXPECT_EQ(p.closings.size(), 2u);
}

} // namespace
