#include "app/soak_player.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "fishing/kavro.h"
#include "forms/headless/headless_host.h"
#include "forms/headless/script.h"
#include "forms/lists.h"
#include "records/player_file.h"
#include "shell/game.h"

namespace soak {

namespace {

long peakRssMB() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024;
}

using forms::Control;
using forms::ControlKind;
using forms::FormBase;
using forms::MenuItem;

// Names a player might type; some full-width, one too long for the box.
const char* const Names[] = {
    "TARO", "はなこ", "ﾂﾘｷﾁ", "釣り人", "A", "ＡＢＣ", "ｶﾂｵ一本釣り名人の会"};

// Forms that may stay loaded between outings.
const std::set<std::string> ShellForms = {"kavroMDI", "kavrov", "Form1", "KAVROOPENFILE", "Form3"};

struct Choice {
    double weight;
    std::string line;
};

class Player {
  public:
    Player(const Options& o, std::ostream& progress)
        : o_(o), progress_(progress), app_(host_), game_(app_),
          script_(app_, host_, game_.state, sink_), rng_(o.seed), out_(o.script) {
        app_.setProgramFolder(o.folder);
        // A run that ends inside a modal loop simply ends.
        host_.ranOut = [](int) {};
    }

    Summary play() {
        started_ = std::chrono::steady_clock::now();
        host_.push(forms::HeadlessHost::Step{"", 0, [this] { step(); }});
        try {
            script_.run(game_.startupForm());
        } catch (const std::exception& e) {
            breach(std::string("an exception left the game: ") + e.what());
        }
        if (!sum_.breaches && !threw()) check();
        sum_.gameMs = host_.now();
        if (sum_.breaches || o_.record) {
            writeScript();
        } else {
            out_.close();
            std::remove(o_.script.c_str());
        }
        return sum_;
    }

  private:
    // One input: check what the last one left, then choose and make the next.
    void step() {
        if (sum_.breaches || sum_.outings >= o_.outings) return;
        // The main window is up once the first two lines have run.
        if (count_ == 2) baseline();
        if (count_ > 0) {
            if (threw()) return;
            check();
            if (sum_.breaches) return;
        }
        // The next step is queued first: this input may open a modal loop,
        // which reads its input from the queue.
        host_.push(forms::HeadlessHost::Step{"", 0, [this] { step(); }});
        // The splash gives way to the main window, then the stream is fixed.
        if (count_ == 0) {
            execute("advance 4100");
        } else if (count_ == 1) {
            execute("seed " + std::to_string(o_.seed));
        } else {
            execute(choose());
        }
    }

    // The runner reports what the game threw as a failed line, whether it
    // came from the input itself or from a timer after it.
    bool threw() {
        std::string out = sink_.str();
        if (out.find("it threw: ") == std::string::npos) return false;
        breach("an exception left the game: " + out);
        return true;
    }

    bool registering() const { return game_.Form1.loaded() && game_.Form1.instance()->Visible; }

    bool dialogOpen() const {
        return game_.KAVROOPENFILE.loaded() && game_.KAVROOPENFILE.instance()->Visible;
    }

    void execute(const std::string& line) {
        if (threw()) return;
        dialogBefore_ = dialogOpen();
        registeringBefore_ = registering();
        loadingBefore_ = dialogBefore_ && game_.state.FileDialogMode != 2;
        int before = script_.failed();
        last_ = line;
        ++sum_.inputs;
        // Recorded before it runs: a modal loop it opens plays the next inputs.
        std::size_t at = count_++;
        pending_.push_back({line, false});
        script_.execute(line, static_cast<int>(at) + 1);
        Pending& mine = pending_[at - written_];
        if (script_.failed() != before && !threw()) {
            ++sum_.refused;
            mine.line = "refused " + line;
            // A refusal that is not the menu's own gating means the choice
            // was wrong about what a player could do: say so.
            if (line.rfind("menu ", 0) != 0) breach("input refused: " + sink_.str());
        }
        mine.done = true;
        flush(false);
        sink_.str("");
    }

    double uniform() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
    long long between(long long lo, long long hi) {
        return lo + static_cast<long long>(uniform() * static_cast<double>(hi - lo + 1));
    }

    std::string choose() {
        std::vector<Choice> c;
        if (app_.messageBox()) {
            c.push_back({8, "ok"});
            addAdvance(c, 1);
        } else {
            addClicks(c);
            addMenus(c);
            addAdvance(c, 6);
            if (app_.focused() && !app_.blocked(&app_.focused()->form())) {
                c.push_back({0.5, "key Space"});
                c.push_back({0.3, "key Enter"});
            }
        }
        double total = 0;
        for (auto& x : c)
            total += x.weight;
        double r = uniform() * total;
        for (auto& x : c) {
            if (r < x.weight) return x.line;
            r -= x.weight;
        }
        return c.back().line;
    }

    void addAdvance(std::vector<Choice>& c, double weight) {
        double r = uniform();
        long long ms = r < 0.4   ? between(1, 400)
                       : r < 0.8 ? between(400, 3000)
                                 : between(3000, 16000);
        c.push_back({weight, "advance " + std::to_string(ms)});
    }

    // How much a player wants this control now; the fishing buttons matter
    // most at their own stage, or an outing would rarely see a fish.
    double clickWeight(const FormBase& f, const Control& k) const {
        const auto& s = game_.state;
        long long stage = s.RoundStage.num();
        if (f.Name == "kavro") {
            if (k.Name == "Command5") return stage == 4 ? 30 : 1;
            if (k.Name == "Picture1") return stage == 2 || stage == 5 ? 20 : 1.5;
            if (k.Name == "Image3") return 12;
            if (k.Name == "Picture11") return stage == 0 ? 6 : 0.5;
            if (k.Name == "Image1") return 0.2;
            if (k.kind() == ControlKind::TextBox) return 0.1;
            return 1;
        }
        if (f.Name == "KAVROESA") return 1;
        // An evaluated outing is worth saving more often than not.
        if (f.Name == "KAVROOPENFILE" && s.FileDialogMode == 2)
            return k.Name == "Command1" ? 8 : k.Name == "Command2" ? 1.5 : 1;
        if (k.kind() == ControlKind::CommandButton) return 4;
        if (k.kind() == ControlKind::Label) return 0.1;
        return 1;
    }

    void addClicks(std::vector<Choice>& c) {
        for (FormBase* f : app_.zOrder()) {
            if (!f->Visible || app_.blocked(f)) continue;
            for (Control* k : f->controls()) {
                if (!k->takesMouse() || !k->Enabled) continue;
                forms::Point o = f->absoluteOrigin(*k);
                forms::Point p{o.x + k->Width / 2, o.y + k->Height / 2};
                if (!app_.whyUnreachable(*k, p).empty()) continue;
                std::string target = f->Name + "." + k->Name;
                if (f->Name == "KAVROOPENFILE" && !savesStayHome(*f, *k)) continue;
                if (auto* list = dynamic_cast<forms::ListBase*>(k)) {
                    addListItems(c, target, *list);
                    continue;
                }
                if (k->kind() == ControlKind::TextBox) {
                    const char* name = Names[between(0, std::size(Names) - 1)];
                    c.push_back({f->Name == "kavro" ? 0.1 : 3, "type " + target + " " + name});
                }
                c.push_back({clickWeight(*f, *k), "click " + target});
            }
        }
    }

    // The player may walk the whole disk in the dialog, but writes only into
    // the run's own player folder.
    bool savesStayHome(const FormBase& f, const Control& k) const {
        if (game_.state.FileDialogMode != 2) return true;
        if (k.Name != "Command1" && k.Name != "File1") return true;
        std::error_code ec;
        auto at = std::filesystem::weakly_canonical(f.control("File1")->property("Path"), ec);
        return !ec && at.string() == playerFolder();
    }

    std::string playerFolder() const {
        std::error_code ec;
        return std::filesystem::weakly_canonical(host_.playerFolder, ec).string();
    }

    // One item of a list, chosen or opened; files and folders are what a
    // player in the file dialog clicks most.
    void addListItems(std::vector<Choice>& c, const std::string& target, forms::ListBase& list) {
        if (list.endIndex() <= list.firstIndex()) return;
        // Other places and folders change under a run: it keeps to the player
        // folder, so that one seed plays one game.
        if (list.kind() == ControlKind::DriveListBox) return;
        int i = static_cast<int>(between(list.firstIndex(), list.endIndex() - 1));
        if (list.kind() == ControlKind::DirListBox &&
            list.itemText(i).rfind(playerFolder(), 0) != 0)
            return;
        std::string item = " #" + std::to_string(i);
        c.push_back({3, "select " + target + item});
        if (list.kind() != ControlKind::DriveListBox) c.push_back({1, "dblclick " + target + item});
    }

    // How much a player wants a menu item now.
    double menuWeight(const MenuItem& m) const {
        const auto& s = game_.state;
        bool outing = !s.SpotCode.text().empty();
        const std::string& n = m.Name;
        if (n == "TS1" || n == "TS2" || n == "IS1" || n == "IS2" || n == "OKIZURI" || n == "IRE")
            return outing ? 0.05 : 2;
        if (n == "kavroend") return s.TackleAway == 1 ? 8 : outing ? 0.03 : 0.2;
        if (n == "TOLOKU") return s.PlayerName.text().empty() ? 4 : 0.1;
        if (n == "KAVOP") return outing ? 0.05 : 0.6;
        return 0.15;
    }

    // The File menu gates its items when it opens: an item it greyed last
    // time is seldom worth a try.
    double menuWeightNow(const MenuItem& m) const {
        return m.Enabled ? menuWeight(m) : 0.1 * menuWeight(m);
    }

    void addMenus(std::vector<Choice>& c) {
        if (app_.blocked(nullptr)) return;
        FormBase* mdi = app_.mdiParent();
        if (!mdi) return;
        for (MenuItem* top : mdi->menus())
            addMenuItems(c, *top, top->Name);
    }

    void addMenuItems(std::vector<Choice>& c, MenuItem& m, const std::string& path) {
        if (!m.Visible) return;
        if (m.isSubmenu()) {
            for (MenuItem* i : m.items())
                addMenuItems(c, *i, path + " " + i->Name);
            return;
        }
        // Leaving the game or the main window ends the run, not an outing.
        if (m.isSeparator() || m.Name == "kave" || !m.parent()) return;
        c.push_back({menuWeightNow(m), "menu " + path});
    }

    // --- Invariants ------------------------------------------------------------------

    void baseline() {
        totalScore_ = game_.state.TotalScore.num();
        experience_ = game_.state.Experience.num();
        timers_ = app_.runningTimers();
    }

    void breach(const std::string& what) {
        if (sum_.breaches++) return;
        sum_.breach = what;
        app_.stop();
    }

    void check() {
        const auto& s = game_.state;
        if (s.CatchCount.num() > 5 || s.CatchCount.num() < 0)
            return breach("CatchCount is " + s.CatchCount.text());
        long long stage = s.RoundStage.num();
        if (stage < 0 || stage > 5) return breach("RoundStage is " + s.RoundStage.text());

        if (game_.kavro.loaded()) {
            horomoa::kavro& k = *game_.kavro;
            forms::Value left = s.TimeLimit - s.ClockTicks;
            if (k.Text1.Text.text() != left.text())
                return breach("Text1 shows " + k.Text1.Text.text() + ", the time left is " +
                              left.text());
            if (left.num() < 0) return breach("the time left is " + left.text());
            std::array<forms::TextBox*, 7> rows = {&k.Text4, &k.Text5, &k.Text6, &k.Text7,
                                                   &k.Text8, &k.Text9, &k.Text10};
            for (int i = 0; i < 7; ++i)
                if (rows[i]->Text.text() != k.Panel.MsgText(i).text())
                    return breach("message row " + std::to_string(i) + " shows \"" +
                                  rows[i]->Text.text() + "\", the panel holds \"" +
                                  k.Panel.MsgText(i).text() + "\"");
        }
        if (game_.KAVROESA.loaded() && game_.KAVROESA.instance()->Visible && stage != 0)
            return breach("the bait chooser is open in stage " + s.RoundStage.text());

        // A new registration or a loaded file brings a record of its own.
        // Whatever closes the dialog in load mode may have loaded (Enter on
        // its button too); the cancel button never does.
        bool closed = loadingBefore_ && !dialogOpen();
        if (closed && !app_.messageBox() && last_ != "click KAVROOPENFILE.Command2") ++sum_.loads;
        bool registered = registeringBefore_ && !registering();
        bool newRecord = closed || registered;
        double total = s.TotalScore.num(), exp = s.Experience.num();
        if (newRecord) {
            totalScore_ = total;
            experience_ = exp;
        } else {
            if (total < totalScore_ || exp < experience_)
                return breach("TotalScore or Experience went down");
            if (total > totalScore_ || exp > experience_) {
                ++sum_.evaluations;
                if (++rises_ > 1) return breach("a second evaluation in one outing");
                totalScore_ = total;
                experience_ = exp;
            }
        }
        // Any input while the dialog is open may save (Enter on its button too).
        if (dialogBefore_) {
            checkSaves();
            if (sum_.breaches) return;
        }
        if (s.FishKept.num() > kept_) ++sum_.kept;
        kept_ = s.FishKept.num();

        bool outing = !s.SpotCode.text().empty();
        if (outing && !inOuting_) rises_ = 0;
        if (!outing && inOuting_) putAway();
        inOuting_ = outing;
    }

    // A file the dialog wrote must read back as the record the game holds.
    void checkSaves() {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(host_.playerFolder, ec)) {
            if (!e.is_regular_file(ec)) continue;
            auto stamp = std::make_pair(e.last_write_time(ec), e.file_size(ec));
            auto& known = files_[e.path().string()];
            if (known == stamp) continue;
            known = stamp;
            ++sum_.saves;
            horomoa::FileOps ops;
            horomoa::PlayerRecord file, now;
            if (!horomoa::ReadPlayerFile(ops, e.path().string(), file))
                return breach("the saved file " + e.path().string() + " does not load");
            now.Fill(game_.state, game_.state.HighScore);
            auto [ours, theirs] = std::mismatch(
                now.bytes.begin(), now.bytes.begin() + now.FieldsLength, file.bytes.begin());
            if (ours != now.bytes.begin() + now.FieldsLength)
                return breach("the saved file " + e.path().string() +
                              " does not hold the record the game has: byte " +
                              std::to_string(ours - now.bytes.begin()) + " is " +
                              std::to_string(*theirs) + ", the game's " + std::to_string(*ours));
        }
    }

    void putAway() {
        ++sum_.outings;
        if (sum_.outings == 10) sum_.rssAt10 = peakRssMB();
        // What the host noted of sounds and music is for scripts to check;
        // here it would only grow.
        host_.records = {};
        host_.checked = {};
        for (forms::FormSlot* slot : app_.slots())
            if (slot->loaded() && !ShellForms.count(slot->name()))
                return breach("the form " + slot->name() + " is still loaded after the put-away");
        if (app_.runningTimers() != timers_)
            return breach(std::to_string(app_.runningTimers()) +
                          " timers run after the put-away, " + std::to_string(timers_) +
                          " at the start");
        if (o_.progress && (sum_.outings % 10 == 0 || sum_.outings == o_.outings)) {
            double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
            progress_ << "\r" << sum_.outings << "/" << o_.outings << " outings, "
                      << static_cast<long long>(secs > 0 ? sum_.inputs / secs : 0) << " inputs/s"
                      << (sum_.outings == o_.outings ? "\n" : "") << std::flush;
        }
    }

    // Lines go to the file once they and every line before them have run,
    // so that a long run keeps no more than its open loops in memory.
    void flush(bool all) {
        while (!pending_.empty() && (all || pending_.front().done)) {
            out_ << pending_.front().line << "\n";
            pending_.pop_front();
            ++written_;
        }
    }

    void writeScript() {
        flush(true);
        if (sum_.breaches) {
            out_ << "# horomoa2-soak --seed " << o_.seed << ": breach after input " << sum_.inputs
                 << "\n# " << sum_.breach << "\n";
            return;
        }
        // Where the run ended, so that a replay shows it went the same way.
        const auto& s = game_.state;
        const std::pair<const char*, const forms::Value*> ends[] = {
            {"SpotCode", &s.SpotCode},     {"ClockTicks", &s.ClockTicks},
            {"RoundStage", &s.RoundStage}, {"TotalScore", &s.TotalScore},
            {"Experience", &s.Experience}, {"Hits", &s.Hits},
            {"FishCaught", &s.FishCaught}, {"FishKept", &s.FishKept},
            {"LostFish", &s.LostFish},     {"BaitStolen", &s.BaitStolen},
            {"CatchCount", &s.CatchCount}, {"PlayerName", &s.PlayerName}};
        for (auto& [name, v] : ends)
            out_ << "expect state." << name << " = " << v->text() << "\n";
    }

    const Options& o_;
    std::ostream& progress_;
    forms::HeadlessHost host_;
    forms::Application app_;
    horomoa::Game game_;
    std::ostringstream sink_;
    forms::Script script_;
    std::mt19937_64 rng_;
    struct Pending {
        std::string line;
        bool done;
    };
    std::ofstream out_;
    std::deque<Pending> pending_;
    std::size_t count_ = 0, written_ = 0;
    std::string last_;
    Summary sum_;
    std::chrono::steady_clock::time_point started_;

    double totalScore_ = 0, experience_ = 0, kept_ = 0;
    bool dialogBefore_ = false, loadingBefore_ = false, registeringBefore_ = false;
    std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>> files_;
    int rises_ = 0;
    bool inOuting_ = false;
    std::size_t timers_ = 0;
};

} // namespace

Summary run(const Options& o, std::ostream& progress) {
    Player p(o, progress);
    return p.play();
}

} // namespace soak
