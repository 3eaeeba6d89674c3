#pragma once
// What the forms runtime needs of the machine it runs on: time, input,
// drawing, sound, music, clipboard and help. The desktop host implements it
// on SDL2; the headless host on a virtual clock with scripted input.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/places.h"
#include "forms/types.h"

namespace forms {

class Application;
class FormBase;
struct MessageBox;

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Host {
  public:
    virtual ~Host() = default;

    // Milliseconds on a clock that never goes back.
    virtual std::int64_t now() = 0;
    virtual DateTime currentDateTime() = 0;

    // Waits for input and delivers it to the application (through its input
    // calls), returning after a batch of input or once the clock reaches
    // `until` (when given). Loops of the runtime call this, then fire timers.
    virtual void pump(Application& app, std::optional<std::int64_t> until) = 0;

    // The screen in twips, as the game centres its windows on it.
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;
    virtual Color systemColor(SystemColor c) { return resolve(Color::sys(c)); }

    // Something on screen may have changed.
    virtual void invalidate() {}
    // Notices, for hosts that record what the game did.
    virtual void messageBoxShown(const MessageBox&) {}
    virtual void musicCommandSent(std::string_view) {}

    // Plays a WAV file asynchronously; a new effect stops the one playing;
    // a missing or unplayable file plays nothing.
    virtual void playSound(const std::string& path) = 0;

    // The one music device.
    virtual bool musicOpen(const std::string& path) = 0; // false when it cannot be opened
    virtual void musicPlay() = 0;                        // from the start, once
    virtual bool musicPlaying() = 0;
    virtual void musicClose() = 0;

    virtual void setClipboardText(const std::string& text) = 0;
    // Opens a help file at its contents page.
    virtual void showHelp(const std::string& path) = 0;

    // A timer's handler threw. True when the host has reported it and the
    // program goes on (the script runner does); false lets it through.
    virtual bool handlerFailed(const std::exception& e) {
        (void)e;
        return false;
    }

    // The places the drive list offers, the player folder first.
    virtual std::vector<Place> places() { return {{"ﾙｰﾄ", "/"}}; }
};

} // namespace forms
