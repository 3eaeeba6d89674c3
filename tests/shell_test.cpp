// The shell: start-up, the main window's menus, sound and music operations.
#include <gtest/gtest.h>

#include "harness.h"
#include "shell/game.h"
#include "shell/kavroMDI.h"
#include "shell/sound.h"

using namespace forms;
using horomoa::Game;

namespace {

// Each test gets its own game and headless harness, so a menu choice made in one test cannot
// affect the next.
struct ShellTest : ::testing::Test {
    Harness<Game> h;
    // Refers into the harness, so it must stay declared after h: members are initialised in the
    // order of their declaration.
    Game& g = h.program;
    // Starts the game past the splash, then runs the script.
    std::string run(const std::string& script) {
        // The fixed wait is put in front of each script, so scripts passed in start counting time
        // from the end of the splash.
        return h.run(g.kavrostart, "advance 4000\n" + script);
    }
};

TEST_F(ShellTest, MenuTreeIsAsDesigned) {
    // An empty parent marks a menu of the bar itself. The rows must be in depth-first order,
    // because they are matched to the real menu by position: TS1 and TS2 come straight after
    // kavro_LOAD and before ISOZURI.
    struct Row {
        const char *name, *caption, *parent;
        bool enabled, checked;
    };
    const Row rows[] = {
        {"GAME", "ﾌｧｲﾙ(&F&f)", "", true, false},
        {"TOLOKU", "登録(&N&n)", "GAME", true, false},
        {"KAVOP", "ファイルを開く(&O&o)", "GAME", true, false},
        {"Ha", "-", "GAME", true, false},
        {"kavro_LOAD", "堤防釣り編(&B&b)", "GAME", true, false},
        {"TS1", "その１(&A&a)", "kavro_LOAD", true, false},
        {"TS2", "その２(&B&b)", "kavro_LOAD", true, false},
        {"ISOZURI", "磯釣り編(&S&s)", "GAME", true, false},
        {"IS1", "その１(&A&a)", "ISOZURI", true, false},
        {"IS2", "その２(&B&b)", "ISOZURI", true, false},
        {"OKIZURI", "沖釣り編(&P&p)", "GAME", true, false},
        {"IRE", "入　食編(&V&v)", "GAME", true, false},
        {"hg", "-", "GAME", true, false},
        {"kavroend", "釣り道具をしまう(&T&t)", "GAME", true, false},
        {"HF3", "-", "GAME", true, false},
        {"kave", "ホロモア２の終了(&X&x)", "GAME", true, false},
        {"Vew", "表示(&V&v)", "", true, false},
        {"hghgj", "ｸｰﾗｰ(&C&c)", "Vew", false, false},
        {"kjjjh", "-", "Vew", true, false},
        {"kavroka", "釣果(&D&d)", "Vew", true, false},
        {"KAVROOPTION", "ｵﾌﾟｼｮﾝ(&O&o)", "", true, false},
        {"KAVKAIWA", "周囲とのｺﾐｭﾆｹｰｼｮﾝ(&M&m)", "KAVROOPTION", true, false},
        {"KAIYES", "有(&Y&y)", "KAVKAIWA", true, true},
        {"KAINO", "無(&N&n)", "KAVKAIWA", true, false},
        {"sen1", "-", "KAVROOPTION", true, false},
        {"TOPTION", "時間(&T&t)", "KAVROOPTION", true, false},
        {"TOP2", "残り時間60(&A&a)", "TOPTION", true, true},
        {"TOP3", "残り時間120(&B&b)", "TOPTION", true, false},
        {"TOP1", "残り時間180(&C&c)", "TOPTION", true, false},
        {"TOP4", "残り時間240(&D&d)", "TOPTION", true, false},
        {"sen2", "-", "KAVROOPTION", true, false},
        {"HIKIMSG", "引いている時のﾒｯｾｰｼﾞ(&K&k)", "KAVROOPTION", true, false},
        {"kI1", "「きてます！」/「きたッ！！」(&A&a)", "HIKIMSG", true, true},
        {"KI2", "「きてます！」のみ(&B&b)", "HIKIMSG", true, false},
        {"JSDF", "-", "KAVROOPTION", true, false},
        {"mhv", "BGM(&B&b)", "KAVROOPTION", true, false},
        {"BGMON", "ON(&N&n)", "mhv", true, true},
        {"BGMOFF", "OFF(&F&f)", "mhv", true, false},
        {"nhvj", "効果音(&V&v)", "KAVROOPTION", true, false},
        {"WAVON", "ON(&N&n)", "nhvj", true, true},
        {"WAVOFF", "OFF(&F&f)", "nhvj", true, false},
        {"SWddef", "-", "KAVROOPTION", true, false},
        {"LOGOUT", "ログを保存(&L&l)", "KAVROOPTION", true, false},
        {"LOGHYO", "ログをクリップボードへコピー(&L&l)", "KAVROOPTION", true, false},
        {"LOGCLS", "ログの消去(&C&c)", "KAVROOPTION", true, false},
        {"sonota", "ﾍﾙﾌﾟ(&H&h)", "", true, false},
        {"MOKUJI", "目次(&I&i)", "sonota", true, false},
        {"HAAA", "-", "sonota", true, false},
        {"kavrover", "ﾊﾞｰｼﾞｮﾝ情報(&A&a)", "sonota", true, false},
    };
    // An empty script only brings the game past the splash, so the flags checked are the ones at
    // start: hghgj is the one disabled item, and each group of choices has one item checked.
    run("");
    FormBase& mdi = *g.kavroMDI;
    // Every item in screen order: walk the tree depth first.
    std::vector<MenuItem*> order;
    // A std::function and not auto, because the lambda calls itself by name. The item is stored
    // before its children, which gives the order of the rows.
    std::function<void(MenuItem*)> walk = [&](MenuItem* m) {
        order.push_back(m);
        for (MenuItem* c : m->items())
            walk(c);
    };
    for (MenuItem* m : mdi.menus())
        walk(m);
    // Must be an ASSERT: the loop below indexes rows with positions from order, and an extra menu
    // item would read past the end of the table.
    ASSERT_EQ(order.size(), std::size(rows));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Row& r = rows[i];
        MenuItem* m = order[i];
        EXPECT_EQ(m->Name, r.name);
        EXPECT_EQ(m->Caption.text(), r.caption) << r.name;
        EXPECT_EQ(m->parent() ? m->parent()->Name : "", r.parent) << r.name;
        EXPECT_EQ(m->Enabled, r.enabled) << r.name;
        EXPECT_EQ(m->Checked, r.checked) << r.name;
    }
}

TEST_F(ShellTest, FileMenuPopsUpOnARightButtonReleaseOnly) {
    int opened = 0;
    h.script.loadText("advance 4000\n");
    // Script text and host steps are queued in turn and nothing runs until script.run below. This
    // step therefore sees the main window after the splash and before the right click.
    h.host.push([&] {
        auto& mdi = *g.kavroMDI;
        // A left release over the client area does nothing.
        h.app.mouseDown(mdi, {2000, 2000}, 1);
        h.app.mouseUp(mdi, {2000, 2000}, 1);
        EXPECT_EQ(h.app.popupMenu(), nullptr);
        // The handler is wrapped, not replaced, so the menu still does its normal work as it
        // opens. The original is captured by copy because this step has ended by the time the menu
        // is clicked, while the counter lives in the test body.
        auto original = mdi.GAME.Click;
        mdi.GAME.Click = [&, original] {
            ++opened;
            original();
        };
    });
    h.script.loadText("rclick kavroMDI 2000 2000\n");
    // Looks at the popup between the right click and the Escape, the only time it is open.
    h.host.push([&] { EXPECT_EQ(h.app.popupMenu(), &g.kavroMDI->GAME); });
    h.script.loadText("key Escape\n");
    h.script.run(g.kavrostart);
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
    EXPECT_EQ(h.app.popupMenu(), nullptr);
    EXPECT_EQ(opened, 1); // the menu's Click ran as it popped up
}

TEST(MusicTest, StartStopAndTheMusicCheckSendTheExactCommands) {
    HeadlessHost host;
    Application app(host);
    // The folder name has blanks and the word alias in it, the same word the open command uses
    // before MyID. The path is expected to reach the device unquoted and unchanged.
    app.setProgramFolder("/opt/a folder with alias in it");
    Game g(app);
    horomoa::StartMusic(g, horomoa::Midi::Fishing);
    horomoa::StopMusic(g);
    g.state.MusicOff = 1;
    horomoa::StartMusic(g, horomoa::Midi::Fight); // sends nothing
    horomoa::StopMusic(g);                        // still closes
    // The first start gives close, open and play, since it closes the alias before opening it
    // again. The first stop gives the second close. The start with music off adds nothing, and the
    // last stop gives the third close.
    std::vector<std::string> expected = {
        "close MyID", "open /opt/a folder with alias in it/QEL2_03.MID alias MyID", "play MyID",
        "close MyID", "close MyID"};
    EXPECT_EQ(host.records.music, expected);
}

TEST(MusicTest, PlayingOnlyWhileTheDeviceAnswersPlaying) {
    HeadlessHost host;
    Application app(host);
    app.setProgramFolder(HOROMOA2_TEST_DIR);
    Game g(app);
    EXPECT_FALSE(horomoa::MusicPlaying(g)); // closed alias
    // The alias has to be MyID, the one that StartMusic uses. The file need not be music, because
    // the headless host only keeps track of the device's state.
    g.app.mciSendString("open " + app.file("CMakeLists.txt") + " alias MyID");
    EXPECT_FALSE(horomoa::MusicPlaying(g)); // open, not playing
    g.app.mciSendString("play MyID");
    EXPECT_TRUE(horomoa::MusicPlaying(g));
    host.endMusic();
    EXPECT_FALSE(horomoa::MusicPlaying(g)); // played to its end
}

TEST(MusicTest, TheReplyIsTheBufferUpToItsFirstNul) {
    // Each buffer is 16 characters with the length given explicitly; without it the string would
    // end at the first NUL. "playing" followed by a NUL is cut to seven characters and matches,
    // while a capital P or a blank before the NUL does not.
    struct Case {
        std::string buffer;
        bool playing;
    } cases[] = {
        {std::string("playing\0        ", 16), true},
        {std::string("stopped\0        ", 16), false},
        {std::string("\0               ", 16), false},
        {std::string("Playing\0        ", 16), false},
        {std::string("playing         ", 16), false}, // no NUL: all sixteen characters count
        {std::string("playing \0       ", 16), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(horomoa::ReplyOf(c.buffer) == "playing", c.playing);
}

TEST(SoundTest, TheSoundSwitchSilencesEveryEffectAndTheNextOnePlaysAgain) {
    HeadlessHost host;
    Application app(host);
    // A root folder already ends in a separator, which makes it the case where joining folder and
    // file could double it.
    app.setProgramFolder("/");
    Game g(app);
    const char* all[] = {horomoa::Wav::Push, horomoa::Wav::Tonyu, horomoa::Wav::Ok,
                         horomoa::Wav::Hit,  horomoa::Wav::Bare,  horomoa::Wav::Hayai,
                         horomoa::Wav::Kara, horomoa::Wav::Maku};
    g.state.SoundOff = 1;
    // All eight are played with the switch off, so an effect that went round the switch would
    // leave a record.
    for (const char* f : all)
        horomoa::PlaySoundEffect(g, f);
    EXPECT_TRUE(host.records.sounds.empty());
    g.state.SoundOff = 0;
    // Exactly one sound is expected afterwards, which also shows that the silenced ones were
    // dropped and not held back for later.
    horomoa::PlaySoundEffect(g, horomoa::Wav::Ok);
    // The program in the root folder: no doubled separator.
    EXPECT_EQ(host.records.sounds, std::vector<std::string>{"/S_OK.WAV"});
}

} // namespace
