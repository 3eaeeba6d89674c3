// The fishing screen dressing itself for the place, the sky and the rod, its
// pictures read from the program folder, and what its activation does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "fishing/kavro.h"
#include "game_play.h"
#include "program_folder.h"
#include "shell/game.h"

using forms::Color;
using horomoa::Game;
using horomoa::GameState;
using horomoa::kavro;
namespace fs = std::filesystem;

namespace {

// With a player for every place; rerun() is what the end of a cast cycle
// does before it puts the screen back to rest.
struct SetupPlay : Play {
    SetupPlay() : Play(ExperiencedPlayer) {}
    // A nonzero ReelCount stands for a round already under way and KeepSky asks for the sky to
    // stay. Both are set before the load handler is called directly, so it runs again on a screen
    // that is already up, with no menu command in between.
    void rerun() {
        s.ReelCount = 1;
        s.KeepSky = 1;
        k().Form_Load();
    }
};

// All three are copied where a test leaves the sky draw unforced, so whichever one the draw picks
// can be loaded.
const char* const Skies[] = {"A_SY_1.BMP", "A_SY_2.BMP", "A_SY_3.BMP"};

// Returns copies in the order Text4 to Text10, so front() is Text4 and back() is Text10. Being
// copies, a list taken before a rerun can be compared with one taken after it.
std::vector<std::string> rowTexts(kavro& k) {
    std::vector<std::string> out;
    for (forms::TextBox* t :
         {&k.Text4, &k.Text5, &k.Text6, &k.Text7, &k.Text8, &k.Text9, &k.Text10})
        out.push_back(t->Text.str());
    return out;
}

// Same order as rowTexts, so an expected colour list lines up with the expected texts index by
// index.
std::vector<Color> rowColours(kavro& k) {
    std::vector<Color> out;
    for (forms::TextBox* t :
         {&k.Text4, &k.Text5, &k.Text6, &k.Text7, &k.Text8, &k.Text9, &k.Text10})
        out.push_back(t->ForeColor);
    return out;
}

TEST(FishingSetUp, DressesTheScreenForEachPlace) {
    struct Case {
        const char* path;
        const char* title;
        const char* background;
        int shoreKind, offshoreFlag, biteWait;
    };
    // One row for each menu path. ISOZURI IS1 and IRE share Picture7 and the shore kind, so it is
    // the title and the bite wait, 100 against 650, that tell them apart.
    const Case cases[] = {
        {"kavro_LOAD TS1", "堤防釣り編", "Picture6", 2, 0, 650},
        {"kavro_LOAD TS2", "堤防釣り編", "Picture12", 2, 0, 650},
        {"ISOZURI IS1", "磯釣り編", "Picture7", 1, 0, 650},
        {"ISOZURI IS2", "磯釣り編", "Picture13", 1, 0, 650},
        {"OKIZURI", "沖釣り編", "Picture10", 0, 1, 650},
        {"IRE", "入食編", "Picture7", 1, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetupPlay p;
        p.script(std::string("menu GAME ") + c.path + "\n");
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(k.Text3.Text.str(), c.title);
        EXPECT_EQ(k.Text1.Text.str(), "60");
        for (const char* back : {"Picture6", "Picture7", "Picture10", "Picture12", "Picture13"}) {
            // The first breakwater stays at its design place under the others.
            bool shown = std::string(back) == c.background || std::string(back) == "Picture6";
            // For ISOZURI IS1, Picture6 and Picture7 must stand at 120 and the other three at
            // ParkedTop. A backdrop wrongly left in view fails here just as one that was never
            // brought in.
            EXPECT_EQ(k.control(back)->Top, shown ? 120 : forms::ParkedTop) << back;
        }
        EXPECT_EQ(p.s.ShoreKind.num(), c.shoreKind);
        EXPECT_EQ(p.s.OffshoreFlag.num(), c.offshoreFlag);
        EXPECT_EQ(k.BiteWait.num(), c.biteWait);
        EXPECT_EQ(p.s.KeepSky.num(), 0);
        EXPECT_EQ((std::array{k.Left, k.Top}), (std::array{0, 0}));
        // The last row is built from the title, so the IRE case expects 入食編開始! there.
        EXPECT_EQ(rowTexts(k),
                  (std::vector<std::string>{"海釣りｼﾐｭﾚｰｼｮﾝｹﾞｰﾑ", "ホロモア２", "   Version 1.1",
                                            "   Linux 版", "釣針のボタンで仕掛けを投入します。",
                                            "-----------------------------------",
                                            std::string(c.title) + "開始!"}));
        const Color white = Color::rgb(255, 255, 255);
        EXPECT_EQ(rowColours(k),
                  (std::vector<Color>{white, Color::rgb(255, 255, 0), white, white, white,
                                      Color::rgb(0, 255, 255), Color::rgb(255, 0, 0)}));
        // The chat colour matches the sixth row, Text9. It is held as a plain number, hence the
        // comparison with the stored form of the colour.
        EXPECT_EQ(k.ChatColor.num(), Color::rgb(0, 255, 255).stored());
    }
}

TEST(FishingSetUp, DrawsOneOfThreeSkies) {
    // Two chances in five for the first and the third, one for the second.
    const char* const bySky[] = {"A_SY_1.BMP", "A_SY_1.BMP", "A_SY_2.BMP", "A_SY_3.BMP",
                                 "A_SY_3.BMP"};
    for (int roll = 0; roll < 5; ++roll) {
        SCOPED_TRACE(roll);
        SetupPlay p;
        // The forced draw stands before the menu command because loading the screen uses it up. A
        // roll of 2 must give A_SY_2.BMP, and RandRoll must still hold the 2 afterwards.
        p.script("draws " + std::to_string(roll) + "\nmenu GAME kavro_LOAD TS1\n" +
                 "expect kavro.KAVROTYU.Picture = " + bySky[roll] + "\n" +
                 "expect kavro.RandRoll = " + std::to_string(roll) + "\n");
        p.go();
    }
}

TEST(FishingSetUp, KeepsTheSkyWhenAskedAndOffshoreAloneIsDressedAgainAtEveryRun) {
    struct Case {
        const char* path;
        const char* background;
        bool dressedAgain;
    };
    const Case cases[] = {
        {"kavro_LOAD TS2", "Picture12", false},
        {"ISOZURI IS2", "Picture13", false},
        {"IRE", "Picture7", false},
        {"OKIZURI", "Picture10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetupPlay p;
        // The step overwrites this with a forced 0, so -1 at the end would mean that the step
        // never ran.
        long long left = -1;
        // The 3 goes to the first load and picks A_SY_3.BMP. The 0 must survive the rerun: if that
        // drew a sky, it would take the 0, show A_SY_1.BMP and leave the later draw(100) to
        // chance.
        p.script(std::string("draws 3 0\nmenu GAME ") + c.path + "\n");
        p.step([&] {
            kavro& k = p.k();
            // Spoils the title and parks the backdrop by hand. A run that dresses the screen
            // repairs both, as OKIZURI must, while at the other places the x and the parked
            // backdrop have to be still there.
            k.Text3.Text = "x";
            k.control(c.background)->Top = forms::ParkedTop;
            p.rerun();
            left = p.h.app.draw(100); // the kept sky drew nothing
        });
        p.go();
        kavro& k = p.k();
        EXPECT_EQ(left, 0);
        EXPECT_EQ(k.KAVROTYU.property("Picture"), "A_SY_3.BMP");
        EXPECT_EQ(k.Text3.Text.str(), c.dressedAgain ? "沖釣り編" : "x");
        EXPECT_EQ(k.control(c.background)->Top, c.dressedAgain ? 120 : forms::ParkedTop);
    }
}

TEST(FishingSetUp, ALaterRunShowsTheRemainingTimeAndLeavesTheRows) {
    SetupPlay p;
    std::vector<std::string> before, after;
    p.script("menu GAME ISOZURI IS1\n");
    p.step([&] {
        kavro& k = p.k();
        // Posting a message first makes the rows differ from the opening texts. Had the rerun
        // written those texts again, the lists before and after would not match.
        k.Panel.Post("仕掛けが底着しました。", horomoa::MsgColour::Yellow);
        before = rowTexts(k);
        // Five ticks gone from the 60 that the screen opens with must show as 55. BiteWait is set
        // to a wrong 3 because, unlike the rows, it has to be put back to 650 by a later run too.
        p.s.ClockTicks = 5;
        k.BiteWait = 3;
        p.rerun();
        after = rowTexts(k);
    });
    p.go();
    EXPECT_EQ(after, before);
    EXPECT_EQ(p.k().Text1.Text.str(), "55");
    EXPECT_EQ(p.k().BiteWait.num(), 650);
}

// Covers a picture file that is good, damaged or absent, and then each of these changing between
// two runs. A file that can't be read leaves the box with the picture it already had.
TEST(FishingSetUp, AMissingOrDamagedPlacePictureIsPassedOver) {
    Folder f("places");
    for (const char* sky : Skies)
        f.copy(sky);
    f.copy("PIC1.BMP");
    f.copy("PIC3.BMP");
    // The length of 6 is needed because the literal holds zero bytes, and a string built without
    // it would end at the first one. The file opens with the letters of a bitmap but goes on as
    // text, so it exists and still can't be loaded.
    f.write("PIC2.BMP", std::string("BM\x36\x00\x00\x00", 6) + "not a picture");
    SetupPlay p;
    p.h.app.setProgramFolder(f.dir.string());
    const forms::Bitmap* firstBreakwater = nullptr;
    std::vector<std::string> first;
    p.script("menu GAME kavro_LOAD TS1\n");
    p.step([&] {
        kavro& k = p.k();
        first = {k.Picture6.Picture.source(), k.Picture10.Picture.source()};
        // Compares bitmap pointers, so the box must hold the very design picture and not one that
        // merely looks the same. Picture7 has the damaged file; the files for Picture12 and
        // Picture13 are absent.
        for (const char* design : {"Picture7", "Picture12", "Picture13"})
            EXPECT_EQ(static_cast<forms::PictureBox*>(k.control(design))->Picture.bitmap(),
                      p.h.app.designPicture("kavro", design).bitmap())
                << design;
        // Remembered so that the check after the rerun can tell a kept picture from a replaced
        // one, now that PIC1.BMP is about to be removed.
        firstBreakwater = k.Picture6.Picture.bitmap();
        // Between two runs the files change on disk.
        f.remove("PIC1.BMP");
        f.copy("PIC2.BMP");
        f.copy("PIC6.BMP");
        // Puts other contents under an unchanged name. The source path would be the same whether
        // or not the file was read again, so the check on Picture10 compares pixels.
        f.copy("A_SY_1.BMP", "PIC3.BMP");
        p.rerun();
    });
    p.go();
    kavro& k = p.k();
    EXPECT_EQ(first, (std::vector<std::string>{f.path("PIC1.BMP"), f.path("PIC3.BMP")}));
    EXPECT_EQ(k.Picture6.Picture.bitmap(), firstBreakwater); // kept from the first run
    EXPECT_EQ(k.Picture7.Picture.source(), f.path("PIC2.BMP"));
    EXPECT_EQ(k.Picture12.Picture.source(), f.path("PIC6.BMP"));
    // Picture13 had no file in either run and so still shows its design picture.
    EXPECT_EQ(k.Picture13.Picture.bitmap(), p.h.app.designPicture("kavro", "Picture13").bitmap());
    EXPECT_EQ(k.Picture10.Picture.bitmap()->pixels,
              forms::LoadPicture(f.path("A_SY_1.BMP")).bitmap()->pixels);
    EXPECT_TRUE(p.h.host.records.boxes.empty());
}

TEST(FishingSetUp, ASkyThatWillNotLoadLeavesTheViewAsItWas) {
    Folder f("skies");
    SetupPlay p;
    p.h.app.setProgramFolder(f.dir.string());
    bool emptyAtFirst = false;
    // A draw of 3 asks for the third sky while the folder is still empty, so the first load has
    // nothing to show and nothing earlier to keep.
    p.script("draws 3\nmenu GAME kavro_LOAD TS1\n");
    p.step([&] {
        kavro& k = p.k();
        emptyAtFirst = k.KAVROTYU.Picture.empty();
        f.copy("A_SY_1.BMP");
        // The 0 picks A_SY_1.BMP, which has just been copied in, and the 2 picks A_SY_2.BMP, which
        // is absent. The second load must therefore leave the first sky in the view. KeepSky is
        // not set, so each load takes a draw.
        p.h.app.forceDraws({0, 2});
        k.Form_Load(); // a new sky: the first
        k.Form_Load(); // the second, which is missing
    });
    p.go();
    EXPECT_TRUE(emptyAtFirst);
    EXPECT_EQ(p.k().KAVROTYU.Picture.source(), f.path("A_SY_1.BMP"));
    EXPECT_EQ(p.k().KAVROTYU.BackColor, Color::rgb(0, 255, 255));
    EXPECT_TRUE(p.h.host.records.boxes.empty());
}

TEST(FishingSetUp, PaintsTheRodInThePlayersColoursKeptWithinRange) {
    struct Case {
        const char* what;
        double base1, base2, base3, offset1, offset2;
        Color line1, line2, line3;
    };
    const Case cases[] = {
        {"defaults", 255, 128, 192, 0, 0, Color::rgb(255, 0, 0), Color::rgb(128, 0, 0),
         Color::rgb(192, 0, 0)},
        {"offsets", 255, 128, 192, 1, 2, Color::rgb(9, 1, 0), Color::rgb(148, 0, 0),
         Color::rgb(202, 0, 0)},
        {"blue", 65536 * 3, 256 * 200 + 7, 0, 0, 0, Color::rgb(0, 0, 3), Color::rgb(7, 200, 0),
         Color::rgb(0, 0, 0)},
        {"past white", 16777215, 128, 192, 1, 0, Color::rgb(255, 255, 255), Color::rgb(128, 0, 0),
         Color::rgb(202, 0, 0)},
        {"below black", -5, 128, 0, 0, -20, Color::rgb(0, 0, 0), Color::rgb(0, 0, 0),
         Color::rgb(0, 0, 0)},
        {"beyond any number", 1e308, 0, 0, 1e308, 0, Color::rgb(255, 255, 255), Color::rgb(0, 0, 0),
         Color::rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupPlay p;
        // Queued ahead of the menu command, so the colours are in place when the screen loads and
        // paints the rod.
        p.step([&] {
            p.s.RodColorBase1 = c.base1;
            p.s.RodColorBase2 = c.base2;
            p.s.RodColorBase3 = c.base3;
            p.s.RodColorOffset1 = c.offset1;
            p.s.RodColorOffset2 = c.offset2;
        });
        p.script("menu GAME kavro_LOAD TS1\n");
        p.go();
        kavro& k = p.k();
        EXPECT_EQ((std::array{k.Line1.BorderColor, k.Line2.BorderColor, k.Line3.BorderColor}),
                  (std::array{c.line1, c.line2, c.line3}));
    }
}

TEST(FishingActivation, StartsTheFishingMusicWhenNothingPlays) {
    Folder f("music");
    f.write("QEL2_03.MID", "MThd");
    SetupPlay p;
    p.h.app.setProgramFolder(f.dir.string());
    // A start asks for the state, closes the alias, opens the file and plays it, in that order.
    // The same text serves both starts, so the second has to go through the full sequence again.
    const std::string start = "expect music status MyID mode\n"
                              "expect music close MyID\n"
                              "expect music open <folder>/QEL2_03.MID alias MyID\n"
                              "expect music play MyID\n";
    p.script("menu GAME kavro_LOAD TS1\n" + start +
             "expect nomusic\n"
             // Back to the screen while the music plays: it is only asked.
             "menu sonota kavrover\n"
             "click kavro.Text10\n"
             "expect front kavro\n"
             "expect music status MyID mode\n"
             "expect nomusic\n"
             // Once it has ended, the next activation starts it again.
             "music-ends\n"
             "menu sonota kavrover\n"
             "click kavro.Text10\n" +
             start + "expect nomusic\n");
    p.go();
}

TEST(FishingActivation, AsksNothingOfTheMusicDeviceWithMusicOff) {
    SetupPlay p;
    // Switching the music off sends one close. After that neither the first activation nor the
    // return to the screen may send anything, not even the status question.
    p.script("menu KAVROOPTION mhv BGMOFF\n"
             "expect music close MyID\n"
             "menu GAME kavro_LOAD TS1\n"
             "menu sonota kavrover\n"
             "click kavro.Text10\n"
             "expect nomusic\n");
    p.go();
}

TEST(FishingActivation, RunsTheChatterTimerUnlessChatterIsOff) {
    for (bool off : {false, true}) {
        SetupPlay p;
        // The option is chosen before the place because the interval is set as the screen comes
        // up. An interval of 0 keeps the timer stopped.
        if (off) p.script("menu KAVROOPTION KAVKAIWA KAINO\n");
        p.script("menu GAME kavro_LOAD TS1\n"
                 "expect kavro.Timer4.Interval = " +
                 std::string(off ? "0" : "10000") + "\n");
        p.go();
    }
}

TEST(FishingActivation, ClearsTheBaitChoosersFlags) {
    SetupPlay p;
    // The flags are set by hand while the screen is in front. Opening another window and clicking
    // back into this one then activates it without a new load.
    p.script("menu GAME kavro_LOAD TS1\n"
             "set state.BaitFormOpened = 1\n"
             "set state.BaitChosen = 1\n"
             "set state.BaitName = ｵｷｱﾐ\n"
             "menu sonota kavrover\n"
             "click kavro.Text10\n"
             "expect state.BaitFormOpened = 0\n"
             "expect state.BaitChosen = 0\n"
             "expect state.RoundStage = 2\n");
    p.go();
}

TEST(FishingActivation, AfterAPutAwayTheNextOutingRestartsTheScreenOnItsFirstActivation) {
    SetupPlay p;
    long long leftFirst = -1, leftSecond = -1;
    std::vector<std::string> rows;
    // The load takes the 2 for its sky. If a restart followed, the 4 would be at risk, so finding
    // it in the next draw shows that the screen was set up once.
    p.script("draws 2 4\nmenu GAME kavro_LOAD TS1\n");
    // The first outing of the program: no restart, so no second set-up.
    p.step([&] { leftFirst = p.h.app.draw(100); });
    // Putting the gear away raises NewSession, and the next outing's first activation lowers it
    // again. Of the draws 1 and 3, the load uses the 1 for A_SY_1.BMP and the restart must leave
    // the 3 alone.
    p.script("expect state.NewSession = \n"
             "menu GAME kavroend\n"
             "expect state.NewSession = 1\n"
             "draws 1 3\n"
             "menu GAME ISOZURI IS1\n"
             "expect state.NewSession = 0\n"
             "expect state.KeepSky = 0\n"
             "expect kavro.Timer3.Interval = 8000\n"
             "expect kavro.KAVROTYU.Picture = A_SY_1.BMP\n");
    p.step([&] {
        leftSecond = p.h.app.draw(100);
        rows = rowTexts(p.k());
    });
    p.go();
    EXPECT_EQ(leftFirst, 4);
    EXPECT_EQ(leftSecond, 3); // the restart kept the sky of the load
    EXPECT_EQ(rows.front(), "海釣りｼﾐｭﾚｰｼｮﾝｹﾞｰﾑ");
    EXPECT_EQ(rows.back(), "磯釣り編開始!");
}

} // namespace
