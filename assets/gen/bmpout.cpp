/*
 * Turns a float RGB picture into the bytes of a BMP held in memory. Channels are first rounded to
 * 0..255; for 4 and 8 bit depths a palette is built from a histogram by pinning frequent colours,
 * median cut and k-means, and each pixel then gets a palette index with optional error diffusion.
 * Header, palette and padded bottom-up rows are appended last. The palette must be in its final
 * order before pixels are matched, because the indices are positions in it. At 24 bits the palette
 * steps are skipped.
 */
#include "bmpout.h"
#include "bytes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

using Color = std::array<int, 3>;

// A squared distance, good for ranking only. Black against white gives 9 * 255 * 255 = 585225,
// well within an int. The fraction is dropped, so near-equal candidates can tie; callers compare
// with < and keep the first.
int dist2(const Color& a, const std::array<double, 3>& b) {
    // Weighted so that greens and reds count as the eye counts them.
    double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return static_cast<int>(3 * dr * dr + 4 * dg * dg + 2 * db * db);
}

struct Entry {
    Color c;
    long count;
};

// Median cut over the colours not already pinned; boxes are split on their
// widest channel at the weighted median.
std::vector<Color> medianCut(std::vector<Entry> colors, std::size_t want) {
    // No box is ever empty, as each cut leaves at least one entry on both sides. The averages at
    // the end divide by a box's pixel count and rely on this.
    std::vector<std::vector<Entry>> boxes;
    if (!colors.empty()) boxes.push_back(std::move(colors));
    while (boxes.size() < want) {
        // Split the box with the largest spread times weight.
        std::size_t best = boxes.size();
        double bestScore = 0;
        int bestCh = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            long total = 0;
            for (auto& e : boxes[i])
                total += e.count;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (auto& e : boxes[i]) {
                    lo = std::min(lo, e.c[static_cast<std::size_t>(ch)]);
                    hi = std::max(hi, e.c[static_cast<std::size_t>(ch)]);
                }
                // The square root damps the pixel count: spread 40 over 100 pixels scores 400,
                // spread 10 over 900 pixels only 300, so rare but varied colours still get split.
                double score = static_cast<double>(hi - lo) * std::sqrt(static_cast<double>(total));
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                    bestCh = ch;
                }
            }
        }
        // Distinct colours differ in some channel, so nothing scores only when every box is down
        // to one colour. The result is then shorter than want.
        if (best == boxes.size()) break;
        auto& box = boxes[best];
        auto ch = static_cast<std::size_t>(bestCh);
        // Ties fall back to the whole colour, which makes the order, and so the palette,
        // repeatable.
        std::sort(box.begin(), box.end(), [ch](const Entry& a, const Entry& b) {
            return a.c[ch] != b.c[ch] ? a.c[ch] < b.c[ch] : a.c < b.c;
        });
        long total = 0;
        for (auto& e : box)
            total += e.count;
        long run = 0;
        std::size_t cut = 1;
        // Stops once the lower part holds half the pixels: counts 5, 3, 2 cut after the first
        // entry. The bound reserves the last entry for the upper part, so 1, 1, 8 cut after the
        // second.
        for (std::size_t i = 0; i + 1 < box.size(); ++i) {
            run += box[i].count;
            cut = i + 1;
            if (run * 2 >= total) break;
        }
        std::vector<Entry> hi(box.begin() + static_cast<long>(cut), box.end());
        box.resize(cut);
        // This may reallocate boxes and leave the reference box dangling, so it has to be the last
        // step.
        boxes.push_back(std::move(hi));
    }
    std::vector<Color> out;
    for (auto& box : boxes) {
        double s[3] = {0, 0, 0};
        long n = 0;
        for (auto& e : box) {
            for (std::size_t k = 0; k < 3; ++k)
                s[k] += static_cast<double>(e.c[k]) * static_cast<double>(e.count);
            n += e.count;
        }
        out.push_back({static_cast<int>(std::lround(s[0] / static_cast<double>(n))),
                       static_cast<int>(std::lround(s[1] / static_cast<double>(n))),
                       static_cast<int>(std::lround(s[2] / static_cast<double>(n)))});
    }
    return out;
}

std::vector<Color> choosePalette(const std::vector<Color>& px, std::size_t size) {
    std::map<Color, long> hist;
    for (auto& c : px)
        ++hist[c];
    std::vector<Color> pal;
    // Few enough colours are kept exactly; the palette may then be shorter than size, and
    // encodeBmp pads it.
    if (hist.size() <= size) {
        for (auto& [c, n] : hist)
            pal.push_back(c);
        return pal;
    }
    // Flat areas (a colour on at least 2% of the picture) keep their exact colour.
    std::vector<Entry> byCount;
    for (auto& [c, n] : hist)
        byCount.push_back({c, n});
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const Entry& a, const Entry& b) { return a.count > b.count; });
    std::vector<Color> pinned;
    // A 100 x 100 picture needs 200 pixels of a colour to pin it. The most frequent come first,
    // and at most half the slots, 8 of 16, are taken, which leaves room for median cut.
    long threshold = static_cast<long>(px.size() / 50);
    for (auto& e : byCount)
        if (e.count >= threshold && pinned.size() < size / 2) pinned.push_back(e.c);
    std::vector<Entry> rest;
    for (auto& e : byCount)
        if (std::find(pinned.begin(), pinned.end(), e.c) == pinned.end()) rest.push_back(e);
    // Pinned colours must hold the first slots, since the k-means update starts at pinned.size().
    pal = pinned;
    auto cut = medianCut(rest, size - pinned.size());
    pal.insert(pal.end(), cut.begin(), cut.end());
    // A few rounds of k-means over the distinct colours; pinned entries stay.
    for (int round = 0; round < 6; ++round) {
        std::vector<std::array<double, 4>> sum(pal.size(), {0, 0, 0, 0});
        for (auto& e : byCount) {
            std::size_t best = 0;
            int bd = INT32_MAX;
            for (std::size_t i = 0; i < pal.size(); ++i) {
                int d = dist2(e.c, {static_cast<double>(pal[i][0]), static_cast<double>(pal[i][1]),
                                    static_cast<double>(pal[i][2])});
                if (d < bd) {
                    bd = d;
                    best = i;
                }
            }
            for (std::size_t k = 0; k < 3; ++k)
                sum[best][k] += static_cast<double>(e.c[k]) * static_cast<double>(e.count);
            sum[best][3] += static_cast<double>(e.count);
        }
        // Pinned slots attract colours but do not move. A slot that attracted none keeps its
        // value, which also avoids dividing by zero.
        for (std::size_t i = pinned.size(); i < pal.size(); ++i)
            if (sum[i][3] > 0)
                for (std::size_t k = 0; k < 3; ++k)
                    pal[i][k] = static_cast<int>(std::lround(sum[i][k] / sum[i][3]));
    }
    return pal;
}

} // namespace

std::vector<std::uint8_t> encodeBmp(const Image& img, int depth, double dither) {
    if (depth != 4 && depth != 8 && depth != 24)
        throw std::runtime_error("colour depth must be 4, 8 or 24");
    const int w = img.width, h = img.height;
    const auto n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<Color> px(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            px[i][k] =
                static_cast<int>(std::lround(std::clamp(img.rgb[i * 3 + k], 0.0f, 1.0f) * 255.0f));

    const std::size_t palSize = depth == 24 ? 0 : (std::size_t{1} << depth);
    std::vector<Color> pal;
    std::vector<std::uint8_t> index(n);
    if (palSize) {
        pal = choosePalette(px, palSize);
        // Ends the pinned-first order, which is no longer needed, and must precede the matching
        // because index stores positions in pal.
        std::sort(pal.begin(), pal.end());
        // Error diffusion, left to right on every row.
        std::vector<std::array<double, 3>> err(n, {0, 0, 0});
        std::map<std::array<int, 3>, std::uint8_t> exact;
        for (std::size_t i = 0; i < pal.size(); ++i)
            exact[pal[i]] = static_cast<std::uint8_t>(i);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                         static_cast<std::size_t>(x);
                std::array<double, 3> want;
                // Carried error can push a channel out of range; clamping here limits how much is
                // passed on.
                for (std::size_t k = 0; k < 3; ++k)
                    want[k] = std::clamp(px[i][k] + err[i][k], 0.0, 255.0);
                std::size_t best = 0;
                int bd = INT32_MAX;
                for (std::size_t p = 0; p < pal.size(); ++p) {
                    int d = dist2(pal[p], want);
                    if (d < bd) {
                        bd = d;
                        best = p;
                    }
                }
                index[i] = static_cast<std::uint8_t>(best);
                if (dither <= 0) continue;
                std::array<double, 3> e;
                for (std::size_t k = 0; k < 3; ++k)
                    e[k] = (want[k] - pal[best][k]) * dither;
                // Error goes only to pixels not yet visited: the next one and three in the row
                // below. The weights add up to 1, so at full dither an error of 16 is shared as 7,
                // 3, 5 and 1. Shares falling outside the picture are dropped.
                auto spread = [&](int dx, int dy, double f) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || nx >= w || ny >= h) return;
                    auto j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(nx);
                    for (std::size_t k = 0; k < 3; ++k)
                        err[j][k] += e[k] * f;
                };
                spread(1, 0, 7.0 / 16);
                spread(-1, 1, 3.0 / 16);
                spread(0, 1, 5.0 / 16);
                spread(1, 1, 1.0 / 16);
            }
        // Padding with black waits until after the matching, so no index points at a filler entry.
        // The header and offset count all palSize entries.
        pal.resize(palSize, {0, 0, 0});
    }

    // Rows fill whole 4-byte units: 5 pixels at 24 bits make 120 bits, (120 + 31) / 32 = 4 units,
    // so 16 bytes for 15 of data.
    const std::size_t rowBytes =
        ((static_cast<std::size_t>(w) * static_cast<std::size_t>(depth) + 31) / 32) * 4;
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(h);
    // Pixel data starts after both headers and the palette: at 54 for 24 bits, 118 for 4 bits and
    // 1078 for 8 bits.
    const std::size_t offset = 14 + 40 + palSize * 4;
    std::vector<std::uint8_t> b;
    b.reserve(offset + pixelBytes);
    b.push_back('B');
    b.push_back('M');
    put32(b, static_cast<std::uint32_t>(offset + pixelBytes));
    put32(b, 0);
    put32(b, static_cast<std::uint32_t>(offset));
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h)); // bottom-up rows
    put16(b, 1);
    put16(b, static_cast<unsigned>(depth));
    put32(b, 0); // no compression
    put32(b, static_cast<std::uint32_t>(pixelBytes));
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, static_cast<std::uint32_t>(palSize));
    put32(b, 0);
    for (auto& c : pal) {
        b.push_back(static_cast<std::uint8_t>(c[2]));
        b.push_back(static_cast<std::uint8_t>(c[1]));
        b.push_back(static_cast<std::uint8_t>(c[0]));
        b.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        // Starts zeroed for the padding and because 4-bit pixels are merged with |=. The left
        // pixel of a pair takes the high half: indices 3 and 10 give 0x3A.
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < w; ++x) {
            auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x);
            auto ux = static_cast<std::size_t>(x);
            if (depth == 24) {
                row[ux * 3] = static_cast<std::uint8_t>(px[i][2]);
                row[ux * 3 + 1] = static_cast<std::uint8_t>(px[i][1]);
                row[ux * 3 + 2] = static_cast<std::uint8_t>(px[i][0]);
            } else if (depth == 8)
                row[ux] = index[i];
            else
                row[ux / 2] |= static_cast<std::uint8_t>(ux % 2 == 0 ? index[i] << 4 : index[i]);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

} // namespace assetgen
