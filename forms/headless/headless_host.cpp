/*
 * Runs a form application without a screen, from a queue of steps and a simulated millisecond
 * clock. Each pump moves the clock towards a pending advance, runs one step, or ends the loop when
 * no steps remain. Date, time and music playback follow that same clock.
 */
#include "forms/headless/headless_host.h"

#include <chrono>

#include "forms/run_file.h"

namespace forms {

namespace {

long long toEpoch(const DateTime& d) {
    using namespace std::chrono;
    sys_days day = year{d.year} / month{static_cast<unsigned>(d.month)} /
                   std::chrono::day{static_cast<unsigned>(d.day)};
    return day.time_since_epoch().count() * 86400LL + d.hour * 3600LL + d.minute * 60LL + d.second;
}

DateTime fromEpoch(long long s) {
    using namespace std::chrono;
    // Rounds down for times before 1970 too: -1 gives day -1 and rest 86399, which is 23:59:59 on
    // 31 December 1969.
    long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    long long rest = s - days * 86400;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    return DateTime{static_cast<int>(ymd.year()),          static_cast<int>(unsigned(ymd.month())),
                    static_cast<int>(unsigned(ymd.day())), static_cast<int>(rest / 3600),
                    static_cast<int>(rest / 60 % 60),      static_cast<int>(rest % 60)};
}

} // namespace

void HeadlessHost::setDateTime(const DateTime& d) {
    // Stores the date less the time already run: at clock 5000, epoch second 90000 is kept as
    // 89995.
    epochSeconds_ = toEpoch(d) - clock_ / 1000;
}

DateTime HeadlessHost::currentDateTime() {
    return fromEpoch(epochSeconds_ + clock_ / 1000);
}

void HeadlessHost::runNextStep() {
    if (steps_.empty()) return;
    // The step leaves the queue before it runs, so a nested pump goes on with the next one.
    Step s = std::move(steps_.front());
    steps_.pop_front();
    lastLine_ = s.lineNo ? s.lineNo : lastLine_;
    if (s.run)
        s.run();
    else if (execute)
        execute(s);
}

void HeadlessHost::pump(Application& app, std::optional<std::int64_t> until) {
    if (advanceTo_) {
        if (clock_ < *advanceTo_) {
            // Move to the next timer or the end of the advance, whichever comes first;
            // the loop then fires what is due before the next line is read.
            if (until && *until <= clock_) return; // something is due now
            // From 1000 towards 5000 with a timer due at 3000, the clock stops at 3000 first.
            clock_ = until ? std::min(*until, *advanceTo_) : *advanceTo_;
            return;
        }
        advanceTo_.reset();
    }
    if (steps_.empty()) {
        // Running dry in the outermost loop is a normal stop; in a deeper one, ranOut is told the
        // last line before End.
        if (app.loopDepth() <= 1) {
            app.stop();
            return;
        }
        if (ranOut) ranOut(lastLine_);
        app.End();
    }
    runNextStep();
}

bool HeadlessHost::musicOpen(const std::string& path) {
    try {
        // The contents are dropped; only whether the file can be read matters.
        readRunFile(path, FileKind::Music);
        musicLoaded_ = true;
    } catch (const FileError&) {
        musicLoaded_ = false;
    }
    musicEndsAt_.reset();
    return musicLoaded_;
}

void HeadlessHost::musicPlay() {
    if (musicLoaded_) musicEndsAt_ = clock_ + musicLength;
}

bool HeadlessHost::musicPlaying() {
    return musicLoaded_ && musicEndsAt_ && clock_ < *musicEndsAt_;
}

std::vector<Place> HeadlessHost::places() {
    std::vector<Place> out;
    if (!playerFolder.empty()) out.push_back({"ﾌﾟﾚｲﾔｰ", canonicalOrSame(playerFolder)});
    for (const Place& m : media)
        out.push_back({m.label, canonicalOrSame(m.folder)});
    out.push_back({"ﾙｰﾄ", "/"});
    return out;
}

void HeadlessHost::musicClose() {
    musicLoaded_ = false;
    musicEndsAt_.reset();
}

} // namespace forms
