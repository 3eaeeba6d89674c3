#pragma once
// SDL's dummy video driver for the desktop suites: windows with surfaces, and
// no display needed. The driver the environment named comes back afterwards.
#include <cstdlib>
#include <optional>
#include <string>

struct DummyVideo {
    std::optional<std::string> saved;
    DummyVideo() {
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) saved = v;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyVideo() {
        if (saved)
            setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    DummyVideo(const DummyVideo&) = delete;
    DummyVideo& operator=(const DummyVideo&) = delete;
};
