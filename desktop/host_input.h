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

// The caret blinks at this pace, in milliseconds.
constexpr int blinkMs = 530;

inline forms::TextBox* focusedTextBox(const forms::Application& app) {
    forms::Control* c = app.focused();
    return c && c->kind() == forms::ControlKind::TextBox ? static_cast<forms::TextBox*>(c)
                                                         : nullptr;
}

} // namespace desktop
