// Windows bitmap reading. Picture files come from the player's disk and may be
// damaged in any way, so every field is checked before it is used and all size
// arithmetic is done in 64 bits.
#include "forms/picture.h"

#include <array>
#include <cstddef>

namespace forms {

namespace {

// The values the header's compression field may hold here; readHeader pairs each with the bit
// depths it is allowed for and refuses the rest.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

// Ends decoding from any depth by throwing. LoadPicture catches the FileError and puts the path in
// front, so the reasons here need not name the file.
[[noreturn]] void fail(const char* why) {
    throw FileError(why);
}

// Bounds-checked little-endian reads from the whole file.
class Bytes {
  public:
    explicit Bytes(std::span<const std::uint8_t> d) : d_(d) {}
    std::int64_t size() const { return static_cast<std::int64_t>(d_.size()); }
    // The test is n <= size() - pos rather than pos + n <= size(), so no sum can overflow. With
    // 100 bytes, pos 98 and n 2 pass and n 3 fails; n 0 passes even at pos 100.
    bool has(std::int64_t pos, std::int64_t n) const {
        return pos >= 0 && n >= 0 && pos <= size() && n <= size() - pos;
    }
    std::uint8_t u8(std::int64_t pos) const {
        if (!has(pos, 1)) fail("truncated bitmap");
        return d_[static_cast<std::size_t>(pos)];
    }
    // Both bytes go through u8, so a value that straddles the end of the file fails instead of
    // reading past it. u32 and i32 inherit that check.
    std::uint16_t u16(std::int64_t pos) const {
        return static_cast<std::uint16_t>(u8(pos) | (u8(pos + 1) << 8));
    }
    std::uint32_t u32(std::int64_t pos) const {
        return static_cast<std::uint32_t>(u16(pos)) |
               (static_cast<std::uint32_t>(u16(pos + 2)) << 16);
    }
    std::int32_t i32(std::int64_t pos) const { return static_cast<std::int32_t>(u32(pos)); }

  private:
    // Only a view: the caller's bytes must outlive this object.
    std::span<const std::uint8_t> d_;
};

// One colour channel of a 16- or 32-bit pixel.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0; // mask >> shift

    // Turns a mask into a shift and a largest value. The 5-5-5 green mask 0x03E0 gives shift 5 and
    // max 31.
    static Channel of(std::uint32_t mask, int bpp) {
        // Must come first: with no bit set the loop below would never find one, and level would
        // divide by zero.
        if (mask == 0) fail("bad colour masks");
        // The bpp test also guards the shift, because shifting a 32-bit value by 32 is undefined.
        if (bpp < 32 && (mask >> bpp) != 0) fail("bad colour masks");
        Channel c;
        c.mask = mask;
        while (((mask >> c.shift) & 1u) == 0)
            ++c.shift;
        c.max = mask >> c.shift;
        // Adding one to a solid run of ones clears them all, so the AND is 0; a mask with a hole,
        // such as 1011, leaves 1000. A full 32-bit mask wraps to 0 and passes.
        if ((c.max & (c.max + 1)) != 0) fail("bad colour masks"); // not one run of bits
        return c;
    }
    std::uint32_t level(std::uint32_t px) const {
        // Scales 0..max to 0..255, rounding to nearest: with max 31, level 16 gives (4080 + 15) /
        // 31 = 132, and 31 gives 255. It needs 64 bits because a wide channel times 255 overflows
        // 32.
        const std::uint64_t v = (px & mask) >> shift;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

// What the later steps need from either header layout. The defaults suit the 12-byte header, which
// has no compression, size or colour count fields.
struct Header {
    std::int64_t width = 0, height = 0; // height as stored: negative is top-down
    int bpp = 0;
    std::uint32_t compression = kRgb;
    // Zero means not stated; decodeRle then reads up to the end of the file.
    std::int64_t sizeImage = 0;
    std::int64_t colorsUsed = 0;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue
    bool core = false;
    std::int64_t paletteAt = 0; // first palette entry
};

Header readHeader(const Bytes& b) {
    // 18 bytes are the 14-byte file header plus the 4-byte size that tells which info header
    // follows.
    if (!b.has(0, 18)) fail("truncated header");
    if (b.u8(0) != 'B' || b.u8(1) != 'M') fail("not a bitmap");
    const std::int64_t infoSize = b.u32(14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
        infoSize != 124)
        fail("unsupported bitmap header");
    if (!b.has(14, infoSize)) fail("truncated header");

    Header h;
    // The short header stores width and height as unsigned 16-bit numbers, so its pictures are
    // never top-down. Its palette entries take three bytes instead of four, which is what core
    // records.
    if (infoSize == 12) {
        h.core = true;
        h.width = b.u16(18);
        h.height = b.u16(20);
        if (b.u16(22) != 1) fail("bad plane count");
        h.bpp = b.u16(24);
        if (h.bpp != 1 && h.bpp != 4 && h.bpp != 8 && h.bpp != 24) fail("unsupported bit depth");
        h.paletteAt = 14 + infoSize;
        return h;
    }
    // Read as signed and kept in 64 bits, so that decodeBmp can negate even the lowest 32-bit
    // height.
    h.width = b.i32(18);
    h.height = b.i32(22);
    if (b.u16(26) != 1) fail("bad plane count");
    h.bpp = b.u16(28);
    h.compression = b.u32(30);
    h.sizeImage = b.u32(34);
    h.colorsUsed = b.u32(46);
    h.paletteAt = 14 + infoSize;
    // Both layouts put the masks at byte 54, which is 14 + 40. Only with the 40-byte header do
    // they lie outside it, so only there does the palette start 12 bytes later.
    if (h.compression == kBitfields) {
        // The plain header keeps its masks just after it; later headers hold them inside.
        const std::int64_t at = infoSize == 40 ? h.paletteAt : 54;
        if (infoSize == 40) h.paletteAt += 12;
        if (!b.has(at, 12)) fail("truncated header");
        for (int i = 0; i < 3; ++i)
            h.masks[i] = b.u32(at + 4 * i);
    }

    switch (h.bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
        break;
    case 16:
        if (h.compression == kRgb) h.masks = {0x7C00, 0x03E0, 0x001F}; // 5-5-5
        break;
    case 32:
        if (h.compression == kRgb) h.masks = {0xFF0000, 0xFF00, 0xFF};
        break;
    default:
        fail("unsupported bit depth");
    }
    // Run-length data must match its own bit depth, and masks make sense only for 16 and 32 bits.
    // decodeRows relies on this when it builds its channels.
    const bool ok = h.compression == kRgb || (h.compression == kRle8 && h.bpp == 8) ||
                    (h.compression == kRle4 && h.bpp == 4) ||
                    (h.compression == kBitfields && (h.bpp == 16 || h.bpp == 32));
    if (!ok) fail("unsupported compression");
    return h;
}

// Entries are stored blue, green, red, so the first byte goes into the low bits and each colour
// becomes 0xRRGGBB.
std::vector<std::uint32_t> readPalette(const Bytes& b, const Header& h) {
    if (h.bpp > 8) return {}; // a palette beside true colour is only a display hint
    const std::int64_t full = std::int64_t{1} << h.bpp;
    const std::int64_t count = h.colorsUsed == 0 ? full : h.colorsUsed;
    // Caps the count at 256 before anything is allocated from it.
    if (count > full) fail("palette too large");
    const std::int64_t entry = h.core ? 3 : 4;
    if (!b.has(h.paletteAt, count * entry)) fail("truncated palette");
    std::vector<std::uint32_t> pal(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t at = h.paletteAt + i * entry;
        pal[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(b.u8(at)) |
                                           (static_cast<std::uint32_t>(b.u8(at + 1)) << 8) |
                                           (static_cast<std::uint32_t>(b.u8(at + 2)) << 16);
    }
    return pal;
}

// A palette may be shorter than the bit depth allows: with 16 entries in an 8-bit picture, pixel
// value 20 fails here.
std::uint32_t colour(const std::vector<std::uint32_t>& pal, unsigned index) {
    if (index >= pal.size()) fail("colour index out of range");
    return pal[index];
}

// Each stored row is padded to a multiple of four bytes. Five pixels of 24 bits take 15 bytes, and
// (120 + 31) / 32 * 4 gives a stride of 16.
void decodeRows(const Bytes& b, std::int64_t offset, const Header& h,
                const std::vector<std::uint32_t>& pal, Bitmap& out) {
    const std::int64_t w = out.width, rows = out.height;
    const std::int64_t stride = (w * h.bpp + 31) / 32 * 4;
    const bool topDown = h.height < 0;
    Channel ch[3];
    if (h.bpp == 16 || h.bpp == 32) {
        for (int i = 0; i < 3; ++i)
            ch[i] = Channel::of(h.masks[i], h.bpp);
        // Each mask is sound by itself at this point; two that share a bit would feed one bit to
        // two colours.
        if ((ch[0].mask & ch[1].mask) || (ch[0].mask & ch[2].mask) || (ch[1].mask & ch[2].mask))
            fail("bad colour masks");
    }
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::int64_t row = offset + r * stride;
        // A positive height means the first stored row is the bottom one: with 10 rows, r 0 lands
        // on y 9.
        const std::int64_t y = topDown ? r : rows - 1 - r;
        std::uint32_t* dst = out.pixels.data() + y * w;
        for (std::int64_t x = 0; x < w; ++x) {
            switch (h.bpp) {
            case 1:
                // The leftmost pixel sits in the highest bit; likewise the 4-bit case takes the
                // high half of the byte first.
                dst[x] = colour(pal, (b.u8(row + x / 8) >> (7 - x % 8)) & 1u);
                break;
            case 4:
                dst[x] = colour(pal, (b.u8(row + x / 2) >> (x % 2 ? 0 : 4)) & 0xFu);
                break;
            case 8:
                dst[x] = colour(pal, b.u8(row + x));
                break;
            case 24: {
                const std::int64_t p = row + x * 3;
                dst[x] = static_cast<std::uint32_t>(b.u8(p)) |
                         (static_cast<std::uint32_t>(b.u8(p + 1)) << 8) |
                         (static_cast<std::uint32_t>(b.u8(p + 2)) << 16);
                break;
            }
            // Only 16 and 32 bits get here, as readHeader has refused other depths.
            default: {
                const std::uint32_t px = h.bpp == 16 ? b.u16(row + x * 2) : b.u32(row + x * 4);
                dst[x] = (ch[0].level(px) << 16) | (ch[1].level(px) << 8) | ch[2].level(px);
                break;
            }
            }
        }
    }
}

// Run-length streams: bottom-up only. Pixels the stream skips keep colour 0.
// Without `out` the stream is only checked, so that a small file claiming a
// large picture is refused before its pixels are allocated.
void decodeRle(const Bytes& b, std::int64_t offset, const Header& h,
               const std::vector<std::uint32_t>& pal, Bitmap* out) {
    // A negative height would also break the row arithmetic in put, which uses h.height as the row
    // count.
    if (h.height < 0) fail("top-down RLE bitmap");
    std::int64_t end = b.size();
    if (h.sizeImage != 0) {
        if (!b.has(offset, h.sizeImage)) fail("truncated pixel data");
        end = offset + h.sizeImage;
    }
    const std::int64_t w = h.width, rows = h.height;
    const bool four = h.compression == kRle4;
    std::int64_t p = offset, x = 0, y = 0;
    auto next = [&]() -> unsigned {
        if (p >= end) fail("truncated RLE data");
        return b.u8(p++);
    };
    // Here y counts up from the bottom row. The checks run with or without a picture, so the
    // checking pass refuses whatever the drawing pass would.
    auto put = [&](unsigned index) {
        if (y >= rows) fail("RLE data past picture end");
        if (x >= w) fail("RLE run past row end");
        const std::uint32_t c = colour(pal, index);
        if (out) out->pixels[static_cast<std::size_t>((rows - 1 - y) * w + x)] = c;
        ++x;
    };
    for (;;) {
        if (p >= end) {
            // Some writers stop after the last end-of-line without an end-of-bitmap.
            if (y >= rows) return;
            fail("truncated RLE data");
        }
        // The stream is a series of byte pairs: a count above zero repeats the value, and a zero
        // count makes the value a command or a length.
        const unsigned count = next();
        const unsigned value = next();
        if (count > 0) {
            // A run never leaves its row, so the row's end bounds the work.
            if (x + count > w) fail("RLE run past row end");
            // A 4-bit run alternates the two halves of its byte: count 3 with value 0x3A paints 3,
            // A, 3.
            for (unsigned i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 0xFu : value >> 4) : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            if (y >= rows) fail("RLE data past picture end");
            x = 0, ++y;
            break;
        case 1: // end of bitmap
            return;
        case 2: { // delta
            const unsigned dx = next();
            const unsigned dy = next();
            x += dx, y += dy;
            // x may stop exactly at w, since the row can still be ended from there; a pixel put
            // there fails.
            if (x > w || y >= rows) fail("RLE delta past picture end");
            break;
        }
        default: { // absolute run, padded to a 16-bit boundary
            const unsigned n = value;
            // Five 4-bit pixels take three bytes, so one padding byte follows and must be skipped,
            // or the next pair would be read out of step.
            const std::int64_t bytes = four ? (n + 1) / 2 : n;
            unsigned byte = 0;
            for (unsigned i = 0; i < n; ++i) {
                if (!four) {
                    put(next());
                } else {
                    if (i % 2 == 0) byte = next();
                    put(i % 2 ? byte & 0xFu : byte >> 4);
                }
            }
            if (bytes % 2) next();
            break;
        }
        }
    }
}

} // namespace

// The order matters: the size limits come before the stride and allocation arithmetic, and the
// palette before the offset test, which needs its length.
Bitmap decodeBmp(std::span<const std::uint8_t> data) {
    const Bytes b(data);
    const Header h = readHeader(b);
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.width <= 0 || rows <= 0) fail("bad bitmap size");
    if (h.width > MaxPictureSide || rows > MaxPictureSide || h.width * rows > MaxPicturePixels)
        fail("bitmap too large");

    const std::vector<std::uint32_t> pal = readPalette(b, h);
    const std::int64_t headerEnd =
        h.paletteAt + static_cast<std::int64_t>(pal.size()) * (h.core ? 3 : 4);
    const std::int64_t offset = b.u32(10);
    // Pixel data may not overlap the headers or palette; a gap between them is accepted.
    if (offset < headerEnd || offset >= b.size()) fail("bad pixel data offset");

    // Everything is checked against the file before the pixels are allocated.
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    if (rle) {
        decodeRle(b, offset, h, pal, nullptr);
    } else {
        // Must stay the same formula as in decodeRows. It counts the last row's padding too, so a
        // file cut short within that padding is refused.
        const std::int64_t stride = (h.width * h.bpp + 31) / 32 * 4;
        if (!b.has(offset, stride * rows)) fail("truncated pixel data");
    }
    Bitmap out;
    out.width = static_cast<int>(h.width);
    out.height = static_cast<int>(rows);
    if (rle) {
        out.pixels.assign(static_cast<std::size_t>(h.width * rows), pal.empty() ? 0 : pal[0]);
        decodeRle(b, offset, h, pal, &out);
    } else {
        out.pixels.assign(static_cast<std::size_t>(h.width * rows), 0);
        decodeRows(b, offset, h, pal, out);
    }
    return out;
}

// The file is read outside the try block, so errors from readRunFile pass through as they are;
// only decoding errors get the path added.
Picture LoadPicture(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readRunFile(path, FileKind::Picture);
    try {
        return Picture(std::make_shared<const Bitmap>(decodeBmp(bytes)), path);
    } catch (const FileError& e) {
        throw FileError(path + ": " + e.what());
    }
}

} // namespace forms
