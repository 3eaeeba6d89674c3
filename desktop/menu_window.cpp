/*
 * Keeps a pool of SDL windows in which the open menus are drawn, and holds the SdlHost methods
 * that open, steer and close those menus. The state they share is the track `menus_`: `open` and
 * `hot` are cut and grown together, so an entry in one has its partner in the other. Keys and
 * mouse events change the track and set `dirty_`; the layout is worked out again from the track
 * whenever it is needed, and showMenuWindows() turns it into windows. Opening or choosing an item
 * calls into the application, which may change the track or unload the form, so the code checks
 * both again after such a call.
 */
#include "desktop/menu_window.h"

#include <algorithm>
#include <cstdio>

#include "desktop/host_input.h"
#include "desktop/painter.h"
#include "desktop/sdl_host.h"

namespace desktop {

using forms::Application;
using forms::FormBase;

// --- The windows -----------------------------------------------------------------------------

void MenuWindows::show(const std::vector<DropDown>& menus, const MenuTrack& t, Fonts& fonts,
                       int scale) {
    // Windows deeper than the new menus are hidden first. With three shown and one menu left,
    // levels 1 and 2 are hidden and `shown_` drops to 1; when menus were added the loop does not
    // run.
    for (std::size_t level = menus.size(); level < shown_; ++level)
        SDL_HideWindow(wins_[level].sdl);
    shown_ = std::min(shown_, menus.size());
    for (std::size_t level = 0; level < menus.size(); ++level) {
        const DropDown& d = menus[level];
        // Levels are visited in order, so the pool is at most one window short here, and a
        // window's index in `wins_` is its menu's level.
        if (level == wins_.size()) {
            // A pop-up menu window: no frame, no taskbar entry.
            Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR |
                           SDL_WINDOW_HIDDEN;
            SDL_Window* w = SDL_CreateWindow("", d.rect.x, d.rect.y, std::max(1, d.rect.w),
                                             std::max(1, d.rect.h), flags);
            // The outer menus already shown stay up; this one and the deeper ones are left out of
            // this pass.
            if (!w) {
                std::fprintf(stderr, "cannot open a menu: %s\n", SDL_GetError());
                return;
            }
            // The rectangle is stored as requested, so the comparisons below find no difference
            // for a new window and do not move or size it again.
            wins_.push_back({w, SDL_GetWindowID(w), d.rect});
        }
        Win& w = wins_[level];
        if (w.rect.x != d.rect.x || w.rect.y != d.rect.y)
            SDL_SetWindowPosition(w.sdl, d.rect.x, d.rect.y);
        if (w.rect.w != d.rect.w || w.rect.h != d.rect.h)
            SDL_SetWindowSize(w.sdl, std::max(1, d.rect.w), std::max(1, d.rect.h));
        w.rect = d.rect;

        // Drawn in the window's own pixels.
        DropDown local = d;
        // Layout is in screen pixels, but the window's surface starts at 0,0. A menu at 200,150
        // with a row at 203,153 is drawn at 0,0 with the row at 3,3.
        local.rect = d.rect.moved(-d.rect.x, -d.rect.y);
        for (auto& e : local.items)
            e.rect = e.rect.moved(-d.rect.x, -d.rect.y);
        DisplayList list;
        Painter p(list, fonts, scale);
        p.setClip(local.rect);
        paintDropDown(p, local, level < t.hot.size() ? t.hot[level] : -1);
        // Only a window that was still hidden is shown, so a redraw does not show it again.
        // `shown_` grows one level at a time and thus keeps counting an unbroken run from the
        // front of `wins_`.
        if (level >= shown_) {
            SDL_ShowWindow(w.sdl);
            shown_ = level + 1;
        }
        // The surface is fetched on every pass, because SDL invalidates a window's surface when
        // the window is resized.
        if (SDL_Surface* s = SDL_GetWindowSurface(w.sdl)) {
            rasterize(list, s, {0, 0, s->w, s->h}, fonts);
            SDL_UpdateWindowSurface(w.sdl);
        }
    }
}

void MenuWindows::clear() {
    for (std::size_t i = 0; i < shown_; ++i)
        SDL_HideWindow(wins_[i].sdl);
    shown_ = 0;
}

void MenuWindows::destroy() {
    for (Win& w : wins_)
        SDL_DestroyWindow(w.sdl);
    wins_.clear();
    shown_ = 0;
}

// Searches the whole pool, hidden windows included, so an event that arrives late for a closed
// menu is still recognised as a menu's.
bool MenuWindows::owns(Uint32 windowId) const {
    for (const Win& w : wins_)
        if (w.id == windowId) return true;
    return false;
}

// Unlike owns(), this knows only the windows on screen, and it answers with the position that was
// asked for, not one read back from SDL.
std::optional<PxPoint> MenuWindows::origin(Uint32 windowId) const {
    for (std::size_t i = 0; i < shown_; ++i)
        if (wins_[i].id == windowId) return PxPoint{wins_[i].rect.x, wins_[i].rect.y};
    return std::nullopt;
}

// Reads positions and sizes back from SDL, so they can differ from the stored rectangles if the
// window system placed a window elsewhere.
std::vector<PxRect> MenuWindows::placed() const {
    std::vector<PxRect> out;
    for (std::size_t i = 0; i < shown_; ++i) {
        PxRect r;
        SDL_GetWindowPosition(wins_[i].sdl, &r.x, &r.y);
        SDL_GetWindowSize(wins_[i].sdl, &r.w, &r.h);
        out.push_back(r);
    }
    return out;
}

std::vector<SDL_Window*> MenuWindows::windows() const {
    std::vector<SDL_Window*> out;
    for (std::size_t i = 0; i < shown_; ++i)
        out.push_back(wins_[i].sdl);
    return out;
}

// --- The host's menus ------------------------------------------------------------------------

std::optional<PxPoint> SdlHost::onScreen(Uint32 windowId, PxPoint p) {
    // Menu windows are tried first, then the host's own. A point 10,5 in a menu window at 300,200
    // becomes 310,205; a window found in neither place gives no point.
    if (auto o = menuWindows_.origin(windowId)) return PxPoint{o->x + p.x, o->y + p.y};
    Window* w = byId(windowId);
    if (!w) return std::nullopt;
    int x = 0, y = 0;
    SDL_GetWindowPosition(w->sdl, &x, &y);
    return PxPoint{x + p.x, y + p.y};
}

// A form without a window of its own is placed by its Left and Top, converted to pixels and
// counted from the corner of `screen_`.
PxPoint SdlHost::windowOrigin(const FormBase& top) {
    if (Window* w = windowOf(&top)) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(w->sdl, &x, &y);
        return {x, y};
    }
    return {screen_.x + toPx(top.Left, scale_), screen_.y + toPx(top.Top, scale_)};
}

// The bar is laid out from the window's origin on the screen, so its titles can be compared
// directly with onScreen() points and with the drop-downs.
MenuBarLayout SdlHost::barLayout() {
    if (!menus_.form) return {};
    FrameLayout l = frameLayout(*menus_.form, scale_, windowOrigin(*menus_.form));
    return layoutMenuBar(fonts_, scale_, *menus_.form, l.menuBar);
}

std::vector<DropDown> SdlHost::menuLayout() {
    if (!menus_.form) return {};
    PxRect screen{screen_.x, screen_.y, screen_.w, screen_.h};
    return layoutMenus(fonts_, scale_, menus_, barLayout(), screen);
}

// A bar that is only marked has an empty `open`, so it needs no menu windows.
void SdlHost::showMenuWindows() {
    if (menus_.open.empty())
        menuWindows_.clear();
    else
        menuWindows_.show(menuLayout(), menus_, fonts_, scale_);
}

// Without a window manager, SDL hands the keyboard to every window it shows,
// a menu's too; the keyboard goes back to the menu's owner at once, and the
// owner losing it to its own menu does not close the menu.
void SdlHost::menuWindowEvent(const SDL_WindowEvent& e) {
    dirty_ = true;
    if (e.event != SDL_WINDOWEVENT_FOCUS_GAINED) return;
    focusGainedAt_ = e.timestamp;
    if (Window* owner = windowOf(menus_.form)) SDL_SetWindowInputFocus(owner->sdl);
}

bool SdlHost::menuHasFocus() const {
    SDL_Window* k = SDL_GetKeyboardFocus();
    return k && menuWindows_.owns(SDL_GetWindowID(k));
}

std::vector<PxRect> SdlHost::menuWindowRects() const {
    return menuWindows_.placed();
}

std::vector<SDL_Window*> SdlHost::menuWindows() const {
    return menuWindows_.windows();
}

// The pop-up flag is read before the track is reset, since the reset clears it. The application is
// told last, when the track is already empty, and only if it still has a pop-up menu.
void SdlHost::closeMenus(Application& app) {
    bool popup = menus_.popup;
    menus_ = {};
    dirty_ = true;
    if (popup && app.popupMenu()) app.closePopup();
}

// Replaces whatever was open with the menu of title `m`. With `keyboard` set, the first item that
// is no separator is highlighted; the mouse leaves nothing highlighted.
void SdlHost::openTitle(Application& app, forms::MenuItem* m, bool keyboard) {
    FormBase* form = &m->form();
    auto titles = visibleMenus(*form);
    menus_ = {};
    menus_.form = form;
    dirty_ = true;
    if (!choosable(*m)) {
        // A disabled menu is only marked.
        auto it = std::find(titles.begin(), titles.end(), m);
        menus_.barArmed = true;
        menus_.barHot = it == titles.end() ? 0 : static_cast<int>(it - titles.begin());
        return;
    }
    menus_.open = {m};
    menus_.hot = {-1};
    // Its Click prepares the items before they show.
    if (!offer([&] { app.openMenu(*m); })) {
        menus_ = {};
        flashModal(app);
        return;
    }
    // The application's code has run by now. If the form was unloaded `m` may be gone, so it is
    // compared as a pointer and not used until both checks have passed.
    if (!loaded(app, form) || menus_.open.size() != 1 || menus_.open[0] != m) return;
    // A menu with no visible items is not dropped at all.
    if (visibleItems(*m).empty()) {
        menus_ = {};
        return;
    }
    if (keyboard) menus_.hot[0] = stepHighlight(visibleItems(*m), -1, 1);
}

// `level` is the menu holding the item, and `index` counts its visible items. An index out of
// range, a disabled item or one without a submenu changes nothing.
void SdlHost::openSubmenu(Application& app, std::size_t level, int index, bool keyboard) {
    if (level >= menus_.open.size()) return;
    auto items = visibleItems(*menus_.open[level]);
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    forms::MenuItem* sub = items[static_cast<std::size_t>(index)];
    if (!choosable(*sub) || !sub->isSubmenu()) return;
    // Cuts away deeper menus before adding the new one: with three open and `level` 0, one is kept
    // and the submenu becomes the second.
    menus_.open.resize(level + 1);
    menus_.hot.resize(level + 1);
    menus_.hot[level] = index;
    menus_.open.push_back(sub);
    menus_.hot.push_back(-1);
    dirty_ = true;
    // Copied before the call below, which may reset `menus_` while the form must still be checked.
    FormBase* form = menus_.form;
    if (!offer([&] { app.openMenu(*sub); })) {
        closeMenus(app);
        return;
    }
    if (!loaded(app, form)) {
        menus_ = {};
        return;
    }
    // The highlight is set only if this submenu is still the innermost menu after its Click.
    if (keyboard && menus_.open.size() == level + 2 && menus_.open.back() == sub)
        menus_.hot.back() = stepHighlight(visibleItems(*sub), -1, 1);
}

// Choosing by key, letter or mouse release ends here. The checks are made against the items
// visible now, so a disabled item leaves the menus open.
void SdlHost::activateItem(Application& app, std::size_t level, int index) {
    if (level >= menus_.open.size()) return;
    auto items = visibleItems(*menus_.open[level]);
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    forms::MenuItem* item = items[static_cast<std::size_t>(index)];
    if (!choosable(*item)) return;
    if (item->isSubmenu()) {
        openSubmenu(app, level, index, true);
        return;
    }
    // The menu closes before the item's Click runs.
    menus_ = {};
    dirty_ = true;
    if (!offer([&] { app.chooseMenu(*item); })) flashModal(app);
}

// Returns true on every path: while it handles the keys, those without a meaning for menus are
// swallowed too. An empty `open` means the bar is marked, which needs `menus_.form` to be set.
bool SdlHost::menuKey(Application& app, SDL_Keycode k) {
    dirty_ = true;
    if (menus_.open.empty()) {
        // The bar is marked, nothing dropped.
        auto titles = visibleMenus(*menus_.form);
        int n = static_cast<int>(titles.size());
        if (n == 0) {
            menus_ = {};
            return true;
        }
        int& hot = menus_.barHot;
        switch (k) {
        case SDLK_LEFT:
            // Adding `n` keeps the left step from going negative: with three titles, 0 becomes (0
            // + 3 - 1) % 3 = 2.
            hot = (hot + n - 1) % n;
            return true;
        case SDLK_RIGHT:
            hot = (hot + 1) % n;
            return true;
        case SDLK_DOWN:
        case SDLK_UP:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // `barHot` can be -1 or, if titles were hidden meanwhile, too large, so it is clamped
            // before it is used as an index.
            openTitle(app, titles[static_cast<std::size_t>(std::clamp(hot, 0, n - 1))], true);
            return true;
        case SDLK_ESCAPE:
        case SDLK_F10:
            menus_ = {};
            return true;
        default:
            break;
        }
        if (char letter = letterOf(k))
            for (forms::MenuItem* m : titles) {
                auto letters = forms::accessLetters(m->Caption.text());
                if (std::find(letters.begin(), letters.end(), letter) != letters.end()) {
                    openTitle(app, m, true);
                    break;
                }
            }
        return true;
    }
    // Keys act on the innermost open menu. For a pop-up menu `titles` stays empty, which turns off
    // moving to a neighbouring title.
    std::size_t level = menus_.open.size() - 1;
    auto items = visibleItems(*menus_.open[level]);
    int hot = menus_.hot[level];
    auto titles = menus_.popup ? std::vector<forms::MenuItem*>{} : visibleMenus(*menus_.form);
    // Steps from the open title with wrap-around: of three titles, -1 from the first gives (0 - 1
    // + 3) % 3 = 2. If the neighbour is disabled, openTitle() only marks it, and the next arrow
    // key goes on from there in the branch above.
    auto besideTitle = [&](int step) {
        auto it = std::find(titles.begin(), titles.end(), menus_.open[0]);
        if (it == titles.end()) return;
        int n = static_cast<int>(titles.size());
        int i = static_cast<int>(it - titles.begin());
        openTitle(app, titles[static_cast<std::size_t>((i + step + n) % n)], true);
    };
    switch (k) {
    case SDLK_UP:
        menus_.hot[level] = stepHighlight(items, hot, -1);
        return true;
    case SDLK_DOWN:
        menus_.hot[level] = stepHighlight(items, hot, 1);
        return true;
    case SDLK_RIGHT:
        // `hot` is tested first because -1 must not index `items`. On an item without a usable
        // submenu, Right moves to the next title, even from a deep submenu.
        if (hot >= 0 && items[static_cast<std::size_t>(hot)]->isSubmenu() &&
            choosable(*items[static_cast<std::size_t>(hot)]))
            openSubmenu(app, level, hot, true);
        else if (!titles.empty())
            besideTitle(1);
        return true;
    case SDLK_LEFT:
        // The parent keeps its own entry in `hot`, so the highlight is back on the item whose
        // submenu closed.
        if (level > 0) {
            menus_.open.pop_back();
            menus_.hot.pop_back();
        } else if (!titles.empty()) {
            besideTitle(-1);
        }
        return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (hot >= 0) activateItem(app, level, hot);
        return true;
    case SDLK_ESCAPE:
        if (level > 0) {
            menus_.open.pop_back();
            menus_.hot.pop_back();
        } else {
            closeMenus(app);
        }
        return true;
    case SDLK_F10:
        closeMenus(app);
        return true;
    default:
        break;
    }
    if (char letter = letterOf(k)) {
        // With several matches only the highlight moves; a single match is also activated, though
        // activateItem() ignores it if it is disabled.
        LetterPick pick = pickByLetter(items, letter, hot);
        if (pick.index >= 0) {
            menus_.hot[level] = pick.index;
            if (pick.choose) activateItem(app, level, pick.index);
        }
    }
    return true;
}

// The mouse over the menus: points arrive in the pixels of whichever of our
// windows reported them and are compared on the screen.

bool SdlHost::menuMouseDown(Application& app, Uint32 windowId, PxPoint local) {
    std::optional<PxPoint> p = onScreen(windowId, local);
    if (!p) {
        closeMenus(app);
        return true;
    }
    // A press inside a menu only captures the mouse; the item is chosen on release, in
    // menuMouseUp().
    for (const DropDown& d : menuLayout())
        if (d.rect.contains(*p)) {
            capture_ = {};
            capture_.kind = Capture::Menu;
            return true;
        }
    if (!menus_.popup) {
        for (const MenuEntry& t : barLayout().titles) {
            if (!t.rect.contains(*p)) continue;
            // Pressing the title of the open menu closes it; another title opens its own and
            // captures the mouse, so one drag can open a menu and choose from it.
            if (!menus_.open.empty() && menus_.open[0] == t.item) {
                closeMenus(app);
                return true;
            }
            openTitle(app, t.item, false);
            capture_ = {};
            capture_.kind = Capture::Menu;
            return true;
        }
    }
    // A click elsewhere only closes the menus.
    closeMenus(app);
    return true;
}

// Returns false when the release met no item, such as on a menu's frame. A separator, submenu or
// disabled item returns true but chooses nothing.
bool SdlHost::menuMouseUp(Application& app, Uint32 windowId, PxPoint local) {
    std::optional<PxPoint> p = onScreen(windowId, local);
    if (!menus_.active() || !p) return false;
    auto drops = menuLayout();
    std::optional<MenuHit> hit = hitMenus(drops, *p);
    if (!hit || hit->index < 0) return false;
    const MenuEntry& e = drops[hit->level].items[static_cast<std::size_t>(hit->index)];
    if (!e.item->isSeparator() && !e.item->isSubmenu()) activateItem(app, hit->level, hit->index);
    return true;
}

void SdlHost::menuMotion(Application& app, Uint32 windowId, PxPoint local) {
    std::optional<PxPoint> p = onScreen(windowId, local);
    // Also guarantees that `open[0]` exists for the title comparison at the end.
    if (menus_.open.empty() || !p) return;
    auto drops = menuLayout();
    if (std::optional<MenuHit> hit = hitMenus(drops, *p)) {
        // Over a menu's frame the highlight and submenus stay as they are; over a separator the
        // highlight is removed.
        if (hit->index < 0) return;
        std::size_t level = hit->level;
        const MenuEntry& e = drops[level].items[static_cast<std::size_t>(hit->index)];
        int idx = e.item->isSeparator() ? -1 : hit->index;
        if (menus_.hot[level] != idx) {
            menus_.hot[level] = idx;
            dirty_ = true;
        }
        // Deeper menus close unless they are this item's submenu.
        if (menus_.open.size() > level + 1 && menus_.open[level + 1] != e.item) {
            menus_.open.resize(level + 1);
            menus_.hot.resize(level + 1);
            dirty_ = true;
        }
        // Requiring no deeper menu keeps an open submenu from being opened again, and its Click
        // from running, on each movement over its item.
        if (e.item->isSubmenu() && choosable(*e.item) && menus_.open.size() == level + 1)
            openSubmenu(app, level, hit->index, false);
        return;
    }
    if (menus_.popup) return;
    // If the title reached is disabled, openTitle() leaves `open` empty, and further motion does
    // nothing until a menu is dropped again.
    for (const MenuEntry& t : barLayout().titles)
        if (t.rect.contains(*p) && menus_.open[0] != t.item) {
            // Sliding along the bar opens the menu under the mouse.
            openTitle(app, t.item, false);
            return;
        }
}

} // namespace desktop
