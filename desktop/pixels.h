#pragma once
// Pixel geometry of the desktop host: rectangles on a surface, colours as
// 0xRRGGBB, and the one conversion from twips to pixels at a scale.
#include <algorithm>
#include <cstdint>

#include "forms/types.h"

namespace desktop {

using Rgb = std::uint32_t; // 0x00RRGGBB, as forms::Bitmap stores it

constexpr Rgb rgb(int r, int g, int b) {
    return (static_cast<Rgb>(r & 255) << 16) | (static_cast<Rgb>(g & 255) << 8) |
           static_cast<Rgb>(b & 255);
}
// A form colour, system colours resolved to their classic values.
inline Rgb rgbOf(forms::Color c) {
    forms::Color r = forms::resolve(c);
    return rgb(r.r, r.g, r.b);
}

struct PxPoint {
    int x = 0, y = 0;
    friend bool operator==(const PxPoint&, const PxPoint&) = default;
};

struct PxRect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(PxPoint p) const {
        return p.x >= x && p.x < right() && p.y >= y && p.y < bottom();
    }
    PxRect inset(int d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    PxRect moved(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    friend bool operator==(const PxRect&, const PxRect&) = default;
};

inline PxRect intersect(PxRect a, PxRect b) {
    int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    int r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t) return {l, t, 0, 0};
    return {l, t, r - l, btm - t};
}

inline PxRect unite(PxRect a, PxRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    int r = std::max(a.right(), b.right()), btm = std::max(a.bottom(), b.bottom());
    return {l, t, r - l, btm - t};
}

// Twips to pixels at a whole-number scale, rounding down (also below zero), so
// that neighbouring rectangles meet without gaps.
constexpr int toPx(int twips, int scale) {
    long long v = static_cast<long long>(twips) * scale;
    long long q = v >= 0 ? v / forms::TwipsPerPixel
                         : -((-v + forms::TwipsPerPixel - 1) / forms::TwipsPerPixel);
    return static_cast<int>(q);
}

// A twips rectangle placed at a pixel origin.
inline PxRect toPx(forms::Rect r, int scale, PxPoint origin = {}) {
    int l = toPx(r.left, scale), t = toPx(r.top, scale);
    return {origin.x + l, origin.y + t, toPx(r.right(), scale) - l, toPx(r.bottom(), scale) - t};
}

// The twips under the centre of a pixel.
constexpr int toTwips(int px, int scale) {
    long long n = (2LL * px + 1) * forms::TwipsPerPixel, d = 2LL * scale;
    return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d));
}

} // namespace desktop
