/*
 * Turns a MenuTrack into rectangles, finds the item under a point, paints the bar and menus, and
 * works out where keys move the highlight. The layout functions build lists of visible entries,
 * and those same lists serve both hit testing and painting, so the two agree. Menus are placed
 * from the outermost inwards, since a submenu's place depends on its parent's rectangle. Item
 * numbers are positions among the visible items, not among all the items of a menu.
 */
#include "desktop/menus.h"

#include <algorithm>

namespace desktop {

namespace {

// Sizes at scale 1. Layout multiplies them by the scale and painting passes the same constants
// through `p.u`, so a change here moves both.
constexpr int itemHeight = 18, separatorHeight = 9, edge = 3, checkColumn = 18, arrowColumn = 18;
constexpr int titlePad = 6, barItemHeight = 18;

} // namespace

// Hiding or showing an item shifts the numbers of those after it, so an index is only good for a
// list taken in the same state.
std::vector<forms::MenuItem*> visibleItems(const forms::MenuItem& m) {
    std::vector<forms::MenuItem*> out;
    for (forms::MenuItem* i : m.items())
        if (i->Visible) out.push_back(i);
    return out;
}

std::vector<forms::MenuItem*> visibleMenus(const forms::FormBase& f) {
    std::vector<forms::MenuItem*> out;
    for (forms::MenuItem* i : f.menus())
        if (i->Visible) out.push_back(i);
    return out;
}

// Stricter than highlighting: stepHighlight() and pickByLetter() also stop at disabled items,
// which then cannot be chosen.
bool choosable(const forms::MenuItem& m) {
    return m.Visible && m.Enabled && !m.isSeparator();
}

// Titles are set side by side from the bar's left edge. The width comes from the parsed caption:
// text 30 pixels wide at scale 1 gives 30 + 2 * 6 = 42. Nothing is wrapped or cut at the bar's
// right end.
MenuBarLayout layoutMenuBar(Fonts& fonts, int scale, const forms::FormBase& f, PxRect bar) {
    MenuBarLayout out;
    out.bar = bar;
    const FontFace* font = fonts.ui(scale);
    int x = bar.x;
    for (forms::MenuItem* m : visibleMenus(f)) {
        int w =
            fonts.width(font, forms::parseCaption(m->Caption.text()).text) + 2 * titlePad * scale;
        out.titles.push_back({m, {x, bar.y, w, barItemHeight * scale}});
        x += w;
    }
    return out;
}

// Lays out one menu with its corner at `at`, ignoring the screen's edges. At scale 1, two items
// around a separator with text up to 60 wide give a width of 6 + 18 + 18 + 60 = 102 and a height
// of 3 + 18 + 9 + 18 + 3 = 51.
static DropDown layoutOne(Fonts& fonts, int scale, forms::MenuItem* menu, PxPoint at) {
    DropDown d;
    d.menu = menu;
    const FontFace* font = fonts.ui(scale);
    int textW = 0;
    auto items = visibleItems(*menu);
    for (forms::MenuItem* i : items)
        if (!i->isSeparator())
            textW = std::max(textW, fonts.width(font, forms::parseCaption(i->Caption.text()).text));
    int w = (2 * edge + checkColumn + arrowColumn) * scale + textW;
    int y = at.y + edge * scale;
    for (forms::MenuItem* i : items) {
        int h = (i->isSeparator() ? separatorHeight : itemHeight) * scale;
        d.items.push_back({i, {at.x + edge * scale, y, w - 2 * edge * scale, h}});
        y += h;
    }
    d.rect = {at.x, at.y, w, y + edge * scale - at.y};
    return d;
}

static void move(DropDown& d, int dx, int dy) {
    d.rect = d.rect.moved(dx, dy);
    for (auto& e : d.items)
        e.rect = e.rect.moved(dx, dy);
}

// Right and bottom are handled before left and top, so a menu larger than the bounds keeps its
// top-left corner visible. In bounds from 0 to 800, a menu 100 wide at 750 moves to 700; one 900
// wide ends at 0.
static void moveInto(DropDown& d, PxRect bounds) {
    int dx = 0, dy = 0;
    if (d.rect.right() > bounds.right()) dx = bounds.right() - d.rect.right();
    if (d.rect.x + dx < bounds.x) dx = bounds.x - d.rect.x;
    if (d.rect.bottom() > bounds.bottom()) dy = bounds.bottom() - d.rect.bottom();
    if (d.rect.y + dy < bounds.y) dy = bounds.y - d.rect.y;
    move(d, dx, dy);
}

std::vector<DropDown> layoutMenus(Fonts& fonts, int scale, const MenuTrack& t,
                                  const MenuBarLayout& bar, PxRect bounds) {
    std::vector<DropDown> out;
    for (std::size_t level = 0; level < t.open.size(); ++level) {
        forms::MenuItem* m = t.open[level];
        if (level == 0 && t.popup) {
            // Its top-left corner at the pointer, moved only to stay in bounds.
            DropDown d = layoutOne(fonts, scale, m, t.popupAt);
            moveInto(d, bounds);
            out.push_back(std::move(d));
            continue;
        }
        if (level == 0) {
            auto it = std::find_if(bar.titles.begin(), bar.titles.end(),
                                   [&](const MenuEntry& e) { return e.item == m; });
            // Stops rather than skips when the title is no longer visible, so the result may be
            // shorter than `open` but its positions still match the track's levels.
            if (it == bar.titles.end()) break;
            // Below its title; above it where the bottom has no room and the top has.
            DropDown d = layoutOne(fonts, scale, m, {it->rect.x, it->rect.bottom()});
            // With a bottom bound of 600, a title at 560 and 18 high, and a menu 120 high, the
            // menu would end at 698; there is room above, so it moves up to 560 - 120 = 440.
            if (d.rect.bottom() > bounds.bottom() && it->rect.y - d.rect.h >= bounds.y)
                move(d, 0, it->rect.y - d.rect.h - d.rect.y);
            moveInto(d, bounds);
            out.push_back(std::move(d));
            continue;
        }
        // A parent exists here, because level 0 either added one or ended the loop. The reference
        // must not be used after the push_back below, which may move the elements.
        const DropDown& parent = out.back();
        auto it = std::find_if(parent.items.begin(), parent.items.end(),
                               [&](const MenuEntry& e) { return e.item == m; });
        if (it == parent.items.end()) break;
        // To the right of its item; to the left only where the right has no room.
        DropDown d = layoutOne(fonts, scale, m,
                               {parent.rect.right() - edge * scale, it->rect.y - edge * scale});
        // The submenu overlaps its parent by one edge on either side. For a parent from 500 to 700
        // and a submenu 150 wide, 697 would end at 847; with a bound of 800 it goes to 500 + 3 -
        // 150 = 353.
        if (d.rect.right() > bounds.right())
            move(d, parent.rect.x + edge * scale - d.rect.w - d.rect.x, 0);
        moveInto(d, bounds);
        out.push_back(std::move(d));
    }
    return out;
}

std::optional<MenuHit> hitMenus(const std::vector<DropDown>& menus, PxPoint p) {
    // Submenus overlap their parents, so the innermost must be asked first. The decrement inside
    // the test lets the unsigned counter reach 0 and stop there.
    for (std::size_t level = menus.size(); level-- > 0;) {
        const DropDown& d = menus[level];
        for (std::size_t i = 0; i < d.items.size(); ++i)
            if (d.items[i].rect.contains(p)) return MenuHit{level, static_cast<int>(i)};
        if (d.rect.contains(p)) return MenuHit{level, -1};
    }
    return std::nullopt;
}

void paintMenuBar(Painter& p, const MenuBarLayout& bar, const MenuTrack& t) {
    p.fill(bar.bar, classic::face);
    const FontFace* font = p.fonts().ui(p.scale());
    for (std::size_t i = 0; i < bar.titles.size(); ++i) {
        const MenuEntry& e = bar.titles[i];
        // A dropped title is drawn sunken with its caption shifted; a title that is only marked is
        // drawn raised. Dropped wins if both hold.
        bool dropped = !t.popup && !t.open.empty() && t.open[0] == e.item;
        bool marked = t.barArmed && t.barHot == static_cast<int>(i);
        if (dropped)
            p.frame(e.rect, classic::shadow, classic::white, p.u(1));
        else if (marked)
            p.frame(e.rect, classic::white, classic::shadow, p.u(1));
        int shift = dropped ? p.u(1) : 0;
        int th = font ? font->height : 0;
        PxPoint at{e.rect.x + p.u(titlePad) + shift, e.rect.y + (e.rect.h - th) / 2 + shift};
        p.caption(at, font, forms::parseCaption(e.item->Caption.text()), classic::black,
                  e.item->Enabled);
    }
}

// Paints at the coordinates in `d`, so the caller decides whether those are screen pixels or a
// window's own.
void paintDropDown(Painter& p, const DropDown& d, int hot) {
    const FontFace* font = p.fonts().ui(p.scale());
    int th = font ? font->height : 0;
    p.fill(d.rect, classic::face);
    p.frame(d.rect, classic::light, classic::black, p.u(1));
    p.frame(d.rect.inset(p.u(1)), classic::white, classic::shadow, p.u(1));
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const MenuEntry& e = d.items[i];
        if (e.item->isSeparator()) {
            // The groove is a dark line above a light one around the row's middle: a row at 100
            // and 9 high, at scale 1, has them at 103 and 104.
            int y = e.rect.y + e.rect.h / 2 - p.u(1);
            p.fill({e.rect.x + p.u(1), y, e.rect.w - p.u(2), p.u(1)}, classic::shadow);
            p.fill({e.rect.x + p.u(1), y + p.u(1), e.rect.w - p.u(2), p.u(1)}, classic::white);
            continue;
        }
        bool lit = hot == static_cast<int>(i);
        if (lit) p.fill(e.rect, classic::highlight);
        Rgb ink = lit ? (e.item->Enabled ? classic::white : classic::shadow) : classic::black;
        // A highlighted disabled item is grey without the embossing.
        bool embossed = !e.item->Enabled && !lit;
        PxRect check{e.rect.x, e.rect.y, p.u(checkColumn), e.rect.h};
        if (e.item->Checked) p.glyph(Glyph::Check, check, embossed ? classic::shadow : ink);
        PxPoint at{e.rect.x + p.u(checkColumn), e.rect.y + (e.rect.h - th) / 2};
        p.caption(at, font, forms::parseCaption(e.item->Caption.text()), ink, !embossed);
        if (e.item->isSubmenu()) {
            PxRect arrow{e.rect.right() - p.u(arrowColumn), e.rect.y, p.u(arrowColumn), e.rect.h};
            p.glyph(Glyph::ArrowRight, arrow, embossed ? classic::shadow : ink);
        }
    }
}

void paintDropDowns(Painter& p, const std::vector<DropDown>& menus, const MenuTrack& t) {
    // Outermost first, so a submenu is painted over the parent it overlaps.
    for (std::size_t level = 0; level < menus.size(); ++level)
        paintDropDown(p, menus[level], level < t.hot.size() ? t.hot[level] : -1);
}

LetterPick pickByLetter(const std::vector<forms::MenuItem*>& items, char letter, int current) {
    std::vector<int> matches;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->isSeparator()) continue;
        auto letters = forms::accessLetters(items[i]->Caption.text());
        if (std::find(letters.begin(), letters.end(), letter) != letters.end())
            matches.push_back(static_cast<int>(i));
    }
    if (matches.empty()) return {};
    if (matches.size() == 1) return {matches[0], true};
    // `matches` is in ascending order, as upper_bound needs. With matches 1, 4 and 6, current 4
    // gives 6, while 6 finds nothing further and wraps to 1; -1 gives 1.
    auto next = std::upper_bound(matches.begin(), matches.end(), current);
    return {next == matches.end() ? matches[0] : *next, false};
}

int stepHighlight(const std::vector<forms::MenuItem*>& items, int current, int step) {
    int n = static_cast<int>(items.size());
    if (n == 0) return -1;
    // Without a highlight the start lies just outside the list, so stepping down reaches item 0
    // first and stepping up the last item.
    int i = current < 0 ? (step > 0 ? -1 : n) : current;
    for (int tries = 0; tries < n; ++tries) {
        // The second modulo mends the negative remainder: from 0 of 4 upwards, -1 % 4 is -1, and
        // (-1 + 4) % 4 is 3. At most `n` tries are made, so a list of separators alone ends with
        // -1.
        i = ((i + step) % n + n) % n;
        if (!items[static_cast<std::size_t>(i)]->isSeparator()) return i;
    }
    return -1;
}

} // namespace desktop
