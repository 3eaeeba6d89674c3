/*
 * Works out where windows, controls, text and message boxes lie and paints them through a Painter
 * from back to front. The layout functions yield plain rectangles in pixels, which both painting
 * and hit-testing use, so the two agree. paintWindowIn draws the decorations and menu bar, then
 * either the client area or, for an MDI parent, its child windows by recursion, and last the open
 * menus; paintClient reaches the controls through paintChildren and paintControl. The painter's
 * clip is the state they share: code sets it before drawing and hands a known clip back to its
 * caller.
 */
#include "desktop/scene.h"

#include "desktop/line_break.h"

#include <algorithm>

#include "desktop/list_view.h"

namespace desktop {

using forms::Control;
using forms::ControlKind;
using forms::FormBase;
using forms::FormBorder;
using forms::FormKind;

// --- Frames -------------------------------------------------------------------------------

FrameLayout frameLayout(const FormBase& f, int s, PxPoint origin) {
    // A part the form does not have keeps its default empty rectangle. Painting tests for that,
    // and an empty rectangle contains no point, so hitWindow passes over it too.
    FrameLayout l;
    l.outer = {origin.x, origin.y, toPx(f.Width, s), toPx(f.Height, s)};
    int b = toPx(f.borderTwips(), s);
    int cap = toPx(f.captionTwips(), s);
    int menu = toPx(f.menuBarTwips(), s);
    if (cap > 0) {
        // The bar is one unit shorter than the caption height, which leaves a face-coloured row
        // between it and whatever lies below.
        l.bar = {l.outer.x + b, l.outer.y + b, l.outer.w - 2 * b, cap - s};
        if (f.ControlBox) {
            l.close = {l.bar.right() - 18 * s, l.bar.y + 2 * s, 16 * s, 14 * s};
            if ((f.MinButton || f.MaxButton) && f.BorderStyle != FormBorder::FixedDialog) {
                // One enabled button is enough to lay out both; the other is painted disabled.
                // With the bar ending at 197 and scale 1, close starts at 179, maximize at 161 and
                // minimize at 145, so the last two touch while close stands 2 pixels apart.
                l.maximize = l.close.moved(-18 * s, 0);
                l.minimize = l.maximize.moved(-16 * s, 0);
            }
            if (f.BorderStyle != FormBorder::FixedDialog && !f.Icon.empty())
                l.icon = {l.bar.x + s, l.bar.y + s, 16 * s, 16 * s};
        }
    }
    if (menu > 0) l.menuBar = {l.outer.x + b, l.outer.y + b + cap, l.outer.w - 2 * b, menu};
    // The client size comes from the form's scale size, not from what the borders leave over.
    // Rounding can make the two differ by a pixel, which frameStrips absorbs by filling up to the
    // actual client edges.
    l.client = {l.outer.x + b, l.outer.y + b + cap + menu, toPx(f.ScaleWidth(), s),
                toPx(f.ScaleHeight(), s)};
    return l;
}

// Keeps the order of zOrder, which runs from back to front: paintWindowIn draws the result as it
// comes, and hitWindow walks it in reverse.
std::vector<FormBase*> mdiChildren(const forms::Application& app) {
    std::vector<FormBase*> out;
    for (FormBase* f : app.zOrder())
        if (f->kind() == FormKind::MDIChild && f->Visible) out.push_back(f);
    return out;
}

// An MDI parent keeps its active caption while one of its children is the active form, and also
// when no form is active. Other forms must be the active form themselves.
bool captionActive(const forms::Application& app, const FormBase& f) {
    const FormBase* a = app.activeForm();
    if (f.kind() == FormKind::MDIParent) return !a || a == &f || a->kind() == FormKind::MDIChild;
    return a == &f;
}

// Takes p relative to the outer top-left of f and returns the part under it. The origin in the
// result is relative to that same corner, and an MDI child found inside is reported in place of
// its parent.
WindowHit hitWindow(const forms::Application& app, FormBase& f, int s, PxPoint p) {
    WindowHit h;
    FrameLayout l = frameLayout(f, s, {0, 0});
    if (!l.outer.contains(p)) return h;
    h.form = &f;
    // The buttons lie within the bar, so they must be tested before it or each click on them would
    // count as the caption.
    if (l.close.contains(p))
        h.part = WindowHit::CloseBox;
    else if (l.minimize.contains(p))
        h.part = WindowHit::MinimizeBox;
    else if (l.maximize.contains(p))
        h.part = WindowHit::MaximizeBox;
    else if (l.bar.contains(p))
        h.part = WindowHit::Caption;
    else if (l.menuBar.contains(p))
        h.part = WindowHit::MenuBar;
    else if (l.client.contains(p)) {
        if (f.kind() == FormKind::MDIParent) {
            auto kids = mdiChildren(app);
            // The topmost child has the first claim. A child that answers Nothing lets the search
            // go on to those behind it and at last to the parent's own client area.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                PxPoint o{l.client.x + toPx((*it)->Left, s), l.client.y + toPx((*it)->Top, s)};
                WindowHit in = hitWindow(app, **it, s, {p.x - o.x, p.y - o.y});
                if (in.part == WindowHit::Nothing) continue;
                // Each level adds its own offset. With a child at o.x = 13, a point at 20 is
                // tested as 7 inside the child, and the result's origin.x becomes 13 in the
                // parent's terms.
                in.origin = {in.origin.x + o.x, in.origin.y + o.y};
                return in;
            }
        }
        h.part = WindowHit::Client;
        h.at = {toTwips(p.x - l.client.x, s), toTwips(p.y - l.client.y, s)};
    } else {
        // What remains within the outer edge is the border, including the thin row under the
        // caption bar.
        h.part = WindowHit::Frame;
    }
    return h;
}

namespace {

// The face-coloured strips between the outer edge and the client area.
void frameStrips(Painter& p, const FrameLayout& l) {
    const PxRect& o = l.outer;
    const PxRect& c = l.client;
    // The top strip runs the full width down to the client, and so also lies behind the caption
    // and menu bar. The side strips cover just the client's rows, so the corners are not filled
    // twice.
    p.fill({o.x, o.y, o.w, c.y - o.y}, classic::face);
    p.fill({o.x, c.bottom(), o.w, o.bottom() - c.bottom()}, classic::face);
    p.fill({o.x, c.y, c.x - o.x, c.h}, classic::face);
    p.fill({c.right(), c.y, o.right() - c.right(), c.h}, classic::face);
}

} // namespace

void paintDecorations(Painter& p, const FrameLayout& l, const Decorations& d) {
    // The strips reach the outer edge, so they must come before the two edge frames, which they
    // would otherwise paint over.
    frameStrips(p, l);
    p.frame(l.outer, classic::face, classic::black, p.u(1));
    p.frame(l.outer.inset(p.u(1)), classic::white, classic::shadow, p.u(1));
    if (l.bar.empty()) return;
    p.fill(l.bar, d.active ? classic::activeCaption : classic::inactiveCaption);
    if (!l.icon.empty() && d.icon) p.picture(l.icon, *d.icon);
    // Finds the left edge of the leftmost button, so that a long title stops 2 units short of it.
    // Without buttons the title may run to within 2 units of the bar's end.
    int right = l.bar.right();
    for (const PxRect* r : {&l.close, &l.maximize, &l.minimize})
        if (!r->empty()) right = std::min(right, r->x);
    PxRect oldClip = p.clip();
    p.setClip(intersect(oldClip, {l.bar.x, l.bar.y, right - p.u(2) - l.bar.x, l.bar.h}));
    const FontFace* font = p.fonts().ui(p.scale(), true);
    int th = font ? font->height : 0;
    int x = l.bar.x + p.u(2) + (l.icon.empty() ? 0 : p.u(18));
    p.text({x, l.bar.y + (l.bar.h - th) / 2}, font, d.title,
           d.active ? classic::white : classic::inactiveCaptionText);
    // The title's clip ends before the buttons, so it has to be lifted before they are drawn or
    // they would vanish.
    p.setClip(oldClip);
    if (!l.close.empty()) p.captionButton(Glyph::Close, l.close, d.closePressed);
    if (!l.maximize.empty())
        p.captionButton(Glyph::Maximize, l.maximize, d.maxPressed, d.maxEnabled);
    if (!l.minimize.empty())
        p.captionButton(Glyph::Minimize, l.minimize, d.minPressed, d.minEnabled);
}

// Works outwards from the client size, where frameLayout starts from the outer size. At scale 1 a
// client of 200 by 100 gives an outer size of 206 by 125, with the client at (3, 22) from the
// origin.
FrameLayout dialogLayout(int scale, PxPoint origin, int clientW, int clientH, bool closeBox) {
    FrameLayout l;
    int b = 3 * scale, cap = 19 * scale;
    l.outer = {origin.x, origin.y, clientW + 2 * b, clientH + 2 * b + cap};
    l.bar = {origin.x + b, origin.y + b, clientW, cap - scale};
    if (closeBox)
        l.close = {l.bar.right() - 18 * scale, l.bar.y + 2 * scale, 16 * scale, 14 * scale};
    l.client = {origin.x + b, origin.y + b + cap, clientW, clientH};
    return l;
}

namespace {

void paintFrame(Painter& p, const forms::Application& app, const FormBase& f, const FrameLayout& l,
                const ViewState& view) {
    // A form with neither border nor caption gets no decorations at all; its edge lines would
    // otherwise be drawn over the client's space.
    if (f.borderTwips() == 0 && l.bar.empty()) return;
    // The held button belongs to one form, so the same glyph on other windows stays up.
    auto pressed = [&](Glyph g) { return view.pressedForm == &f && view.pressedGlyph == g; };
    Decorations d;
    d.title = f.Caption.text();
    d.icon = &f.Icon;
    d.active = captionActive(app, f);
    d.closePressed = pressed(Glyph::Close);
    d.minPressed = pressed(Glyph::Minimize);
    d.maxPressed = pressed(Glyph::Maximize);
    d.minEnabled = f.MinButton;
    d.maxEnabled = f.MaxButton;
    paintDecorations(p, l, d);
}

} // namespace

// Breaks text into the lines to draw. Line breaks in the text are kept, and each paragraph gives
// at least one entry, so blank lines still take up height.
std::vector<std::string> wrapText(Fonts& fonts, const FontFace* font, const std::string& text,
                                  int width, bool wrap) {
    std::vector<std::string> out;
    auto advance = [&](char32_t c) { return fonts.advance(font, c); };
    for (const std::string& para : splitLines(text)) {
        if (!wrap) {
            out.push_back(para);
            continue;
        }
        std::u32string chars = decodeUtf8(para);
        long long w = 0;
        for (char32_t c : chars)
            w += advance(c);
        // Most short paragraphs end here, without being cut and encoded again.
        if (w <= width) {
            out.push_back(para);
            continue;
        }
        // Added-up advances can miss the shaped width by a pixel or two: a
        // line drawn wider than the width is laid out again a little narrower.
        std::u32string_view rest = chars;
        do {
            // Text up to e.end is drawn and the next line starts at e.next, so characters between
            // the two are dropped. The loop ends because next moves forward; a firstLine that
            // returned 0 there would hang it.
            LineEnd e = firstLine(rest, width, advance);
            std::string line = encodeUtf8(rest.substr(0, e.end));
            for (int tries = 0, over; tries < 3 && (over = fonts.width(font, line) - width) > 0;
                 ++tries) {
                // The cut grows with each try: at width 100, a line that keeps measuring 102 is
                // laid out at 98, then 96, then 94. After three tries the line is taken as it is,
                // and a cut that leaves no characters keeps the previous line.
                LineEnd shorter = firstLine(rest, width - over * (tries + 1), advance);
                if (shorter.end == 0) break;
                e = shorter;
                line = encodeUtf8(rest.substr(0, e.end));
            }
            out.push_back(std::move(line));
            rest.remove_prefix(e.next);
        } while (!rest.empty());
    }
    return out;
}

namespace {

// What the paint functions for one form need in common. It holds references and is built anew by
// paintClient, so it must not outlive that call. Here active means that this very form is the
// active one, which is stricter than captionActive for an MDI parent.
struct Ctx {
    Painter& p;
    const forms::Application& app;
    const FormBase& f;
    PxPoint inner; // the form's inner top-left
    PxRect bound;  // what the window lets this form draw on
    const ViewState& view;
    bool active;
    int s;
};

PxRect rectOf(const Ctx& c, const Control& ctl) {
    forms::Point o = c.f.absoluteOrigin(ctl);
    return toPx(forms::Rect{o.x, o.y, ctl.Width, ctl.Height}, c.s, c.inner);
}

// A null container stands for the form itself. Intersecting with the bound keeps controls inside
// the window even where the form's own clip reaches further.
PxRect clipFor(const Ctx& c, const forms::PictureBox* container) {
    return intersect(toPx(c.f.clipOf(container), c.s, c.inner), c.bound);
}

// Declared early because picture boxes paint their children, which may be picture boxes again.
void paintChildren(const Ctx& c, const forms::PictureBox* container);

void paintLabel(const Ctx& c, const forms::Label& l) {
    Painter& p = c.p;
    PxRect r = rectOf(c, l);
    if (l.BackStyle == forms::BackStyle::Opaque) p.fill(r, rgbOf(l.BackColor));
    PxRect in = r;
    if (l.BorderStyle == forms::BorderStyle::FixedSingle) {
        p.frame(r, classic::shadow, classic::white, p.u(1));
        in = r.inset(p.u(1));
    }
    const FontFace* font = p.fonts().face(l.Font, c.s);
    if (!font) return;
    // An auto-sized label without word wrap is the one case that is neither wrapped nor cut to its
    // own box, so its text may run past the edge. The clip test below has to follow the same
    // condition.
    bool wrap = !(l.AutoSize && !l.WordWrap);
    auto lines = wrapText(p.fonts(), font, l.Caption.text(), in.w, wrap);
    PxRect old = p.clip();
    if (!(l.AutoSize && !l.WordWrap)) p.setClip(intersect(old, in));
    int y = in.y;
    for (const std::string& line : lines) {
        // Each line is measured and aligned by itself, so centred lines of different length each
        // find their own start.
        int w = p.fonts().width(font, line);
        int x = in.x;
        if (l.Alignment == forms::Alignment::Center)
            x = in.x + (in.w - w) / 2;
        else if (l.Alignment == forms::Alignment::Right)
            x = in.right() - w;
        if (l.Enabled) {
            p.text({x, y}, font, line, rgbOf(l.ForeColor));
        } else {
            p.text({x + p.u(1), y + p.u(1)}, font, line, classic::white);
            p.text({x, y}, font, line, classic::shadow);
        }
        y += font->height;
    }
    p.setClip(old);
}

// Paints the border, the background and the text, then the selection, the composition mark and the
// caret over it. layoutTextBox decides the scroll position, and everything after the background is
// measured from the line.x it returns.
void paintTextBox(const Ctx& c, const forms::TextBox& t) {
    Painter& p = c.p;
    PxRect r = rectOf(c, t);
    PxRect in = textBoxInner(t, r, c.s);
    if (t.BorderStyle == forms::BorderStyle::FixedSingle) {
        if (t.Appearance == forms::Appearance::ThreeD)
            p.sunken(r);
        else
            p.frame(r, classic::black, classic::black, p.u(1));
    }
    p.fill(in, rgbOf(t.BackColor));
    const FontFace* font = p.fonts().face(t.Font, c.s);
    if (!font) return;
    bool focused = c.app.focused() == &t && c.active;
    // The conditional makes a temporary string, and binding it to a const reference keeps it alive
    // until the function ends. A box without the focus shows no composition.
    const std::string& comp = focused ? c.view.composition : std::string();
    TextBoxLine line = layoutTextBox(p.fonts(), c.s, t, in, comp, focused);
    int ty = in.y + std::max(0, (in.h - font->height) / 2);
    PxRect old = p.clip();
    p.setClip(intersect(old, in));
    Rgb ink = t.Enabled ? rgbOf(t.ForeColor) : classic::shadow;
    p.text({line.x, ty}, font, line.text, ink);
    auto chars = forms::splitUtf8(line.text);
    // Counts characters, not bytes, and stops at the end of the text, so a selection that reaches
    // too far measures the whole line.
    auto widthTo = [&](int n) {
        std::string s;
        for (int i = 0; i < n && i < static_cast<int>(chars.size()); ++i)
            s += chars[static_cast<std::size_t>(i)];
        return p.fonts().width(font, s);
    };
    // The selected part is the whole line drawn again in white, clipped to the highlight, so its
    // letters stay exactly where they were. With SelStart 2 and SelLength 3 the highlight runs
    // from widthTo(2) to widthTo(5).
    if (focused && t.SelLength > 0 && comp.empty()) {
        int x0 = line.x + widthTo(t.SelStart), x1 = line.x + widthTo(t.SelStart + t.SelLength);
        PxRect sel{x0, ty, x1 - x0, font->height};
        p.fill(sel, classic::highlight);
        p.setClip(intersect(p.clip(), sel));
        p.text({line.x, ty}, font, line.text, classic::white);
        // Back to the inside of the box rather than to the old clip, because the composition mark
        // and the caret still follow.
        p.setClip(intersect(old, in));
    }
    if (!comp.empty()) {
        int n = static_cast<int>(forms::splitUtf8(comp).size());
        // The line already holds the composition in place of the selection, so the mark starts at
        // SelStart and spans n characters.
        int x0 = line.x + widthTo(t.SelStart), x1 = line.x + widthTo(t.SelStart + n);
        p.fill({x0, ty + font->height - p.u(1), x1 - x0, p.u(1)}, ink);
    }
    if (focused && c.view.caretOn && (t.SelLength == 0 || !comp.empty()))
        p.fill({line.caret, ty, p.u(1), font->height}, ink);
    p.setClip(old);
}

void paintButton(const Ctx& c, const forms::CommandButton& b) {
    Painter& p = c.p;
    PxRect r = rectOf(c, b);
    bool focused = c.app.focused() == &b && c.active;
    // The default button carries the dark frame while no other button has the focus.
    const forms::Control* f = c.app.focused();
    // The focus counts just when it rests on a button of this same form; then the default button
    // gives up its dark frame.
    bool focusOnButton = f && f->kind() == ControlKind::CommandButton && &f->form() == &c.f;
    p.fill(r, rgbOf(b.BackColor));
    int u1 = p.u(1);
    if (b.Appearance == forms::Appearance::ThreeD) {
        // Being pressed wins over focus and default. A flat button has one black frame in each
        // state and adds an inner grey one while held.
        if (b.pressed) {
            p.frame(r, classic::black, classic::black, u1);
            p.frame(r.inset(u1), classic::shadow, classic::shadow, u1);
        } else if (focused || (b.Default && c.active && !focusOnButton)) {
            p.frame(r, classic::black, classic::black, u1);
            p.raised(r.inset(u1));
        } else {
            p.raised(r);
        }
    } else {
        p.frame(r, classic::black, classic::black, u1);
        if (b.pressed) p.frame(r.inset(u1), classic::shadow, classic::shadow, u1);
    }
    const FontFace* font = p.fonts().face(b.Font, c.s);
    // Inside the raised edges (and the dark frame a focused button wears).
    PxRect face = r.inset(p.u(b.Appearance == forms::Appearance::ThreeD ? 3 : 2));
    if (!font) {
        // Without a font there is no caption to ring, so the dots follow the face and the focus
        // still shows.
        if (focused) p.dots(face, classic::black);
        return;
    }
    auto parts = forms::parseCaption(b.Caption.text());
    int w = p.fonts().width(font, parts.text);
    int shift = b.pressed ? u1 : 0;
    PxPoint at{r.x + (r.w - w) / 2 + shift, r.y + (r.h - font->height) / 2 + shift};
    PxRect old = p.clip();
    if (!focused) {
        // Without the focus there is no ring to respect, so the caption may use everything inside
        // the two edge lines.
        p.setClip(intersect(old, r.inset(2 * u1)));
        p.caption(at, font, parts, classic::black, b.Enabled);
        p.setClip(old);
        return;
    }
    // The focus rectangle rings the caption's ink, a pixel apart, within the
    // face; the caption stays inside the ring, so the dots never cross it.
    auto [top, bottom] = p.fonts().inkRows(font, parts.text);
    // An access letter's underline and a disabled caption's embossing are ink too.
    if (!parts.marked.empty()) bottom = std::max(bottom, font->ascent + 2 * u1);
    // The white copy of a disabled caption sticks out by one unit to the right and below, so the
    // ink grows by as much.
    int emboss = b.Enabled ? 0 : u1;
    PxRect ink{at.x, at.y + top, w + emboss, bottom - top + emboss};
    // At scale 1, ink on rows 8 to 16 gives a ring from row 6 to row 18, with rows 7 and 17 left
    // free. On a small button the face cuts the ring down, and the caption's clip shrinks along
    // with it.
    PxRect ring = intersect(face, ink.inset(-2 * u1));
    p.setClip(intersect(old, ring.inset(u1)));
    p.caption(at, font, parts, classic::black, b.Enabled);
    p.setClip(old);
    p.dots(ring, classic::black);
}

void paintPictureBox(const Ctx& c, const forms::PictureBox& pb) {
    Painter& p = c.p;
    PxRect r = rectOf(c, pb);
    int b = toPx(pb.borderTwips(), c.s);
    if (b > 0) {
        if (pb.Appearance == forms::Appearance::ThreeD)
            p.frame(r, classic::shadow, classic::white, b);
        else
            p.frame(r, classic::black, classic::black, b);
    }
    PxRect in = r.inset(b);
    PxRect old = p.clip();
    // The border was drawn under the parent's clip. From here on the clip is the box's own, which
    // holds back its picture and its children.
    p.setClip(clipFor(c, &pb));
    p.fill(in, rgbOf(pb.BackColor));
    if (!pb.Picture.empty())
        p.picture({in.x, in.y, pb.Picture.width() * c.s, pb.Picture.height() * c.s}, pb.Picture);
    paintChildren(c, &pb);
    // paintChildren leaves this box's clip in place, so the parent's must return before the next
    // control is drawn.
    p.setClip(old);
}

void paintImage(const Ctx& c, const forms::Image& img) {
    if (img.Picture.empty()) return;
    PxRect r = rectOf(c, img);
    // An image that does not stretch takes the size of its picture.
    PxRect dest =
        img.Stretch ? r : PxRect{r.x, r.y, img.Picture.width() * c.s, img.Picture.height() * c.s};
    c.p.picture(dest, img.Picture);
}

void paintShape(const Ctx& c, const forms::Shape& sh) {
    Painter& p = c.p;
    PxRect r = rectOf(c, sh);
    using forms::ShapeKind;
    if (sh.Kind == ShapeKind::Square || sh.Kind == ShapeKind::Circle) {
        int side = std::min(r.w, r.h);
        // The largest square that fits is centred in the control: 30 by 20 gives a side of 20,
        // moved 5 pixels to the right.
        r = {r.x + (r.w - side) / 2, r.y + (r.h - side) / 2, side, side};
    }
    int pen = std::max(0, sh.BorderWidth) * c.s;
    // Either style fills the shape, and a solid fill colour takes precedence over an opaque
    // background.
    bool filled =
        sh.FillStyle == forms::FillStyle::Solid || sh.BackStyle == forms::BackStyle::Opaque;
    Rgb inside =
        sh.FillStyle == forms::FillStyle::Solid ? rgbOf(sh.FillColor) : rgbOf(sh.BackColor);
    Rgb border = rgbOf(sh.BorderColor);
    if (sh.Kind == ShapeKind::Oval || sh.Kind == ShapeKind::Circle) {
        p.ellipse(r, pen, border, filled, inside);
        return;
    }
    // All kinds other than ovals and circles are drawn as rectangles. The inside stops at the
    // border, and with a border width of 0 it takes the whole rectangle.
    if (filled) p.fill(r.inset(pen), inside);
    if (pen > 0) p.frame(r, border, border, pen);
}

void paintLine(const Ctx& c, const forms::Line& ln) {
    forms::Point o = c.f.absoluteOrigin(ln);
    // The control's origin is added while still in twips, so each end is rounded once. Unlike a
    // shape's border, a line is at least one unit thick.
    PxPoint a{c.inner.x + toPx(o.x + ln.X1, c.s), c.inner.y + toPx(o.y + ln.Y1, c.s)};
    PxPoint b{c.inner.x + toPx(o.x + ln.X2, c.s), c.inner.y + toPx(o.y + ln.Y2, c.s)};
    c.p.line(a, b, std::max(1, ln.BorderWidth) * c.s, rgbOf(ln.BorderColor));
}

void paintList(const Ctx& c, const Control& ctl) {
    if (ctl.kind() == ControlKind::ListBox) {
        // A plain list box has no class of its own yet: its empty frame.
        PxRect r = rectOf(c, ctl);
        c.p.sunken(r);
        c.p.fill(r.inset(c.p.u(2)), classic::white);
        return;
    }
    // The cast holds for the file, directory and drive lists that paintControl sends here; the
    // plain list box has to return before it.
    paintListControl(c.p, static_cast<const forms::ListBase&>(ctl), rectOf(c, ctl),
                     c.app.focused() == &ctl && c.active);
}

// The kind alone decides the unchecked casts, so it must match the control's real class. A timer
// has no look and paints nothing.
void paintControl(const Ctx& c, const Control& ctl) {
    switch (ctl.kind()) {
    case ControlKind::Label:
        paintLabel(c, static_cast<const forms::Label&>(ctl));
        break;
    case ControlKind::TextBox:
        paintTextBox(c, static_cast<const forms::TextBox&>(ctl));
        break;
    case ControlKind::CommandButton:
        paintButton(c, static_cast<const forms::CommandButton&>(ctl));
        break;
    case ControlKind::PictureBox:
        paintPictureBox(c, static_cast<const forms::PictureBox&>(ctl));
        break;
    case ControlKind::Image:
        paintImage(c, static_cast<const forms::Image&>(ctl));
        break;
    case ControlKind::Shape:
        paintShape(c, static_cast<const forms::Shape&>(ctl));
        break;
    case ControlKind::Line:
        paintLine(c, static_cast<const forms::Line&>(ctl));
        break;
    case ControlKind::Timer:
        break;
    case ControlKind::ListBox:
    case ControlKind::FileListBox:
    case ControlKind::DirListBox:
    case ControlKind::DriveListBox:
        paintList(c, ctl);
        break;
    }
}

void paintChildren(const Ctx& c, const forms::PictureBox* container) {
    PxRect clip = clipFor(c, container);
    // With nothing of the container visible, its whole subtree is skipped.
    if (clip.empty()) return;
    auto order = c.f.stackingOrder(container);
    // Topmost first in the list, so the bottom one is drawn first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!(*it)->Visible) continue;
        // Each control starts from the container's clip, whatever the one before it did to the
        // painter.
        c.p.setClip(clip);
        paintControl(c, **it);
    }
    c.p.setClip(clip);
}

// Paints one form's background, picture and controls, in that order. The bound comes from the
// window, so a client area larger than the visible part is cut there.
void paintClient(Painter& p, const forms::Application& app, const FormBase& f, PxRect client,
                 PxRect bound, const ViewState& view) {
    PxRect clip = intersect(client, bound);
    p.setClip(clip);
    p.fill(client, rgbOf(f.BackColor));
    if (!f.Picture.empty())
        p.picture(
            {client.x, client.y, f.Picture.width() * p.scale(), f.Picture.height() * p.scale()},
            f.Picture);
    Ctx c{p, app, f, {client.x, client.y}, clip, view, app.activeForm() == &f, p.scale()};
    paintChildren(c, nullptr);
    // An open drive list lies above every control of its form.
    for (const Control* ctl : f.controls())
        if (ctl->kind() == ControlKind::DriveListBox && ctl->Visible) {
            // The clip is the whole visible client again, so a list whose control sits in a
            // picture box is not cut at that box's edge.
            p.setClip(clip);
            paintDroppedList(p, static_cast<const forms::DriveListBox&>(*ctl), rectOf(c, *ctl));
        }
    p.setClip(clip);
}

// Paints one window with everything in it and leaves the clip at bound, ready for the next
// sibling. A window wholly outside the bound returns before anything is set.
void paintWindowIn(Painter& p, const forms::Application& app, const FormBase& f, PxPoint origin,
                   PxRect bound, const ViewState& view) {
    FrameLayout l = frameLayout(f, p.scale(), origin);
    PxRect win = intersect(l.outer, bound);
    if (win.empty()) return;
    p.setClip(win);
    paintFrame(p, app, f, l, view);
    MenuTrack none;
    MenuTrack popup;
    // Tracked menus are passed on just to the form they belong to; other windows get an empty
    // track, so their menu bar shows nothing open.
    const MenuTrack* track = view.menus && view.menus->form == &f ? view.menus : &none;
    if (!view.menus && app.popupMenu() && &app.popupMenu()->form() == &f) {
        // Drawn without the desktop: the pop-up the runtime has open.
        popup.form = const_cast<FormBase*>(&f);
        popup.popup = true;
        // The pop-up's place is given in twips within the client area, while the menu layout works
        // in surface pixels.
        popup.popupAt = {l.client.x + toPx(app.popupAt().x, p.scale()),
                         l.client.y + toPx(app.popupAt().y, p.scale())};
        popup.open = {app.popupMenu()};
        popup.hot = {-1};
        track = &popup;
    }
    MenuBarLayout bar;
    if (!l.menuBar.empty()) {
        p.setClip(win);
        bar = layoutMenuBar(p.fonts(), p.scale(), f, l.menuBar);
        paintMenuBar(p, bar, *track);
    }
    if (f.kind() == FormKind::MDIParent) {
        // Child windows are held to the visible part of the client. An MDI parent shows its
        // workspace and children here, and paintClient is not called for it.
        PxRect clip = intersect(l.client, win);
        p.setClip(clip);
        p.fill(l.client, classic::workspace);
        for (FormBase* child : mdiChildren(app)) {
            PxPoint o{l.client.x + toPx(child->Left, p.scale()),
                      l.client.y + toPx(child->Top, p.scale())};
            paintWindowIn(p, app, *child, o, clip, view);
        }
    } else {
        paintClient(p, app, f, l.client, win, view);
    }
    // Menus come last so that they cover the controls and child windows. They are cut at the
    // window's edge, and left out when the view has menusInWindows set.
    if (!track->open.empty() && !view.menusInWindows) {
        p.setClip(win);
        paintDropDowns(p, layoutMenus(p.fonts(), p.scale(), *track, bar, l.outer), *track);
    }
    p.setClip(bound);
}

} // namespace

// The clip in force at the call becomes the bound for the whole window, so the caller has to set
// it beforehand.
void paintWindow(Painter& p, const forms::Application& app, const FormBase& f, PxPoint origin,
                 const ViewState& view) {
    paintWindowIn(p, app, f, origin, p.clip(), view);
}

// --- Text boxes ------------------------------------------------------------------------------

PxRect textBoxInner(const forms::TextBox& t, PxRect r, int s) {
    // The inset matches the border that paintTextBox draws: two units for the sunken edge, one for
    // the flat frame.
    if (t.BorderStyle != forms::BorderStyle::FixedSingle) return r;
    return r.inset(t.Appearance == forms::Appearance::ThreeD ? 2 * s : s);
}

// Finds the text to show, where it starts and where the caret stands. Painting and textBoxCharAt
// both rely on it, so they must pass the same inner rectangle and focus to agree.
TextBoxLine layoutTextBox(Fonts& fonts, int s, const forms::TextBox& t, PxRect inner,
                          const std::string& composition, bool focused) {
    TextBoxLine out;
    const FontFace* font = fonts.face(t.Font, s);
    auto chars = forms::splitUtf8(t.Text.text());
    int n = static_cast<int>(chars.size());
    int a = std::clamp(t.SelStart, 0, n);
    int caretChars = a;
    if (!composition.empty()) {
        // A composition takes the place of the selection without changing the control's text.
        // "abcde" with SelStart 1, SelLength 2 and composition "XY" shows "aXYde", with the caret
        // after the third character.
        int b = std::clamp(a + t.SelLength, a, n);
        auto comp = forms::splitUtf8(composition);
        chars.erase(chars.begin() + a, chars.begin() + b);
        chars.insert(chars.begin() + a, comp.begin(), comp.end());
        caretChars = a + static_cast<int>(comp.size());
    }
    std::string before;
    for (int i = 0; i < static_cast<int>(chars.size()); ++i) {
        if (i == caretChars) before = out.text;
        out.text += chars[static_cast<std::size_t>(i)];
    }
    // The loop does not reach a caret that stands behind the last character, so that case takes
    // the whole text.
    if (caretChars >= static_cast<int>(chars.size())) before = out.text;
    int margin = t.BorderStyle == forms::BorderStyle::FixedSingle ? 2 * s : s;
    int textW = fonts.width(font, out.text);
    int caretW = fonts.width(font, before);
    int avail = inner.w - 2 * margin;
    int x = inner.x + margin;
    // Alignment applies just while the text fits; a longer one starts at the left margin.
    if (textW <= avail && t.Alignment == forms::Alignment::Center)
        x = inner.x + (inner.w - textW) / 2;
    else if (textW <= avail && t.Alignment == forms::Alignment::Right)
        x = inner.right() - margin - textW;
    // A long text scrolls so that the caret stays in view.
    int limit = inner.right() - margin - s;
    // With an inner box from 2 to 102, margin 2 and scale 1, the limit is 99. A caret 120 pixels
    // into text starting at 4 moves the start to -21 and lands on 99. Without the focus the
    // beginning stays in view.
    if (focused && x + caretW > limit) x -= x + caretW - limit;
    out.x = x;
    out.caret = x + caretW;
    return out;
}

// Turns a pixel position into a caret position counted in characters. Whole prefixes are measured,
// as in painting, instead of single letters added up.
int textBoxCharAt(Fonts& fonts, int s, const forms::TextBox& t, PxRect inner, int x, bool focused) {
    TextBoxLine line = layoutTextBox(fonts, s, t, inner, "", focused);
    const FontFace* font = fonts.face(t.Font, s);
    auto chars = forms::splitUtf8(line.text);
    std::string prefix;
    int prev = line.x;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        prefix += chars[i];
        int edge = line.x + fonts.width(font, prefix);
        // The middle of a letter is the dividing line: for one from 10 to 18, x = 13 gives the
        // place before it and x = 14 the place after. Positions beyond the text give its length.
        if (x < (prev + edge) / 2) return static_cast<int>(i);
        prev = edge;
    }
    return static_cast<int>(chars.size());
}

// --- Message boxes ------------------------------------------------------------------------------

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        // Accepts CR, LF and the pair CR LF. "a\r\nb\n" gives "a", "b" and an empty line, and
        // empty text gives one empty line.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            out.emplace_back(text, at);
            return out;
        }
        out.emplace_back(text, at, end - at);
        // A pair counts as one break. compare shortens its range at the end of the string, so a
        // lone final CR is read without running over.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// Sizes the box around its text, which is not wrapped: the longest line sets the width. All
// positions follow from origin, so moving the box means laying it out again.
MessageBoxLayout layoutMessageBox(Fonts& fonts, int s, const forms::MessageBox& box,
                                  PxPoint origin) {
    MessageBoxLayout l;
    const FontFace* font = fonts.ui(s);
    const FontFace* bold = fonts.ui(s, true);
    l.lines = splitLines(box.text);
    l.lineHeight = font ? font->height : 12 * s;
    int textW = 0;
    for (auto& line : l.lines)
        textW = std::max(textW, fonts.width(font, line));
    int textH = static_cast<int>(l.lines.size()) * l.lineHeight;
    int margin = 12 * s, icon = box.critical ? 32 * s : 0, gap = box.critical ? 14 * s : 0;
    int bodyH = std::max(textH, icon);
    // At scale 1 a critical box with text 200 wide needs 12 + 32 + 14 + 200 + 12 = 270. The
    // button, the title and a floor of 120 can each demand more.
    int clientW = std::max({margin + icon + gap + textW + margin, 75 * s + 2 * margin,
                            fonts.width(bold, box.title) + 44 * s, 120 * s});
    int clientH = margin + bodyH + 14 * s + 23 * s + margin;
    FrameLayout f = dialogLayout(s, origin, clientW, clientH, true);
    l.outer = f.outer;
    l.bar = f.bar;
    l.close = f.close;
    l.client = f.client;
    if (box.critical) l.icon = {l.client.x + margin, l.client.y + margin, icon, icon};
    // Text lower than the icon is centred beside it: one line of 13 next to an icon of 32 starts 9
    // pixels further down.
    l.text = {l.client.x + margin + icon + gap,
              l.client.y + margin + (textH < bodyH ? (bodyH - textH) / 2 : 0)};
    l.ok = {l.client.x + (clientW - 75 * s) / 2, l.client.y + margin + bodyH + 14 * s, 75 * s,
            23 * s};
    return l;
}

// Takes a layout made at (0, 0), since just its size matters. A box larger than the screen starts
// at 0, which keeps its top-left corner visible.
PxPoint messageBoxOrigin(const MessageBoxLayout& atZero, int screenW, int screenH) {
    return {std::max(0, (screenW - atZero.outer.w) / 2),
            std::max(0, (screenH - atZero.outer.h) / 2)};
}

void paintMessageBox(Painter& p, const forms::MessageBox& box, const MessageBoxLayout& l,
                     bool okPressed) {
    PxRect old = p.clip();
    p.setClip(intersect(old, l.outer));
    FrameLayout f;
    f.outer = l.outer;
    f.bar = l.bar;
    f.close = l.close;
    f.client = l.client;
    Decorations d;
    d.title = box.title;
    paintDecorations(p, f, d);
    p.fill(l.client, classic::face);
    if (!l.icon.empty()) {
        // The critical sign: a red disc with a white cross.
        p.ellipse(l.icon, p.u(1), rgb(128, 0, 0), true, rgb(255, 0, 0));
        // From 10 to 21 with a pen of 3 the cross covers 9 to 22, leaving 9 units free on each
        // side of the 32-unit icon.
        int a = p.u(10), z = p.u(21);
        p.line({l.icon.x + a, l.icon.y + a}, {l.icon.x + z, l.icon.y + z}, p.u(3), classic::white);
        p.line({l.icon.x + z, l.icon.y + a}, {l.icon.x + a, l.icon.y + z}, p.u(3), classic::white);
    }
    const FontFace* font = p.fonts().ui(p.scale());
    int y = l.text.y;
    for (auto& line : l.lines) {
        p.text({l.text.x, y}, font, line, classic::black);
        y += l.lineHeight;
    }
    // OK is the default button and holds the focus.
    p.fill(l.ok, classic::face);
    // The same edges as a focused three-dimensional button in paintButton: a black frame with the
    // raised edges, or the grey line while held, inside it.
    p.frame(l.ok, classic::black, classic::black, p.u(1));
    if (okPressed)
        p.frame(l.ok.inset(p.u(1)), classic::shadow, classic::shadow, p.u(1));
    else
        p.raised(l.ok.inset(p.u(1)));
    int fh = font ? font->height : 0;
    int w = p.fonts().width(font, "OK");
    int shift = okPressed ? p.u(1) : 0;
    p.text({l.ok.x + (l.ok.w - w) / 2 + shift, l.ok.y + (l.ok.h - fh) / 2 + shift}, font, "OK",
           classic::black);
    p.dots(l.ok.inset(p.u(4)), classic::black);
    p.setClip(old);
}

// --- The screen -------------------------------------------------------------------------------

void paintScreen(Painter& p, const forms::Application& app, int screenW, int screenH) {
    PxRect screen{0, 0, screenW, screenH};
    p.setClip(screen);
    p.fill(screen, classic::desktop);
    // This fresh view tracks no menus, so paintWindowIn takes an open pop-up from the application
    // itself.
    ViewState view;
    for (FormBase* f : app.zOrder()) {
        // MDI children are painted by their parent, inside its client area; drawing them here as
        // well would put them on the bare screen.
        if (f->kind() == FormKind::MDIChild) continue;
        p.setClip(screen);
        paintWindow(p, app, *f, {toPx(f->Left, p.scale()), toPx(f->Top, p.scale())}, view);
    }
    if (const forms::MessageBox* box = app.messageBox()) {
        // The first layout is made just to learn the size; the second places the box at the
        // centred origin. It comes after all windows, so it lies on top of them.
        MessageBoxLayout l = layoutMessageBox(p.fonts(), p.scale(), *box, {0, 0});
        PxPoint o = messageBoxOrigin(l, screenW, screenH);
        p.setClip(screen);
        paintMessageBox(p, *box, layoutMessageBox(p.fonts(), p.scale(), *box, o), false);
    }
}

} // namespace desktop
