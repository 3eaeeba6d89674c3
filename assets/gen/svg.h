#pragma once
// Our picture renderer for a small subset of SVG: rect, circle, ellipse, line,
// polyline, polygon, path (every command, absolute and relative), g, use, defs,
// linear and radial gradients, clip paths, fill, stroke, opacities and
// transforms. Attribute values may hold {expressions} of the picture's variables.
#include "expr.h"

#include <string>
#include <vector>

namespace assetgen {

struct Image {
    int width = 0, height = 0;
    std::vector<float> rgb; // 3 floats per pixel, 0..1, rows top to bottom
};

Image renderSvg(const std::string& text, const Vars& vars);

} // namespace assetgen
