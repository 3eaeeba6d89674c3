#pragma once
// Anti-aliased polygon filling and stroking for our picture renderer.
#include <vector>

namespace assetgen {

struct Pt {
    double x = 0, y = 0;
};
using Poly = std::vector<Pt>; // implicitly closed

struct Mat {
    // x' = a x + c y + e, y' = b x + d y + f (the SVG matrix order)
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Pt apply(Pt p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Mat operator*(const Mat& m) const { // this after m
        return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
    }
    Mat inverse() const;
    double scale() const; // typical length scale, for flattening tolerances
};

// A row-major coverage buffer for the whole canvas plus the rows that hold any.
struct Coverage {
    int width = 0, height = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // touched box, half-open; empty when x0 >= x1
    std::vector<float> cover;
    float at(int x, int y) const {
        return cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
};

// Exact horizontal coverage on 16 sub-scanlines per pixel.
Coverage rasterize(const std::vector<Poly>& polys, bool evenOdd, int width, int height);

enum class Cap { Butt, Round, Square };
enum class Join { Miter, Round, Bevel };

struct Subpath {
    std::vector<Pt> pts;
    bool closed = false;
};

// Outline of a stroke as polygons to fill with the non-zero rule. Works in the
// path's own space; segments of round parts follow the given device scale.
std::vector<Poly> strokeOutline(const std::vector<Subpath>& paths, double width, Cap cap, Join join,
                                double miterLimit, double scale);

} // namespace assetgen
