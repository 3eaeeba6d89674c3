/*
 * Turns drawing calls into DrawOp records on a display list; no pixel is touched here. Each
 * primitive describes one step with its box, its own natural clip and its colours, and add narrows
 * that clip to the painter's current one before appending. Edges, captions, glyphs and buttons are
 * built from those primitives. Steps keep the order of the calls, so callers paint from back to
 * front, and a change of clip affects just the steps added after it.
 */
#include "desktop/painter.h"

#include <string_view>

namespace desktop {

void Painter::add(DrawOp op) {
    // The clip shrinks but the box stays whole, so a half-hidden picture or ellipse keeps its
    // shape: a fill of {0, 0, 10, 10} under the clip {5, 5, 20, 20} keeps its box and gets the
    // clip {5, 5, 5, 5}.
    op.clip = intersect(op.clip, clip_);
    // Steps outside every visible area (parked controls) leave no trace.
    if (op.extent().empty()) return;
    out_.ops.push_back(std::move(op));
}

void Painter::fill(PxRect r, Rgb c) {
    DrawOp op;
    op.kind = OpKind::Fill;
    op.box = r;
    op.clip = r;
    op.color = c;
    add(std::move(op));
}

void Painter::frame(PxRect r, Rgb topLeft, Rgb bottomRight, int width) {
    if (r.empty()) return;
    // A width beyond the smaller side would push strips outside r. A 10 by 10 rectangle at width 1
    // gives {0, 0, 9, 1}, {0, 1, 1, 8}, {9, 0, 1, 10} and {0, 9, 9, 1}, so no pixel is filled
    // twice.
    width = std::min({width, r.w, r.h});
    // The corners where light meets dark belong to the dark edge.
    fill({r.x, r.y, r.w - width, width}, topLeft);
    fill({r.x, r.y + width, width, r.h - 2 * width}, topLeft);
    fill({r.right() - width, r.y, width, r.h}, bottomRight);
    fill({r.x, r.bottom() - width, r.w - width, width}, bottomRight);
}

void Painter::raised(PxRect r) {
    frame(r, classic::white, classic::black, u(1));
    frame(r.inset(u(1)), classic::light, classic::shadow, u(1));
}

void Painter::sunken(PxRect r) {
    frame(r, classic::shadow, classic::white, u(1));
    frame(r.inset(u(1)), classic::black, classic::light, u(1));
}

void Painter::line(PxPoint a, PxPoint b, int pen, Rgb c) {
    DrawOp op;
    op.kind = OpKind::Line;
    int half = pen / 2;
    // The box surrounds the stroke, not just its ends: (10, 10) to (21, 21) with pen 3 gives {9,
    // 9, 14, 14}. The ends are stored as well, because both diagonals share one box.
    op.box = {std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::abs(a.x - b.x) + pen,
              std::abs(a.y - b.y) + pen};
    op.clip = op.box;
    op.a = a;
    op.b = b;
    op.pen = std::max(1, pen);
    op.color = c;
    add(std::move(op));
}

void Painter::ellipse(PxRect r, int pen, Rgb border, bool filled, Rgb inside) {
    DrawOp op;
    op.kind = OpKind::Ellipse;
    op.box = r;
    op.clip = r;
    op.pen = pen;
    op.color = border;
    op.filled = filled;
    op.fill = inside;
    add(std::move(op));
}

void Painter::picture(PxRect dest, const forms::Picture& p) {
    if (p.empty()) return;
    DrawOp op;
    op.kind = OpKind::Picture;
    op.box = dest;
    op.clip = dest;
    op.picture = p;
    add(std::move(op));
}

void Painter::dots(PxRect r, Rgb c) {
    DrawOp op;
    op.kind = OpKind::Dots;
    op.box = r;
    op.clip = r;
    // For dots the pen field carries the surface scale, not a stroke width.
    op.pen = scale_;
    op.color = c;
    add(std::move(op));
}

void Painter::text(PxPoint topLeft, const FontFace* f, const std::string& utf8, Rgb c) {
    if (!f || utf8.empty()) return;
    DrawOp op;
    op.kind = OpKind::Text;
    op.box = {topLeft.x, topLeft.y, fonts_.width(f, utf8), f->height};
    op.clip = op.box;
    op.font = f;
    op.text = utf8;
    op.color = c;
    add(std::move(op));
}

void Painter::caption(PxPoint at, const FontFace* f, const forms::CaptionParts& parts, Rgb c,
                      bool enabled) {
    if (!f) return;
    auto draw = [&](PxPoint p, Rgb color) {
        text(p, f, parts.text, color);
        for (std::size_t at : parts.marked) {
            std::string_view s(parts.text);
            std::size_t n = 1;
            // The marks are byte offsets into the text, so the lead byte has to tell how many
            // UTF-8 bytes the letter takes; 0xC3 gives 2.
            unsigned char lead = static_cast<unsigned char>(s[at]);
            if (lead >= 0xF0)
                n = 4;
            else if (lead >= 0xE0)
                n = 3;
            else if (lead >= 0xC0)
                n = 2;
            // Measuring the text up to and past the letter puts the underline where the letter
            // lies within the whole string.
            int x0 = fonts_.width(f, s.substr(0, at));
            int x1 = fonts_.width(f, s.substr(0, at + n));
            fill({p.x + x0, p.y + f->ascent + u(1), x1 - x0, u(1)}, color);
        }
    };
    if (enabled) {
        draw(at, c);
    } else {
        // The white copy goes first, one unit down and right, so that the grey text covers it and
        // just a rim shows.
        draw({at.x + u(1), at.y + u(1)}, classic::white);
        draw(at, classic::shadow);
    }
}

void Painter::glyph(Glyph g, PxRect r, Rgb c) {
    // Each glyph is a few rows of the look's pixels: '#' is drawn.
    static const char* const close[] = {"##    ##", " ##  ## ", "  ####  ", "   ##   ",
                                        "  ####  ", " ##  ## ", "##    ##"};
    static const char* const minimize[] = {"      ", "      ", "      ", "      ",
                                           "      ", "######", "######"};
    static const char* const maximize[] = {"#########", "#########", "#       #", "#       #",
                                           "#       #", "#       #", "#       #", "#########"};
    static const char* const check[] = {"      #", "     ##", "#   ###", "## ### ",
                                        "#####  ", " ###   ", "  #    "};
    static const char* const right[] = {"#   ", "##  ", "### ", "####", "### ", "##  ", "#   "};
    static const char* const up[] = {"   #   ", "  ###  ", " ##### ", "#######"};
    static const char* const down[] = {"#######", " ##### ", "  ###  ", "   #   "};
    const char* const* rows = close;
    // The row count cannot be read from the pointer, so a glyph with other than 7 rows must set n
    // together with rows.
    int n = 7;
    switch (g) {
    case Glyph::Close:
        break;
    case Glyph::Minimize:
        rows = minimize;
        break;
    case Glyph::Maximize:
        rows = maximize;
        n = 8;
        break;
    case Glyph::Check:
        rows = check;
        break;
    case Glyph::ArrowRight:
        rows = right;
        break;
    case Glyph::ArrowUp:
        rows = up;
        n = 4;
        break;
    case Glyph::ArrowDown:
        rows = down;
        n = 4;
        break;
    }
    int w = static_cast<int>(std::string_view(rows[0]).size());
    // The 8 by 7 close glyph in a 16 by 14 button at scale 1 starts 4 pixels in and 3 down.
    int x0 = r.x + (r.w - u(w)) / 2, y0 = r.y + (r.h - u(n)) / 2;
    for (int y = 0; y < n; ++y) {
        std::string_view row(rows[y]);
        for (int x = 0; x < w;) {
            if (row[static_cast<std::size_t>(x)] != '#') {
                ++x;
                continue;
            }
            // Neighbouring marks become one fill, so the row "##    ##" costs two steps instead of
            // four.
            int run = x;
            while (run < w && row[static_cast<std::size_t>(run)] == '#')
                ++run;
            fill({x0 + u(x), y0 + u(y), u(run - x), u(1)}, c);
            x = run;
        }
    }
}

void Painter::captionButton(Glyph g, PxRect r, bool pressed, bool enabled) {
    fill(r, classic::face);
    if (pressed) {
        frame(r, classic::black, classic::white, u(1));
        frame(r.inset(u(1)), classic::shadow, classic::light, u(1));
    } else {
        raised(r);
    }
    // A held button shifts its glyph one unit down and right while its edges stay put.
    PxRect inner = pressed ? r.moved(u(1), u(1)) : r;
    if (enabled) {
        glyph(g, inner, classic::black);
    } else {
        glyph(g, inner.moved(u(1), u(1)), classic::white);
        glyph(g, inner, classic::shadow);
    }
}

} // namespace desktop
