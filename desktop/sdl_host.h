#pragma once
// The forms runtime's host on a real desktop, through SDL2: every top-level
// form and the main window is a window of its own, drawn by us in the classic
// look at a whole-number scale; menus, message boxes and help are ours too.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/audio.h"
#include "desktop/display_list.h"
#include "desktop/fonts.h"
#include "desktop/help.h"
#include "desktop/menu_window.h"
#include "desktop/menus.h"
#include "desktop/scene.h"
#include "forms/application.h"
#include "forms/host.h"

namespace desktop {

class SdlHost : public forms::Host {
  public:
    struct Options {
        int scale = 0;            // 0: the largest whole number that fits the screen
        std::string playerFolder; // the drive list's first place; none when empty
    };
    // Opens the display; throws std::runtime_error when there is none.
    SdlHost();
    explicit SdlHost(Options options);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // The application this host runs; its title names the help viewer.
    void attach(forms::Application& app) { app_ = &app; }

    int scale() const { return scale_; }
    // The scale for a screen: the classic 640 × 480 desktop fits it this often.
    static int scaleFor(int screenW, int screenH);

    std::int64_t now() override;
    forms::DateTime currentDateTime() override;
    void pump(forms::Application& app, std::optional<std::int64_t> until) override;
    int screenWidth() override;
    int screenHeight() override;
    void invalidate() override { dirty_ = true; }

    void playSound(const std::string& path) override { audio_.playEffect(path); }
    bool musicOpen(const std::string& path) override { return audio_.openMusic(path); }
    void musicPlay() override { audio_.playMusic(); }
    bool musicPlaying() override { return audio_.musicPlaying(); }
    void musicClose() override { audio_.closeMusic(); }
    void setClipboardText(const std::string& text) override;
    void showHelp(const std::string& path) override;
    std::vector<forms::Place> places() override { return forms::desktopPlaces(playerFolder_); }

    // Windows follow the forms and show what changed; the event loop does this
    // before it waits.
    void refresh(forms::Application& app);

    // The windows on screen, for tests that send them input: a form's (the
    // main window for its children), the message box's, the help viewer's.
    SDL_Window* windowFor(const forms::FormBase& f);
    SDL_Window* messageBoxWindow();
    SDL_Window* helpViewerWindow();
    const HelpViewer& helpViewer() const { return help_; }
    // The open menus' windows, outermost first, and where they lie on the screen.
    std::vector<SDL_Window*> menuWindows() const;
    std::vector<PxRect> menuWindowRects() const;

    // For the benchmark: what drawing has cost so far.
    struct Stats {
        long frames = 0;      // refreshes that drew something
        long long pixels = 0; // pixels drawn
        double drawMs = 0;    // building, comparing and drawing the frames
        double presentMs = 0; // handing them to the windows
    };
    const Stats& stats() const { return stats_; }

  private:
    struct Window {
        enum class Shows { Form, MessageBox, Help };
        Shows shows = Shows::Form;
        forms::FormBase* form = nullptr;
        const forms::MessageBox* box = nullptr;
        SDL_Window* sdl = nullptr;
        Uint32 id = 0;
        DisplayList shown;
        bool full = true;
        bool visible = false;
        PxPoint placedTwips{-1, -1}; // the form's Left, Top when last placed
        PxPoint size;
        std::string title;
        const forms::Bitmap* icon = nullptr;
        // Where dragging moves the window (its caption bar, less its buttons).
        PxRect drag;
        std::vector<PxRect> noDrag;
    };

    // What the mouse holds since its button went down.
    struct Capture {
        enum Kind {
            None,
            Client,
            CaptionButton,
            DragChild,
            MessageOk,
            MessageClose,
            HelpClose,
            Menu
        } kind = None;
        Window* window = nullptr;
        forms::FormBase* form = nullptr;
        PxPoint origin{}; // the form's inner top-left in window pixels
        Glyph glyph = Glyph::Close;
        PxRect button{};
        bool inside = false; // the mouse is over the button held down
        PxPoint start{};
        forms::Point startPos{};
        int mouseButton = 0;
        forms::TextBox* selecting = nullptr;
        int anchor = 0;
    };

    static SDL_HitTestResult hitTest(SDL_Window* win, const SDL_Point* area, void* data);

    Window* byId(Uint32 id);
    Window* windowOf(const forms::FormBase* f);
    Window* helpWindow();
    Window* create(Window::Shows shows, const std::string& title, PxPoint at, PxPoint size);
    void destroy(Window* w);
    void raise(Window* w);
    bool loaded(forms::Application& app, const forms::FormBase* f) const;

    void sync(forms::Application& app);
    void draw(forms::Application& app, Window& w, DisplayList& out);
    void updateTextInput(forms::Application& app);

    // Events; true when input went to the application.
    bool handle(forms::Application& app, const SDL_Event& e);
    bool mouseDown(forms::Application& app, const SDL_MouseButtonEvent& e);
    bool mouseUp(forms::Application& app, const SDL_MouseButtonEvent& e);
    void mouseMotion(forms::Application& app, const SDL_MouseMotionEvent& e);
    bool keyDown(forms::Application& app, const SDL_KeyboardEvent& e);
    void windowEvent(forms::Application& app, const SDL_WindowEvent& e);
    void flashModal(forms::Application& app);

    // Menus (menu_window.cpp), placed in screen pixels.
    std::optional<PxPoint> onScreen(Uint32 windowId, PxPoint p);
    PxPoint windowOrigin(const forms::FormBase& top);
    std::vector<DropDown> menuLayout();
    MenuBarLayout barLayout();
    void showMenuWindows();
    void menuWindowEvent(const SDL_WindowEvent& e);
    bool menuHasFocus() const;
    void closeMenus(forms::Application& app);
    void openTitle(forms::Application& app, forms::MenuItem* m, bool keyboard);
    void openSubmenu(forms::Application& app, std::size_t level, int index, bool keyboard);
    void activateItem(forms::Application& app, std::size_t level, int index);
    bool menuMouseDown(forms::Application& app, Uint32 windowId, PxPoint p);
    bool menuMouseUp(forms::Application& app, Uint32 windowId, PxPoint p);
    void menuMotion(forms::Application& app, Uint32 windowId, PxPoint p);
    bool menuKey(forms::Application& app, SDL_Keycode key);

    forms::Application* app_ = nullptr;
    std::string playerFolder_;
    int scale_ = 1;
    SDL_Rect screen_{0, 0, 640, 480};
    bool dirty_ = true;
    Fonts fonts_;
    Audio audio_;
    std::vector<std::unique_ptr<Window>> windows_;
    forms::FormBase* front_ = nullptr; // the window last raised
    bool refocus_ = false;
    bool focusOurs_ = true; // the keyboard is with one of our windows (or nobody's)              //
                            // a window closed: the front one takes the keyboard
    Capture capture_;
    MenuTrack menus_;
    MenuWindows menuWindows_;
    HelpViewer help_;
    bool helpOpen_ = false;
    std::string composition_;
    bool caretOn_ = true;
    std::int64_t nextBlink_ = 0;
    bool altAlone_ = false;
    Uint32 focusGainedAt_ = 0;                    // when one of our windows last took the keyboard
    forms::CommandButton* spaceButton_ = nullptr; // held down by the space bar
    forms::TextBox* selBox_ = nullptr;            // where Shift + caret keys select
    int selAnchor_ = 0;
    Stats stats_;
};

} // namespace desktop
