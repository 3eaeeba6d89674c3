/*
 * Shrinks a picture to icon size by sampling one source pixel for each icon pixel, then copies the
 * result into a new SDL surface. Width and height are limited separately, so a 64 by 16 picture
 * becomes 32 by 16.
 */
#include "desktop/icon.h"

#include <algorithm>
#include <cstddef>

namespace desktop {

forms::Bitmap iconBitmap(const forms::Bitmap& picture) {
    forms::Bitmap icon;
    icon.width = std::min(picture.width, IconSide);
    icon.height = std::min(picture.height, IconSide);
    icon.pixels.resize(static_cast<std::size_t>(icon.width) *
                       static_cast<std::size_t>(icon.height));
    for (int y = 0; y < icon.height; ++y) {
        // The wider type keeps the product from overflowing. For a picture 100 high, row 31 reads
        // source row 3100 / 32 = 96, always below the height.
        const int sy = static_cast<int>(static_cast<long long>(y) * picture.height / icon.height);
        for (int x = 0; x < icon.width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * picture.width / icon.width);
            icon.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.width) +
                        static_cast<std::size_t>(x)] = picture.at(sx, sy);
        }
    }
    return icon;
}

SDL_Surface* iconSurface(const forms::Bitmap& picture) {
    const forms::Bitmap icon = iconBitmap(picture);
    if (icon.width <= 0 || icon.height <= 0) return nullptr;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return nullptr;
    for (int y = 0; y < icon.height; ++y) {
        // Rows are found by pitch, since SDL may pad them.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < icon.width; ++x)
            row[x] = icon.at(x, y);
    }
    return s;
}

} // namespace desktop
