// Menus in windows of their own, placed on the screen as a classic desktop
// places them, on SDL's display-less video driver: where the main window
// lies and where a menu opens, against the rectangles of the menu windows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "desktop/sdl_host.h"
#include "dummy_video.h"

namespace {

using namespace forms;
using desktop::PxPoint;
using desktop::PxRect;

constexpr int scale = 2;
constexpr int edge = 3 * scale; // a menu's frame, by which a submenu overlaps its parent

class Options : public MDIFormBase {
  public:
    explicit Options(Application& app)
        : MDIFormBase(app, "Options",
                      {.Kind = FormKind::MDIParent,
                       .Caption = "ホロモア２",
                       .ClientWidth = 5355,
                       .ClientHeight = 4000}) {
        MouseUp = [this](int button, int, int, int) {
            if (button == 2) PopupMenu(OPT);
        };
        ITEM.Click = [this] { chosen = true; };
    }
    MenuItem OPT{*this, "OPT", nullptr, {.Caption = "ｵﾌﾟｼｮﾝ(&O&o)"}};
    MenuItem A{*this, "A", &OPT, {.Caption = "ログを保存(&S&s)"}};
    MenuItem TIME{*this, "TIME", &OPT, {.Caption = "時間(&T&t)"}};
    MenuItem T1{*this, "T1", &TIME, {.Caption = "朝(&M&m)"}};
    MenuItem T2{*this, "T2", &TIME, {.Caption = "夕方(&E&e)"}};
    MenuItem ITEM{*this, "ITEM", &OPT, {.Caption = "効果音(&K&k)"}};
    bool chosen = false;
};

// The host, watched while the runtime's pop-up loop runs: the most menu
// windows seen open at once.
class WatchedHost : public desktop::SdlHost {
  public:
    using SdlHost::SdlHost;
    std::vector<PxRect> seen;
    void pump(Application& app, std::optional<std::int64_t> until) override {
        SdlHost::pump(app, until);
        refresh(app);
        if (menuWindowRects().size() >= seen.size()) seen = menuWindowRects();
    }
};

struct MenuWindows : ::testing::Test {
    DummyVideo display;
    WatchedHost host{desktop::SdlHost::Options{.scale = scale}};
    Application app{host};
    FormRef<Options> main{app, "Options"};
    desktop::Fonts fonts;
    PxRect screen;

    MenuWindows() { host.attach(app); }
    void SetUp() override {
        SDL_Rect r;
        SDL_GetDisplayBounds(0, &r);
        screen = {r.x, r.y, r.w, r.h};
        main.Show();
        host.refresh(app);
    }
    SDL_Window* window() { return host.windowFor(*main); }
    void push(SDL_Event e) { SDL_PushEvent(&e); }
    void key(SDL_Keycode k, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window());
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    void button(SDL_Window* w, PxPoint p, Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(w);
        e.button.button = b;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
        push(e);
    }
    void settle() {
        host.refresh(app);
        for (int i = 0; i < 100 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); ++i) {
            host.pump(app, host.now());
            app.fireDueTimers();
        }
        host.refresh(app);
    }
    // Puts the main window with its top-left at a screen pixel.
    void placeMain(PxPoint at) {
        main->Left = (at.x - screen.x) * TwipsPerPixel / scale;
        main->Top = (at.y - screen.y) * TwipsPerPixel / scale;
        host.refresh(app);
    }
    PxPoint mainAt() {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window(), &x, &y);
        return {x, y};
    }
    PxRect titleOnScreen() {
        desktop::FrameLayout l = desktop::frameLayout(*main, scale, mainAt());
        return desktop::layoutMenuBar(fonts, scale, *main, l.menuBar).titles.at(0).rect;
    }
    PxPoint clientOnScreen(PxPoint p) {
        desktop::FrameLayout l = desktop::frameLayout(*main, scale, mainAt());
        return {l.client.x + p.x, l.client.y + p.y};
    }
};

enum class First { BelowTitle, AboveTitle, AtPointer, MovedToFit };
enum class Sub { Right, Left };

TEST_F(MenuWindows, PlacedAsAClassicDesktopPlacesThemAsATable) {
    // On the dummy display's 1024 × 768 screen, at scale 2: the main window
    // is 722 pixels wide, the ｵﾌﾟｼｮﾝ menu 237 × 120, the 時間 submenu 176 wide.
    ASSERT_EQ(screen.w, 1024);
    ASSERT_EQ(screen.h, 768);
    struct Case {
        const char* what;
        PxPoint at;      // the main window's top-left on the screen
        bool popup;      // opened by a right click, else from the bar
        PxPoint pointer; // client pixels of the right click
        First first;
        Sub sub;
    };
    const Case cases[] = {
        {"drop-down below its title, submenu to the right",
         {50, 40},
         false,
         {},
         First::BelowTitle,
         Sub::Right},
        {"no room right of the drop-down on the screen: the submenu opens to the left",
         {700, 40},
         false,
         {},
         First::BelowTitle,
         Sub::Left},
        {"no room below the title on the screen: the drop-down opens above it",
         {50, 600},
         false,
         {},
         First::AboveTitle,
         Sub::Right},
        {"pop-up at the pointer, though it reaches past the window's bottom",
         {0, 0},
         true,
         {300, 500},
         First::AtPointer,
         Sub::Right},
        {"pop-up past the window's right edge, submenu to its right: the screen has room",
         {0, 40},
         true,
         {560, 40},
         First::AtPointer,
         Sub::Right},
        {"pop-up at the screen's bottom-right corner: moved only to stay on it",
         {280, 200},
         true,
         {680, 500},
         First::MovedToFit,
         Sub::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeMain({screen.x + c.at.x, screen.y + c.at.y});
        PxPoint pointer = clientOnScreen(c.pointer);
        std::vector<PxRect> menus;
        if (c.popup) {
            host.seen.clear();
            PxPoint local{pointer.x - mainAt().x, pointer.y - mainAt().y};
            button(window(), local, SDL_BUTTON_RIGHT, true);
            button(window(), local, SDL_BUTTON_RIGHT, false);
            key(SDLK_t); // opens 時間
            key(SDLK_ESCAPE);
            key(SDLK_ESCAPE);
            settle();
            menus = host.seen;
            EXPECT_EQ(app.popupMenu(), nullptr);
        } else {
            key(SDLK_o, KMOD_LALT);
            key(SDLK_t);
            settle();
            menus = host.menuWindowRects();
        }
        ASSERT_EQ(menus.size(), 2u) << "the menu and its submenu, each a window";
        const PxRect& m = menus[0];
        const PxRect& s = menus[1];
        for (const PxRect& r : menus) {
            EXPECT_GE(r.x, screen.x);
            EXPECT_GE(r.y, screen.y);
            EXPECT_LE(r.right(), screen.right());
            EXPECT_LE(r.bottom(), screen.bottom());
        }
        PxRect title = titleOnScreen();
        switch (c.first) {
        case First::BelowTitle:
            EXPECT_EQ(m.x, title.x);
            EXPECT_EQ(m.y, title.bottom());
            break;
        case First::AboveTitle:
            EXPECT_EQ(m.x, title.x);
            EXPECT_EQ(m.bottom(), title.y);
            break;
        case First::AtPointer:
            EXPECT_EQ(m.x, pointer.x);
            EXPECT_EQ(m.y, pointer.y);
            break;
        case First::MovedToFit:
            EXPECT_EQ(m.right(), screen.right());
            EXPECT_EQ(m.bottom(), screen.bottom());
            break;
        }
        if (c.sub == Sub::Right)
            EXPECT_EQ(s.x, m.right() - edge);
        else
            EXPECT_EQ(s.right(), m.x + edge);
        // Beside its item, never over it: the item's row lies within the submenu's rows.
        EXPECT_GT(s.y, m.y);
        key(SDLK_ESCAPE);
        key(SDLK_ESCAPE);
        settle();
        EXPECT_TRUE(host.menuWindowRects().empty()) << "the windows go with the menus";
    }
}

TEST_F(MenuWindows, ClicksInAMenuWindowChooseAndAClickOutsideOnlyCloses) {
    placeMain({screen.x + 100, screen.y + 100});
    key(SDLK_o, KMOD_LALT);
    settle();
    std::vector<SDL_Window*> wins = host.menuWindows();
    ASSERT_EQ(wins.size(), 1u);
    std::vector<PxRect> rects = host.menuWindowRects();
    // Outside every menu, on the main window's client area: closes, chooses nothing.
    PxPoint outside = clientOnScreen({200, 400});
    button(window(), {outside.x - mainAt().x, outside.y - mainAt().y}, SDL_BUTTON_LEFT, true);
    button(window(), {outside.x - mainAt().x, outside.y - mainAt().y}, SDL_BUTTON_LEFT, false);
    settle();
    EXPECT_TRUE(host.menuWindows().empty());
    EXPECT_FALSE(main->chosen);
    // The third item (効果音) chosen by a click in the menu's own window.
    key(SDLK_o, KMOD_LALT);
    settle();
    wins = host.menuWindows();
    ASSERT_EQ(wins.size(), 1u);
    int row = 3 * scale + 2 * 18 * scale + 9 * scale; // frame, two items, half the third
    button(wins[0], {rects[0].w / 2, row}, SDL_BUTTON_LEFT, true);
    button(wins[0], {rects[0].w / 2, row}, SDL_BUTTON_LEFT, false);
    settle();
    EXPECT_TRUE(main->chosen);
    EXPECT_TRUE(host.menuWindows().empty());
}

} // namespace
