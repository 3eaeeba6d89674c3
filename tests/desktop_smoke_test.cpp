// The game on a real X server (Xvfb): it starts, its splash shows, and then
// its main window. The screen is read back from the server's frame buffer file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Tries the PATH entries in order and returns the first that holds an executable of this name, or
// an empty string. For "/usr/bin:/bin" the entries start at 0 and 9; the next start, 14, is past
// the length of 13 and ends the loop.
std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t end = list.find(':', at);
        if (end == std::string::npos) end = list.size();
        fs::path p = fs::path(list.substr(at, end - at)) / name;
        if (::access(p.c_str(), X_OK) == 0) return p.string();
        at = end + 1;
    }
    return "";
}

// The screen as the X server holds it: 32-bit pixels, 0x00RRGGBB.
struct Screen {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    // Rows lie one after another, so the index is y * width + x. The caller must keep x and y
    // inside the screen.
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Puts four bytes together, highest first: 00 00 04 00 gives 1024. The result does not depend on
// the machine's own byte order.
std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// Reads the XWD image that Xvfb keeps in its frame buffer directory.
bool readScreen(const fs::path& file, Screen& s) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
    // The fixed XWD header is 25 words of 4 bytes. With fewer than 100 bytes the fields read below
    // would lie outside the data.
    if (d.size() < 100) return false;
    std::uint32_t header = bigEndian(&d[0]), width = bigEndian(&d[16]), height = bigEndian(&d[20]);
    std::uint32_t bpp = bigEndian(&d[44]), line = bigEndian(&d[48]), ncolors = bigEndian(&d[76]);
    // The pixels come after the header and the colour map, which has 12 bytes for each entry.
    std::size_t start = header + ncolors * 12;
    // A file that is still too short for its picture counts as not readable yet, and waitFor tries
    // again.
    if (bpp != 32 || d.size() < start + static_cast<std::size_t>(line) * height) return false;
    s.width = static_cast<int>(width);
    s.height = static_cast<int>(height);
    s.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Rows are line bytes apart, which may be more than width * 4. Each pixel is stored as
            // blue, green, red and an unused byte.
            const unsigned char* p = &d[start + static_cast<std::size_t>(y) * line + x * 4];
            s.pixels[static_cast<std::size_t>(y) * width + x] =
                (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        }
    return true;
}

// Returns the child's process id, or -1 if fork fails. The variables are set after the fork, so
// the test's own environment stays as it is. A child whose exec fails exits with 127.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            int keepFd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    // Standard error is silenced too unless the caller passes 2. Other descriptors, such as the
    // pipe to Xvfb, stay open across the exec.
    if (keepFd != 2) ::dup2(devnull, 2);
    ::execv(args[0], args.data());
    ::_exit(127);
}

// Asks politely first, waits up to 50 * 100 ms = 5 seconds, then kills. Either way the child is
// reaped and leaves no zombie.
void stop(pid_t pid) {
    // A failed spawn gives -1, and kill with -1 would signal every process the user may signal.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(100ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Reads the whole screen again about every 100 ms until the condition holds or the time is up.
// Unreadable pictures count as not there yet.
template <class Pred> bool waitFor(const fs::path& fb, std::chrono::seconds limit, Pred ok) {
    auto end = std::chrono::steady_clock::now() + limit;
    Screen s;
    while (std::chrono::steady_clock::now() < end) {
        if (readScreen(fb, s) && ok(s)) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

TEST(DesktopSmoke, TheGameShowsItsSplashAndThenItsMainWindow) {
    std::string xvfb = findProgram("Xvfb");
    std::string game = std::string(HOROMOA2_BIN_DIR) + "/horomoa2";
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (::access(game.c_str(), X_OK) != 0) GTEST_SKIP() << "the game is not built";

    // The process id in the name keeps test runs at the same time apart.
    fs::path dir = fs::path(::testing::TempDir()) / ("desktop_smoke_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // With -displayfd, Xvfb picks a free display and writes its number and a line end to this pipe
    // once it is ready. Waiting for it also keeps the game from starting too early.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t server = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                          "-fbdir", dir.string(), "-nolisten", "tcp"},
                         {});
    ::close(fds[1]);
    std::string number;
    char ch;
    // Also ends if the server dies: the parent has closed its own writing end, so the read then
    // meets the end of the file and the number stays empty.
    while (::read(fds[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";

    pid_t player = spawn({game}, {"DISPLAY=:" + number, "SDL_AUDIODRIVER=dummy"});
    fs::path fb = dir / "Xvfb_screen0";
    // The splash: a picture of many colours in the middle of a black screen.
    bool splash = waitFor(fb, 10s, [](const Screen& s) {
        // Looks at every second pixel of a 300 by 100 area, 7500 points. A blank or plain screen
        // has too few colours to pass.
        std::set<std::uint32_t> colours;
        for (int y = s.height / 2 - 50; y < s.height / 2 + 50; y += 2)
            for (int x = s.width / 2 - 150; x < s.width / 2 + 150; x += 2)
                colours.insert(s.at(x, y));
        return colours.size() > 8;
    });
    // The main window: its client area in the application-workspace grey.
    bool mainWindow = waitFor(fb, 15s, [](const Screen& s) {
        // The limit of 50000 pixels is about 6% of the 1024 by 768 screen, so small grey details
        // are not enough.
        long grey = 0;
        for (std::uint32_t p : s.pixels)
            grey += p == 0x808080;
        return grey > 50000;
    });
    // The game goes first, while its server still runs. The results are checked after the cleanup.
    stop(player);
    stop(server);
    fs::remove_all(dir);
    EXPECT_TRUE(splash);
    EXPECT_TRUE(mainWindow);
}

} // namespace
