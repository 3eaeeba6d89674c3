#pragma once
// Menus on screen: the bar, the drop-downs and submenus that are open, and
// the pop-up menu; where each lies, how it is drawn, and how the keyboard
// moves through it.
#include <optional>
#include <vector>

#include "desktop/painter.h"
#include "forms/form.h"

namespace desktop {

// The menus the player has open. Items are only pointed at while their form
// is loaded; the host closes the track when the form goes.
struct MenuTrack {
    forms::FormBase* form = nullptr;
    bool popup = false;
    PxPoint popupAt;                    // window pixels
    bool barArmed = false;              // Alt was pressed: a title is marked, nothing dropped
    int barHot = -1;                    // index into the visible titles
    std::vector<forms::MenuItem*> open; // dropped menus, outermost first
    std::vector<int> hot;               // highlighted item of each open menu, or -1
    bool active() const { return barArmed || !open.empty(); }
};

// The visible entries of a menu, and the visible top-level menus of a form.
std::vector<forms::MenuItem*> visibleItems(const forms::MenuItem& m);
std::vector<forms::MenuItem*> visibleMenus(const forms::FormBase& f);

struct MenuEntry {
    forms::MenuItem* item = nullptr;
    PxRect rect;
};

struct MenuBarLayout {
    PxRect bar;
    std::vector<MenuEntry> titles;
};
MenuBarLayout layoutMenuBar(Fonts& fonts, int scale, const forms::FormBase& f, PxRect bar);

struct DropDown {
    forms::MenuItem* menu = nullptr;
    PxRect rect;
    std::vector<MenuEntry> items; // the visible items, separators included
};
// The open menus of a track placed as a classic desktop places them within
// `bounds` (the screen; the bar and the pop-up point in the same pixels): a
// drop-down below its title (above it where only the top has room), a
// submenu to the right of its item (to the left where the right has no
// room), the pop-up with its top-left corner at the point; each then moved
// only as far as it must to stay inside.
std::vector<DropDown> layoutMenus(Fonts& fonts, int scale, const MenuTrack& t,
                                  const MenuBarLayout& bar, PxRect bounds);

// The open menu and item under a point, the innermost menu first; index -1
// on a menu's frame.
struct MenuHit {
    std::size_t level = 0;
    int index = -1;
};
std::optional<MenuHit> hitMenus(const std::vector<DropDown>& menus, PxPoint p);

void paintMenuBar(Painter& p, const MenuBarLayout& bar, const MenuTrack& t);
void paintDropDowns(Painter& p, const std::vector<DropDown>& menus, const MenuTrack& t);
// One open menu, `hot` its highlighted item or -1.
void paintDropDown(Painter& p, const DropDown& d, int hot);

// Keyboard: what an access letter does in a list of items. Several items
// with the letter: the highlight moves to the next of them; one: it is chosen.
struct LetterPick {
    int index = -1;
    bool choose = false;
};
LetterPick pickByLetter(const std::vector<forms::MenuItem*>& items, char letter, int current);
// The next highlight from `current` in direction `step` (+1, -1), over separators.
int stepHighlight(const std::vector<forms::MenuItem*>& items, int current, int step);
// Whether an item of an open menu can be chosen or opened now.
bool choosable(const forms::MenuItem& m);

} // namespace desktop
