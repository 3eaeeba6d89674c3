#pragma once
// An outing for the cast-cycle suites: a player with every place open, the
// companions quiet (their remarks would change the newest row and take
// draws), and script steps for the cast, the sinking and the reel.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fishing/KAVROESA.h"
#include "game_play.h"

// The bait chooser's buttons, in the order of the design's two columns.
struct BaitButton {
    const char* name;
    const char* bait;
    int left, top, tabIndex;
};

inline const BaitButton BaitButtons[] = {
    {"Command1", "ｱｵｲｿﾒ", 120, 120, 0},     {"Command9", "ｲﾜｲｿﾒ", 120, 600, 8},
    {"Command3", "ｴﾗｺ", 120, 1080, 2},      {"Command2", "川ｴﾋﾞ", 120, 1560, 1},
    {"Command7", "ｵｷｱﾐ", 120, 2040, 6},     {"Command6", "ｻﾅｷﾞ", 120, 2520, 5},
    {"Command5", "ﾌﾅﾑｼ", 1680, 120, 4},     {"Command4", "ﾏｶﾞﾆ", 1680, 600, 3},
    {"Command12", "ﾄﾞｼﾞｮｳ", 1680, 1080, 9}, {"Command8", "ｲﾜｼ", 1680, 1560, 7},
    {"Command13", "ﾂﾌﾞ貝", 1680, 2040, 10}, {"Command14", "ｻｻﾞｴ", 1680, 2520, 11},
};

inline std::string ButtonFor(const std::string& bait) {
    for (const BaitButton& b : BaitButtons)
        if (bait == b.bait) return b.name;
    throw std::invalid_argument("no bait button for " + bait);
}

// The six places: the menu path, the place code and the time the rig sinks.
struct Place {
    const char* path;
    const char* code;
    int sinkTime;
};

inline const Place Places[] = {
    {"kavro_LOAD TS1", "1", 4000}, {"kavro_LOAD TS2", "5", 4000}, {"ISOZURI IS1", "2", 5000},
    {"ISOZURI IS2", "6", 5000},    {"OKIZURI", "4", 7000},        {"IRE", "3", 5000},
};

inline const Place& PlaceOf(const std::string& code) {
    for (const Place& p : Places)
        if (code == p.code) return p;
    throw std::invalid_argument("no place " + code);
}

struct CastPlay : Play {
    const Place& place;
    // The outing clock is stopped, so that the bite wait moves only by what a
    // test does.
    explicit CastPlay(const std::string& code = "1")
        : Play(ExperiencedPlayer + "menu KAVROOPTION KAVKAIWA KAINO\n"), place(PlaceOf(code)) {
        script(std::string("menu GAME ") + place.path + "\nset kavro.Timer3.Interval = 0\n");
    }
    horomoa::KAVROESA& esa() { return *g.KAVROESA; }
    CastPlay& script(const std::string& text) {
        Play::script(text);
        return *this;
    }

    // Asks for a bait, takes it, and the rig goes in.
    CastPlay& cast(const std::string& bait) {
        script("click kavro.Picture11\nclick KAVROESA." + ButtonFor(bait) + "\n");
        return *this;
    }
    // The rig reaches the bottom and the reel turns once by itself.
    CastPlay& sink() {
        script("advance " + std::to_string(place.sinkTime) + "\n");
        return *this;
    }
    CastPlay& turns(int n) {
        for (int i = 0; i < n; ++i)
            script("click kavro.Picture1\n");
        return *this;
    }
    // From the cast to the tight line: nine turns at the first cast of an
    // outing, eight at a later one.
    CastPlay& toWaiting(const std::string& bait, bool firstCast = true) {
        return cast(bait).sink().turns(firstCast ? 9 : 8);
    }
    // Up to the bite timer's next tick, which takes these draws first.
    CastPlay& tick(std::vector<long long> draws = {}) {
        step([this, draws] {
            h.app.forceDraws(draws);
            h.host.advance(k().Timer2.Interval.ms());
        });
        return *this;
    }
    // A test's own step, in the queue's order.
    CastPlay& then(std::function<void()> fn) {
        step(std::move(fn));
        return *this;
    }
};
