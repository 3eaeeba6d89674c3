// The one reader of run-time files: whole regular files up to a kind's cap,
// and FileError naming the file for everything else, without blocking.
#include "forms/run_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harden_files.h"
#ifdef HOROMOA2_HAVE_DESKTOP
#include "desktop/audio.h"
#include "desktop/icon.h"
#endif

namespace {

using namespace harden;
using forms::FileError;
using forms::FileKind;
using forms::readRunFile;

// Counts this process's descriptors by listing /proc/self/fd. The listing holds a descriptor of
// its own and counts it, but so does the next call, so two results can be compared even though
// each is one too high.
std::size_t openFiles() {
    std::size_t n = 0;
    for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

class RunFileReader : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests running at once out of each other's
        // folders. Removing the folder first clears what a killed run with the same id may have
        // left.
        dir_ = fs::path(::testing::TempDir()) /
               ("harden_run_file_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(RunFileReader, CapsAreAsLarge) {
    EXPECT_EQ(forms::sizeCap(FileKind::Picture), 16 << 20);
    EXPECT_EQ(forms::sizeCap(FileKind::Sound), 16 << 20);
    EXPECT_EQ(forms::sizeCap(FileKind::Music), 2 << 20);
    EXPECT_EQ(forms::sizeCap(FileKind::Help), 2 << 20);
}

TEST_F(RunFileReader, ReadsWholeRegularFilesUpToTheCap) {
    const fs::path small = dir_ / "S_push.WAV";
    writeAll(small, {'R', 'I', 'F', 'F', 0, 1, 2});
    EXPECT_EQ(readRunFile(small, FileKind::Sound), (Bytes{'R', 'I', 'F', 'F', 0, 1, 2}));
    writeAll(dir_ / "empty", {});
    EXPECT_TRUE(readRunFile(dir_ / "empty", FileKind::Help).empty());
    // A file that says it is empty and is not, as /proc's are, is read to its end.
    EXPECT_NE(readRunFile("/proc/self/status", FileKind::Help).size(), 0u);

    // The cap is inclusive: a file of exactly that size is read whole, and one byte more throws.
    // Growing a one-byte file with resize_file fills the rest with zeros, so the leading 'x' shows
    // that reading began at the start.
    for (FileKind kind : {FileKind::Picture, FileKind::Sound, FileKind::Music, FileKind::Help}) {
        SCOPED_TRACE(forms::sizeCap(kind));
        const fs::path f = dir_ / "capped";
        writeAll(f, {'x'});
        fs::resize_file(f, static_cast<std::uintmax_t>(forms::sizeCap(kind)));
        const Bytes at = readRunFile(f, kind);
        EXPECT_EQ(at.size(), static_cast<std::size_t>(forms::sizeCap(kind)));
        EXPECT_EQ(at.front(), 'x');
        fs::resize_file(f, static_cast<std::uintmax_t>(forms::sizeCap(kind)) + 1);
        EXPECT_THROW(readRunFile(f, kind), FileError);
    }
}

TEST_F(RunFileReader, RefusesAllButRegularFilesWithoutBlocking) {
    // Empty and Truncated are left out because they still give regular files, which are read
    // normally. Huge is refused for its size: 200 MB against the 2 MB cap for help.
    const std::vector<Damage> damages = {Damage::Huge, Damage::Folder, Damage::Fifo,
                                         Damage::DevZero, Damage::Dangling};
    const std::size_t before = openFiles();
    for (Damage d : damages) {
        SCOPED_TRACE(nameOf(d));
        const fs::path f = dir_ / (std::string(nameOf(d)) + ".hlp");
        writeAll(f, {'#', ' ', 'x'});
        // The file must be written first, since damage() reads and removes it before putting the
        // pipe, folder or link in its place. With a pipe no one writes to, an ordinary blocking
        // open would hang the test here.
        damage(f, d);
        try {
            readRunFile(f, FileKind::Help);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(f.string()), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(readRunFile(dir_ / "missing", FileKind::Music), FileError);
    EXPECT_EQ(openFiles(), before); // every refused file was closed again
}

#ifdef HOROMOA2_HAVE_DESKTOP
TEST(WavSize, IsJudgedFromTheHeaderAtTheDevicesRate) {
    struct Case {
        const char* what;
        Bytes file;
        std::int64_t bytes;
    };
    const Bytes good = wav8(11025, 11025);
    // Expected sizes are frames at 44100 Hz times 4 bytes, plus 4. For the 1000 Hz file, 1048576
    // samples become 1048576 * 441 / 10 = 46242201 frames, or 184968808 bytes. The cut file keeps
    // 100 samples after its 44-byte header, so 400 frames. A header that gives no usable answer
    // yields -1.
    const Case cases[] = {
        {"1 s at 11025 Hz, 8-bit mono", good, 44100 * 4 + 4},
        {"1 s at 44100 Hz, 16-bit stereo", wav8(44100, 44100 * 4, 2, 16), 44100 * 4 + 4},
        {"1 MB at 1000 Hz", wav8(1000, 1u << 20), (1 << 20) * 441 / 10 * 4 + 4},
        {"data cut short: what is there counts", Bytes(good.begin(), good.begin() + 44 + 100),
         400 * 4 + 4},
        {"not RIFF", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, -1},
        {"no data chunk", Bytes(good.begin(), good.begin() + 36), -1},
        {"rate 0", wav8(0, 100), -1},
        {"no channels", wav8(11025, 100, 0), -1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(desktop::wavDeviceBytes(c.file), c.bytes);
    }
    // Our own effects are far inside the limit.
    int own = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(HOROMOA2_BIN_DIR)) {
        if (e.path().extension() != ".WAV") continue;
        SCOPED_TRACE(e.path().string());
        const std::int64_t n = desktop::wavDeviceBytes(readAll(e.path()));
        EXPECT_GT(n, 1000);
        // An eighth of the sound cap is 2 MB, about 12 seconds at 4 bytes a frame.
        EXPECT_LT(n, forms::sizeCap(FileKind::Sound) / 8);
        ++own;
    }
    // Without this count, a folder with no sounds would pass, as the loop would check nothing.
    EXPECT_EQ(own, 8);
}

TEST(WindowIcon, ScaledToAtMost32OnASideByNearestNeighbour) {
    struct Case {
        int w, h, iconW, iconH;
    };
    // Each side is limited on its own, so proportions may change: 100 x 10 becomes 32 x 10. Sides
    // of 32 or less stay as they are.
    const Case cases[] = {{3000, 3000, 32, 32}, {64, 64, 32, 32}, {32, 32, 32, 32},
                          {16, 16, 16, 16},     {1, 1, 1, 1},     {100, 10, 32, 10},
                          {4096, 1, 32, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        forms::Bitmap b;
        b.width = c.w;
        b.height = c.h;
        b.pixels.resize(static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h));
        // Every pixel holds its own position, x above the low 12 bits and y within them, so a
        // sample from the wrong place can't match by chance. Twelve bits suffice, as no side
        // exceeds 4096.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                b.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.w) +
                         static_cast<std::size_t>(x)] =
                    static_cast<std::uint32_t>(x) << 12 | static_cast<std::uint32_t>(y);
        // Positions round down: with 3000 pixels across, icon column 31 takes picture column 31 *
        // 3000 / 32 = 2906.
        const forms::Bitmap icon = desktop::iconBitmap(b);
        ASSERT_EQ(icon.width, c.iconW);
        ASSERT_EQ(icon.height, c.iconH);
        // Each icon pixel is the picture's pixel at the same place, scaled.
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x)
                ASSERT_EQ(icon.at(x, y), b.at(x * c.w / c.iconW, y * c.h / c.iconH))
                    << x << "," << y;
        // This gets the full picture, not the icon made above, so it must scale by itself. The
        // surface belongs to the caller, who frees it.
        SDL_Surface* s = desktop::iconSurface(b);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, c.iconW);
        EXPECT_EQ(s->h, c.iconH);
        SDL_FreeSurface(s);
    }
}
#endif

} // namespace
