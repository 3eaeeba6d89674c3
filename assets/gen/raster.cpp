/*
 * Turns filled polygons into per-pixel coverage, and stroked paths into polygons that the same
 * filler accepts. strokeOutline emits a separate small polygon for each segment, join and cap;
 * they overlap freely and share one winding sign, so the non-zero rule merges them into a single
 * shape. rasterize puts the edges of its polygons into one list sorted by top y and sweeps it
 * downwards, summing weighted spans into a row of pixels at a time. No state survives between
 * calls.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

// Inverts the 2x2 part through its determinant, then carries the negated translation through the
// result. Scale 2 with e = 6 gives scale 0.5 with e = -3, so x = 1 maps to 8 and back to 1. A zero
// determinant yields the identity, because {} takes the default members.
Mat Mat::inverse() const {
    double det = a * d - b * c;
    if (det == 0) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

// The square root of the area factor: stretching by 2 and 8 gives 4. Rotation and mirroring do not
// change it.
double Mat::scale() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

namespace {

// Sample lines per pixel row; each adds at most 1/16 to a pixel's coverage.
constexpr int kSub = 16;

// y0 is less than y1 in each stored edge, and x0 is the x at y0. dir keeps the original direction,
// +1 towards greater y and -1 against it, which the swap would otherwise lose.
struct Edge {
    double y0, y1, x0, dxdy;
    int dir;
};

} // namespace

// Overlaps between polygons are settled by the winding count, not by adding their coverage. With
// nothing to fill on the canvas, the result is all zeros with an empty box.
Coverage rasterize(const std::vector<Poly>& polys, bool evenOdd, int width, int height) {
    Coverage cov;
    cov.width = width;
    cov.height = height;
    cov.cover.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    std::vector<Edge> edges;
    double minY = 1e300, maxY = -1e300, minX = 1e300, maxX = -1e300;
    for (const auto& poly : polys) {
        if (poly.size() < 3) continue;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            Pt p = poly[i], q = poly[(i + 1) % poly.size()];
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            // A horizontal edge crosses no sample line, and its slope would divide by zero.
            if (p.y == q.y) continue;
            int dir = 1;
            if (p.y > q.y) {
                std::swap(p, q);
                dir = -1;
            }
            edges.push_back({p.y, q.y, p.x, (q.x - p.x) / (q.y - p.y), dir});
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, q.y);
        }
    }
    if (edges.empty()) return cov;
    // The box is half-open with one spare row and column after the ceiling: y from 2.3 to 5.6
    // gives rows 2 up to but not including 7.
    int ry0 = std::max(0, static_cast<int>(std::floor(minY)));
    int ry1 = std::min(height, static_cast<int>(std::ceil(maxY)) + 1);
    int rx0 = std::max(0, static_cast<int>(std::floor(minX)));
    int rx1 = std::min(width, static_cast<int>(std::ceil(maxX)) + 1);
    if (ry0 >= ry1 || rx0 >= rx1) return cov;
    cov.x0 = rx0;
    cov.x1 = rx1;
    cov.y0 = ry0;
    cov.y1 = ry1;
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });

    // acc holds partial coverage per pixel; diff holds steps that a running sum turns into full
    // pixels. A span reaching the right border writes diff[width], so the arrays must be longer
    // than the row.
    std::vector<float> acc(static_cast<std::size_t>(width) + 2),
        diff(static_cast<std::size_t>(width) + 2);
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> xs;
    std::size_t next = 0;
    const float wt = 1.0f / kSub;
    // Adds one inside span on one sample line. From 1.25 to 4.5, pixel 1 gets 0.75 of the weight,
    // pixels 2 and 3 get all of it through diff, and pixel 4 gets 0.5.
    auto addSpan = [&](double xa, double xb) {
        xa = std::clamp(xa, 0.0, static_cast<double>(width));
        xb = std::clamp(xb, 0.0, static_cast<double>(width));
        if (xb <= xa) return;
        int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
        if (ia == ib) {
            acc[static_cast<std::size_t>(ia)] += static_cast<float>(xb - xa) * wt;
            return;
        }
        acc[static_cast<std::size_t>(ia)] += static_cast<float>(ia + 1 - xa) * wt;
        diff[static_cast<std::size_t>(ia + 1)] += wt;
        diff[static_cast<std::size_t>(ib)] -= wt;
        // A span ending exactly at the right border has ib equal to width, where there is no
        // pixel.
        if (ib < width) acc[static_cast<std::size_t>(ib)] += static_cast<float>(xb - ib) * wt;
    };
    for (int y = ry0; y < ry1; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        std::fill(diff.begin(), diff.end(), 0.0f);
        for (int s = 0; s < kSub; ++s) {
            double sy = y + (s + 0.5) / kSub;
            // next is not reset between rows: sy only grows, so each edge enters the active list
            // once.
            while (next < edges.size() && edges[next].y0 <= sy)
                active.push_back(&edges[next++]);
            xs.clear();
            std::size_t keep = 0;
            for (auto* e : active) {
                // The top end counts and the bottom end does not, so a vertex shared by two
                // stacked edges gives one crossing, not two.
                if (e->y1 <= sy) continue;
                active[keep++] = e;
                if (e->y0 <= sy) xs.emplace_back(e->x0 + (sy - e->y0) * e->dxdy, e->dir);
            }
            active.resize(keep);
            std::sort(xs.begin(), xs.end());
            int wind = 0;
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].second;
                // wind changes by one at each crossing, so its lowest bit tells whether the number
                // of crossings so far is odd.
                bool inside = evenOdd ? (wind & 1) != 0 : wind != 0;
                if (inside) addSpan(xs[i].first, xs[i + 1].first);
            }
        }
        float run = 0;
        float* row = &cov.cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (int x = 0; x < width; ++x) {
            run += diff[static_cast<std::size_t>(x)];
            row[x] = std::min(1.0f, acc[static_cast<std::size_t>(x)] + run);
        }
    }
    return cov;
}

namespace {

// Shoelace formula; the square (0,0), (1,0), (1,1), (0,1) gives +1, and the reverse order gives
// -1.
double signedArea(const Poly& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& u = p[i];
        const Pt& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Pieces of opposite sign would cancel under the non-zero rule where they overlap and leave holes,
// so negative ones are reversed.
void addPositive(std::vector<Poly>& out, Poly p) {
    if (p.size() < 3) return;
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    out.push_back(std::move(p));
}

// Aims at sides of about 1.5 device pixels, within 8 to 96 sides: radius 10 at scale 1 gives 42.
Poly circle(Pt c, double r, double scale) {
    int n = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi * r * scale / 1.5)), 8, 96);
    Poly p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

} // namespace

std::vector<Poly> strokeOutline(const std::vector<Subpath>& paths, double width, Cap cap, Join join,
                                double miterLimit, double scale) {
    std::vector<Poly> out;
    double hw = width / 2;
    for (const auto& sp : paths) {
        // Points that coincide with the one before are dropped, because dirOf divides by the
        // segment's length.
        std::vector<Pt> pts;
        for (const Pt& p : sp.pts)
            if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-9)
                pts.push_back(p);
        bool closed = sp.closed;
        if (closed && pts.size() > 1 &&
            std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) < 1e-9)
            pts.pop_back();
        if (pts.size() == 1) {
            if (cap == Cap::Round) addPositive(out, circle(pts[0], hw, scale));
            if (cap == Cap::Square)
                addPositive(out, {{pts[0].x - hw, pts[0].y - hw},
                                  {pts[0].x + hw, pts[0].y - hw},
                                  {pts[0].x + hw, pts[0].y + hw},
                                  {pts[0].x - hw, pts[0].y + hw}});
            continue;
        }
        if (pts.size() < 2) continue;
        // Two points closed would run back over the same line, so they are treated as an open line
        // and get caps.
        if (pts.size() == 2) closed = false;
        std::size_t nseg = closed ? pts.size() : pts.size() - 1;
        auto dirOf = [&](std::size_t i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            double l = std::hypot(b.x - a.x, b.y - a.y);
            return Pt{(b.x - a.x) / l, (b.y - a.y) / l};
        };
        for (std::size_t i = 0; i < nseg; ++i) {
            Pt a = pts[i], b = pts[(i + 1) % pts.size()];
            Pt d = dirOf(i);
            Pt n{-d.y * hw, d.x * hw};
            // Square caps lengthen only the outer ends of the first and last segments by half the
            // width.
            if (!closed && cap == Cap::Square) {
                if (i == 0) a = {a.x - d.x * hw, a.y - d.y * hw};
                if (i + 1 == nseg) b = {b.x + d.x * hw, b.y + d.y * hw};
            }
            addPositive(out, {{a.x + n.x, a.y + n.y},
                              {b.x + n.x, b.y + n.y},
                              {b.x - n.x, b.y - n.y},
                              {a.x - n.x, a.y - n.y}});
        }
        // Joins at every vertex where two segments meet.
        std::size_t first = closed ? 0 : 1, last = closed ? pts.size() : pts.size() - 1;
        for (std::size_t v = first; v < last; ++v) {
            Pt p = pts[v];
            Pt d0 = dirOf((v + pts.size() - 1) % pts.size());
            Pt d1 = dirOf(v);
            double cross = d0.x * d1.y - d0.y * d1.x;
            if (join == Join::Round) {
                addPositive(out, circle(p, hw, scale));
                continue;
            }
            if (std::fabs(cross) < 1e-9) continue;
            // The outer side is opposite to the turn.
            double s = cross > 0 ? -1 : 1;
            Pt n0{-d0.y * hw * s, d0.x * hw * s};
            Pt n1{-d1.y * hw * s, d1.x * hw * s};
            Pt o0{p.x + n0.x, p.y + n0.y}, o1{p.x + n1.x, p.y + n1.y};
            double cosTheta = d0.x * d1.x + d0.y * d1.y; // angle between directions
            // Miter length in units of half the width. A right-angle turn has cosTheta 0 and gives
            // about 1.414; a longer miter than the limit falls back to the bevel triangle.
            double miterLen = 1 / std::sqrt(std::max(1e-12, (1 + cosTheta) / 2));
            if (join == Join::Miter && miterLen <= miterLimit) {
                Pt m{n0.x + n1.x, n0.y + n1.y};
                double ml = std::hypot(m.x, m.y);
                Pt tip{p.x + m.x / ml * hw * miterLen, p.y + m.y / ml * hw * miterLen};
                addPositive(out, {p, o0, tip, o1});
            } else
                addPositive(out, {p, o0, o1});
        }
        // Whole discs suffice, as the halves lying over the line merge with it.
        if (!closed && cap == Cap::Round) {
            addPositive(out, circle(pts.front(), hw, scale));
            addPositive(out, circle(pts.back(), hw, scale));
        }
    }
    return out;
}

} // namespace assetgen
