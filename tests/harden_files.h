#pragma once
// Damaged run-time files, as a player's disk may hold them: the kinds of
// damage, a program folder to damage, and the RLE bitmaps that claim a huge
// picture in a few bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace harden {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// The headers and grey palette of an 8-bit bitmap; `pixels` bytes of pixel
// data are to follow.
inline Bytes header8(std::int32_t width, std::int32_t height, std::uint32_t compression,
                     std::uint32_t colours, std::uint32_t pixels) {
    const std::uint32_t off = 14 + 40 + colours * 4;
    Bytes b{'B', 'M'};
    put32(b, off + pixels);
    put32(b, 0);
    put32(b, off);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1);
    put16(b, 8);
    put32(b, compression);
    put32(b, 0);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, colours);
    put32(b, 0);
    for (std::uint32_t i = 0; i < colours; ++i)
        put32(b, i * (0xFFFFFF / (colours - 1)));
    return b;
}

// An 8-bit RLE bitmap of two colours with the given stream.
inline Bytes rle8(std::int32_t width, std::int32_t height, const Bytes& stream) {
    Bytes b = header8(width, height, 1, 2, static_cast<std::uint32_t>(stream.size()));
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

// An RLE stream of `rows` end-of-lines, then `tail`.
inline Bytes emptyRows(int rows, std::initializer_list<std::uint8_t> tail) {
    Bytes s;
    for (int i = 0; i < rows; ++i)
        s.insert(s.end(), {0x00, 0x00});
    s.insert(s.end(), tail);
    return s;
}

// 151 bytes claiming 8192 × 8192: 44 empty rows, then a run cut off.
inline Bytes rleBomb8192() {
    return rle8(8192, 8192, emptyRows(44, {0x10}));
}

// 1 KB claiming 16384 × 4096, and a valid stream: 480 empty rows, then the end.
inline Bytes rleBomb16384() {
    return rle8(16384, 4096, emptyRows(480, {0x00, 0x01}));
}

// At the largest size allowed, 4096 × 4096, with a stream that fails late:
// refused without the 64 MB of its pixels ever being allocated.
inline Bytes rleBomb4096() {
    return rle8(4096, 4096, emptyRows(4000, {0xFF, 0x01, 0x00}));
}

// A plain 8-bit picture of side × side pixels in a gradient, for pictures
// larger than a use wants (an icon of 3000 × 3000).
inline Bytes plain8(int side) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(side) + 3) / 4 * 4;
    Bytes b = header8(side, side, 0, 256, stride * static_cast<std::uint32_t>(side));
    b.reserve(b.size() + stride * static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < stride; ++x)
            b.push_back(static_cast<std::uint8_t>((x + static_cast<std::uint32_t>(y)) * 255 /
                                                  (2 * static_cast<std::uint32_t>(side))));
    return b;
}

// A WAV of `n` 8-bit mono samples at `rate` samples a second.
inline Bytes wav8(std::uint32_t rate, std::uint32_t n, std::uint16_t channels = 1,
                  std::uint16_t bits = 8) {
    Bytes b{'R', 'I', 'F', 'F'};
    put32(b, 36 + n);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    put16(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, n);
    b.insert(b.end(), n, 128);
    return b;
}

enum class Damage {
    Empty,
    Truncated,  // the first half only
    Huge,       // the file padded to 200 MB (sparse, so it costs no disk)
    Folder,     // a folder of that name
    Fifo,       // a named pipe no one writes to
    DevZero,    // a symbolic link to /dev/zero
    Dangling,   // a symbolic link to nothing
    Bomb8192,   // RLE bitmaps: 151 bytes claiming 8192 × 8192
    Bomb16384,  //   1 KB claiming 16384 × 4096
    Bomb4096,   //   8 KB claiming 4096 × 4096, failing late
    LargeValid, // a valid 3000 × 3000 picture (9 MB)
    LowRate,    // a WAV of 1 MB at 1000 samples a second: 176 MB at the device's rate
    NulTail,    // the file and 100 KB of zero bytes
};

inline const char* nameOf(Damage d) {
    switch (d) {
    case Damage::Empty:
        return "empty";
    case Damage::Truncated:
        return "truncated";
    case Damage::Huge:
        return "huge";
    case Damage::Folder:
        return "folder";
    case Damage::Fifo:
        return "fifo";
    case Damage::DevZero:
        return "devzero";
    case Damage::Dangling:
        return "dangling";
    case Damage::Bomb8192:
        return "rle8192";
    case Damage::Bomb16384:
        return "rle16384";
    case Damage::Bomb4096:
        return "rle4096";
    case Damage::LargeValid:
        return "large";
    case Damage::LowRate:
        return "lowrate";
    case Damage::NulTail:
        return "nultail";
    }
    return "?";
}

inline Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

inline void writeAll(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Replaces one file with its damaged form.
inline void damage(const fs::path& file, Damage d) {
    const Bytes was = readAll(file);
    fs::remove(file);
    switch (d) {
    case Damage::Empty:
        writeAll(file, {});
        break;
    case Damage::Truncated:
        writeAll(file,
                 Bytes(was.begin(), was.begin() + static_cast<std::ptrdiff_t>(was.size() / 2)));
        break;
    case Damage::Huge:
        writeAll(file, was);
        fs::resize_file(file, 200u * 1024 * 1024);
        break;
    case Damage::Folder:
        fs::create_directory(file);
        break;
    case Damage::Fifo:
        ::mkfifo(file.c_str(), 0644);
        break;
    case Damage::DevZero:
        fs::create_symlink("/dev/zero", file);
        break;
    case Damage::Dangling:
        fs::create_symlink(file.parent_path() / "nothing-here", file);
        break;
    case Damage::Bomb8192:
        writeAll(file, rleBomb8192());
        break;
    case Damage::Bomb16384:
        writeAll(file, rleBomb16384());
        break;
    case Damage::Bomb4096:
        writeAll(file, rleBomb4096());
        break;
    case Damage::LargeValid:
        writeAll(file, plain8(3000));
        break;
    case Damage::LowRate:
        writeAll(file, wav8(1000, 1u << 20));
        break;
    case Damage::NulTail: {
        Bytes b = was;
        b.resize(b.size() + 100 * 1024, 0);
        writeAll(file, b);
        break;
    }
    }
}

// A copy of the program folder's run-time files (not its programs), to damage.
inline void copyRunFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to / "design");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
        if (!e.is_regular_file()) continue;
        if ((e.status().permissions() & fs::perms::owner_exec) != fs::perms::none) continue;
        const fs::path rel = fs::relative(e.path(), from);
        fs::create_directories((to / rel).parent_path());
        fs::copy_file(e.path(), to / rel);
    }
}

} // namespace harden
