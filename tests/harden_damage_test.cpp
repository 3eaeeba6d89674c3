// A damaged program folder: one run-time file at a time replaced by each kind
// of damage a player's disk may hold, and the game run through everything
// that loads it, headless through the script runner and on the desktop (SDL's
// dummy drivers) through harden-probe. Every case must go on to the end
// within a second and under 100 MB more than an undamaged run; each prints
// its time and peak memory beside the undamaged run's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "harden_files.h"

namespace {

using namespace harden;
using Clock = std::chrono::steady_clock;

// A sanitizer's shadow memory and checks make every run slower and larger:
// the limits hold against an undamaged run of the same build, and the time
// a sanitized run may take grows with its slowness.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSeconds = 4.0;
#else
constexpr double kSeconds = 1.0;
#endif
constexpr long kMegabytes = 100;

struct Outcome {
    int status = -1; // the exit status, or -1 when killed or crashed
    double seconds = 0;
    long peakMB = 0;
    std::string output;
    bool hung = false;
};

// Runs a program with more environment, its output into a file, killed
// after `limit`.
Outcome run(const std::vector<std::string>& argv, const fs::path& outFile,
            const std::vector<std::string>& env = {},
            std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    Outcome r;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    rusage use{};
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &use);
        if (done == pid) break;
        if (Clock::now() - start > limit) {
            r.hung = true;
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &use);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Processor time, not the wall clock: a busy machine running other tests
    // must not make a case fail. A blocked open is caught by the limit above.
    r.seconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    r.peakMB = (use.ru_maxrss + 1023) / 1024;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const Bytes out = readAll(outFile);
    r.output.assign(out.begin(), out.end());
    return r;
}

struct Case {
    std::string file; // below the program folder
    Damage damage;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file << " " << nameOf(c.damage);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string n;
    for (char c : info.param.file)
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n + "_" + nameOf(info.param.damage);
}

// Every kind of damage for every file; the bitmap ones for pictures, the
// sample rate for sounds.
std::vector<Case> table(const std::vector<std::string>& files,
                        const std::vector<std::string>& icons) {
    const Damage any[] = {Damage::Empty, Damage::Truncated, Damage::Huge,    Damage::Folder,
                          Damage::Fifo,  Damage::DevZero,   Damage::Dangling};
    const Damage bitmap[] = {Damage::Bomb8192, Damage::Bomb16384, Damage::Bomb4096};
    std::vector<Case> out;
    auto picture = [](const std::string& f) { return f.ends_with(".bmp") || f.ends_with(".BMP"); };
    for (const std::string& f : files) {
        for (Damage d : any)
            out.push_back({f, d});
        if (picture(f))
            for (Damage d : bitmap)
                out.push_back({f, d});
        if (f.ends_with(".WAV")) out.push_back({f, Damage::LowRate});
        if (f.ends_with(".hlp")) out.push_back({f, Damage::NulTail});
    }
    for (const std::string& f : icons)
        out.push_back({f, Damage::LargeValid});
    return out;
}

class Damaged : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ =
            fs::path(::testing::TempDir()) / ("harden_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        copyRunFiles(HOROMOA2_BIN_DIR, good());
        copyRunFiles(HOROMOA2_BIN_DIR, bad());
        damage(bad() / GetParam().file, GetParam().damage);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path good() const { return dir_ / "good"; }
    fs::path bad() const { return dir_ / "bad"; }

    // The damaged run against the undamaged one.
    void compare(const std::string& host, const std::vector<std::string>& program,
                 const std::function<void(const Outcome&)>& wentOn) {
        std::vector<std::string> a = program, b = program;
        a.push_back(good().string());
        b.push_back(bad().string());
        const Outcome base = run(a, dir_ / "good.out");
        ASSERT_EQ(base.status, 0) << base.output;
        const Outcome r = run(b, dir_ / "bad.out");
        std::printf("damage %-8s %-28s %-10s %6.3f s %4ld MB (undamaged %6.3f s %4ld MB)\n",
                    host.c_str(), GetParam().file.c_str(), nameOf(GetParam().damage), r.seconds,
                    r.peakMB, base.seconds, base.peakMB);
        ASSERT_FALSE(r.hung) << "still running after 10 s";
        ASSERT_EQ(r.status, 0) << r.output;
        wentOn(r);
        EXPECT_LT(r.seconds, base.seconds + kSeconds);
        EXPECT_LT(r.peakMB, base.peakMB + kMegabytes);
        if (GetParam().damage != Damage::LargeValid) {
            // Damage is refused before anything large is read or allocated.
            EXPECT_LT(r.peakMB, base.peakMB + 16);
        }
    }

    fs::path dir_;
};

// --- Headless: the script runner with --folder --------------------------------------------

// Splash, registration (a sound), an outing (pictures, music), the help.
const char* kRoad = "advance 4000\n"
                    "expect front kavroMDI\n"
                    "menu GAME TOLOKU\n"
                    "type Form1.Text1 釣太郎\n"
                    "click Form1.Command1\n"
                    "expect sound S_push.WAV\n"
                    "draws 2\n"
                    "menu GAME kavro_LOAD TS1\n"
                    "expect front kavro\n"
                    "advance 2000\n"
                    "menu sonota MOKUJI\n"
                    "expect help QEL2.hlp\n";

class DamagedHeadless : public Damaged {};

TEST_P(DamagedHeadless, TheGameGoesOn) {
    const fs::path script = dir_ / "road.script";
    writeAll(script, Bytes(kRoad, kRoad + std::char_traits<char>::length(kRoad)));
    compare("headless",
            {std::string(HOROMOA2_BIN_DIR) + "/horomoa2-script", script.string(), "--folder"},
            [](const Outcome& r) {
                EXPECT_NE(r.output.find("4 passed, 0 failed"), std::string::npos) << r.output;
            });
}

INSTANTIATE_TEST_SUITE_P(
    RunFiles, DamagedHeadless,
    ::testing::ValuesIn(table({"design/kavrostart.Picture.bmp", "design/kavroMDI.Icon.bmp",
                               "PIC1.BMP", "A_SY_2.BMP", "S_push.WAV", "QEL2_03.MID", "QEL2.hlp"},
                              {"design/kavroMDI.Icon.bmp"})),
    caseName);

// --- Desktop: harden-probe on SDL's dummy drivers -------------------------------------------

#ifdef HOROMOA2_PROBE
class DamagedDesktop : public Damaged {};

TEST_P(DamagedDesktop, TheGameGoesOn) {
    // The decoders may say what they found wrong on stderr; the game goes on.
    compare("desktop", {HOROMOA2_PROBE}, [](const Outcome&) {});
}

INSTANTIATE_TEST_SUITE_P(
    RunFiles, DamagedDesktop,
    ::testing::ValuesIn(table({"design/kavrostart.Picture.bmp", "design/kavrostart.Icon.bmp",
                               "design/kavroMDI.Icon.bmp", "PIC1.BMP", "S_push.WAV", "QEL2_03.MID",
                               "QEL2.hlp"},
                              {"design/kavrostart.Icon.bmp", "design/kavroMDI.Icon.bmp"})),
    caseName);

TEST(HardenAudio, NoDeviceSaysNothing) {
    // ALSA with no configuration at all: no card, no default device, and the
    // library's complaints about it held back. The game goes on without sound.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("harden_audio_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    copyRunFiles(HOROMOA2_BIN_DIR, dir / "bin");
    writeAll(dir / "asound.conf", {});
    const Outcome r =
        run({HOROMOA2_PROBE, (dir / "bin").string()}, dir / "out",
            {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + (dir / "asound.conf").string()});
    fs::remove_all(dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
}
#endif

} // namespace
