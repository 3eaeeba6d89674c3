#pragma once
// What a window shows, as a list of simple drawing steps in pixels. Frames
// are compared step by step, so that only what changed is drawn again and
// an idle screen costs nothing.
#include <SDL.h>

#include <string>
#include <vector>

#include "desktop/fonts.h"
#include "desktop/pixels.h"
#include "forms/picture.h"

namespace desktop {

enum class OpKind : std::uint8_t { Fill, Dots, Line, Ellipse, Picture, Text };

struct DrawOp {
    OpKind kind = OpKind::Fill;
    PxRect box;  // what it covers before clipping (a picture's destination, a line's bounds)
    PxRect clip; // where it may draw
    Rgb color = 0;
    Rgb fill = 0;        // inside of an ellipse
    bool filled = false; // ellipse
    int pen = 1;         // line width, ellipse border width, dot size
    PxPoint a, b;        // ends of a line
    forms::Picture picture;
    const FontFace* font = nullptr;
    std::string text;

    PxRect extent() const { return intersect(box, clip); }
    bool sameAs(const DrawOp& o) const;
};

struct DisplayList {
    std::vector<DrawOp> ops;
    void clear() { ops.clear(); }
};

// The areas that differ between two frames of the same surface.
std::vector<PxRect> damage(const DisplayList& before, const DisplayList& after);

// Draws the steps that touch `area`, clipped to it, onto a 32-bit surface.
void rasterize(const DisplayList& list, SDL_Surface* target, PxRect area, Fonts& fonts);

} // namespace desktop
