#pragma once
// Pictures from SVG sources, drawn by librsvg. Attribute values may hold
// {expressions} of the picture's variables, filled in before drawing.
#include "expr.h"

#include <string>
#include <vector>

namespace assetgen {

struct Image {
    int width = 0, height = 0;
    std::vector<float> rgb;   // 3 floats per pixel, 0..1, rows top to bottom
    std::vector<float> alpha; // 1 float per pixel, 0..1
};

// The SVG text with every {expression} replaced by its value.
std::string expandSvg(const std::string& text, const Vars& vars);

// Draws the picture at its own size in pixels (the root's width and height),
// or scaled to width × height when they are given. With `opaque`, the
// picture lies on white, as our bitmaps have no transparency.
Image renderSvg(const std::string& text, const Vars& vars, bool opaque = true, int width = 0,
                int height = 0);

} // namespace assetgen
