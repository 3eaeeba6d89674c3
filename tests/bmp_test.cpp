// Bitmap decoding: every layout we read, and damaged files that must be refused
// with FileError rather than read past the end or decoded as garbage.
#include "forms/picture.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harden_files.h"

namespace {

using forms::Bitmap;
using forms::decodeBmp;
using forms::FileError;
using Bytes = std::vector<std::uint8_t>;

// Values of the compression field. With kBitfields the file carries its own red, green and blue
// masks.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

// Field positions in a file with a 40-byte (or later) header.
constexpr std::size_t kOffBits = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26,
                      kBpp = 28, kCompression = 30, kSizeImage = 34, kClrUsed = 46;

using harden::put16;
using harden::put32;
// Overwrites two bytes in place, low byte first. at() throws for a position outside the file, so a
// patch can never fall beside it unnoticed.
void set16(Bytes& b, std::size_t at, std::uint32_t v) {
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
// Low half first: -3 passed as 0xFFFFFFFD is stored as FD FF FF FF.
void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}

// What goes into a test file; write() lays it out as a real writer would.
struct Bmp {
    int header = 40; // 12 (OS/2 core), 40, 108 (V4) or 124 (V5)
    // A negative height marks a picture stored top row first; the casts in write() keep its two's
    // complement bits.
    std::int32_t width = 1, height = 1;
    std::uint16_t bpp = 8;
    std::uint32_t compression = kRgb;
    // Written as given and not tied to the palette's size, so the two can differ. 0 stands for the
    // full 2^bpp entries, and a core header has no such field.
    std::uint32_t colorsUsed = 0;
    std::vector<std::uint32_t> palette{}; // 0xRRGGBB, as many entries as written
    std::array<std::uint32_t, 3> masks{}; // red, green, blue; written for bitfields only
    std::size_t gap = 0;                  // spare bytes between palette and pixels
    Bytes pixels{};                       // stored rows or RLE stream, exactly as in the file

    Bytes write() const {
        const bool core = header == 12;
        // Only a 40-byte header is followed by its masks, as 12 extra bytes. Longer headers hold
        // them inside, and in both layouts they start at offset 14 + 40 = 54.
        const bool masksAfter = header == 40 && compression == kBitfields;
        // Core palettes store three bytes per colour, without the spare fourth byte.
        const std::size_t entry = core ? 3 : 4;
        // Where the pixels start. A core file with 256 colours gives 14 + 12 + 256 * 3 = 794.
        const std::size_t off = 14 + header + (masksAfter ? 12 : 0) + palette.size() * entry + gap;
        Bytes b{'B', 'M'};
        put32(b, static_cast<std::uint32_t>(off + pixels.size()));
        put32(b, 0);
        put32(b, static_cast<std::uint32_t>(off));
        put32(b, static_cast<std::uint32_t>(header));
        if (core) {
            // Core headers keep the sides in 16 bits, so width and height take 2 bytes each here
            // and 4 below.
            put16(b, static_cast<std::uint32_t>(width));
            put16(b, static_cast<std::uint32_t>(height));
            // The plane count, which is 1 in a valid file.
            put16(b, 1);
            put16(b, bpp);
        } else {
            put32(b, static_cast<std::uint32_t>(width));
            put32(b, static_cast<std::uint32_t>(height));
            put16(b, 1);
            put16(b, bpp);
            put32(b, compression);
            put32(b, 0);    // image size: optional unless compressed, and ours are not checked
            put32(b, 2835); // 72 dpi
            put32(b, 2835);
            put32(b, colorsUsed);
            put32(b, 0);
            if (header > 40) {
                for (std::uint32_t m : masks)
                    put32(b, compression == kBitfields ? m : 0);
                // Fills the header up to the length it declares. With 56 bytes, the common 40 and
                // the masks' 12 leave 4 to add.
                while (b.size() < 14 + static_cast<std::size_t>(header))
                    b.push_back(0);
            }
        }
        if (masksAfter)
            for (std::uint32_t m : masks)
                put32(b, m);
        // Colours are stored blue, green, red, so K0, 0x102030, goes out as 30 20 10.
        for (std::uint32_t c : palette) {
            b.push_back(static_cast<std::uint8_t>(c));
            b.push_back(static_cast<std::uint8_t>(c >> 8));
            b.push_back(static_cast<std::uint8_t>(c >> 16));
            if (!core) b.push_back(0);
        }
        // The filler is not zero, so that a wrong start shows: the case that uses a gap has two
        // colours, and 0xCC would be an index far past them.
        b.insert(b.end(), gap, 0xCC);
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

// The three channels differ within each colour, so a decoder that swaps red and blue cannot pass:
// K0 would come out as 0x302010.
constexpr std::uint32_t K0 = 0x102030, K1 = 0xA0B0C0, K2 = 0x00FF80, K3 = 0x8000FF;

// A 16-colour palette whose entry i is easy to read back: 0xiiiiii.
std::vector<std::uint32_t> grey16() {
    std::vector<std::uint32_t> p;
    for (std::uint32_t i = 0; i < 16; ++i)
        p.push_back(i * 0x111111);
    return p;
}
// The colour that grey16() holds at index i, for writing expected pixels: Q(10) is 0xAAAAAA.
constexpr std::uint32_t Q(std::uint32_t i) {
    return i * 0x111111;
}

// Fills a palette up with black. A core header cannot state a colour count, so an 8-bit core
// picture needs all 256 entries in the file.
std::vector<std::uint32_t> with256(std::vector<std::uint32_t> p) {
    p.resize(256, 0);
    return p;
}

// Writes pixels as hex text with a slash between rows, so that a failed comparison shows both
// pictures. A width of 0 or less leaves out the slashes, which also avoids a division by zero.
std::string rowsHex(const std::vector<std::uint32_t>& px, int width) {
    std::string s;
    char buf[16];
    for (std::size_t i = 0; i < px.size(); ++i) {
        if (i > 0) s += width > 0 && i % static_cast<std::size_t>(width) == 0 ? " / " : " ";
        std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(px[i]));
        s += buf;
    }
    return s;
}

// One valid file together with the picture it must decode to.
struct Good {
    const char* name;
    Bmp bmp;
    int width, height;
    std::vector<std::uint32_t> expected; // top row first
};

// Stored rows run bottom to top unless the height is negative, while expected starts at the top.
// In the 4-bit case the first stored row, 12 3F, gives indices 1 2 3 and so ends the expected
// list. Narrow channels are widened to 8 bits: 16 out of 31 becomes 0x84 and 32 out of 63 becomes
// 0x82. In the RLE streams a count and an index make a run, while a leading 0 introduces end of
// line (0), end of bitmap (1), a delta (2) or that many literal indices (3 and up).
std::vector<Good> goodCases() {
    return {
        {"1 bit, 9 wide: bits from the top of each byte, padding bits ignored",
         {.width = 9,
          .height = 2,
          .bpp = 1,
          .palette = {K0, K1},
          .pixels = {0x4D, 0x00, 0x00, 0x00, 0xB2, 0xFF, 0xEE, 0xEE}},
         9,
         2,
         {K1, K0, K1, K1, K0, K0, K1, K0, K1, K0, K1, K0, K0, K1, K1, K0, K1, K0}},
        {"4 bit: high nibble first, unused low nibble not looked up",
         {.width = 3,
          .height = 2,
          .bpp = 4,
          .colorsUsed = 4,
          .palette = {K0, K1, K2, K3},
          .pixels = {0x12, 0x3F, 0xEE, 0xEE, 0x01, 0x20, 0x00, 0x00}},
         3,
         2,
         {K0, K1, K2, K1, K2, K3}},
        {"8 bit, bottom-up, palette from biClrUsed",
         {.width = 3,
          .height = 2,
          .colorsUsed = 3,
          .palette = {K0, K1, K2},
          .pixels = {2, 1, 0, 0xFF, 0, 0, 2, 0xFF}},
         3,
         2,
         {K0, K0, K2, K2, K1, K0}},
        {"8 bit, top-down",
         {.width = 3,
          .height = -2,
          .colorsUsed = 3,
          .palette = {K0, K1, K2},
          .pixels = {2, 1, 0, 0xFF, 0, 0, 2, 0xFF}},
         3,
         2,
         {K2, K1, K0, K0, K0, K2}},
        {"8 bit, pixels after a gap",
         {.width = 2,
          .height = 1,
          .colorsUsed = 2,
          .palette = {K0, K1},
          .gap = 5,
          .pixels = {1, 0, 0, 0}},
         2,
         1,
         {K1, K0}},
        {"16 bit without masks is 5-5-5",
         {.width = 3,
          .height = 2,
          .bpp = 16,
          .pixels = {0x00, 0x00, 0xFF, 0x7F, 0x10, 0x42, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00,
                     0, 0}},
         3,
         2,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x848484}},
        {"16 bit bitfields 5-6-5",
         {.width = 3,
          .height = 2,
          .bpp = 16,
          .compression = kBitfields,
          .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = {0x00, 0x00, 0xFF, 0xFF, 0x10, 0x84, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00,
                     0, 0}},
         3,
         2,
         {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x848284}},
        {"24 bit: blue, green, red, rows padded to 4 bytes",
         {.width = 3, .height = 2, .bpp = 24, .pixels = {1, 2,    3,    4,    5,    6,    7,    8,
                                                         9, 0xAA, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF, 0,
                                                         0, 0,    0x10, 0x20, 0x30, 0,    0,    0}},
         3,
         2,
         {0xFFFFFF, 0x000000, 0x302010, 0x030201, 0x060504, 0x090807}},
        {"32 bit: fourth byte ignored",
         {.width = 2,
          .height = 2,
          .bpp = 32,
          .pixels = {1, 2, 3, 0xFF, 4, 5, 6, 0x80, 0x10, 0x20, 0x30, 0, 0, 0, 0, 0xFF}},
         2,
         2,
         {0x302010, 0x000000, 0x030201, 0x060504}},
        {"32 bit bitfields, red in the low byte",
         {.width = 1,
          .height = 1,
          .bpp = 32,
          .compression = kBitfields,
          .masks = {0x0000FF, 0x00FF00, 0xFF0000},
          .pixels = {0x11, 0x22, 0x33, 0x44}},
         1,
         1,
         {0x112233}},
        {"V4 header, 10-bit channels in the header's masks",
         {.header = 108,
          .width = 1,
          .height = 1,
          .bpp = 32,
          .compression = kBitfields,
          .masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
          .pixels = {0x00, 0x00, 0xF8, 0x3F}},
         1,
         1,
         {0xFF8000}},
        {"V3 header, 16 bit 5-6-5 masks inside the header",
         {.header = 56,
          .width = 1,
          .height = 1,
          .bpp = 16,
          .compression = kBitfields,
          .masks = {0xF800, 0x07E0, 0x001F},
          .pixels = {0xE0, 0x07, 0, 0}},
         1,
         1,
         {0x00FF00}},
        {"V5 header, 8 bit top-down",
         {.header = 124,
          .width = 2,
          .height = -1,
          .colorsUsed = 2,
          .palette = {K0, K1},
          .pixels = {1, 0, 0, 0}},
         2,
         1,
         {K1, K0}},
        {"V5 header, 32 bit plain ignores the mask fields",
         {.header = 124, .width = 1, .height = 1, .bpp = 32, .pixels = {0x01, 0x02, 0x03, 0x04}},
         1,
         1,
         {0x030201}},
        {"OS/2 core header, 8 bit with 3-byte palette entries",
         {.header = 12,
          .width = 2,
          .height = 2,
          .palette = with256({K0, K1, K2}),
          .pixels = {1, 0, 0, 0, 2, 1, 0, 0}},
         2,
         2,
         {K2, K1, K1, K0}},
        {"OS/2 core header, 24 bit",
         {.header = 12, .width = 1, .height = 2, .bpp = 24, .pixels = {1, 2, 3, 0, 4, 5, 6, 0}},
         1,
         2,
         {0x060504, 0x030201}},
        {"RLE8 runs, absolute run with padding, delta, end-of-line",
         {.width = 4,
          .height = 3,
          .compression = kRle8,
          .colorsUsed = 4,
          .palette = {K0, K1, K2, K3},
          .pixels = {0x03, 0x01, 0x00, 0x00,                               // row 0
                     0x00, 0x03, 0x02, 0x03, 0x01, 0x00, 0x01, 0x02, 0, 0, // row 1
                     0x00, 0x02, 0x01, 0x00, 0x02, 0x03, 0x00, 0x01}},     // row 2, end
         4,
         3,
         {K0, K3, K3, K0, K2, K3, K1, K2, K1, K1, K1, K0}},
        {"RLE8 delta across rows, skipped pixels keep colour 0",
         {.width = 3,
          .height = 3,
          .compression = kRle8,
          .colorsUsed = 4,
          .palette = {K0, K1, K2, K3},
          .pixels = {0x00, 0x02, 0x02, 0x01, 0x01, 0x03, 0x00, 0x01}},
         3,
         3,
         {K0, K0, K0, K0, K0, K3, K0, K0, K0}},
        {"RLE8 absolute run of even length has no padding",
         {.width = 4,
          .height = 1,
          .compression = kRle8,
          .colorsUsed = 4,
          .palette = {K0, K1, K2, K3},
          .pixels = {0x00, 0x04, 3, 2, 1, 0, 0x00, 0x01}},
         4,
         1,
         {K3, K2, K1, K0}},
        {"RLE8 ending after the last end-of-line without end-of-bitmap",
         {.width = 2,
          .height = 1,
          .compression = kRle8,
          .colorsUsed = 2,
          .palette = {K0, K1},
          .pixels = {0x02, 0x01, 0x00, 0x00}},
         2,
         1,
         {K1, K1}},
        {"RLE4 alternating runs, absolute runs with and without padding, delta",
         {.width = 5,
          .height = 3,
          .bpp = 4,
          .compression = kRle4,
          .palette = grey16(),
          .pixels = {0x05, 0x12, 0x00, 0x00,                               // row 0
                     0x00, 0x05, 0x34, 0x56, 0x70, 0x00, 0x00, 0x00,       // row 1
                     0x00, 0x03, 0x89, 0xA0, 0x00, 0x02, 0x01, 0x00, 0x01, // row 2
                     0xF0, 0x00, 0x01}},
         5,
         3,
         {Q(8), Q(9), Q(10), Q(0), Q(15), Q(3), Q(4), Q(5), Q(6), Q(7), Q(1), Q(2), Q(1), Q(2),
          Q(1)}},
    };
}

TEST(BmpDecode, DecodesEachLayout) {
    for (const Good& c : goodCases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.bmp.write();
        Bitmap bmp;
        // Fatal, since without a decoded picture there is nothing to compare. The bitmap is
        // declared outside so that it outlives the macro's own block.
        ASSERT_NO_THROW(bmp = decodeBmp(file));
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
        // Compared as text rather than as vectors, so the message shows whole rows in hex.
        EXPECT_EQ(rowsHex(bmp.pixels, bmp.width), rowsHex(c.expected, c.width));
    }
}

TEST(BmpDecode, JudgesByContentNotByFileHeaderSize) {
    // bfSize is often wrong in files from old tools; the real length is what counts.
    Bytes file = goodCases()[2].bmp.write();
    set32(file, 2, 0);
    // Case 2 is the 8-bit bottom-up picture, taken by its index, so a case inserted before it
    // would change this test. Its first stored row, 2 1 0, is the bottom one, and column 2 there
    // has index 0.
    EXPECT_EQ(decodeBmp(file).at(2, 1), K0);
}

TEST(BmpDecode, AcceptsLargestSide) {
    // At one bit a pixel, 4096 pixels fill 512 bytes, already a multiple of 4, so the row needs no
    // padding. All bits are set, which makes each pixel index 1.
    const Bmp wide{
        .width = 4096, .height = 1, .bpp = 1, .palette = {K0, K1}, .pixels = Bytes(4096 / 8, 0xFF)};
    const Bitmap w = decodeBmp(wide.write());
    EXPECT_EQ(w.width, 4096);
    EXPECT_EQ(w.at(4095, 0), K1);

    // The stream is nothing but the end-of-bitmap code, so the pixels all keep index 0. The
    // palette is turned round to make that K1, a colour that zeroed memory would not show.
    const Bmp tall{.width = 1,
                   .height = 4096,
                   .compression = kRle8,
                   .colorsUsed = 2,
                   .palette = {K1, K0},
                   .pixels = {0x00, 0x01}};
    const Bitmap t = decodeBmp(tall.write());
    EXPECT_EQ(t.height, 4096);
    EXPECT_EQ(t.at(0, 0), K1);
    // The last row proves that the colour fill reaches the full height.
    EXPECT_EQ(t.at(0, 4095), K1);
}

TEST(BmpDecode, RefusesRleBombs) {
    // A few bytes of stream claiming a huge picture: refused from the header,
    // or by checking the whole stream before the pixels are allocated.
    const std::vector<std::pair<const char*, Bytes>> bombs = {
        {"151 bytes claiming 8192 x 8192", harden::rleBomb8192()},
        {"1 KB claiming 16384 x 4096", harden::rleBomb16384()},
        {"8 KB claiming 4096 x 4096, cut off after 4000 rows", harden::rleBomb4096()},
    };
    // The third file keeps to the 4096 limit on both sides, so its header alone does not give it
    // away; the stream has to be followed to find that rows are missing.
    for (const auto& [name, file] : bombs) {
        SCOPED_TRACE(name);
        EXPECT_THROW(decodeBmp(file), FileError);
    }
    // Holds the two files to the sizes that their labels state.
    EXPECT_EQ(harden::rleBomb8192().size(), 151u);
    EXPECT_EQ(harden::rleBomb16384().size(), 1024u);
}

// Small valid files the damaged cases start from.
const Bmp kPlain8{.width = 3,
                  .height = 2,
                  .colorsUsed = 3,
                  .palette = {K0, K1, K2},
                  .pixels = {2, 1, 0, 0, 0, 0, 2, 0}};
// One 16-bit pixel in a row padded to 4 bytes. Its masks take offsets 54 to 65, which the cases on
// cut or overlapped masks aim at.
const Bmp kPlain16{.width = 1,
                   .height = 1,
                   .bpp = 16,
                   .compression = kBitfields,
                   .masks = {0xF800, 0x07E0, 0x001F},
                   .pixels = {0, 0, 0, 0}};

// Builds a compressed picture from a raw stream. colours sets both the count in the header and the
// entries written, so an index equal to it or higher is past the palette. The entries are all K1,
// because the streams here are mostly meant to be refused. A bpp other than 8 gives RLE4.
Bytes rle(int bpp, std::int32_t width, std::int32_t height, std::uint32_t colours, Bytes stream) {
    Bmp b{.width = width,
          .height = height,
          .bpp = static_cast<std::uint16_t>(bpp),
          .compression = bpp == 8 ? kRle8 : kRle4,
          .colorsUsed = colours,
          .palette = std::vector<std::uint32_t>(colours, K1),
          .pixels = std::move(stream)};
    return b.write();
}

// Works on its own copy, so the sample that a case starts from stays as it was for the next one.
Bytes changed(Bytes b, const std::function<void(Bytes&)>& f) {
    f(b);
    return b;
}
// Changes a single field of a valid file and leaves the rest alone, so that a refusal can be put
// down to that field.
Bytes with32(const Bmp& base, std::size_t at, std::uint32_t v) {
    return changed(base.write(), [&](Bytes& b) { set32(b, at, v); });
}
Bytes with16(const Bmp& base, std::size_t at, std::uint32_t v) {
    return changed(base.write(), [&](Bytes& b) { set16(b, at, v); });
}
// Swaps the masks in a copy of kPlain16; the pixel is zero and valid under any masks, so only the
// masks can be at fault.
Bytes withMasks(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    Bmp m = kPlain16;
    m.masks = {r, g, b};
    return m.write();
}

TEST(BmpDecode, RefusesDamagedFiles) {
    // Header, three colours and two padded rows: 14 + 40 + 12 + 8 = 74 bytes.
    const std::size_t plainSize = kPlain8.write().size();
    // The offset of the first pixel byte, 74 - 8 = 66.
    const std::size_t pixelsAt = plainSize - kPlain8.pixels.size();
    // Four colours are written and the first nibble is 4, the first index past them.
    const Bmp plain4{.width = 1,
                     .height = 1,
                     .bpp = 4,
                     .colorsUsed = 4,
                     .palette = {K0, K1, K2, K3},
                     .pixels = {0x40, 0, 0, 0}};
    // Only one colour is written. The byte 1 sets just the lowest bit, so the eighth and last
    // pixel is the one that asks for index 1.
    const Bmp plain1{.width = 8,
                     .height = 1,
                     .bpp = 1,
                     .colorsUsed = 1,
                     .palette = {K0},
                     .pixels = {1, 0, 0, 0}};
    // A valid core file to patch. Its width is at offset 18 and its bit depth at 24, since the
    // sides take two bytes each.
    Bmp core8{
        .header = 12, .width = 1, .height = 1, .palette = with256({}), .pixels = {0, 0, 0, 0}};

    // One bit allows two colours. The third is really in the file, so the refusal must come from
    // the count and not from missing data.
    const Bmp overfull{.width = 1,
                       .height = 1,
                       .bpp = 1,
                       .colorsUsed = 3,
                       .palette = {K0, K1, K2},
                       .pixels = {0, 0, 0, 0}};
    // A 1-bit row of one pixel takes 4 bytes, and all 4097 rows are present, so only the height
    // limit can refuse this file.
    const Bmp tallTopDown{
        .width = 1, .height = -4097, .bpp = 1, .palette = {K0, K1}, .pixels = Bytes(4097 * 4, 0)};

    // Each case breaks one rule and leaves the rest valid where it can. With 256 colours the
    // palette would end at 54 + 1024 = 1078 in a file of 74 bytes. The bad 8-bit index goes to
    // pixelsAt + 4, the first byte of the second stored row, as 3 where 0 to 2 exist. The masks
    // 0xF800 and 0x0FE0 share bit 11. An image size of 3 cuts the stream 02 01 00 01 before its
    // end code is complete.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty file", {}},
        {"wrong signature", changed(kPlain8.write(), [](Bytes& b) { b[1] = 'A'; })},
        {"truncated file header", changed(kPlain8.write(), [](Bytes& b) { b.resize(12); })},
        {"truncated info header", changed(kPlain8.write(), [](Bytes& b) { b.resize(40); })},
        {"unknown header size", with32(kPlain8, kHeaderSize, 64)},
        {"huge header size", with32(kPlain8, kHeaderSize, 0xFFFFFFF0)},
        {"zero width", with32(kPlain8, kWidth, 0)},
        {"negative width", with32(kPlain8, kWidth, static_cast<std::uint32_t>(-3))},
        {"zero height", with32(kPlain8, kHeight, 0)},
        // Sizes one past the limits, in files that hold enough data to decode otherwise.
        {"width over 4096", rle(8, 4097, 1, 2, {0x00, 0x01})},
        {"height over 4096", rle(8, 1, 4097, 2, {0x00, 0x01})},
        {"top-down height over 4096", tallTopDown.write()},
        {"most negative height", with32(kPlain8, kHeight, static_cast<std::uint32_t>(INT32_MIN))},
        {"width 0x7FFFFFFF", with32(kPlain8, kWidth, 0x7FFFFFFF)},
        {"two planes", with16(kPlain8, kPlanes, 2)},
        {"2 bits per pixel", with16(kPlain8, kBpp, 2)},
        {"0 bits per pixel", with16(kPlain8, kBpp, 0)},
        {"unknown compression", with32(kPlain8, kCompression, 4)},
        {"RLE4 on an 8-bit picture", with32(kPlain8, kCompression, kRle4)},
        {"bitfields on an 8-bit picture", with32(kPlain8, kCompression, kBitfields)},
        {"biClrUsed over 2^bpp", with32(kPlain8, kClrUsed, 257)},
        {"biClrUsed over 2^bpp with all entries written", overfull.write()},
        {"biClrUsed 0xFFFFFFFF", with32(kPlain8, kClrUsed, 0xFFFFFFFF)},
        {"palette past end of file", with32(kPlain8, kClrUsed, 256)},
        {"pixel offset past end",
         with32(kPlain8, kOffBits, static_cast<std::uint32_t>(plainSize + 1))},
        {"pixel offset at end", with32(kPlain8, kOffBits, static_cast<std::uint32_t>(plainSize))},
        {"pixel offset 0xFFFFFFFF", with32(kPlain8, kOffBits, 0xFFFFFFFF)},
        {"pixel offset inside the palette", with32(kPlain8, kOffBits, 14 + 40 + 4)},
        {"pixel offset inside the colour masks", with32(kPlain16, kOffBits, 14 + 40 + 4)},
        {"pixel offset zero", with32(kPlain8, kOffBits, 0)},
        {"last row's padding missing", changed(kPlain8.write(), [](Bytes& b) { b.pop_back(); })},
        {"one row missing",
         changed(kPlain8.write(), [](Bytes& b) { b.erase(b.end() - 4, b.end()); })},
        {"8-bit index past biClrUsed",
         changed(kPlain8.write(), [&](Bytes& b) { b[pixelsAt + 4] = 3; })},
        {"4-bit index past biClrUsed", plain4.write()},
        {"1-bit index past biClrUsed", plain1.write()},
        {"bitfields with a zero mask", withMasks(0xF800, 0, 0x001F)},
        {"bitfields with overlapping masks", withMasks(0xF800, 0x0FE0, 0x001F)},
        {"bitfields mask with a gap", withMasks(0xF0F0, 0x0700, 0x000F)},
        {"16-bit mask beyond 16 bits", withMasks(0x1F0000, 0x07E0, 0x001F)},
        {"bitfields masks cut off",
         changed(kPlain16.write(), [](Bytes& b) { b.resize(14 + 40 + 6); })},
        {"core header with 16 bits", with16(core8, 24, 16)},
        {"core header with zero width", with16(core8, 18, 0)},
        {"top-down RLE8", rle(8, 2, -1, 2, {0x02, 0x01, 0x00, 0x01})},
        {"RLE8 run past row end", rle(8, 4, 2, 2, {0x05, 0x01, 0x00, 0x01})},
        {"RLE8 runs adding up past row end", rle(8, 4, 2, 2, {0x03, 0x01, 0x02, 0x01, 0x00, 0x01})},
        {"RLE8 absolute run past row end",
         rle(8, 4, 2, 2, {0x00, 0x05, 1, 1, 1, 1, 1, 0x00, 0x00, 0x01})},
        {"RLE8 run after the last row", rle(8, 2, 1, 2, {0x00, 0x00, 0x01, 0x01, 0x00, 0x01})},
        {"RLE8 end-of-line past the last row",
         rle(8, 2, 1, 2, {0x00, 0x00, 0x00, 0x00, 0x00, 0x01})},
        {"RLE8 delta past row end", rle(8, 4, 2, 2, {0x00, 0x02, 0x05, 0x00, 0x00, 0x01})},
        {"RLE8 delta past the top", rle(8, 4, 2, 2, {0x00, 0x02, 0x00, 0x02, 0x00, 0x01})},
        {"RLE8 stops mid-picture", rle(8, 4, 2, 2, {0x01, 0x01})},
        {"RLE8 absolute run cut short", rle(8, 4, 2, 2, {0x00, 0x04, 0x01, 0x01})},
        {"RLE8 absolute run's padding cut off", rle(8, 4, 2, 2, {0x00, 0x03, 0x01, 0x01, 0x01})},
        {"RLE8 delta cut short", rle(8, 4, 2, 2, {0x00, 0x02, 0x01})},
        {"RLE8 escape cut short", rle(8, 4, 2, 2, {0x00})},
        {"RLE8 index past biClrUsed", rle(8, 4, 2, 4, {0x02, 0x07, 0x00, 0x01})},
        {"RLE8 absolute index past biClrUsed",
         rle(8, 4, 2, 4, {0x00, 0x03, 1, 9, 1, 0, 0x00, 0x01})},
        {"RLE8 image size past end of file",
         changed(rle(8, 4, 2, 2, {0x00, 0x01}), [](Bytes& b) { set32(b, kSizeImage, 1000); })},
        {"RLE8 image size cuts the stream", changed(rle(8, 4, 2, 2, {0x02, 0x01, 0x00, 0x01}),
                                                    [](Bytes& b) { set32(b, kSizeImage, 3); })},
        {"RLE4 run past row end", rle(4, 5, 1, 16, {0x06, 0x12, 0x00, 0x01})},
        {"RLE4 absolute run past row end", rle(4, 2, 1, 16, {0x00, 0x03, 0x12, 0x30, 0x00, 0x01})},
        {"RLE4 index past biClrUsed", rle(4, 5, 1, 2, {0x01, 0x30, 0x00, 0x01})},
        {"RLE4 second nibble past biClrUsed", rle(4, 5, 1, 2, {0x02, 0x13, 0x00, 0x01})},
        {"RLE4 absolute index past biClrUsed",
         rle(4, 5, 1, 2, {0x00, 0x03, 0x10, 0x20, 0x00, 0x01})},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        // Only FileError passes. A failed allocation or an out_of_range from the library would
        // count as a test failure.
        EXPECT_THROW(decodeBmp(file), FileError);
    }
}

TEST(BmpDecode, RleLooksUpOnlyTheNibblesItUses) {
    // A one-pixel run's unused low nibble may hold anything.
    const Bitmap b = decodeBmp(rle(4, 1, 1, 2, {0x01, 0x1F, 0x00, 0x01}));
    // 0x1F holds index 1 in the nibble that is used and 15 in the other, which is far past the two
    // colours.
    EXPECT_EQ(b.at(0, 0), K1);
}

// Checks what must hold for any picture the decoder returns, whatever the bytes were. The sides
// are tested first, so that the product below is formed from positive numbers.
void expectSane(const Bitmap& b) {
    ASSERT_GT(b.width, 0);
    ASSERT_GT(b.height, 0);
    ASSERT_EQ(b.pixels.size(), static_cast<std::size_t>(b.width) * b.height);
    // Pixels are 0xRRGGBB, so the top byte has to be clear.
    for (std::uint32_t p : b.pixels)
        ASSERT_LE(p, 0xFFFFFFu);
}

// Decodes a copy sized exactly, so that a read past the end is caught by the sanitizer.
void decodeOrRefuse(const Bytes& file) {
    // Both a sound picture and a FileError are good outcomes. Any other exception leaves this
    // function and fails the test.
    try {
        expectSane(decodeBmp(Bytes(file)));
    } catch (const FileError&) {
    }
}

TEST(BmpFuzz, EveryTruncationIsRefused) {
    // Each sample needs its last byte, so every shorter prefix is damaged.
    for (const Good& c : goodCases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.bmp.write();
        // Runs from the empty file up to one byte short of the whole.
        for (std::size_t len = 0; len < file.size(); ++len) {
            // A case added to goodCases() has to end in a byte the decoder needs. Spare bytes
            // after the picture would let a shorter prefix decode and fail here.
            const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(len));
            EXPECT_THROW(decodeBmp(cut), FileError) << "length " << len;
        }
    }
}

// Looks for crashes, stray reads and wrong exceptions, not for particular pixels, since many
// changed files are still valid pictures.
TEST(BmpFuzz, FlippedBytesDecodeOrThrowFileError) {
    for (const Good& c : goodCases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.bmp.write();
        for (std::size_t i = 0; i < file.size(); ++i) {
            // Applied by XOR: four of the values flip a single low, middle or top bit, and 0xFF
            // flips the whole byte. None of them leaves the byte unchanged.
            for (std::uint8_t x : {0x01, 0x02, 0x10, 0x80, 0xFF}) {
                // A fresh copy each time, so changes do not pile up from one step to the next.
                Bytes f = file;
                f[i] ^= x;
                decodeOrRefuse(f);
            }
        }
        // Several bytes at once, from a fixed sequence so a failure can be replayed.
        std::uint32_t seed = 12345;
        // Steps a linear congruential generator and returns its upper 24 bits, because the lowest
        // bits of such a generator repeat after a few steps. The arithmetic is unsigned and wraps
        // without undefined behaviour. The seed starts anew for each sample, so one sample's
        // changes do not depend on those before it.
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
        for (int round = 0; round < 300; ++round) {
            Bytes f = file;
            // Two to four bytes are replaced, and the same position may come up twice. In the
            // assignment below the right side is evaluated first, so the new value is drawn before
            // its position and the sequence is the same with every compiler.
            const int n = 2 + static_cast<int>(next() % 3);
            for (int k = 0; k < n; ++k)
                f[next() % f.size()] = static_cast<std::uint8_t>(next());
            decodeOrRefuse(f);
        }
    }
}

// Gives each test a folder of its own for real files on disk and removes it afterwards.
class LoadPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The running test's name is part of the path, so two tests of this fixture do not write
        // into the same folder.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("bmp_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Also runs after a fatal failure in the test body, so the folder does not stay behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Writes content byte for byte under the test's folder and returns the full path, which the
    // tests look for again in source() and in error messages.
    std::string file(const std::string& name, const Bytes& content) const {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // file before the path is handed back.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(LoadPictureTest, LoadsAFileAndRemembersWhereFrom) {
    const std::string path = file("PIC1.BMP", kPlain8.write());
    const forms::Picture p = forms::LoadPicture(path);
    // Fatal, because bitmap() is dereferenced further down.
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.source(), path);
    EXPECT_EQ(p.width(), 3);
    EXPECT_EQ(p.height(), 2);
    // Row 1 is the bottom row and is stored first, as 2 1 0, so its first pixel is K2.
    EXPECT_EQ(p.bitmap()->at(0, 1), K2);
}

TEST_F(LoadPictureTest, JudgesByContentNotByName) {
    // A bitmap under a text file's name has to load.
    EXPECT_EQ(forms::LoadPicture(file("sky.txt", kPlain8.write())).width(), 3);
    // The name ends in BMP but the content starts with the GIF signature, so it has to be refused.
    const std::string notBmp = file("PIC2.BMP", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0});
    EXPECT_THROW(forms::LoadPicture(notBmp), FileError);
}

TEST_F(LoadPictureTest, FailuresAreFileErrorsNamingTheFile) {
    // Lacks only the last padding byte, so the pixels themselves are complete.
    const std::string damaged =
        file("A_SY_1.BMP", changed(kPlain8.write(), [](Bytes& b) { b.pop_back(); }));
    const std::string missing = (dir_ / "A_SY_2.BMP").string();
    const std::string empty = file("A_SY_3.BMP", {});
    // The last path is the folder itself, which exists but cannot be read as a picture.
    for (const std::string& path : {damaged, missing, empty, dir_.string()}) {
        SCOPED_TRACE(path);
        try {
            forms::LoadPicture(path);
            // Reached only when LoadPicture returns without throwing.
            ADD_FAILURE() << "loaded";
        } catch (const FileError& e) {
            // The message must contain the path as it was passed in, so that the reader learns
            // which file failed.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

} // namespace
