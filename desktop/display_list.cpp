/*
 * Finds which pixel areas differ between two lists of drawing steps, and paints such a list onto a
 * 32-bit SDL surface. The comparison matches steps with sameAs and gathers the extents of those
 * that differ, merging overlaps. Painting walks the list from front to back, so later steps cover
 * earlier ones. Every step is first cut down to its box, its clip and the surface, and the drawing
 * helpers rely on that when they write pixels directly.
 */
#include "desktop/display_list.h"

#include <cmath>
#include <cstdlib>

namespace desktop {

// Compares just the fields the kind is drawn from. A field that starts to influence drawing must
// be compared here too, or its change leaves old pixels on screen.
bool DrawOp::sameAs(const DrawOp& o) const {
    if (kind != o.kind || box != o.box || clip != o.clip || color != o.color) return false;
    switch (kind) {
    case OpKind::Fill:
        return true;
    case OpKind::Dots:
        return pen == o.pen;
    case OpKind::Line:
        return pen == o.pen && a == o.a && b == o.b;
    case OpKind::Ellipse:
        return pen == o.pen && filled == o.filled && (!filled || fill == o.fill);
    case OpKind::Picture:
        // Compares bitmap addresses, not pixels: an equal copy counts as changed, and pixels
        // altered in place go unnoticed.
        return picture.bitmap() == o.picture.bitmap();
    case OpKind::Text:
        return font == o.font && text == o.text;
    }
    return false;
}

namespace {

void addDamage(std::vector<PxRect>& out, PxRect r) {
    if (r.empty()) return;
    // Overlapping areas become one, so that nothing is drawn twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!intersect(out[i], r).empty()) {
                // The grown area may now touch one that was already passed, so the scan restarts.
                // With x ranges 0-10 and 20-30 stored, adding 5-25 first gives 0-25, then 0-30,
                // and one area is left.
                r = unite(out[i], r);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    out.push_back(r);
}

} // namespace

std::vector<PxRect> damage(const DisplayList& before, const DisplayList& after) {
    std::vector<PxRect> out;
    const auto& a = before.ops;
    const auto& b = after.ops;
    if (a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].sameAs(b[i])) continue;
            // Both extents count: the old one must be repainted where the step has left, the new
            // one where it now draws.
            addDamage(out, a[i].extent());
            addDamage(out, b[i].extent());
        }
    } else {
        // Something appeared or went away: what lies between the common start
        // and the common end changed.
        std::size_t head = 0;
        while (head < a.size() && head < b.size() && a[head].sameAs(b[head]))
            ++head;
        std::size_t tail = 0;
        // The tail may not reach back into the head. Going from two equal steps to three, head is
        // 2 and tail stays 0, so just the third step is damaged.
        while (tail < a.size() - head && tail < b.size() - head &&
               a[a.size() - 1 - tail].sameAs(b[b.size() - 1 - tail]))
            ++tail;
        for (std::size_t i = head; i < a.size() - tail; ++i)
            addDamage(out, a[i].extent());
        for (std::size_t i = head; i < b.size() - tail; ++i)
            addDamage(out, b[i].extent());
    }
    // Past 16 areas, one rectangle around them all replaces them, at the price of repainting
    // unchanged pixels in between.
    if (out.size() > 16) {
        PxRect all;
        for (auto& r : out)
            all = unite(all, r);
        out.assign(1, all);
    }
    return out;
}

namespace {

// Writes 0xRRGGBB values into a 32-bit surface of any channel order.
struct PixelWriter {
    SDL_Surface* s;
    const SDL_PixelFormat* f;
    bool direct;

    explicit PixelWriter(SDL_Surface* surface)
        : s(surface), f(surface->format),
          direct(f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF) {}

    Uint32 map(Rgb c) const {
        // A layout of 0xRRGGBB takes the colour as it stands; setting the alpha bits makes it
        // opaque, and without an alpha channel the mask is 0.
        if (direct) return c | f->Amask;
        return SDL_MapRGB(f, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                          static_cast<Uint8>(c));
    }
    Uint32* row(int y) const {
        // The pitch counts bytes and may include padding, so it is applied before the cast to
        // pixels.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * s->pitch);
    }
    // Covers x0 up to but not including x1 and clips itself, unlike fill, whose rectangle must
    // already lie within the surface.
    void span(int y, int x0, int x1, Uint32 v, PxRect clip) const {
        if (y < clip.y || y >= clip.bottom()) return;
        x0 = std::max(x0, clip.x);
        x1 = std::min(x1, clip.right());
        Uint32* r = row(y);
        for (int x = x0; x < x1; ++x)
            r[x] = v;
    }
    void fill(PxRect r, Uint32 v) const {
        for (int y = r.y; y < r.bottom(); ++y) {
            Uint32* p = row(y);
            for (int x = r.x; x < r.right(); ++x)
                p[x] = v;
        }
    }
};

// Bresenham's algorithm with a square pen stamped at each point. From (0,0) to (4,2), err starts
// at 2 and the points are (0,0), (1,1), (2,1), (3,2), (4,2). The clip includes op.box, so the box
// must allow for the pen's width.
void drawLine(const PixelWriter& w, const DrawOp& op, PxRect clip) {
    Uint32 v = w.map(op.color);
    int x0 = op.a.x, y0 = op.a.y, x1 = op.b.x, y1 = op.b.y;
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int half = op.pen / 2;
    for (;;) {
        PxRect dot = intersect({x0 - half, y0 - half, op.pen, op.pen}, clip);
        if (!dot.empty()) w.fill(dot, v);
        // Tested after stamping, so a line of zero length still leaves one dot.
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Half the width of an ellipse on the row through y + 0.5, or -1 outside it.
double halfWidth(double cy, double rx, double ry, int y) {
    // Also catches an inner ellipse that the border has used up entirely.
    if (rx <= 0 || ry <= 0) return -1;
    double d = (y + 0.5 - cy) / ry;
    if (d <= -1 || d >= 1) return -1;
    return rx * std::sqrt(1 - d * d);
}

void drawEllipse(const PixelWriter& w, const DrawOp& op, PxRect clip) {
    Uint32 border = w.map(op.color), inside = w.map(op.fill);
    double cx = op.box.x + op.box.w / 2.0, cy = op.box.y + op.box.h / 2.0;
    double rx = op.box.w / 2.0, ry = op.box.h / 2.0;
    double irx = rx - op.pen, iry = ry - op.pen;
    for (int y = std::max(clip.y, op.box.y); y < std::min(clip.bottom(), op.box.bottom()); ++y) {
        double ho = halfWidth(cy, rx, ry, y);
        if (ho < 0) continue;
        int o0 = static_cast<int>(std::lround(cx - ho)),
            o1 = static_cast<int>(std::lround(cx + ho));
        double hi = halfWidth(cy, irx, iry, y);
        // Above and below the inner ellipse the row is all border. In a 10 by 10 box with pen 1,
        // row 0 has a half width of about 2.18, giving pixels 3 to 6, and no inside.
        if (hi < 0) {
            w.span(y, o0, o1, border, clip);
            continue;
        }
        int i0 = static_cast<int>(std::lround(cx - hi)),
            i1 = static_cast<int>(std::lround(cx + hi));
        w.span(y, o0, i0, border, clip);
        w.span(y, i1, o1, border, clip);
        if (op.filled) w.span(y, i0, i1, inside, clip);
    }
}

void drawPicture(const PixelWriter& w, const DrawOp& op, PxRect clip) {
    const forms::Bitmap* bmp = op.picture.bitmap();
    if (!bmp || bmp->width <= 0 || bmp->height <= 0 || op.box.empty()) return;
    // Nearest neighbour, so that scaled pictures stay crisp.
    std::vector<int> xs(static_cast<std::size_t>(clip.w));
    // Source columns are measured from the box, not the clip, so a partial repaint picks the same
    // pixels as a full one. Widening before the multiplication avoids overflow. For a bitmap 100
    // wide in a box 200 wide, offset 199 gives column 99.
    for (int x = 0; x < clip.w; ++x)
        xs[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(clip.x + x - op.box.x) * bmp->width / op.box.w);
    Uint32 alpha = w.f->Amask;
    for (int y = clip.y; y < clip.bottom(); ++y) {
        int sy = static_cast<int>(static_cast<long long>(y - op.box.y) * bmp->height / op.box.h);
        const std::uint32_t* src = bmp->pixels.data() + static_cast<std::size_t>(sy) *
                                                            static_cast<std::size_t>(bmp->width);
        Uint32* dst = w.row(y) + clip.x;
        if (w.direct) {
            for (int x = 0; x < clip.w; ++x)
                dst[x] = src[xs[static_cast<std::size_t>(x)]] | alpha;
        } else {
            for (int x = 0; x < clip.w; ++x)
                dst[x] = w.map(src[xs[static_cast<std::size_t>(x)]]);
        }
    }
}

void drawDots(const PixelWriter& w, const DrawOp& op, PxRect clip) {
    Uint32 v = w.map(op.color);
    // At least 1, since the cell size is a divisor below.
    int p = std::max(1, op.pen);
    const PxRect& b = op.box;
    for (int y = clip.y; y < clip.bottom(); ++y) {
        bool edgeRow = y < b.y + p || y >= b.bottom() - p;
        Uint32* r = w.row(y);
        for (int x = clip.x; x < clip.right(); ++x) {
            bool edge = edgeRow || x < b.x + p || x >= b.right() - p;
            // Chequered cells of p by p pixels, counted from the box corner so that the pattern
            // stays put whatever part is repainted.
            if (edge && (((x - b.x) / p + (y - b.y) / p) & 1) == 0) r[x] = v;
        }
    }
}

} // namespace

void rasterize(const DisplayList& list, SDL_Surface* target, PxRect area, Fonts& fonts) {
    // The pixel writers store whole Uint32 values, so other depths are refused.
    if (!target || target->format->BytesPerPixel != 4) return;
    area = intersect(area, {0, 0, target->w, target->h});
    if (area.empty()) return;
    bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    PixelWriter w(target);
    for (const DrawOp& op : list.ops) {
        PxRect clip = intersect(op.extent(), area);
        if (clip.empty()) continue;
        switch (op.kind) {
        case OpKind::Fill:
            w.fill(clip, w.map(op.color));
            break;
        case OpKind::Dots:
            drawDots(w, op, clip);
            break;
        case OpKind::Line:
            drawLine(w, op, clip);
            break;
        case OpKind::Ellipse:
            drawEllipse(w, op, clip);
            break;
        case OpKind::Picture:
            drawPicture(w, op, clip);
            break;
        case OpKind::Text: {
            SDL_Surface* text = fonts.render(op.font, op.text, op.color);
            if (!text) break;
            // SDL does not allow blitting to a locked surface, so the lock is given up around the
            // text and taken again for the steps that follow.
            if (locked) SDL_UnlockSurface(target);
            SDL_Rect c{clip.x, clip.y, clip.w, clip.h};
            // The text is blitted at its own size from the box corner; the clip rectangle cuts off
            // what would spill outside the area.
            SDL_SetClipRect(target, &c);
            SDL_Rect dst{op.box.x, op.box.y, text->w, text->h};
            SDL_BlitSurface(text, nullptr, target, &dst);
            SDL_SetClipRect(target, nullptr);
            if (locked) locked = SDL_LockSurface(target) == 0;
            break;
        }
        }
    }
    if (locked) SDL_UnlockSurface(target);
}

} // namespace desktop
