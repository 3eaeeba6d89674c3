// The runtime's rules, driven through the headless host as a player would.
#include <gtest/gtest.h>

#include "fixture_forms.h"
#include "harness.h"

using namespace forms;
using fixture::Program;

namespace {

struct FormsTest : ::testing::Test {
    Harness<Program> h;
    // Must follow the harness, since it is bound to the program inside it.
    Program& p = h.program;
    // Every case starts at the main window with the child open; steps that
    // tests push come after that.
    FormsTest() { h.script.loadText("menu FILEMENU OPENCHILD\n"); }
    // Returns the script's whole report. Line numbers in it count from the text given here, not
    // from the opening menu command queued by the constructor.
    std::string run(const std::string& script) { return h.run(p.ParentForm, script); }
    // The result includes the entry itself. If the entry was never logged the list is empty, so a
    // comparison fails rather than reading past the end.
    std::vector<std::string> logSince(const std::string& entry) {
        auto it = std::find(p.log.begin(), p.log.end(), entry);
        return std::vector<std::string>(it, p.log.end());
    }
};

TEST_F(FormsTest, WindowedControlsLieAboveLightweightOnesAndEarlierAboveLater) {
    // The report counts expectations and failures: the click went through but adds nothing to the
    // 1 passed.
    EXPECT_EQ(run("click Child.Command1\nexpect Child.Clicks = 1\n"), "1 passed, 0 failed\n");
    fixture::Child& c = *p.ChildForm;
    // The button covers the label declared before it: windowed beats lightweight.
    EXPECT_EQ(c.hitTest({300, 150}), &c.Command1);
    // A shape never takes the mouse: the image under it gets the click.
    EXPECT_EQ(c.hitTest({3300, 300}), &c.Image1);
    // Inside a container, its children are hit; outside them the container itself.
    Point inPicture = c.absoluteOrigin(c.Image2);
    EXPECT_EQ(c.hitTest({inPicture.x + 10, inPicture.y + 10}), &c.Image2);
    // 900 lies past Image2, which ends at 600, and before Image3, which starts at 1200, so the
    // picture box itself is hit. The 1600 tried next is within Image3 but beyond the box's width
    // of 1500.
    EXPECT_EQ(c.hitTest({inPicture.x + 900, inPicture.y + 900}), &c.Picture1);
    // A child reaching past its container's edge is clipped there.
    EXPECT_EQ(c.hitTest({inPicture.x + 1600, inPicture.y + 10}), nullptr);
}

TEST_F(FormsTest, ClicksNoPlayerCouldMakeAreRefused) {
    std::string out = run("click Child.Label1\n"
                          "click Child.Picture2\n"
                          "set Child.Image1.Visible = 0\n"
                          "click Child.Image1\n"
                          "click Child.Shape1\n"
                          "click Child.Nothing\n");
    EXPECT_NE(out.find("FAIL line 1: click Child.Label1 / Child.Label1 is covered by Command1"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find("FAIL line 2: click Child.Picture2 / Child.Picture2 is out of view (parked)"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("FAIL line 4: click Child.Image1 / Child.Image1 is hidden"),
              std::string::npos);
    EXPECT_NE(out.find("FAIL line 5: click Child.Shape1 / Child.Shape1 does not take the mouse"),
              std::string::npos);
    EXPECT_NE(out.find("FAIL line 6: click Child.Nothing / unknown control Child.Nothing"),
              std::string::npos);
    // A refused line doesn't stop the script. Five of the six lines fail; the one that succeeds is
    // the set that hides Image1 for the line after it.
    EXPECT_EQ(h.script.failed(), 5);
}

TEST_F(FormsTest, ActivateRunsOnShowOfAnInactiveFormOnly) {
    run("menu FILEMENU OPENCHILD\n" // already active: no Activate
        "menu FILEMENU SUB ASK\n"   // modal dialog
        "click Dialog.Command2\n"   // message box over it
        "expect msgbox よろしいですか？\\r次へ | 確認 | critical\n"
        "ok\n"
        "click Dialog.Command1\n" // the dialog hides
        "expect front Child\n");
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
    // The first menu opening was logged before the child loaded and is cut off by logSince, so the
    // two openings here belong to the later menu commands. No second "Child Activate" appears,
    // neither for showing the active child again nor after the dialog closes.
    std::vector<std::string> expected = {"Child Load",      "Child Activate",  "FILEMENU opens",
                                         "FILEMENU opens",  "Dialog Load",     "Dialog Activate",
                                         "msgbox returned", "Dialog Command1", "dialog returned"};
    EXPECT_EQ(logSince("Child Load"), expected);
}

TEST_F(FormsTest, ClickIntoAnInactiveChildActivatesItBeforeTheClick) {
    h.host.push([&] {
        p.DialogForm.Show(); // modeless: it takes the focus from the child
        // Drops the entries made by opening the windows, so the log holds just what the click
        // causes. The activation must come first, and the click must still reach the button.
        p.log.clear();
    });
    h.script.loadText("expect front Dialog\nclick Child.Command1\nexpect front Child\n");
    h.script.run(p.ParentForm);
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
    EXPECT_EQ(p.log, (std::vector<std::string>{"Child Activate", "Command1 Click"}));
}

TEST_F(FormsTest, ModalLoopsNestAndTimersKeepFiring) {
    std::string out = run("set Child.Timer1.Interval = 1000\n"
                          "menu FILEMENU SUB ASK\n"
                          "advance 2500\n"
                          "click Dialog.Command2\n"
                          "advance 1000\n"
                          "expect modal Dialog\n"
                          "ok\n"
                          "click Dialog.Command1\n"
                          "advance 600\n");
    EXPECT_EQ(h.script.failed(), 0) << out;
    std::vector<std::string> ticks;
    for (auto& e : p.log)
        if (e.rfind("Timer1", 0) == 0) ticks.push_back(e);
    // The clock runs on through both loops: 2500 in the dialog gives the ticks at 1000 and 2000,
    // another 1000 under the message box gives 3000, and the last 600 reaches 4100 and gives 4000.
    EXPECT_EQ(ticks, (std::vector<std::string>{"Timer1 1000", "Timer1 2000", "Timer1 3000",
                                               "Timer1 4000"}));
}

// A timer may show a modal form while a message box waits: the newer window
// takes the input, and the box comes back to the front once it closes.
TEST_F(FormsTest, AModalFormOpenedOverAMessageBoxTakesTheInput) {
    bool returned = false;
    h.host.push([&] {
        h.app.MsgBox("待って");
        // Reached only when the box's own loop has ended, which the script brings about by closing
        // the dialog first and then answering ok.
        returned = true;
    });
    // Run inside the box's loop, as a timer would be.
    h.host.push([&] { p.DialogForm.ShowModal(); });
    std::string out = run("expect modal Dialog\n"
                          "refused ok\n"
                          "click Dialog.Command1\n"
                          "ok\n");
    EXPECT_EQ(h.script.failed(), 0) << out;
    EXPECT_TRUE(returned);
    EXPECT_EQ(h.app.messageBox(), nullptr);
}

TEST_F(FormsTest, AModalShowOfAFormAlreadyShowingModallyIsRefused) {
    // Text and steps run in the order they are queued: the dialog opens, the step tries to show it
    // a second time from inside its loop, and the last click closes it. The exception is caught
    // within the step, so it doesn't end the loop that runs it.
    h.script.loadText("menu FILEMENU SUB ASK\n");
    bool refused = false;
    h.host.push([&] {
        try {
            p.DialogForm.ShowModal();
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    h.script.loadText("click Dialog.Command1\n");
    h.script.run(p.ParentForm);
    EXPECT_TRUE(refused);
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
}

TEST_F(FormsTest, InputBehindAModalWindowIsRefused) {
    std::string out = run("menu FILEMENU SUB ASK\n"
                          "click Child.Command1\n"
                          "menu FILEMENU OPENCHILD\n"
                          "click Dialog.Command1\n");
    EXPECT_NE(out.find("FAIL line 2: click Child.Command1 / Child.Command1: form Child is behind a "
                       "modal window"),
              std::string::npos)
        << out;
    EXPECT_NE(
        out.find("FAIL line 3: menu FILEMENU OPENCHILD / menus are blocked by a modal window"),
        std::string::npos)
        << out;
}

TEST_F(FormsTest, TimersRestartOnEveryWriteFireInStartOrderAndNeverForUnloadedForms) {
    h.host.push([&] {
        fixture::Child& c = *p.ChildForm;
        c.Timer2.Interval = 500;
        c.Timer1.Interval = 500; // same instant: Timer2 started first, so it fires first
    });
    run("advance 400\n"
        "set Child.Timer2.Interval = 500\n" // restarts its count at 400
        "advance 200\n"                     // 600: Timer1 due at 500 fired, Timer2 not yet
        "advance 300\n"                     // 900: Timer2 at 900
        "set Child.Timer1.Interval = 0\n"
        "advance 1000\n");
    std::vector<std::string> ticks;
    for (auto& e : p.log)
        if (e.rfind("Timer", 0) == 0) ticks.push_back(e);
    // Timer2, restarted at 400, comes at 900, 1400 and 1900. Timer1 would be due again at 1000 but
    // is stopped at 900, so it has the single tick at 500.
    EXPECT_EQ(ticks,
              (std::vector<std::string>{"Timer1 500", "Timer2 900", "Timer2 1400", "Timer2 1900"}));
    // Leaves only what is logged from here on. Timer2 was last set to 500, so the 5000 that follow
    // would give room for ten ticks if unloading did not silence it.
    p.log.clear();
    h.host.push([&] { p.ChildForm.Unload(); });
    h.script.loadText("advance 5000\n");
    h.app.run(p.ParentForm);
    for (auto& e : p.log)
        EXPECT_NE(e.rfind("Timer", 0), 0u) << e;
}

TEST_F(FormsTest, ATimerHandlerInAModalLoopIsNotReenteredAndHasNoBacklog) {
    // depth goes up on entry and down on return. If the timer fired again while its first call was
    // still waiting in the box, maxDepth would reach 2.
    int calls = 0, depth = 0, maxDepth = 0;
    h.host.push([&] {
        fixture::Child& c = *p.ChildForm;
        c.Timer1.OnTimer = [&] {
            ++calls;
            maxDepth = std::max(maxDepth, ++depth);
            if (calls == 1) h.app.MsgBox("待って");
            --depth;
        };
        c.Timer1.Interval = 100;
    });
    run("advance 100\n"
        "advance 1000\n" // the box stays open for a second: the timer waits
        "ok\n"
        "advance 250\n");
    EXPECT_EQ(maxDepth, 1);
    // One call opened the box; after it closed at 1100 the next ticks come at 1200 and 1300.
    EXPECT_EQ(calls, 3);
}

TEST_F(FormsTest, AnAdvanceGoesOnInsideAModalLoopThatItStarted) {
    h.host.push([&] {
        fixture::Child& c = *p.ChildForm;
        c.Timer1.OnTimer = [&] {
            // Stopped before the box opens, so this handler runs once and the ticks logged
            // meanwhile come from Timer2 alone.
            c.Timer1.Interval = 0;
            h.app.MsgBox("途中");
            p.log.push_back("box closed " + std::to_string(h.host.now()));
        };
        c.Timer1.Interval = 100;
        c.Timer2.Interval = 400;
    });
    run("advance 1000\n" // the box opens at 100; time runs on to 1000 inside it
        "expect msgbox 途中\n"
        "ok\n");
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
    std::vector<std::string> expected = {"Timer2 400", "Timer2 800", "box closed 1000"};
    // Taking the last three is within bounds because opening the menu and the child has already
    // logged three entries. The box reports 1000, not 100: the advance was finished inside its
    // loop.
    std::vector<std::string> tail(p.log.end() - 3, p.log.end());
    EXPECT_EQ(tail, expected);
}

TEST_F(FormsTest, UnloadInsideItsOwnHandlerIsDeferredUntilTheHandlerReturns) {
    bool after = false;
    h.host.push([&] {
        fixture::Child& c = *p.ChildForm;
        c.Command1.Click = [&] {
            p.ChildForm.Unload();
            // The form is gone from the screen but its members are still alive here.
            c.Clicks = 99;
            // Becomes true only if the handler ran on past Unload and the form already counted as
            // unloaded at that point.
            after = !p.ChildForm.loaded();
        };
    });
    run("click Child.Command1\nexpect unloaded Child\n");
    EXPECT_TRUE(after);
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
}

TEST_F(FormsTest, MenusRunTheirClickWhenTheyOpenAndRefuseDisabledItems) {
    // The first line just opens the menu, and that alone must set the check mark. Opening works
    // each time; it is picking the disabled entry or the separator that is refused.
    std::string out = run("menu FILEMENU\n"
                          "expect Parent.DISABLED.Checked = True\n"
                          "menu FILEMENU DISABLED\n"
                          "menu FILEMENU SEP\n");
    EXPECT_NE(out.find("FAIL line 3: menu FILEMENU DISABLED / menu DISABLED is disabled"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("FAIL line 4: menu FILEMENU SEP / menu SEP is a separator"),
              std::string::npos);
}

TEST_F(FormsTest, PopupOpensOnTheRightButtonAndRunsTheMenuClick) {
    // The child is 4000 by 4000 in a main window of 6000 by 6000, so 5000, 5000 is a spot it
    // leaves free.
    std::string out = run("rclick Parent 5000 5000\n"
                          "popup OPENCHILD\n"
                          "rclick Parent 5000 5000\n"
                          "popup SUB ASK\n"
                          "expect modal Dialog\n"
                          "click Dialog.Command1\n");
    EXPECT_EQ(h.script.failed(), 0) << out;
    // One opening comes from the constructor's menu command and one from each of the two popups.
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "FILEMENU opens"), 3);
}

TEST_F(FormsTest, ARightClickWhereAChildWindowLiesGoesToTheChildNotTheMainWindow) {
    std::string out = run("rclick Parent 100 100\n");
    EXPECT_NE(out.find("FAIL line 1: rclick Parent 100 100 / Parent 100 100 is covered by the "
                       "window Child"),
              std::string::npos)
        << out;
    // The refused click must not have reached the main window's handler, which would have opened
    // the popup.
    EXPECT_EQ(h.app.popupMenu(), nullptr);
}

TEST_F(FormsTest, EndUnwindsEveryNestedLoopWithoutUnloadHandlers) {
    h.script.loadText("menu FILEMENU SUB ASK\nclick Dialog.Command2\n");
    h.host.push([&] { h.app.End(); }); // from inside the box's loop, inside the dialog's
    h.script.loadText("expect ended\n");
    h.script.run(p.ParentForm);
    EXPECT_EQ(h.out.str(), "1 passed, 0 failed\n");
    for (auto& e : p.log)
        EXPECT_EQ(e.find("Unload"), std::string::npos) << e;
    // These entries are written right after MsgBox and ShowModal return. Their absence shows that
    // ending the program leaves both calls without running the rest of the handlers.
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "msgbox returned"), 0);
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "dialog returned"), 0);
}

TEST_F(FormsTest, ClosingTheMainWindowUnloadsChildrenFirstAndEndsTheProgram) {
    run("close Parent\nexpect ended\nexpect unloaded Child\n");
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
    auto tail = logSince("Child Unload");
    // The main window's handler also unloads the dialog and the file lists, which were never
    // opened here. A "Dialog Load" in this tail would mean that unloading had loaded the form
    // first.
    EXPECT_EQ(tail, (std::vector<std::string>{"Child Unload", "Parent Unload"}));
}

TEST_F(FormsTest, TypingRespectsMaxLengthAndTheCaret) {
    // Seven letters are cut to abcde. Home and Delete leave bcde, End and Backspace leave bcd, and
    // of the three Japanese characters two fit before the limit of five.
    run("type Child.Text1 abcdefg\n"
        "expect Child.Text1.Text = abcde\n"
        "key Home\nkey Delete\nkey End\nkey Backspace\n"
        "expect Child.Text1.Text = bcd\n"
        "type Child.Text1 日本語\n"
        "expect Child.Text1.Text = bcd日本\n");
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
}

TEST_F(FormsTest, TypedCharactersCanBeSwappedAndJudgedByTheWholeText) {
    h.host.push([&] {
        TextBox& t = p.ChildForm->Text1;
        t.Substitute = [](std::string_view ch) { return std::string(ch == "a" ? "A" : ch); };
        // At most 6 bytes, judged on the text as it would be, selection replaced.
        t.AcceptsText = [](std::string_view text) { return text.size() <= 6; };
    });
    // 日 takes three bytes and the swapped A one, making 4, so 本 would give 7 and is refused. 語
    // fails the same way, while b and c bring the text to 6. Deleting 日 leaves 3 bytes, and 本 then
    // fits exactly at the caret.
    run("type Child.Text1 日a本\n"
        "expect Child.Text1.Text = 日A\n"
        // A refused character does not end the typing: a smaller one still fits.
        "type Child.Text1 語bc\n"
        "expect Child.Text1.Text = 日Abc\n"
        "key Home\nkey Delete\n"
        "type Child.Text1 本\n"
        "expect Child.Text1.Text = 本Abc\n");
    EXPECT_EQ(h.script.failed(), 0) << h.out.str();
}

TEST_F(FormsTest, RunningOutOfScriptInsideAModalLoopFails) {
    std::string out = run("menu FILEMENU SUB ASK\n");
    EXPECT_NE(out.find("FAIL line 1: more script / the script ran out while the modal form Dialog "
                       "waits for input"),
              std::string::npos)
        << out;
    // A script that ends while a modal form waits must end the program as well, or the loop would
    // wait for input that can't come.
    EXPECT_TRUE(h.app.ended());
}

TEST(ServicesTest, MusicDeviceTakesThePathAsData) {
    HeadlessHost host;
    Application app(host);
    // Hands over a buffer of the given size filled with spaces and returns it whole, so the checks
    // see the reply, its closing zero byte and whatever the device left untouched behind it.
    auto status = [&](std::size_t size) {
        std::string buffer(size, ' ');
        app.mciSendString("status MyID mode", &buffer);
        return buffer;
    };
    // The folder name holds the words "alias MyID" itself, so the open command contains them
    // twice, and unquoted spaces besides.
    app.setProgramFolder("/tmp/a folder with alias MyID in it");
    std::string path = app.file("QEL2_03.MID");
    EXPECT_EQ(path, "/tmp/a folder with alias MyID in it/QEL2_03.MID");
    app.mciSendString("open " + path + " alias MyID");
    app.mciSendString("play MyID");
    // The file does not exist: it never opens, so it never plays.
    EXPECT_EQ(status(16), std::string("\0", 1) + std::string(15, ' '));
    app.setProgramFolder(HOROMOA2_TEST_DIR);
    // Any file that exists will do: this host reports it as playing without looking for music in
    // it.
    app.mciSendString("open " + app.file("CMakeLists.txt") + " alias MyID");
    app.mciSendString("play MyID");
    EXPECT_EQ(status(16), std::string("playing\0", 8) + std::string(8, ' '));
    EXPECT_EQ(status(5), std::string("play\0", 5)); // a short buffer cuts the reply
    host.endMusic();
    EXPECT_EQ(status(16).substr(0, 8), std::string("stopped\0", 8));
    app.mciSendString("close MyID");
    EXPECT_EQ(status(16)[0], '\0');
    // Counts every command sent: two opens, two plays, five status questions and one close. The
    // open that found no file and the play after it are recorded too.
    EXPECT_EQ(host.records.music.size(), 10u);
}

TEST(ServicesTest, ProgramFolderFileNames) {
    HeadlessHost host;
    Application app(host);
    // The root already ends in a slash, and joining must not add a second one.
    app.setProgramFolder("/");
    EXPECT_EQ(app.file("QEL2.hlp"), "/QEL2.hlp");
    app.setProgramFolder("/opt/game");
    EXPECT_EQ(app.file("QEL2.hlp"), "/opt/game/QEL2.hlp");
}

TEST(ServicesTest, DrawsAreFloorOfUniformTimesRange) {
    HeadlessHost host;
    Application app(host);
    // One value for each of the four draws below: 0.999 * 10 = 9.99 gives 9, and 0.5 * -5 = -2.5
    // is floored to -3, not cut to -2.
    app.forceRnd({0.0, 0.999, 0.5, 0.5});
    EXPECT_EQ(app.draw(10), 0);
    EXPECT_EQ(app.draw(10), 9);
    EXPECT_EQ(app.draw(-5), -3); // a range of 0 or less gives a number between it and 0
    EXPECT_EQ(app.draw(0), 0);
    // A forced draw is handed back as it is, even where the range of 3 could not produce a 7.
    app.forceDraws({7});
    EXPECT_EQ(app.draw(3), 7);
    app.Randomize(42);
    // The forced values are used up, so these come from the seeded generator. Staying below 1
    // matters: a value of exactly 1 would let draw(n) return n, one past its range.
    for (int i = 0; i < 1000; ++i) {
        double u = app.Rnd();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

} // namespace
