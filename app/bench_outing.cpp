// The desktop game as `horomoa2` runs it (the SDL host, the game, the event
// loop of the runtime), with a player built in: before each wait of the event
// loop the player looks at the game and gives the input a person would, through
// the application's input calls that the host makes for a mouse or keyboard.
// It registers, opens each window once, fishes the rocks, fights one big fish
// for the given time and lands it; the fight is measured while it lasts.
//
// The only shortcuts: the experience that opens the rocks is written into the
// state after registering, and the draws of the bite, the fish and the strike
// are forced, so the fight comes within seconds and pulls hard.
#include "app/bench_outing.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "catch/Form2.h"
#include "catch/KAVROTSUTTA.h"
#include "desktop/sdl_host.h"
#include "fishing/KAVROESA.h"
#include "fishing/cast_cycle.h"
#include "fishing/kavro.h"
#include "forms/headless/runner.h"
#include "forms/places.h"
#include "records/Form1.h"
#include "records/Form3.h"
#include "records/KAVROOPENFILE.h"
#include "shell/game.h"
#include "shell/kavroMDI.h"
#include "shell/kavrov.h"

namespace bench {

namespace {

using namespace forms;
namespace Stage = horomoa::Stage;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// User and system time of another process, from /proc; 0 when unknown.
double cpuSecondsOf(int pid) {
    if (pid <= 0) return 0;
    // One of our threads, else another process.
    std::ifstream in("/proc/self/task/" + std::to_string(pid) + "/stat");
    if (!in) in.open("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i)
        if (i == 14 || i == 15) ticks += std::stod(f);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of this process's threads, by what they do: the main thread
// (the game and its drawing), the sound thread (mixing and synthesising the
// music) and the rest under their names.
std::map<std::string, double> cpuByThread() {
    namespace fs = std::filesystem;
    std::map<std::string, double> out;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/self/task", ec)) {
        int tid = std::atoi(task.path().filename().c_str());
        std::ifstream in(task.path() / "comm");
        std::string comm;
        std::getline(in, comm);
        std::string group = tid == getpid()                  ? "main thread"
                            : comm.rfind("SDLAudio", 0) == 0 ? "sound thread"
                                                             : "other threads (" + comm + ")";
        out[group] += cpuSecondsOf(tid);
    }
    return out;
}

// The resident set now and at its peak, in MB.
double rssMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}
double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024;
}

// The game's own host, with the player asked before every wait.
class PlayedHost : public desktop::SdlHost {
  public:
    using SdlHost::SdlHost;
    // Gives its input, if any is due, and tells when it next wants to look.
    std::function<std::int64_t()> player;

    void pump(Application& app, std::optional<std::int64_t> until) override {
        if (player) {
            std::int64_t next = player();
            until = until ? std::min(*until, next) : next;
        }
        SdlHost::pump(app, until);
    }
};

// What the fight cost, from the hook to the landing.
struct Fight {
    bool started = false, over = false;
    std::int64_t from = 0, to = 0;
    double cpu = 0, xCpu = 0;
    std::map<std::string, double> threads;
    desktop::SdlHost::Stats stats;
    double pull = 0;
    std::string fish;
};

class Player {
  public:
    Player(Application& app, PlayedHost& host, horomoa::Game& g, int fightSeconds, int xServer)
        : app_(app), host_(host), g_(g), s_(g.state), fightMs_(fightSeconds * 1000LL),
          xServer_(xServer) {
        buildTour();
    }

    std::int64_t look() {
        std::int64_t now = host_.now();
        // The fight is timed from the hook to the landing, to the tick.
        if (g_.kavro.loaded()) {
            bool hooked = s_.RoundStage == Stage::Hooked && !open(g_.KAVROTSUTTA);
            if (hooked && !fight_.started) startFight();
            if (!hooked && fight_.started && !fight_.over) endFight();
        }
        if (failed_ || now < nextAt_) return nextAt_;
        if (trace_) {
            std::string at = where() + " stage " +
                             (g_.kavro.loaded() ? s_.RoundStage.text() : "-") + " pull " +
                             s_.PullStrength.text() + " reel " + s_.ReelCount.text();
            if (at != traced_) std::fprintf(stderr, "%7.1f s  %s\n", now / 1000.0, at.c_str());
            traced_ = at;
        }
        nextAt_ = now + PaceMs;
        if (now > TourLimitMs) return stop("the outing took too long at step " + where());
        try {
            // A box in front takes its OK first, as a player would have to.
            if (app_.messageBox()) {
                ++boxes_;
                app_.messageBoxOk();
                return nextAt_;
            }
            if (at_ >= steps_.size()) return nextAt_;
            Step& step = steps_[at_];
            if (step.repeat) {
                if (step.ready()) ++at_;
            } else if (step.ready()) {
                ++at_; // before acting: the act may open a modal window whose loop looks again
                step.act();
            }
        } catch (const EndProgram&) {
            throw;
        } catch (const std::exception& e) {
            return stop("step " + where() + " threw: " + e.what());
        }
        return nextAt_;
    }

    bool failed() const { return failed_; }
    const Fight& fight() const { return fight_; }
    int boxes() const { return boxes_; }
    int lost() const { return lost_; }
    const std::vector<std::string>& shown() const { return shown_; }

  private:
    static constexpr std::int64_t PaceMs = 150; // a quick player's clicks
    static constexpr std::int64_t TourLimitMs = 3 * 60 * 1000;

    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
        bool repeat = false; // ready() plays itself until it says done
    };

    std::string where() const { return at_ < steps_.size() ? steps_[at_].what : "the end"; }

    std::int64_t stop(const std::string& why) {
        std::fprintf(stderr, "horomoa2-bench: %s\n", why.c_str());
        failed_ = true;
        app_.End();
    }

    static bool open(const FormSlot& f) { return f.loaded() && f.instance()->Visible; }
    void saw(const std::string& form) {
        if (std::find(shown_.begin(), shown_.end(), form) == shown_.end()) shown_.push_back(form);
    }

    // A click in the middle of a control, refused when no player could make it.
    bool click(Control& c) {
        Point o = c.form().absoluteOrigin(c);
        Point p{o.x + c.Width / 2, o.y + c.Height / 2};
        if (!app_.whyUnreachable(c, p).empty()) return false;
        FormBase& f = c.form();
        std::string name = f.Name;
        app_.mouseDown(f, p, 1);
        if (app_.slot(name) && app_.slot(name)->instance() == &f) app_.mouseUp(f, p, 1);
        return true;
    }
    // Opens each menu on the way and chooses the last item.
    void menu(std::initializer_list<MenuItem*> path) {
        for (MenuItem* m : path)
            if (m == *(path.end() - 1) && !m->isSubmenu())
                app_.chooseMenu(*m);
            else
                app_.openMenu(*m);
    }
    void once(std::string what, std::function<bool()> ready, std::function<void()> act) {
        steps_.push_back({std::move(what), std::move(ready), std::move(act), false});
    }
    void repeat(std::string what, std::function<bool()> play) {
        steps_.push_back({std::move(what), std::move(play), nullptr, true});
    }
    // Waits a while after the step before, as a player looks before the next click.
    void pause(std::int64_t ms) {
        auto until = std::make_shared<std::int64_t>(-1);
        repeat("a pause", [this, until, ms] {
            if (*until < 0) *until = host_.now() + ms;
            return host_.now() >= *until;
        });
    }

    void buildTour();
    bool fish();
    void fightTurn(horomoa::kavro& k);
    void startFight();
    void endFight();

    Application& app_;
    PlayedHost& host_;
    horomoa::Game& g_;
    horomoa::GameState& s_;
    std::int64_t fightMs_;
    int xServer_;
    std::vector<Step> steps_;
    std::size_t at_ = 0;
    std::int64_t nextAt_ = 0;
    bool failed_ = false;
    int boxes_ = 0;
    int lost_ = 0;
    std::vector<std::string> shown_;
    // The cast cycle.
    bool biteForced_ = false;
    std::int64_t lastFightClick_ = 0;
    bool trace_ = std::getenv("HOROMOA2_BENCH_TRACE") != nullptr;
    std::string traced_;
    Fight fight_;
};

void Player::buildTour() {
    once(
        "the splash", [this] { return open(g_.kavrostart); }, [this] { saw("splash"); });
    once(
        "the main window", [this] { return !open(g_.kavrostart) && open(g_.kavroMDI); },
        [this] { saw("main window"); });
    pause(1000);
    once(
        "the version box", [] { return true; },
        [this] {
            menu({&g_.kavroMDI->sonota, &g_.kavroMDI->kavrover});
        });
    // It has no close box: it stays in the main window, behind what comes next.
    once(
        "registering", [this] { return open(g_.kavrov); },
        [this] {
            saw("version box");
            menu({&g_.kavroMDI->GAME, &g_.kavroMDI->TOLOKU});
        });
    once(
        "the name", [this] { return open(g_.Form1); },
        [this] {
            saw("registration");
            if (click(g_.Form1->Text1)) app_.textInput("ベンチ");
        });
    once(
        "registered", [] { return true; }, [this] { click(g_.Form1->Command1); });
    once(
        "to the rocks", [this] { return !g_.Form1.loaded() && s_.PlayerName != ""; },
        [this] {
            s_.Experience = 50; // the rocks are open
            menu({&g_.kavroMDI->GAME, &g_.kavroMDI->ISOZURI, &g_.kavroMDI->IS1});
        });
    repeat("fishing", [this] { return fish(); });
    pause(1000);
    once(
        "putting the tackle away", [this] { return g_.kavro.loaded() && !app_.modalForm(); },
        [this] {
            menu({&g_.kavroMDI->GAME, &g_.kavroMDI->kavroend});
        });
    once(
        "the record sheet", [this] { return !g_.kavro.loaded() && !app_.modalForm(); },
        [this] {
            menu({&g_.kavroMDI->Vew, &g_.kavroMDI->kavroka});
        });
    once(
        "closing the record sheet", [this] { return open(g_.Form3); },
        [this] {
            saw("record sheet");
            click(g_.Form3->Command1);
        });
    once(
        "the player-file dialog", [this] { return !g_.Form3.loaded(); },
        [this] {
            menu({&g_.kavroMDI->GAME, &g_.kavroMDI->KAVOP});
        });
    once(
        "cancelling the dialog", [this] { return open(g_.KAVROOPENFILE); },
        [this] {
            saw("player-file dialog");
            click(g_.KAVROOPENFILE->Command2);
        });
    once(
        "the help viewer", [this] { return !open(g_.KAVROOPENFILE); },
        [this] {
            menu({&g_.kavroMDI->sonota, &g_.kavroMDI->MOKUJI});
        });
    pause(1000);
    once(
        "the end", [this] { return host_.helpViewerWindow() != nullptr; },
        [this] {
            saw("help viewer");
            app_.End();
        });
}

// One move of the cast cycle; true once a fish has been fought and the cooler closed.
bool Player::fish() {
    if (open(g_.KAVROESA)) {
        saw("bait chooser");
        click(g_.KAVROESA->Command7); // krill
        return false;
    }
    if (open(g_.KAVROTSUTTA)) {
        saw("catch display");
        click(g_.KAVROTSUTTA->Command1); // into the cooler
        return false;
    }
    if (open(g_.Form2)) {
        saw("cooler");
        click(g_.Form2->Command1);
        return fight_.over;
    }
    if (!g_.kavro.loaded() || app_.modalForm()) return false;
    horomoa::kavro& k = *g_.kavro;
    saw("fishing screen");
    long long stage = s_.RoundStage.whole();
    switch (stage) {
    case Stage::Idle:
        if (fight_.over) {
            // It got away: the next fight is the one measured.
            ++lost_;
            fight_ = Fight{};
        }
        biteForced_ = false;
        click(k.Picture11);
        break;
    case Stage::Sinking:
        if (k.Timer1.Interval == 0) click(k.Picture1); // on the bottom: reel the slack in
        break;
    case Stage::Waiting:
        // A bite at the next tick: a black sea bream of 55 cm, which pulls at 65.
        if (!biteForced_) app_.forceDraws({0, 14, 5});
        biteForced_ = true;
        break;
    case Stage::Bite:
        if (s_.BiteShown == 1) {
            app_.forceDraws({0}); // the strike holds
            click(k.Command5);
        }
        break;
    case Stage::Hooked:
        fightTurn(k);
        break;
    default:
        break;
    }
    return false;
}

// Holds the rod against the pull for most of the fight, then eases the fish
// (some 6 s of quick holds) and reels it in (31 turns, some 9 s).
void Player::fightTurn(horomoa::kavro& k) {
    std::int64_t now = host_.now();
    bool holding = now - fight_.from < fightMs_ - 15000;
    if (s_.PullStrength > 0) {
        // Held every third tick the pull stays put: it rises by one a tick, a hold takes three.
        if (!holding || (s_.PullStrength > 75 && now - lastFightClick_ >= 400)) {
            if (click(k.Image3)) lastFightClick_ = now;
        }
        return;
    }
    if (holding || now - lastFightClick_ < 300) return;
    app_.forceDraws({40}); // the turn keeps the fish on
    if (click(k.Picture1)) lastFightClick_ = now;
}

void Player::startFight() {
    fight_.started = true;
    fight_.from = host_.now();
    fight_.cpu = cpuSeconds();
    fight_.threads = cpuByThread();
    fight_.xCpu = cpuSecondsOf(xServer_);
    fight_.stats = host_.stats();
    fight_.pull = s_.PullStrength.num();
    fight_.fish = s_.FishSize.text() + " cm " + s_.FishName.text();
}

void Player::endFight() {
    fight_.over = true;
    fight_.to = host_.now();
    fight_.cpu = cpuSeconds() - fight_.cpu;
    for (const auto& [group, secs] : cpuByThread())
        fight_.threads[group] = secs - fight_.threads[group];
    fight_.xCpu = cpuSecondsOf(xServer_) - fight_.xCpu;
    const desktop::SdlHost::Stats& now = host_.stats();
    fight_.stats.frames = now.frames - fight_.stats.frames;
    fight_.stats.pixels = now.pixels - fight_.stats.pixels;
    fight_.stats.drawMs = now.drawMs - fight_.stats.drawMs;
    fight_.stats.presentMs = now.presentMs - fight_.stats.presentMs;
}

} // namespace

// Splash, main window, version box, registration, fishing screen, bait
// chooser, catch display, cooler, record sheet, player-file dialog, help viewer.
constexpr std::size_t EveryForm = 11;

int desktopOuting(int fightSeconds, int xServer) {
    namespace fs = std::filesystem;
    const std::string players = forms::makeTemporaryFolder("horomoa2-bench-");
    if (players.empty()) {
        std::fprintf(stderr, "horomoa2-bench: no temporary player folder\n");
        return 1;
    }
    double startRss = 0;
    int status = 0;
    {
        PlayedHost host(desktop::SdlHost::Options{.scale = 2, .playerFolder = players});
        Application app(host);
        app.setProgramFolder(executableFolder());
        host.attach(app);
        horomoa::Game game(app);
        startRss = rssMb();
        Player player(app, host, game, fightSeconds, xServer);
        host.player = [&] { return player.look(); };
        app.run(game.kavrostart);
        host.player = nullptr;

        const Fight& f = player.fight();
        std::printf("forms shown:");
        for (const std::string& s : player.shown())
            std::printf(" %s,", s.c_str());
        std::printf(" %d message boxes answered, %d fish lost\n", player.boxes(), player.lost());
        if (player.failed() || !f.over || player.shown().size() != EveryForm) {
            status = 1;
        } else {
            double secs = static_cast<double>(f.to - f.from) / 1000;
            double frames = static_cast<double>(std::max(1L, f.stats.frames));
            std::printf("fight on the rocks, %s, pulling at %.0f: %.1f s at scale %d\n",
                        f.fish.c_str(), f.pull, secs, host.scale());
            std::printf("  CPU of the game: %.2f s, %.2f %% of one core\n", f.cpu,
                        100 * f.cpu / secs);
            for (const auto& [group, cpu] : f.threads)
                std::printf("    %s: %.2f %%\n", group.c_str(), 100 * cpu / secs);
            if (xServer > 0)
                std::printf("  CPU of the X server: %.2f s, %.2f %% of one core\n", f.xCpu,
                            100 * f.xCpu / secs);
            std::printf("  frames drawn: %ld (%.1f a second), %.0f px each\n", f.stats.frames,
                        static_cast<double>(f.stats.frames) / secs,
                        static_cast<double>(f.stats.pixels) / frames);
            std::printf("  per frame: draw %.3f ms, present %.3f ms\n", f.stats.drawMs / frames,
                        f.stats.presentMs / frames);
        }
        std::printf("memory: %.1f MB resident at start-up, %.1f MB at the end, peak %.1f MB\n",
                    startRss, rssMb(), peakRssMb());
    }
    std::error_code ec;
    fs::remove_all(players, ec);
    if (status != 0) std::fprintf(stderr, "horomoa2-bench: the outing did not show every form\n");
    return status;
}

} // namespace bench
