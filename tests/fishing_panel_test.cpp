// The message panel on the fishing screen: posting scrolls the rows up, the
// text boxes show them in their colours, and rows that leave go to the log.
#include <gtest/gtest.h>

#include <functional>

#include "fishing/kavro.h"
#include "harness.h"
#include "shell/game.h"

using forms::Color;
using horomoa::Game;
using horomoa::GameState;
using horomoa::kavro;
using horomoa::MessagePanel;
namespace colour = horomoa::MsgColour;

namespace {

// WelcomeColours below copies these while it is being built, and variables of one source file are
// initialised from top to bottom, so they have to stay above it.
const Color White = colour::White, Yellow = colour::Yellow, Red = colour::Red, Cyan = colour::Cyan,
            Magenta = colour::Magenta;

// The seven rows a start at TS1 leaves, top row first, with their leading blanks. The tests derive
// what they expect from this list, so a changed greeting is changed here, and in the clipboard
// test, which spells it out.
const std::vector<std::string> Welcome = {"海釣りｼﾐｭﾚｰｼｮﾝｹﾞｰﾑ",
                                          "ホロモア２",
                                          "   Version 1.1",
                                          "   Linux 版",
                                          "釣針のボタンで仕掛けを投入します。",
                                          "-----------------------------------",
                                          "堤防釣り編開始!"};
// One colour for each row of Welcome, in the same order; the two lists have to stay equally long.
const std::vector<Color> WelcomeColours = {White, Yellow, White, White, White, Cyan, Red};

// The harness is declared first because the two references after it point into it, and members are
// initialised in the order of declaration. Constructing the fixture only queues script lines; the
// game runs when a test calls fish().
struct Panel : ::testing::Test {
    Harness<Game> h;
    Game& g = h.program;
    GameState& s = g.state;
    std::string logStart = "\r\n●ログ開始･･･2026/12/21 10:00:00\r\n";
    Panel() {
        h.script.loadText("advance 4000\nset state.PlayerName = 太郎\n"
                          "now 2026/12/21 10:00:00\n");
    }
    // The menu item is a switch: choosing it a second time turns logging off. Call this before
    // fish(), which runs the queue to its end.
    void startLogging() { h.script.loadText("menu KAVROOPTION LOGOUT\n"); }
    // Starts an outing, then runs `fn` on the panel.
    void fish(std::function<void(MessagePanel&)> fn) {
        h.script.loadText("menu GAME kavro_LOAD TS1\n");
        // Queued behind the menu line, so the fishing screen exists by the time the panel is used.
        h.host.push([this, fn] { fn(g.kavro->Panel); });
        h.script.run(g.kavrostart);
        EXPECT_EQ(h.script.failed(), 0) << h.out.str();
    }
    std::vector<std::string> shown() {
        kavro& k = *g.kavro;
        std::vector<std::string> out;
        // Text4 is the top row and Text10 the newest, which gives the list the same order as
        // Welcome.
        for (auto* t : {&k.Text4, &k.Text5, &k.Text6, &k.Text7, &k.Text8, &k.Text9, &k.Text10})
            out.push_back(t->Text.str());
        return out;
    }
    std::vector<Color> colours() {
        kavro& k = *g.kavro;
        std::vector<Color> out;
        for (auto* t : {&k.Text4, &k.Text5, &k.Text6, &k.Text7, &k.Text8, &k.Text9, &k.Text10})
            out.push_back(t->ForeColor);
        return out;
    }
};

// The rows expected after a scroll: the first `scrolled` go and `added` follows at the end, so {a,
// b, c} scrolled by 1 with {d} gives {b, c, d}. `scrolled` must not exceed the number of rows. T
// is deduced from `rows` alone, which lets callers write the added rows in plain braces.
template <class T> std::vector<T> after(std::vector<T> rows, int scrolled, std::vector<T> added) {
    rows.erase(rows.begin(), rows.begin() + scrolled);
    rows.insert(rows.end(), added.begin(), added.end());
    return rows;
}

TEST_F(Panel, PostingALineMovesEveryRowUpByOne) {
    fish([](MessagePanel& m) { m.Post("仕掛けが底着しました。", colour::Yellow); });
    EXPECT_EQ(shown(), after(Welcome, 1, {"仕掛けが底着しました。"}));
    EXPECT_EQ(colours(), after(WelcomeColours, 1, {Yellow}));
}

TEST_F(Panel, PostingTwoLinesPutsTheFirstAboveTheSecond) {
    fish([](MessagePanel& m) {
        m.PostTwo("バレてしまいました!!", colour::Red, "仕掛けを巻き上げました。", colour::Yellow);
    });
    EXPECT_EQ(shown(), after(Welcome, 2, {"バレてしまいました!!", "仕掛けを巻き上げました。"}));
    EXPECT_EQ(colours(), after(WelcomeColours, 2, {Red, Yellow}));
}

// Equal lines are not merged: each call scrolls by one and takes a row of its own.
TEST_F(Panel, TheWrongStepLinePostedTwiceFillsTheTwoNewestRows) {
    fish([](MessagePanel& m) {
        m.WrongStep();
        m.WrongStep();
    });
    EXPECT_EQ(shown(), after(Welcome, 2, {"手順が違います。", "手順が違います。"}));
    EXPECT_EQ(colours(), after(WelcomeColours, 2, {Magenta, Magenta}));
}

TEST_F(Panel, ReplacingTheNewestRowScrollsNothingAndLogsNothing) {
    startLogging();
    std::string log;
    fish([&](MessagePanel& m) {
        m.Post("釣りました!!", colour::Yellow);
        // Taken after the post, which has already logged the row it pushed out, so any later
        // difference would come from the replacing.
        log = s.MessageLog.text();
        m.ReplaceNewest("27cmのｱｲﾅﾒ を釣りました!", colour::Yellow);
    });
    EXPECT_EQ(shown(), after(Welcome, 1, {"27cmのｱｲﾅﾒ を釣りました!"}));
    EXPECT_EQ(s.MessageLog.text(), log);
}

TEST_F(Panel, RowsFilledWithoutADrawShowAtTheNextDraw) {
    std::vector<std::string> before;
    fish([&](MessagePanel& m) {
        m.MsgScroll1();
        m.SetRow(MessagePanel::Newest, "ｴｻを付け直す為、巻き上げました。", colour::White);
        // The rows are already changed at this point, but the text boxes must still show the
        // greeting, since only MsgShow() carries rows over to them.
        before = shown();
        m.MsgShow();
    });
    EXPECT_EQ(before, Welcome);
    EXPECT_EQ(shown(), after(Welcome, 1, {"ｴｻを付け直す為、巻き上げました。"}));
}

// The full log already holds all seven rows while none has left the panel. "A" then pushes out the
// first row and the pair the next two. The fourth is blanked before the last scroll, so it adds a
// bare line break, which is why the expected log ends in one.
TEST_F(Panel, WhileLoggingEveryRowThatLeavesGoesToTheLog) {
    startLogging();
    std::string afterWelcome, afterOne;
    fish([&](MessagePanel& m) {
        afterWelcome = s.MessageLogFull.text();
        m.Post("A", colour::White);
        afterOne = s.MessageLog.text();
        m.PostTwo("B", colour::White, "C", colour::White);
        m.SetRow(0, forms::Value(), colour::White); // an empty row logs an empty line
        m.MsgScroll1();
    });
    std::string rows;
    for (const std::string& r : Welcome)
        rows += "\r\n" + r;
    EXPECT_EQ(afterWelcome, logStart + rows);
    EXPECT_EQ(afterOne, logStart + "\r\n海釣りｼﾐｭﾚｰｼｮﾝｹﾞｰﾑ");
    EXPECT_EQ(s.MessageLog.text(),
              logStart + "\r\n海釣りｼﾐｭﾚｰｼｮﾝｹﾞｰﾑ\r\nホロモア２\r\n   Version 1.1\r\n");
}

TEST_F(Panel, TheFullLogIsTheLogAndTheSevenRowsAsLastDrawn) {
    startLogging();
    fish([](MessagePanel& m) {
        m.Post("A", colour::White);
        m.MsgScroll1(); // not drawn yet: the full log waits for the draw
    });
    std::string full = s.MessageLog.text();
    // Cutting at the last line break removes exactly one row, because each row is logged with its
    // break in front and contains none itself.
    full.erase(full.rfind("\r\n")); // the row the undrawn scroll logged
    for (const std::string& r : after(Welcome, 1, {"A"}))
        full += "\r\n" + r;
    EXPECT_EQ(s.MessageLogFull.text(), full);
}

TEST_F(Panel, WithLoggingOffTheLogsStayAsTheyWere) {
    startLogging();
    h.script.loadText("menu KAVROOPTION LOGOUT\n"); // and off again
    fish([](MessagePanel& m) {
        m.Post("A", colour::White);
        m.PostTwo("B", colour::White, "C", colour::White);
    });
    EXPECT_EQ(s.MessageLog.text(), logStart);
    EXPECT_EQ(s.MessageLogFull.text(), logStart);
}

TEST(PanelLog, ThePlayerCopiesTheLoggedOutingToTheClipboard) {
    Harness<Game> h;
    h.script.loadText("advance 4000\nset state.PlayerName = 太郎\nnow 2026/12/21 10:00:00\n"
                      "menu KAVROOPTION LOGOUT\n"
                      "menu GAME kavro_LOAD TS1\n");
    // WrongStep() pushes the first greeting row into the log, so the copied text has eight rows:
    // that one, the six still shown and the new line.
    h.host.push([&] { h.program.kavro->Panel.WrongStep(); });
    // The doubled backslashes hand the script the characters \r\n as written; a real line break
    // would end the command.
    h.script.loadText("menu KAVROOPTION LOGHYO\n"
                      "expect clipboard \\r\\n●ログ開始･･･2026/12/21 10:00:00\\r\\n"
                      "\\r\\n海釣りｼﾐｭﾚｰｼｮﾝｹﾞｰﾑ"
                      "\\r\\nホロモア２\\r\\n   Version 1.1\\r\\n   Linux 版"
                      "\\r\\n釣針のボタンで仕掛けを投入します。"
                      "\\r\\n-----------------------------------\\r\\n堤防釣り編開始!"
                      "\\r\\n手順が違います。\n");
    h.script.run(h.program.kavrostart);
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
}

} // namespace
