/*
 * Paints list controls and the drive box with its dropped list. The controls supply their geometry
 * in unscaled local coordinates, and placed() turns it into surface pixels at the control's
 * corner. Row lists share paintRows() and paintScrollBar(), which read the top row, selection and
 * counts from the control and change nothing in it. A dropped list is painted by a call of its
 * own, so the caller can put it over the controls beneath.
 */
#include "desktop/list_view.h"

#include <algorithm>

namespace desktop {

using forms::ListBase;
using forms::ListMetrics;

// Only the drawn copy is altered; the control keeps the original bytes.
std::string drawableName(const std::string& bytes) {
    return forms::replaceInvalidUtf8(bytes);
}

namespace {

// Only the corner of r is used; the size comes from the local rectangle.
PxRect placed(forms::Rect local, int s, PxRect r) {
    return toPx(local, s, {r.x, r.y});
}

void paintScrollBar(Painter& p, const ListBase& list, forms::Rect barLocal, PxRect r) {
    int s = p.scale();
    forms::ScrollBarLayout l =
        forms::scrollBarLayout(barLocal, list.rowCount(), list.visibleRows(), list.topRow());
    p.fill(placed(l.track, s, r), classic::light);
    for (auto [part, glyph] : {std::pair{l.up, Glyph::ArrowUp}, {l.down, Glyph::ArrowDown}}) {
        PxRect b = placed(part, s, r);
        p.fill(b, classic::face);
        p.raised(b);
        p.glyph(glyph, b, classic::black);
    }
    PxRect thumb = placed(l.thumb, s, r);
    p.fill(thumb, classic::face);
    p.raised(thumb);
}

// A small folder, open for the folders on the way to the open one.
void paintFolderIcon(Painter& p, PxPoint at, bool open) {
    // The paper is filled last and one unit inside the edge colour, which leaves the outline
    // showing.
    Rgb edge = classic::black, paper = open ? rgb(255, 255, 192) : rgb(255, 255, 128);
    p.fill({at.x, at.y + p.u(1), p.u(5), p.u(2)}, edge);
    p.fill({at.x, at.y + p.u(2), p.u(12), p.u(9)}, edge);
    p.fill({at.x + p.u(1), at.y + p.u(3), p.u(10), p.u(7)}, paper);
}

// The rows in view, the selected one highlighted, clipped to the rows' area.
void paintRows(Painter& p, const ListBase& list, PxRect r, bool focused, bool icons) {
    int s = p.scale();
    forms::Rect area = list.rowsArea();
    PxRect rows = placed(area, s, r);
    PxRect old = p.clip();
    p.setClip(intersect(old, rows));
    const FontFace* font = p.fonts().face(list.Font, s);
    int rh = toPx(list.rowHeight(), s);
    int top = list.topRow();
    // The last screenful may be short: with 5 rows, top row 3 and room for 4, only rows 3 and 4
    // are drawn.
    int end = std::min(list.rowCount(), top + list.visibleRows());
    for (int row = top; row < end; ++row) {
        PxRect line{rows.x, rows.y + (row - top) * rh, rows.w, rh};
        int x = line.x + toPx(list.rowIndent(row) * ListMetrics::indent, s) + p.u(2);
        if (icons) {
            paintFolderIcon(p, {x, line.y + (rh - p.u(12)) / 2}, row <= list.rowOfIndex(-1));
            // Twelve units of icon and three of gap.
            x += p.u(15);
        }
        std::string text = drawableName(list.rowText(row));
        int w = font ? p.fonts().width(font, text) : 0;
        bool selected = row == list.selectedRow();
        Rgb ink = rgbOf(list.ForeColor);
        if (selected) {
            // Beside an icon the highlight hugs the text and is cut at the right edge of the rows;
            // in lists without icons it fills the whole row.
            PxRect mark{x - p.u(1), line.y, std::min(w + p.u(3), line.right() - x + p.u(1)), rh};
            if (!icons) mark = line;
            p.fill(mark, classic::highlight);
            ink = classic::white;
            if (focused) p.dots(mark, classic::black);
        }
        if (font)
            p.text({x + (icons ? p.u(1) : 0), line.y + (rh - font->height) / 2}, font, text, ink);
    }
    // With nothing selected, the focus mark goes on the first row in view so that it can still be
    // seen.
    if (focused && list.selectedRow() < 0 && list.rowCount() > 0)
        p.dots({rows.x, rows.y, rows.w, rh}, classic::black);
    p.setClip(old);
}

void paintDriveBox(Painter& p, const forms::DriveListBox& d, PxRect r, bool focused) {
    p.sunken(r);
    PxRect in = r.inset(p.u(2));
    p.fill(in, rgbOf(d.BackColor));
    // The button never takes more than the inner width, so in a very narrow box the text area
    // shrinks to nothing.
    int bw = std::min(in.w, p.u(16));
    PxRect button{in.right() - bw, in.y, bw, in.h};
    PxRect text{in.x, in.y, in.w - bw, in.h};
    const FontFace* font = p.fonts().face(d.Font, p.scale());
    PxRect old = p.clip();
    p.setClip(intersect(old, text));
    Rgb ink = rgbOf(d.ForeColor);
    // While the list is down, its selected row carries the highlight, so the box itself is drawn
    // plain.
    if (focused && !d.dropped()) {
        p.fill(text.inset(p.u(1)), classic::highlight);
        p.dots(text.inset(p.u(1)), classic::black);
        ink = classic::white;
    }
    if (font)
        p.text({text.x + p.u(3), text.y + (text.h - font->height) / 2}, font,
               drawableName(d.Drive.str()), ink);
    p.setClip(old);
    p.fill(button, classic::face);
    if (d.dropped())
        p.frame(button, classic::shadow, classic::shadow, p.u(1));
    else
        p.raised(button);
    // The arrow shifts by one unit with the flat frame, which makes the button look pressed.
    p.glyph(Glyph::ArrowDown, button.moved(d.dropped() ? p.u(1) : 0, d.dropped() ? p.u(1) : 0),
            classic::black);
}

} // namespace

void paintListControl(Painter& p, const ListBase& list, PxRect r, bool focused) {
    // The cast relies on this kind check. Just the closed box is drawn here; paintDroppedList()
    // adds the open list.
    if (list.kind() == forms::ControlKind::DriveListBox) {
        paintDriveBox(p, static_cast<const forms::DriveListBox&>(list), r, focused);
        return;
    }
    p.sunken(r);
    p.fill(r.inset(p.u(2)), rgbOf(list.BackColor));
    paintRows(p, list, r, focused, list.kind() == forms::ControlKind::DirListBox);
    // A width of zero means that the list has no scroll bar.
    forms::Rect bar = list.scrollBarArea();
    if (bar.width > 0) paintScrollBar(p, list, bar, r);
}

void paintDroppedList(Painter& p, const forms::DriveListBox& d, PxRect r) {
    if (!d.dropped()) return;
    int s = p.scale();
    forms::Rect rows = d.rowsArea();
    PxRect area = placed(rows, s, r);
    // One unit taller than the rows at top and bottom, which leaves room for the black outline.
    PxRect frame{r.x, area.y - p.u(1), r.w, area.h + p.u(2)};
    p.fill(frame, rgbOf(d.BackColor));
    p.frame(frame, classic::black, classic::black, p.u(1));
    paintRows(p, d, r, false, false);
    // The bar starts where the rows end, so neither covers the other.
    if (d.ListCount() > d.visibleRows())
        paintScrollBar(p, d, {rows.right(), rows.top, ListMetrics::scrollBar, rows.height}, r);
}

} // namespace desktop
