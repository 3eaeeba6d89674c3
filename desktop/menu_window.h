#pragma once
// Open menus on a real desktop: each drop-down, submenu and pop-up menu is a
// borderless pop-up window of its own, placed on the screen (not inside the
// main window) the way a classic desktop places menus.
#include <SDL.h>

#include <optional>
#include <vector>

#include "desktop/display_list.h"
#include "desktop/menus.h"

namespace desktop {

class MenuWindows {
  public:
    MenuWindows() = default;
    ~MenuWindows() { destroy(); }
    MenuWindows(const MenuWindows&) = delete;
    MenuWindows& operator=(const MenuWindows&) = delete;

    // One window per open menu at its place on the screen (`menus` in screen
    // pixels), each drawn anew; windows of menus that closed go.
    void show(const std::vector<DropDown>& menus, const MenuTrack& t, Fonts& fonts, int scale);
    // Hides every menu window. They are kept for the next menus: the window
    // system may still be sending to a window a moment after it went.
    void clear();
    void destroy();

    bool owns(Uint32 windowId) const;
    // Where a menu window's top-left lies on the screen.
    std::optional<PxPoint> origin(Uint32 windowId) const;
    // The windows on screen, outermost menu first, as the window system has them.
    std::vector<PxRect> placed() const;
    std::vector<SDL_Window*> windows() const;

  private:
    struct Win {
        SDL_Window* sdl = nullptr;
        Uint32 id = 0;
        PxRect rect;
    };
    std::vector<Win> wins_; // the first `shown_` are on screen
    std::size_t shown_ = 0;
};

} // namespace desktop
