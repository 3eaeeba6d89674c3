#pragma once
// The random player behind horomoa2-soak.
#include <cstdint>
#include <ostream>
#include <string>

namespace soak {

struct Options {
    int outings = 10;
    std::uint64_t seed = 1;
    std::string script; // where a breaching run is written
    std::string folder; // the program folder
    bool progress = true;
    bool record = false; // write the run as a script even without a breach
};

struct Summary {
    long long inputs = 0, refused = 0, gameMs = 0;
    long rssAt10 = 0; // peak memory (MB) once ten outings are done
    int outings = 0, evaluations = 0, saves = 0, loads = 0, kept = 0, breaches = 0;
    std::string breach;
};

// Plays until `outings` outings have been put away or an invariant breaks.
Summary run(const Options& o, std::ostream& progress);

} // namespace soak
