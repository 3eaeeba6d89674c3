#pragma once
// A host without a screen: a virtual clock that only the script moves,
// scripted input, and a record of every message box, sound, music command,
// clipboard text and help request, in order.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/host.h"

namespace forms {

class HeadlessHost : public Host {
  public:
    // One step of input: a script line, or a test's own code.
    struct Step {
        std::string line;
        int lineNo = 0;
        std::function<void()> run;
    };
    // Runs a script line; set by the script interpreter.
    std::function<void(const Step&)> execute;
    // Told when the script runs out while a nested loop still waits for input.
    std::function<void(int lastLine)> ranOut;
    // Told when a timer's handler throws; the program goes on.
    std::function<void(int lastLine, const std::string& why)> failed;
    int lastLine() const { return lastLine_; }

    void push(Step s) { steps_.push_back(std::move(s)); }
    void push(std::function<void()> fn) { steps_.push_back(Step{"", 0, std::move(fn)}); }
    bool hasSteps() const { return !steps_.empty(); }
    // Runs the next step outside any loop (after the program has ended).
    void runNextStep();

    // Lets `ms` of virtual time pass; loops fire the timers due meanwhile.
    void advance(std::int64_t ms) { advanceTo_ = clock_ + ms; }
    void setDateTime(const DateTime& d);
    // The music playing now reaches its end.
    void endMusic() { musicEndsAt_ = clock_; }
    std::int64_t musicLength = 30000;

    // What the game asked for, oldest first.
    struct Records {
        std::vector<MessageBox> boxes;
        std::vector<std::string> sounds;
        std::vector<std::string> music;
        std::vector<std::string> clipboard;
        std::vector<std::string> help;
    } records;
    // How many of each kind a script has checked already.
    struct Checked {
        std::size_t sounds = 0, music = 0, clipboard = 0, help = 0;
    } checked;

    std::int64_t now() override { return clock_; }
    DateTime currentDateTime() override;
    void pump(Application& app, std::optional<std::int64_t> until) override;
    int screenWidth() override { return 1024 * TwipsPerPixel; }
    int screenHeight() override { return 768 * TwipsPerPixel; }
    void messageBoxShown(const MessageBox& box) override { records.boxes.push_back(box); }
    void musicCommandSent(std::string_view c) override { records.music.emplace_back(c); }
    void playSound(const std::string& path) override { records.sounds.push_back(path); }
    bool musicOpen(const std::string& path) override;
    void musicPlay() override;
    bool musicPlaying() override;
    void musicClose() override;
    void setClipboardText(const std::string& text) override { records.clipboard.push_back(text); }
    void showHelp(const std::string& path) override { records.help.push_back(path); }
    bool handlerFailed(const std::exception& e) override {
        if (!failed) return false;
        failed(lastLine_, e.what());
        return true;
    }

    // The player folder (no player place while empty) and media added by scripts;
    // the root comes last.
    std::string playerFolder;
    std::vector<Place> media;
    std::vector<Place> places() override;

  private:
    std::int64_t clock_ = 0;
    std::optional<std::int64_t> advanceTo_;
    std::deque<Step> steps_;
    int lastLine_ = 0;
    long long epochSeconds_ = 0; // the date and time at clock 0
    bool musicLoaded_ = false;
    std::optional<std::int64_t> musicEndsAt_;
};

} // namespace forms
