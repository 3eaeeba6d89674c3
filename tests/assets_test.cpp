// The game's own pictures, sounds, music and help in the program folder: every
// file is there, reads back with our loaders and has the size the forms and
// the game expect.
#include "forms/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build defines HOROMOA2_BIN_DIR. The generator test also finds its tool from here, through
// the parent folder.
const fs::path kBin = HOROMOA2_BIN_DIR;

// Binary mode keeps the bytes as stored. A file that cannot be opened comes back as an empty
// vector, not as an exception.
std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Low byte first: 0x22 0x56 gives 0x5622, which is 22050. at() throws past the end, so a short
// file fails the test rather than reading stray memory.
std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at) | (b.at(at + 1) << 8));
}
// le16 returns an unsigned value, so moving the high half up by 16 cannot overflow a signed int.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}
// MIDI files store numbers high byte first, the reverse of BMP and WAV.
std::uint32_t be16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>((b.at(at) << 8) | b.at(at + 1));
}
// High half first: 00 00 00 06, the length in a MIDI header, reads as 6.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (be16(b, at) << 16) | be16(b, at + 2);
}

// ---- pictures ----

struct PictureCase {
    // Path below the program folder, with a forward slash for the design subfolder.
    std::string file;
    int width, height;
    int bits; // bits per pixel as stored
};

std::vector<PictureCase> pictureCases() {
    std::vector<PictureCase> cases = {
        // read from the program folder at run time
        {"PIC1.BMP", 189, 189, 8},
        {"PIC2.BMP", 189, 189, 8},
        {"PIC3.BMP", 189, 189, 8},
        {"PIC6.BMP", 189, 189, 8},
        {"PIC7.BMP", 189, 189, 8},
        {"A_SY_1.BMP", 185, 185, 8},
        {"A_SY_2.BMP", 185, 185, 8},
        {"A_SY_3.BMP", 185, 185, 8},
        // carried by the forms
        {"design/kavrostart.Picture.bmp", 313, 137, 8},
        {"design/kavrostart.Icon.bmp", 32, 32, 4},
        {"design/kavroMDI.Icon.bmp", 32, 32, 4},
        {"design/kavrov.Image1.bmp", 32, 32, 4},
        {"design/kavro.Icon.bmp", 32, 32, 4},
        {"design/KAVROOPENFILE.Icon.bmp", 32, 32, 4},
        {"design/kavro.Picture.bmp", 353, 373, 4},
        {"design/kavro.Picture8.bmp", 189, 189, 4},
        {"design/kavro.Picture9.bmp", 189, 189, 4},
        {"design/kavro.Picture17.bmp", 189, 189, 8},
        {"design/kavro.Picture4.bmp", 189, 189, 4},
        {"design/kavro.Picture5.bmp", 189, 189, 4},
        {"design/kavro.Picture16.bmp", 189, 189, 4},
        {"design/kavro.Picture11.bmp", 74, 75, 8},
        {"design/kavro.Picture2.bmp", 74, 75, 8},
        {"design/kavro.Picture1.bmp", 74, 75, 8},
        {"design/kavro.Picture3.bmp", 74, 75, 8},
        {"design/kavro.Picture6.bmp", 189, 189, 8},
        {"design/kavro.Picture12.bmp", 189, 189, 8},
        {"design/kavro.Picture7.bmp", 189, 189, 8},
        {"design/kavro.Picture13.bmp", 189, 189, 8},
        {"design/kavro.Picture10.bmp", 189, 189, 8},
        {"design/kavro.Image4.bmp", 56, 56, 8},
        {"design/kavro.Image5.bmp", 56, 56, 8},
        {"design/kavro.Image3.bmp", 56, 56, 8},
        {"design/kavro.Image10.bmp", 200, 90, 4},
        {"design/KAVROTSUTTA.Picture.bmp", 351, 372, 4},
    };
    for (int n = 1; n <= 19; ++n)
        cases.push_back({"design/KAVROTSUTTA.Picture" + std::to_string(n) + ".bmp", 240, 320, 4});
    // Number 13 is skipped, so d1 to d23 make 22 frames; the water test below builds the same
    // list.
    for (int n = 1; n <= 23; ++n)
        if (n != 13) cases.push_back({"d" + std::to_string(n) + ".qel", 200, 90, 4});
    return cases;
}

TEST(AssetPictures, EveryPictureDecodesAtItsDesignSizeAndDepth) {
    for (const auto& c : pictureCases()) {
        SCOPED_TRACE(c.file);
        const fs::path path = kBin / c.file;
        // Fatal, so a missing file ends the test here with its name in the trace, before
        // LoadPicture is called on it.
        ASSERT_TRUE(fs::exists(path));
        forms::Picture pic = forms::LoadPicture(path.string());
        EXPECT_EQ(pic.width(), c.width);
        EXPECT_EQ(pic.height(), c.height);
        auto bytes = readBytes(path);
        // The depth is taken from the raw bytes: offset 28 is the 14-byte file header plus 14
        // bytes into the info header.
        EXPECT_EQ(le16(bytes, 28), static_cast<std::uint32_t>(c.bits));
    }
}

// Packs a colour the way decoded pixels hold it, 0xRRGGBB: rgb(255, 255, 0) is 0xFFFF00.
std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

// Goes round LoadPicture and decodes the bytes directly, which gives a Bitmap whose single pixels
// can be read with at().
forms::Bitmap load(const std::string& file) {
    auto bytes = readBytes(kBin / file);
    return forms::decodeBmp(bytes);
}

// Points of the fishing screen's background that must match the controls in
// front of them (pixel = twips / 15).
TEST(AssetPictures, FishingScreenBackgroundLinesUpWithItsControls) {
    // The picture is 353 by 373 pixels, and the points sampled below stay inside it, up to column
    // 344 and row 366.
    const forms::Bitmap bg = load("design/kavro.Picture.bmp");
    struct Spot {
        const char* what;
        int x, y;
        std::uint32_t color;
    } spots[] = {
        {"yellow ground between view and column", 199, 100, rgb(255, 255, 0)},
        {"yellow ground above the message panel", 200, 236, rgb(255, 255, 0)},
        {"red bar left of the place title", 234, 16, rgb(255, 0, 0)},
        {"red bar right of the place title", 344, 16, rgb(255, 0, 0)},
        {"red bar above the place title", 288, 5, rgb(255, 0, 0)},
        {"yellow below the title bar", 288, 32, rgb(255, 255, 0)},
    };
    for (const auto& s : spots) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(bg.at(s.x, s.y), s.color);
    }
    // The frames hold dark colours right round the view and the message rows.
    auto dark = [](std::uint32_t c) {
        // Dark means that the three channels add up to less than 384, an average under 128. Pure
        // red (255) counts as dark, yellow (510) does not, so a frame pixel replaced by the yellow
        // ground is caught.
        return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) < 3 * 128;
    };
    // Samples rows 8, 31, 54 and on to 192, nine on each side of the view.
    for (int i = 8; i < 193; i += 23) {
        EXPECT_TRUE(dark(bg.at(5, i))) << "view frame, left, row " << i;
        EXPECT_TRUE(dark(bg.at(195, i))) << "view frame, right, row " << i;
    }
    // Samples columns 24, 64, 104 and on to 344, nine along each edge of the panel.
    for (int x = 24; x < 345; x += 40) {
        EXPECT_TRUE(dark(bg.at(x, 243))) << "message frame, top, column " << x;
        EXPECT_TRUE(dark(bg.at(x, 366))) << "message frame, bottom, column " << x;
    }
}

// Judges each catch picture by its layout alone. The top-left pixel gives the ground colour, and
// whatever differs from it counts as line or fish.
TEST(AssetPictures, SpeciesHangOnALineOverAPlainGround) {
    for (int n = 1; n <= 19; ++n) {
        const std::string file = "design/KAVROTSUTTA.Picture" + std::to_string(n) + ".bmp";
        SCOPED_TRACE(file);
        const forms::Bitmap b = load(file);
        const std::uint32_t ground = b.at(0, 0);
        // The shark hangs on pale blue-grey, every other fish on grey.
        if (n == 13) {
            EXPECT_GT(ground & 255, (ground >> 16) & 255);
        } else {
            EXPECT_EQ((ground >> 16) & 255, (ground >> 8) & 255);
            EXPECT_EQ((ground >> 8) & 255, ground & 255);
        }
        // The three other corners and a point near each side at half height must match the ground.
        // Naming std::pair once fixes the element type for the bare braces after it.
        for (auto [x, y] : {std::pair{239, 0}, {0, 319}, {239, 319}, {10, 160}, {229, 160}})
            EXPECT_EQ(b.at(x, y), ground) << "corner or side " << x << "," << y;
        // A line runs down from the top edge in the middle.
        int line = 0;
        // Counts the pixels of the top row that are not ground, in the 21 columns around the
        // middle of the 240.
        for (int x = 110; x <= 130; ++x)
            line += b.at(x, 0) != ground;
        EXPECT_GE(line, 1);
        EXPECT_LE(line, 3);
        // The fish fills a good part of the picture.
        int fish = 0;
        // Every fourth pixel each way gives 60 * 80 = 4800 samples.
        for (int y = 0; y < 320; y += 4)
            for (int x = 0; x < 240; x += 4)
                fish += b.at(x, y) != ground;
        // That is 4800 / 12 = 400, so more than a twelfth of the samples must differ from the
        // ground.
        EXPECT_GT(fish, 240 * 320 / 16 / 12);
    }
}

TEST(AssetPictures, WaterFramesMoveFromEachToTheNext) {
    std::vector<std::string> frames;
    for (int n = 1; n <= 23; ++n)
        if (n != 13) frames.push_back("d" + std::to_string(n) + ".qel");
    ASSERT_EQ(frames.size(), 22u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& a = frames[i];
        // The remainder pairs the last frame with the first, so the step where the animation
        // starts again is checked too.
        const auto& b = frames[(i + 1) % frames.size()];
        EXPECT_NE(readBytes(kBin / a), readBytes(kBin / b)) << a << " and " << b;
    }
}

// ---- sounds ----

struct WavInfo {
    // Zero until a chunk fills them in, so a file without a fmt chunk also fails the checks on
    // these values.
    std::uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    std::uint32_t blockAlign = 0, byteRate = 0;
    std::size_t dataBytes = 0;
    // Largest absolute sample. It can reach 32768, one more than an int16_t holds.
    int peak = 0;
};

// Walks the RIFF chunks; unknown chunks are skipped as a reader must.
WavInfo parseWav(const std::vector<std::uint8_t>& b) {
    WavInfo w;
    EXPECT_GE(b.size(), 12u);
    // EXPECT only records a failure and goes on, so this return is what keeps the reads below
    // inside the data.
    if (b.size() < 12) return w;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF length leaves out the four-byte tag and the length field itself, hence 8 less than
    // the file.
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    bool fmt = false, data = false;
    // The first chunk follows the 12 bytes of RIFF, length and WAVE. A chunk needs 8 bytes for its
    // id and length, so a shorter tail ends the walk.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        std::size_t len = le32(b, at + 4);
        EXPECT_LE(at + 8 + len, b.size()) << id << " runs past the end";
        // A chunk that claims more than the file holds ends the walk before its contents are read.
        if (at + 8 + len > b.size()) break;
        if (id == "fmt ") {
            fmt = true;
            w.format = le16(b, at + 8);
            w.channels = le16(b, at + 10);
            w.rate = le32(b, at + 12);
            w.byteRate = le32(b, at + 16);
            w.blockAlign = le16(b, at + 20);
            w.bits = le16(b, at + 22);
        } else if (id == "data") {
            data = true;
            w.dataBytes = len;
            // Takes the samples as 16-bit pairs; with an odd length the last single byte is left
            // out.
            for (std::size_t i = 0; i + 1 < len; i += 2) {
                // The cast restores the sign, so 0x8000 becomes -32768; widening to int before abs
                // leaves room for its positive value.
                auto s = static_cast<std::int16_t>(le16(b, at + 8 + i));
                w.peak = std::max(w.peak, std::abs(static_cast<int>(s)));
            }
        }
        // Chunks are padded to an even length and the pad byte is not counted in len: a 5-byte
        // chunk advances by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    EXPECT_TRUE(fmt);
    EXPECT_TRUE(data);
    return w;
}

TEST(AssetSounds, EveryEffectIsPcmWaveOfAFittingLength) {
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"S_push.WAV", 0.02, 0.2}, {"S_TONYU.WAV", 0.2, 1.5},  {"S_OK.WAV", 0.1, 1.0},
        {"S_HIT.WAV", 0.2, 1.5},   {"S_BARE.WAV", 0.3, 2.0},   {"S_HAYAI.WAV", 0.2, 1.5},
        {"S_KARA.WAV", 0.2, 1.5},  {"S_MAKU.WAV", 0.03, 0.15}, // repeats with every reel turn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(fs::exists(kBin / c.file));
        WavInfo w = parseWav(readBytes(kBin / c.file));
        EXPECT_EQ(w.format, 1u); // PCM
        EXPECT_EQ(w.channels, 1u);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
        EXPECT_EQ(w.bits, 16u);
        EXPECT_EQ(w.blockAlign, 2u);
        EXPECT_EQ(w.byteRate, w.rate * 2);
        // Fatal, because the rate is the divisor on the next line.
        ASSERT_GT(w.rate, 0u);
        // Two bytes make one mono sample, so 22050 data bytes at a rate of 22050 last half a
        // second.
        double seconds = static_cast<double>(w.dataBytes) / 2 / w.rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // A quarter of full scale, 8191 after the integer division.
        EXPECT_GT(w.peak, 32767 / 4) << "too quiet to hear";
    }
}

// ---- music ----

struct MidiInfo {
    // division is the number of ticks in a quarter note, which turns tick counts into time.
    std::uint32_t format = 0, tracks = 0, division = 0;
    double seconds = 0;
    // noteOns counts starts with a velocity above zero, drumNotes those of them on the drum
    // channel, and hanging the notes still sounding when their track ends.
    int noteOns = 0, hanging = 0, drumNotes = 0;
};

// Reads a MIDI variable-length number and moves at past it. Each byte gives seven bits, highest
// group first, and a set top bit says that another follows: 0x81 0x48 is (1 << 7) | 72 = 200. A
// number that needs a fifth byte or runs into end is recorded as a failure.
std::uint32_t varLen(const std::vector<std::uint8_t>& b, std::size_t& at, std::size_t end) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && at < end; ++i) {
        std::uint8_t c = b[at++];
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) return v;
    }
    ADD_FAILURE() << "bad variable-length number";
    return v;
}

// Reads every track event by event (running status, meta and sysex events),
// checks that each track ends with end-of-track, and times the piece by its
// tempo map.
MidiInfo parseMidi(const std::vector<std::uint8_t>& b) {
    MidiInfo m;
    EXPECT_GE(b.size(), 14u);
    if (b.size() < 14) return m;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
    // The header body is 6 bytes: format, track count and division, two each.
    EXPECT_EQ(be32(b, 4), 6u);
    m.format = be16(b, 8);
    m.tracks = be16(b, 10);
    m.division = be16(b, 12);
    EXPECT_EQ(m.division & 0x8000, 0u) << "ticks per quarter, not SMPTE";
    // Maps a tick to the microseconds per quarter note from there on. The entry at 0 is the MIDI
    // default of 120 beats a minute, replaced if the file sets a tempo at tick 0. One map serves
    // all the tracks.
    std::map<std::uint64_t, std::uint32_t> tempo{{0, 500000}};
    std::uint64_t lastTick = 0;
    std::size_t at = 14;
    for (std::uint32_t t = 0; t < m.tracks; ++t) {
        SCOPED_TRACE("track " + std::to_string(t));
        EXPECT_LE(at + 8, b.size());
        if (at + 8 > b.size()) return m;
        EXPECT_EQ(
            std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4),
            "MTrk");
        // One past the track's last byte, by its own length field.
        std::size_t end = at + 8 + be32(b, at + 4);
        EXPECT_LE(end, b.size());
        if (end > b.size()) return m;
        at += 8;
        std::uint64_t tick = 0;
        // The status byte in force for events that leave theirs out; 0 means none.
        int status = 0;
        bool ended = false;
        std::map<int, int> sounding; // channel * 128 + key
        while (at < end && !ended) {
            // Every event begins with its distance in ticks from the one before, so the sum is the
            // time since the track's start.
            tick += varLen(b, at, end);
            std::uint8_t c = b.at(at);
            if (c == 0xFF) {
                std::uint8_t type = b.at(at + 1);
                at += 2;
                std::uint32_t len = varLen(b, at, end);
                // A tempo event holds three bytes, high byte first: 07 A1 20 is 500000
                // microseconds, half a second per quarter note.
                if (type == 0x51 && len == 3)
                    tempo[tick] = (b.at(at) << 16) | (b.at(at + 1) << 8) | b.at(at + 2);
                if (type == 0x2F) {
                    ended = true;
                    EXPECT_EQ(len, 0u);
                }
                at += len;
                // Meta and sysex events cancel running status, so the next channel event must
                // bring its own status byte.
                status = 0;
                continue;
            }
            if (c == 0xF0 || c == 0xF7) {
                ++at;
                // varLen moves at past the length first, and the addition then skips the data.
                at += varLen(b, at, end);
                status = 0;
                continue;
            }
            // With the top bit clear, the byte is already data under the running status, so at
            // stays on it.
            if (c & 0x80) {
                status = c;
                ++at;
            }
            EXPECT_NE(status, 0) << "data byte without a running status at " << at;
            if (status == 0) return m;
            int kind = status >> 4, ch = status & 15;
            // Program change (0xC) and channel pressure (0xD) carry one data byte, the other
            // channel messages two.
            int size = kind == 0xC || kind == 0xD ? 1 : 2;
            int key = b.at(at), vel = size == 2 ? b.at(at + 1) : 0;
            EXPECT_LT(key, 128);
            at += static_cast<std::size_t>(size);
            if (kind == 0x9 && vel > 0) {
                ++m.noteOns;
                ++sounding[ch * 128 + key];
                // Channels count from 0 in the status byte, so 9 is the one called channel 10.
                if (ch == 9) ++m.drumNotes;
            } else if (kind == 0x8 || (kind == 0x9 && vel == 0)) {
                if (sounding[ch * 128 + key] > 0) --sounding[ch * 128 + key];
            }
        }
        EXPECT_TRUE(ended) << "no end-of-track";
        EXPECT_EQ(at, end) << "end-of-track is not the last event";
        for (auto& [k, n] : sounding)
            m.hanging += n;
        // The tracks play together, so the longest one sets the length of the piece.
        lastTick = std::max(lastTick, tick);
        at = end;
    }
    // Seconds up to the last tick through the tempo map.
    double us = 0;
    std::uint64_t prev = 0;
    std::uint32_t cur = 500000;
    // Each entry closes the stretch before it at the tempo that held until then. With 480 ticks to
    // the quarter and 500000 microseconds, 960 ticks come to 1000000 microseconds, one second. The
    // entry at tick 0 adds nothing.
    for (auto [tick, t] : tempo) {
        if (tick > lastTick) break;
        us += static_cast<double>(tick - prev) * cur / m.division;
        prev = tick;
        cur = t;
    }
    // The last tempo holds from its change to the end of the longest track.
    us += static_cast<double>(lastTick - prev) * cur / m.division;
    m.seconds = us / 1e6;
    return m;
}

TEST(AssetMusic, EveryPieceIsAStandardMidiFileOfItsLength) {
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"QEL2_01.MID", 2, 10},    // catch jingle: a few seconds
        {"QEL2_02.MID", 60, 150},  // fight: a minute or more
        {"QEL2_03.MID", 120, 300}, // fishing: a few minutes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(fs::exists(kBin / c.file));
        MidiInfo m = parseMidi(readBytes(kBin / c.file));
        EXPECT_EQ(m.format, 1u);
        EXPECT_GE(m.tracks, 3u);
        EXPECT_GE(m.seconds, c.minSeconds);
        EXPECT_LE(m.seconds, c.maxSeconds);
        EXPECT_GT(m.noteOns, 20);
        EXPECT_GT(m.drumNotes, 0) << "drums play on channel 10";
        EXPECT_EQ(m.hanging, 0) << "every note is released";
    }
}

// ---- help ----

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length of the character: 0xE6 >> 4 is 14, so
        // three bytes. A continuation byte in the lead position gives 0 and is refused.
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || i + n > s.size()) return false;
        // Each following byte must have the form 10xxxxxx, which leaves 2 after the shift.
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// A topic is a line that starts with "# ". Bullets are gathered only while the contents page is
// the sole title read, so lists inside later topics do not count.
TEST(AssetHelp, OpensOnAContentsPageThatListsEveryTopic) {
    auto bytes = readBytes(kBin / "QEL2.hlp");
    std::string text(bytes.begin(), bytes.end());
    ASSERT_TRUE(validUtf8(text));
    // rfind with position 0 can match only at the start, so it serves as a starts-with test.
    ASSERT_EQ(text.rfind("# 目次\n", 0), 0u);
    std::istringstream in(text);
    std::vector<std::string> titles, listed;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# ", 0) == 0)
            titles.push_back(line.substr(2));
        else if (titles.size() == 1 && line.rfind("- ", 0) == 0)
            listed.push_back(line.substr(2));
    }
    ASSERT_GE(titles.size(), 8u);
    // Compares order as well as names. The first title is the contents page itself and is skipped;
    // the size check above makes begin() + 1 valid.
    EXPECT_EQ(listed, std::vector<std::string>(titles.begin() + 1, titles.end()));
    for (const char* topic :
         {"釣り場と経験値", "エサ", "クーラーと評価", "プレイヤーファイル", "オプション"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), topic), titles.end()) << topic;
}

// ---- the generator ----

// Rebuilding from the sources gives the same bytes every time, and the same
// bytes as the program folder holds.
TEST(AssetGenerator, RebuildsTheProgramFolderByteForByte) {
    const fs::path gen = kBin.parent_path() / "assets" / "assetgen";
    const fs::path src = fs::path(HOROMOA2_TEST_DIR).parent_path() / "assets" / "src";
    if (!fs::exists(gen) || !fs::exists(src))
        GTEST_SKIP() << "generator not built beside the program folder";
    // The clock value gives each run a folder name of its own in the shared temporary directory.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path tmp = fs::temp_directory_path() / ("assetgen_test_" + std::to_string(stamp));
    fs::remove_all(tmp);
    // Two runs into separate folders bring out output that depends on the time, the target path or
    // chance.
    for (const char* run : {"a", "b"}) {
        // The inner quotes keep a path with spaces together as one argument.
        std::string cmd =
            "\"" + gen.string() + "\" \"" + src.string() + "\" \"" + (tmp / run).string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmp / "a")) {
        if (!e.is_regular_file()) continue;
        // The path relative to run a finds the matching file both in run b and in the program
        // folder.
        const fs::path rel = fs::relative(e.path(), tmp / "a");
        SCOPED_TRACE(rel.string());
        const auto bytes = readBytes(e.path());
        EXPECT_EQ(bytes, readBytes(tmp / "b" / rel));
        EXPECT_EQ(bytes, readBytes(kBin / rel)) << "program folder out of date";
        ++files;
    }
    // The 42 are the files at the top: 8 pictures, 22 water frames, 8 sounds, 3 pieces of music
    // and the help. The 46 lie in design: 27 listed by name and 19 catch pictures. The minimum
    // keeps an empty output from passing.
    EXPECT_GE(files, 42 + 46);
    fs::remove_all(tmp);
}

} // namespace
