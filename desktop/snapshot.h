#pragma once
// The screen as a desktop would show it, drawn offscreen at scale 1 with no
// display: how tests and reviewers look at the game headless.
#include <SDL.h>

#include <string>

#include "forms/application.h"

namespace desktop {

// Draws every window at its place, the message box in front, onto a surface
// of any size and pixel format.
void renderScreen(forms::Application& app, SDL_Surface* target);
// Writes the screen (the host's screen size in pixels) as a BMP file.
bool snapshot(forms::Application& app, const std::string& bmpPath);

} // namespace desktop
