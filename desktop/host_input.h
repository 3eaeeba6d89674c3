#pragma once
// Small pieces the desktop host's input handling shares between its files.
#include <SDL.h>

#include "forms/application.h"

namespace desktop {

// The access letter a key stands for, or 0.
inline char letterOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<char>(k);
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<char>(k);
    return 0;
}

// Runs an input call; false when the runtime refused it (a player could not have done it).
template <class Fn> bool offer(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const forms::InputRefused&) {
        return false;
    }
}

} // namespace desktop
