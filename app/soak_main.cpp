// horomoa2-soak: a random player. It drives the game on the headless host
// through the script runner's own input lines, chooses among what a player
// could do at each moment, and checks the game's invariants after every
// input. At the first breach it writes the whole run as a script that
// reproduces it.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/soak_player.h"
#include "forms/headless/runner.h"

namespace {

void usage(const char* argv0) {
    std::cerr << "usage: " << argv0
              << " [--outings N] [--seed S] [--script FILE] [--folder DIR] [--record] [--quiet]\n";
}

// Accepts digits only, so a sign, a space or an empty string is refused and `out` stays as it was.
// The largest number of 19 digits still fits in 64 bits, so `stoull` cannot overflow.
bool wholeNumber(const std::string& s, unsigned long long& out) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoull(s);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    soak::Options o;
    o.folder = forms::executableFolder();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves `i` past it. At the end of the line it gives an
        // empty string, which `wholeNumber` refuses.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        unsigned long long n = 0;
        // `next` runs only once the name has matched. A refused value, such as `--outings 0`,
        // matches none of the later names either and ends in the usage text.
        if (a == "--outings" && wholeNumber(next(), n) && n > 0)
            o.outings = static_cast<int>(std::min<unsigned long long>(n, 1000000));
        else if (a == "--seed" && wholeNumber(next(), n))
            o.seed = n;
        else if (a == "--script")
            o.script = next();
        else if (a == "--folder")
            o.folder = next();
        else if (a == "--record")
            o.record = true;
        else if (a == "--quiet")
            o.progress = false;
        else {
            usage(argv[0]);
            return 2;
        }
    }
    // Done after the loop because the default name needs the final seed: seed 7 gives
    // `soak-7.script`.
    if (o.script.empty()) o.script = "soak-" + std::to_string(o.seed) + ".script";
    std::error_code ec;
    // With an error code this call does not throw; a folder that cannot be examined counts as
    // absent.
    if (!std::filesystem::is_directory(o.folder, ec)) {
        std::cerr << argv[0] << ": no program folder " << o.folder << "\n";
        return 2;
    }

    auto start = std::chrono::steady_clock::now();
    // Progress goes to the error stream, which keeps standard output for the summary.
    soak::Summary s = soak::run(o, std::cerr);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage ru{};
    // The peak covers the whole process; Linux gives it in kilobytes, hence the division below.
    getrusage(RUSAGE_SELF, &ru);

    std::cout << "seed " << o.seed << ": " << s.outings << " outings, " << s.inputs << " inputs ("
              << s.refused << " refused), " << s.evaluations << " evaluations, " << s.saves
              << " saves, " << s.loads << " loads, " << s.kept << " fish kept, " << s.breaches
              << " breaches\n";
    std::cout << "time " << secs << " s, " << (secs > 0 ? s.inputs / secs : 0.0)
              << " inputs/s, game time " << s.gameMs / 1000 << " s, peak RSS "
              << ru.ru_maxrss / 1024 << " MB";
    // Set at the tenth put-away, so a shorter run leaves it zero and prints nothing. Set against
    // the final peak, it shows whether memory kept growing.
    if (s.rssAt10) std::cout << " (" << s.rssAt10 << " MB after 10 outings)";
    std::cout << "\n";
    // `soak::run` has already written the script by now. Exit status 1 means a breach, 2 a bad
    // command line or folder.
    if (s.breaches) {
        std::cout << "BREACH after input " << s.inputs << ": " << s.breach << "\n"
                  << "the run is written to " << o.script << "\n";
        return 1;
    }
    return 0;
}
