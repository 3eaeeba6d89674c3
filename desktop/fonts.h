#pragma once
// Fonts of the forms drawn with the fonts fontconfig finds: the Japanese
// gothic faces for the game's fonts, any installed face when those are
// missing, and no text at all (never a crash) on a machine without fonts.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "desktop/pixels.h"
#include "forms/types.h"

namespace desktop {

// One opened face at one pixel size and style.
struct FontFace {
    TTF_Font* ttf = nullptr;
    int height = 0; // pixels from the top of a line to the bottom
    int ascent = 0;
};

class Fonts {
  public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // The face for a font of the forms at a scale; nullptr only when no font
    // can be opened at all.
    const FontFace* face(const forms::Font& f, int scale);
    // The face of the window frames and menus: 9 point, bold for captions.
    const FontFace* ui(int scale, bool bold = false);

    int width(const FontFace* f, std::string_view utf8);
    // One character's advance, kept per face and character: long texts are
    // measured by adding these up.
    int advance(const FontFace* f, char32_t c);
    // The rows a text's ink covers, from the top of its line: [top, bottom).
    std::pair<int, int> inkRows(const FontFace* f, std::string_view utf8);
    // A line of text drawn in a colour, kept for the next frames.
    SDL_Surface* render(const FontFace* f, const std::string& utf8, Rgb color);

    // The fontconfig family that stands in for a font name of the forms.
    static std::string familyFor(const std::string& name);
    // Pixels of a point size at a scale: points × 96 / 72 × scale.
    static int pixelSize(double points, int scale);
    // The font files fontconfig offers for a family, best first.
    std::vector<std::pair<std::string, int>> candidates(const std::string& family);

  private:
    using FaceKey = std::tuple<std::string, int, int>; // family, pixels, style
    std::map<FaceKey, std::unique_ptr<FontFace>> faces_;
    std::map<std::string, std::vector<std::pair<std::string, int>>> files_;
    std::map<std::tuple<const FontFace*, std::string, Rgb>, SDL_Surface*> rendered_;
    std::map<std::pair<const FontFace*, std::string>, int, std::less<>> widths_;
    struct AdvanceKey {
        const FontFace* face;
        char32_t c;
        bool operator==(const AdvanceKey&) const = default;
    };
    struct AdvanceHash {
        std::size_t operator()(const AdvanceKey& k) const {
            return std::hash<const void*>()(k.face) * 31 + k.c;
        }
    };
    std::unordered_map<AdvanceKey, int, AdvanceHash> advances_;
    bool ttfReady_ = false;
};

} // namespace desktop
