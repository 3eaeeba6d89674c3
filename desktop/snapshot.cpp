/*
 * Draws the application's screen into a display list at scale 1 and rasterizes it onto a surface.
 * snapshot makes a surface of the screen's size, has renderScreen fill it and saves it.
 */
#include "desktop/snapshot.h"

#include <memory>

#include "desktop/scene.h"

namespace desktop {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void renderOnto(forms::Application& app, SDL_Surface* target, Fonts& fonts) {
    DisplayList list;
    Painter p(list, fonts, 1);
    paintScreen(p, app, target->w, target->h);
    rasterize(list, target, {0, 0, target->w, target->h}, fonts);
}

} // namespace

void renderScreen(forms::Application& app, SDL_Surface* target) {
    if (!target) return;
    Fonts fonts;
    if (target->format->BytesPerPixel == 4) {
        renderOnto(app, target, fonts);
        return;
    }
    // Other depths, such as snapshot's 24 bits, are drawn on a 32-bit surface first, and the blit
    // converts the pixels.
    SurfacePtr work(
        SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888));
    if (!work) return;
    renderOnto(app, work.get(), fonts);
    SDL_BlitSurface(work.get(), nullptr, target, nullptr);
}

bool snapshot(forms::Application& app, const std::string& bmpPath) {
    int w = app.ScreenWidth() / forms::TwipsPerPixel, h = app.ScreenHeight() / forms::TwipsPerPixel;
    if (w <= 0 || h <= 0) return false;
    // Three bytes a pixel, as every viewer reads them.
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24));
    if (!out) return false;
    renderScreen(app, out.get());
    // SDL_SaveBMP returns 0 on success, so a path that can't be written gives false.
    return SDL_SaveBMP(out.get(), bmpPath.c_str()) == 0;
}

} // namespace desktop
