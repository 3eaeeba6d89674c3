#pragma once
// Form icons for the window manager. A window manager takes an icon of a few
// dozen pixels, and X refuses one whose pixels overflow the property that
// carries them, so every icon is cut down to IconSide first.
#include <SDL.h>

#include "forms/picture.h"

namespace desktop {

inline constexpr int IconSide = 32;

// The picture at most IconSide on each side, by nearest neighbour; a smaller
// picture keeps its own size.
forms::Bitmap iconBitmap(const forms::Bitmap& picture);

// The icon as a surface for SDL_SetWindowIcon; the caller frees it. Null
// when SDL cannot make one.
SDL_Surface* iconSurface(const forms::Bitmap& picture);

} // namespace desktop
