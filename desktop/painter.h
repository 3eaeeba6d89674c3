#pragma once
// Drawing in the classic desktop look: raised and sunken edges, captions,
// glyphs, text with access letters. A painter appends steps to a display
// list; sizes of the look are given in pixels of scale 1 (`u`).
#include <string>

#include "desktop/display_list.h"
#include "desktop/fonts.h"
#include "forms/menu.h"

namespace desktop {

namespace classic {
constexpr Rgb face = rgb(192, 192, 192);
constexpr Rgb light = rgb(223, 223, 223);
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb shadow = rgb(128, 128, 128);
constexpr Rgb black = rgb(0, 0, 0);
constexpr Rgb activeCaption = rgb(0, 0, 128);
constexpr Rgb inactiveCaption = rgb(128, 128, 128);
constexpr Rgb inactiveCaptionText = rgb(192, 192, 192);
constexpr Rgb highlight = rgb(0, 0, 128);
constexpr Rgb desktop = rgb(0, 128, 128);
constexpr Rgb workspace = rgb(128, 128, 128);
constexpr Rgb link = rgb(0, 0, 255);
} // namespace classic

enum class Glyph { Close, Minimize, Maximize, Check, ArrowRight, ArrowUp, ArrowDown };

class Painter {
  public:
    Painter(DisplayList& out, Fonts& fonts, int scale) : out_(out), fonts_(fonts), scale_(scale) {}

    int scale() const { return scale_; }
    Fonts& fonts() const { return fonts_; }
    // Pixels of the classic look at scale 1, on this surface.
    int u(int n) const { return n * scale_; }

    void setClip(PxRect c) { clip_ = c; }
    PxRect clip() const { return clip_; }

    void fill(PxRect r, Rgb c);
    // A frame of `width` surface pixels, light on the top and left.
    void frame(PxRect r, Rgb topLeft, Rgb bottomRight, int width);
    // Two-line edges: a button or menu (raised), a text field (sunken).
    void raised(PxRect r);
    void sunken(PxRect r);
    void line(PxPoint a, PxPoint b, int pen, Rgb c);
    void ellipse(PxRect r, int pen, Rgb border, bool filled, Rgb inside);
    void picture(PxRect dest, const forms::Picture& p);
    void dots(PxRect r, Rgb c);
    void text(PxPoint topLeft, const FontFace* f, const std::string& utf8, Rgb c);
    // Text with its access letters underlined; disabled text is embossed.
    void caption(PxPoint topLeft, const FontFace* f, const forms::CaptionParts& parts, Rgb c,
                 bool enabled = true);
    // A small picture drawn in the look's pixels, centred in `r`.
    void glyph(Glyph g, PxRect r, Rgb c);
    // A caption-bar button (close, minimise, maximise), held down or not.
    void captionButton(Glyph g, PxRect r, bool pressed, bool enabled = true);

  private:
    void add(DrawOp op);

    DisplayList& out_;
    Fonts& fonts_;
    int scale_;
    PxRect clip_{0, 0, 1 << 30, 1 << 30};
};

} // namespace desktop
