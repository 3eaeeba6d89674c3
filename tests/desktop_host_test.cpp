// The SDL host driven the way a player drives it: mouse and keyboard events
// sent to its windows, on SDL's display-less video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/sdl_host.h"
#include "dummy_video.h"
#include "forms/lists.h"
#include "forms/places.h"

namespace {

using namespace forms;

// Pushes synthetic SDL events into the host's windows and checks the forms' logs, their state and
// the place and size of their windows. A test shows a form, calls refresh so that its window
// exists, queues events with the fixture's helpers and calls settle, which pumps them through the
// runtime. The forms' handlers append to one shared Log, which the assertions read. Click points
// are computed with the desktop's own layout functions or the list's row geometry, so most of them
// follow a change of layout. The list tests add a temporary folder of files to the same fixture.
constexpr int scale = 2;

using Log = std::vector<std::string>;

// A menu form with the awkward cases built in: two items sharing a letter, a disabled item, a
// separator and a submenu. The handlers keep a reference to the log, so the log must outlive the
// form.
class Main : public MDIFormBase {
  public:
    Main(Application& app, Log& log)
        : MDIFormBase(app, "Main",
                      {.Kind = FormKind::MDIParent,
                       .Caption = "ホロモア２",
                       .Left = 1500,
                       .Top = 750,
                       .ClientWidth = 5355,
                       .ClientHeight = 4000}) {
        // Logged with a text of its own, so that a test can tell the opening of the menu from the
        // choice of an item.
        GAME.Click = [&log] { log.push_back("GAME opens"); };
        // The pointer m is captured by value because the loop variable is gone when a handler
        // runs. The disabled DIS gets a handler too: if it could be chosen after all, the log
        // would show it.
        for (MenuItem* m : {&A1, &L1, &L2, &S1, &DIS})
            m->Click = [&log, m] { log.push_back(m->Name); };
        // Button 2 is the right one. PopupMenu runs a loop of its own, so this handler does not
        // return until the menu is closed.
        MouseUp = [this](int button, int, int, int) {
            if (button == 2) PopupMenu(GAME);
        };
    }
    MenuItem GAME{*this, "GAME", nullptr, {.Caption = "ﾌｧｲﾙ(&F&f)"}};
    MenuItem A1{*this, "A1", &GAME, {.Caption = "その１(&A&a)"}};
    // L1 and L2 share the letter L on purpose: MenusByKeyboard checks how repeated presses move
    // between them.
    MenuItem L1{*this, "L1", &GAME, {.Caption = "ログを保存(&L&l)"}};
    MenuItem L2{*this, "L2", &GAME, {.Caption = "ログをコピー(&L&l)"}};
    MenuItem SEP{*this, "SEP", &GAME, {.Caption = "-"}};
    MenuItem SUB{*this, "SUB", &GAME, {.Caption = "堤防釣り編(&B&b)"}};
    // Has the same letter as A1, one level up. The keys "ba" must give S1, which shows that the
    // open submenu gets the letter first.
    MenuItem S1{*this, "S1", &SUB, {.Caption = "その１(&A&a)"}};
    MenuItem DIS{*this, "DIS", &GAME, {.Caption = "無効(&D&d)", .Enabled = false}};
    MenuItem HELP{*this, "HELP", nullptr, {.Caption = "ﾍﾙﾌﾟ(&H&h)"}};
    MenuItem INDEX{*this, "INDEX", &HELP, {.Caption = "目次(&I&i)"}};
};

class Dialog : public FormBase {
  public:
    Dialog(Application& app, Log& log)
        : FormBase(app, "Dialog",
                   {.Caption = "注意",
                    .BorderStyle = FormBorder::FixedDialog,
                    .Left = 3000,
                    .Top = 1500,
                    .ClientWidth = 3000,
                    .ClientHeight = 1500}) {
        // With ask unset the handler ends after "Btn". With it set, MsgBox holds the handler until
        // the box is answered, so "answered" in the log proves that its loop ended.
        Btn.Click = [this, &log] {
            log.push_back("Btn");
            if (!ask) return;
            this->app().MsgBox("よろしいですか？", vbCritical);
            log.push_back("answered");
        };
    }
    CommandButton Btn{
        *this, "Btn", {.Left = 150, .Top = 150, .Width = 1200, .Height = 375, .Caption = "押す"}};
    TextBox Text1{
        *this,
        "Text1",
        {.Left = 150, .Top = 750, .Width = 2000, .Height = 300, .Text = "", .MaxLength = 6}};
    // Idle at interval 0; the message box test gives it a handler and an interval.
    Timer Pusher{*this, "Pusher", {.Interval = 0}};
    bool ask = false;
};

class Locked : public FormBase {
  public:
    explicit Locked(Application& app)
        : FormBase(app, "Locked",
                   {.Caption = "閉じられない",
                    .BorderStyle = FormBorder::FixedDialog,
                    .ControlBox = false,
                    .Left = 0,
                    .Top = 0,
                    .ClientWidth = 1500,
                    .ClientHeight = 600}) {}
};

// The order of the members matters: the video driver comes before the host, the host before the
// application that takes it, and the log before the forms whose handlers write to it. Destruction
// runs the other way round, so the forms go first.
struct DesktopHost : ::testing::Test {
    DummyVideo video;
    desktop::SdlHost host{desktop::SdlHost::Options{.scale = scale}};
    Application app{host};
    Log log;
    FormRef<Main> main{app, "Main", log};
    FormRef<Dialog> dialog{app, "Dialog", log};
    FormRef<Locked> locked{app, "Locked"};
    // Passed to the layout functions when a test works out for itself where a menu or a button
    // lies.
    desktop::Fonts fonts;

    DesktopHost() { host.attach(app); }

    // Lets the host deliver what is queued, as the runtime's loop would.
    void settle() {
        host.refresh(app); // new windows bring events of their own
        // The limit of 100 rounds ends the loop even if handling events keeps bringing new ones.
        for (int i = 0; i < 100 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); ++i) {
            // A deadline of now makes pump handle what is waiting without sleeping for a later
            // timer.
            host.pump(app, host.now());
            app.fireDueTimers();
        }
        // Brings the windows in line with what the events did, so that a test can check at once
        // that a closed form or box has lost its window.
        host.refresh(app);
    }
    // SDL never gives a window the id 0, so an event made for a null window belongs to none.
    Uint32 id(SDL_Window* w) { return w ? SDL_GetWindowID(w) : 0; }
    // Queues one press or release at a point in the window's own pixels. A clicks value of 2 marks
    // the second press of a double click; the host gets this count from the event.
    void button(SDL_Window* w, desktop::PxPoint p, Uint8 b, bool down, int clicks = 1) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id(w);
        e.button.button = b;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<Uint8>(clicks);
        e.button.x = p.x;
        e.button.y = p.y;
        SDL_PushEvent(&e);
    }
    void click(SDL_Window* w, desktop::PxPoint p, Uint8 b = SDL_BUTTON_LEFT) {
        button(w, p, b, true);
        button(w, p, b, false);
    }
    // Queues a press and a release. SDL copies an event when it is pushed, so the same variable
    // serves for both. No text event is made: characters for a text box go through text().
    void key(SDL_Window* w, SDL_Keycode k, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = id(w);
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void keys(SDL_Window* w, const std::string& letters) {
        for (char c : letters)
            key(w, static_cast<SDL_Keycode>(c));
    }
    void text(SDL_Window* w, const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id(w);
        // The event holds a small fixed array; the copy is cut to its size and always ends in a
        // zero byte. Keep the strings short, since a cut could fall inside a UTF-8 character.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    void windowEvent(SDL_Window* w, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id(w);
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // The centre of a control, in its window's pixels.
    desktop::PxPoint centre(const FormBase& f, const Control& c) {
        // An origin of {0, 0} gives positions relative to the window, as SDL's mouse events need
        // them. The half width is added in twips before scaling: for Btn, 150 + 1200 / 2 = 750
        // twips, which at 15 twips to a pixel and scale 2 is 100 pixels right of the client area's
        // edge.
        desktop::FrameLayout l = desktop::frameLayout(f, scale, {0, 0});
        Point o = f.absoluteOrigin(c);
        return {l.client.x + desktop::toPx(o.x + c.Width / 2, scale),
                l.client.y + desktop::toPx(o.y + c.Height / 2, scale)};
    }
    desktop::PxPoint middle(desktop::PxRect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    bool has(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

// At scale 2 the forms see a screen of 512 × 384 pixels, which at 15 twips to a pixel is 7680 ×
// 5760 twips.
TEST_F(DesktopHost, ScreenIsReportedInUnscaledTwips) {
    // The dummy display is 1024 × 768 pixels.
    EXPECT_EQ(host.screenWidth(), 1024 / scale * TwipsPerPixel);
    EXPECT_EQ(host.screenHeight(), 768 / scale * TwipsPerPixel);
}

TEST_F(DesktopHost, EachTopLevelFormIsAWindowAtItsPlace) {
    main.Show();
    dialog.Show();
    host.refresh(app);
    // The casts give both pointers one type, which the braced list needs.
    for (FormBase* f : {static_cast<FormBase*>(&*main), static_cast<FormBase*>(&*dialog)}) {
        SDL_Window* w = host.windowFor(*f);
        ASSERT_NE(w, nullptr) << f->Name;
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(w, &x, &y);
        SDL_GetWindowSize(w, &width, &height);
        // For Main, 1500 twips are 100 pixels, doubled to 200 by the scale.
        EXPECT_EQ(x, f->Left / TwipsPerPixel * scale) << f->Name;
        EXPECT_EQ(y, f->Top / TwipsPerPixel * scale) << f->Name;
        EXPECT_EQ(width, desktop::toPx(f->Width, scale)) << f->Name;
        EXPECT_EQ(height, desktop::toPx(f->Height, scale)) << f->Name;
        // The window is borderless because the host draws caption and frame itself; that is why
        // the sizes above are those of the whole form and not of its client area.
        EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS, SDL_WINDOW_BORDERLESS);
    }
    dialog.Unload();
    host.refresh(app);
    EXPECT_EQ(host.windowFor(*main) != nullptr, true);
}

TEST_F(DesktopHost, ClickOnAButtonRunsItsClick) {
    dialog.Show();
    host.refresh(app);
    click(host.windowFor(*dialog), centre(*dialog, dialog->Btn));
    settle();
    EXPECT_TRUE(has("Btn"));
    // The release must also undo the pressed look, not just run the Click.
    EXPECT_FALSE(dialog->Btn.pressed);
}

TEST_F(DesktopHost, MenusByKeyboard) {
    struct Case {
        const char* what;
        std::string keys; // after Alt+F
        std::vector<std::string> chosen;
    };
    // In "lll" the marks go L1, L2 and back to L1, which Enter then chooses. The Escape case is
    // written as two strings because "\x1ba" would be read as one hexadecimal escape that swallows
    // the letter a.
    const Case cases[] = {
        {"a letter chooses its item", "a", {"A1"}},
        {"two items with one letter: the first press marks the first", "l\r", {"L1"}},
        {"the second press moves to the other, Enter chooses it", "ll\r", {"L2"}},
        {"the marks go round", "lll\r", {"L1"}},
        {"a submenu's letter opens it, then its own letters choose", "ba", {"S1"}},
        {"a disabled item cannot be chosen", "d\r", {}},
        {"Escape closes the menu",
         "\x1b"
         "a",
         {}},
    };
    main.Show();
    host.refresh(app);
    SDL_Window* w = host.windowFor(*main);
    for (const Case& c : cases) {
        log.clear();
        key(w, SDLK_f, KMOD_LALT);
        // SDL's codes for lowercase letters and Escape equal their ASCII values, so the characters
        // can be cast.
        for (char ch : c.keys)
            key(w, ch == '\r' ? SDLK_RETURN : static_cast<SDL_Keycode>(ch));
        // Two presses, one for a submenu and one for its parent. A menu left open, as after the
        // disabled item, would otherwise carry over into the next case.
        key(w, SDLK_ESCAPE); // whatever is still open closes
        key(w, SDLK_ESCAPE);
        settle();
        std::vector<std::string> chosen;
        for (auto& l : log)
            if (l != "GAME opens") chosen.push_back(l);
        EXPECT_EQ(chosen, c.chosen) << c.what;
        EXPECT_TRUE(has("GAME opens")) << c.what << ": the menu's Click runs when it opens";
    }
}

TEST_F(DesktopHost, MenusByMouse) {
    main.Show();
    host.refresh(app);
    SDL_Window* w = host.windowFor(*main);
    desktop::FrameLayout l = desktop::frameLayout(*main, scale, {0, 0});
    desktop::MenuBarLayout bar = desktop::layoutMenuBar(fonts, scale, *main, l.menuBar);
    ASSERT_EQ(bar.titles.size(), 2u);
    click(w, middle(bar.titles[0].rect));
    settle();
    EXPECT_TRUE(has("GAME opens"));
    // Describes by hand the state the host should now be in, GAME open with no item marked (-1),
    // so that the layout function yields the rectangles of the items.
    desktop::MenuTrack open;
    open.form = &*main;
    open.open = {&main->GAME};
    open.hot = {-1};
    // Bar and bounds were laid out from {0, 0}, so the rectangles are in the main window's pixels
    // and the click can be sent to that window.
    auto drops = desktop::layoutMenus(fonts, scale, open, bar, l.outer);
    ASSERT_EQ(drops.size(), 1u);
    // Items in order: A1, L1, L2, separator, SUB, DIS.
    click(w, middle(drops[0].items[2].rect));
    settle();
    EXPECT_TRUE(has("L2"));
    // The menu closed: a click on the empty client area reaches the form again.
    log.clear();
    click(w, {l.client.x + 100, l.client.bottom() - 20});
    settle();
    // A left click on the client area logs nothing in Main, so an entry here would mean that a
    // menu still took the click.
    EXPECT_TRUE(log.empty());
}

TEST_F(DesktopHost, RightClickOnTheClientAreaOpensThePopup) {
    main.Show();
    host.refresh(app);
    SDL_Window* w = host.windowFor(*main);
    desktop::FrameLayout l = desktop::frameLayout(*main, scale, {0, 0});
    // The release starts the pop-up's loop inside pump. The key that answers it must therefore be
    // queued before settle is called.
    click(w, {l.client.x + 40, l.client.y + 40}, SDL_BUTTON_RIGHT);
    key(w, SDLK_a); // chooses in the pop-up, whose loop reads this key
    settle();
    EXPECT_TRUE(has("GAME opens"));
    EXPECT_TRUE(has("A1"));
    EXPECT_EQ(app.popupMenu(), nullptr);
}

TEST_F(DesktopHost, MessageBoxAnswersEnterSpaceAndAClickOnOk) {
    dialog.Show();
    dialog->ask = true;
    host.refresh(app);
    SDL_Window* w = host.windowFor(*dialog);
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_SPACE}) {
        log.clear();
        // Click and key are both queued first, because settle does not get past the click until
        // the box is answered. The key is addressed to the dialog, as the box has no window yet.
        click(w, centre(*dialog, dialog->Btn));
        key(w, k); // read by the message box's own loop
        settle();
        EXPECT_TRUE(has("answered")) << SDL_GetKeyName(k);
        EXPECT_EQ(app.messageBox(), nullptr);
        EXPECT_EQ(host.messageBoxWindow(), nullptr) << "the box's window is gone";
    }
    // A click on OK: sent once the box's window exists, by a timer that keeps
    // firing behind the box.
    log.clear();
    Timer& pusher = dialog->Pusher;
    // Runs inside the message box's loop, which the click on Btn starts. Ticks that come before
    // the box and its window exist return early and leave the timer running for another try.
    pusher.OnTimer = [&] {
        SDL_Window* box = host.messageBoxWindow();
        if (!box || !app.messageBox()) return;
        // Stops the timer before the click is queued, so that OK is clicked once.
        pusher.Interval = 0;
        desktop::MessageBoxLayout ml =
            desktop::layoutMessageBox(fonts, scale, *app.messageBox(), {0, 0});
        click(box, middle(ml.ok));
    };
    pusher.Interval = 1;
    click(w, centre(*dialog, dialog->Btn));
    settle();
    EXPECT_TRUE(has("answered"));
}

TEST_F(DesktopHost, CloseBoxFollowsControlBox) {
    dialog.Show();
    locked.Show();
    host.refresh(app);
    // The window manager's close on a form without a control box does nothing.
    windowEvent(host.windowFor(*locked), SDL_WINDOWEVENT_CLOSE);
    settle();
    EXPECT_TRUE(locked.loaded());
    // Our own close box on the caption bar unloads the form.
    desktop::FrameLayout l = desktop::frameLayout(*dialog, scale, {0, 0});
    // An empty rectangle has no usable middle, so the test stops here rather than click somewhere
    // else.
    ASSERT_FALSE(l.close.empty());
    click(host.windowFor(*dialog), middle(l.close));
    settle();
    EXPECT_FALSE(dialog.loaded());
    EXPECT_TRUE(locked.loaded());
}

TEST_F(DesktopHost, TypingIntoATextBox) {
    dialog.Show();
    host.refresh(app);
    SDL_Window* w = host.windowFor(*dialog);
    // The click moves the focus to the box; the text events that follow name just the window and
    // go to the focused control.
    click(w, centre(*dialog, dialog->Text1));
    text(w, "ab");
    text(w, "日本語");
    key(w, SDLK_BACKSPACE);
    key(w, SDLK_HOME);
    text(w, "x");
    text(w, "yz"); // MaxLength 6 keeps out what does not fit
    settle();
    EXPECT_EQ(app.focused(), &dialog->Text1);
    // Traced: "ab日本語" loses its last character to Backspace, Home and "x" give "xab日本" with five
    // characters, and of "yz" just the y fits. The limit of 6 counts characters, since the result
    // is longer than that in UTF-8 bytes.
    EXPECT_EQ(dialog->Text1.Text.text(), "xyab日本");
}

TEST_F(DesktopHost, DrawsOnlyAfterSomethingChanged) {
    dialog.Show();
    host.refresh(app);
    long frames = host.stats().frames;
    // Nothing has changed since the first drawing, so neither this refresh nor the pump may add a
    // frame.
    host.refresh(app);
    host.pump(app, host.now());
    EXPECT_EQ(host.stats().frames, frames);
    long long pixels = host.stats().pixels;
    dialog->Btn.Caption = "変更";
    host.invalidate();
    host.refresh(app);
    EXPECT_EQ(host.stats().frames, frames + 1);
    // Only the button was drawn again.
    long long window =
        1LL * desktop::toPx(dialog->Width, scale) * desktop::toPx(dialog->Height, scale);
    // The button covers 1200 × 375 of the 3000 × 1500 twips inside the form, a tenth, so a quarter
    // of the window leaves ample room while a full redraw would fail.
    EXPECT_LT(host.stats().pixels - pixels, window / 4);
    EXPECT_GT(host.stats().pixels - pixels, 0);
}

TEST_F(DesktopHost, PumpSleepsUntilTheNextTimerIsDue) {
    dialog.Show();
    // Events still queued would wake pump early and spoil the measurement.
    settle(); // the new window's own events
    auto t0 = std::chrono::steady_clock::now();
    // No timer is running, so the deadline 60 ms ahead is what ends the wait. The limits are wide:
    // 50 allows for coarse clocks, 1000 for a busy machine.
    host.pump(app, host.now() + 60);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(ms, 50);
    EXPECT_LT(ms, 1000);
}

TEST_F(DesktopHost, HelpViewerShowsANoticeForAMissingFileAndClosesWithItsBox) {
    main.Show();
    host.showHelp("/nonexistent/QEL2.hlp");
    host.refresh(app);
    SDL_Window* w = host.helpViewerWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(host.helpViewer().blocks().empty());
    EXPECT_EQ(host.helpViewer().blocks()[0].text, "ヘルプファイルが見つかりません。");
    EXPECT_EQ(host.helpViewer().blocks()[1].text, "/nonexistent/QEL2.hlp");
    // The viewer's frame is laid out in its own window's pixels, so its close box can be clicked
    // there directly.
    click(w, middle(host.helpViewer().frame().close));
    settle();
    EXPECT_EQ(host.helpViewerWindow(), nullptr);
}

TEST_F(DesktopHost, ClipboardKeepsLineEnds) {
    host.setClipboardText("一行目\r\n二行目");
    // SDL hands over a copy that the caller must release with SDL_free. The comparison below is an
    // EXPECT, so the release is reached even when it fails.
    char* got = SDL_GetClipboardText();
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, "一行目\r\n二行目");
    SDL_free(got);
}

// --- Lists -------------------------------------------------------------------------------

class Lists : public FormBase {
  public:
    Lists(Application& app, Log& log)
        : FormBase(app, "Lists",
                   {.Caption = "FILE",
                    .BorderStyle = FormBorder::FixedSingle,
                    .Left = 1500,
                    .Top = 1500,
                    .ClientWidth = 6000,
                    .ClientHeight = 2500}) {
        // The file name is read when the event runs, so the log shows the selection as the handler
        // finds it.
        File1.Click = [this, &log] { log.push_back("Click " + File1.FileName()); };
        File1.DblClick = [this, &log] { log.push_back("DblClick " + File1.FileName()); };
        Dir1.Change = [this, &log] { log.push_back("Change " + Dir1.Path); };
    }
    FileListBox File1{*this,
                      "File1",
                      {.Left = 120,
                       .Top = 120,
                       .Width = 2500,
                       .Height = 1000,
                       .TabIndex = 0,
                       .Font = {.size = 11.25},
                       .Pattern = "*.KX3"}};
    DirListBox Dir1{*this,
                    "Dir1",
                    {.Left = 3000,
                     .Top = 120,
                     .Width = 2500,
                     .Height = 2000,
                     .TabIndex = 1,
                     .Font = {.size = 9.75}}};
};

// The point a script clicks for a row is a pixel of that row on the desktop.
struct DesktopLists : DesktopHost {
    std::string folder;
    FormRef<Lists> lists{app, "Lists", log};
    DesktopLists() {
        folder = forms::makeTemporaryFolder("lists-host-");
        // Makes F0.KX3 to F8.KX3. Each stream is a temporary that closes at the end of its
        // statement, so the files are complete before the lists read the folder.
        for (int i = 0; i < 9; ++i)
            std::ofstream(folder + "/F" + std::to_string(i) + ".KX3") << "x";
        std::filesystem::create_directory(folder + "/sub");
        lists.Show();
        lists->File1.Path = folder;
        lists->Dir1.Path = folder;
        // Drops whatever setting the paths has logged, so the tests start from an empty log.
        log.clear();
        host.refresh(app);
    }
    ~DesktopLists() override {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The row's point is relative to the list, so the list's own place is added in twips before
    // scaling. The row must be in view for the pixel to lie on it.
    desktop::PxPoint rowPixel(const ListBase& l, int row) {
        desktop::FrameLayout f = desktop::frameLayout(*lists, scale, {0, 0});
        Point p = l.rowPoint(row);
        return {f.client.x + desktop::toPx(l.Left + p.x, scale),
                f.client.y + desktop::toPx(l.Top + p.y, scale)};
    }
    void wheel(SDL_Window* w, desktop::PxPoint p, int y) {
        // The event made here carries no position, so the pointer itself is moved over the list
        // first. A negative y scrolls down.
        SDL_WarpMouseInWindow(w, p.x, p.y);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id(w);
        e.wheel.y = y;
        SDL_PushEvent(&e);
    }
};

TEST_F(DesktopLists, MouseWheelAndKeysPickTheRowsAScriptWould) {
    SDL_Window* w = host.windowFor(*lists);
    FileListBox& f = lists->File1;
    ASSERT_EQ(f.ListCount(), 9);
    click(w, rowPixel(f, 2));
    settle();
    EXPECT_EQ(log, (Log{"Click F2.KX3"}));
    // A double click: the second press gives the DblClick, its release nothing more.
    button(w, rowPixel(f, 2), SDL_BUTTON_LEFT, true, 2);
    button(w, rowPixel(f, 2), SDL_BUTTON_LEFT, false, 2);
    settle();
    EXPECT_EQ(log, (Log{"Click F2.KX3", "DblClick F2.KX3"}));
    // The wheel scrolls three rows a notch; the rows under the same pixel change.
    wheel(w, rowPixel(f, 0), -1);
    settle();
    // The top row stops where the last page is full: with 9 rows and 4 visible it could reach 5,
    // so one notch gives 3.
    EXPECT_EQ(f.topRow(), std::min(3, f.ListCount() - f.visibleRows()));
    key(w, SDLK_END);
    settle();
    EXPECT_EQ(f.FileName(), "F8.KX3");
    // A double click on a folder opens it.
    DirListBox& d = lists->Dir1;
    // Index 0 is the first subfolder, -1 the open folder, and its parents lie above. The rows of
    // those parents can push the subfolder out of view, hence the scrolling before the click.
    int sub = d.rowOfIndex(0);
    d.scrollIntoView(sub);
    click(w, rowPixel(d, sub));
    button(w, rowPixel(d, sub), SDL_BUTTON_LEFT, true, 2);
    button(w, rowPixel(d, sub), SDL_BUTTON_LEFT, false, 2);
    settle();
    EXPECT_EQ(d.Path.str(), folder + "/sub");
    EXPECT_EQ(log.back(), "Change " + folder + "/sub");
    EXPECT_EQ(d.ListIndex, -1);
    // Opening the folder has put the selection on it, at -1. Up moves to its parent and Enter
    // opens that, which leads back to the starting folder.
    key(w, SDLK_UP);
    key(w, SDLK_RETURN);
    settle();
    EXPECT_EQ(d.Path.str(), folder);
}

} // namespace
