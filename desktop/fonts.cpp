/*
 * Turns a form's font into an opened SDL_ttf face, then measures and draws text with it, keeping
 * each result in a map. face() translates the name, works out the pixel size and opens the first
 * usable file that candidates() lists. The FontFace pointer it returns is part of the key for
 * stored widths, advances and surfaces, so faces stay open until the destructor. Without a usable
 * font the pointer is null, and the measuring and drawing calls answer it with zeros or a null
 * surface.
 */
#include "desktop/fonts.h"

#include "desktop/line_break.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>

namespace desktop {

namespace {

// Rendered lines kept at most; a frame of the game uses a few dozen.
constexpr std::size_t renderedLimit = 2048;

} // namespace

Fonts::Fonts() {
    // When this is false, face() opens nothing and the destructor skips TTF_Quit.
    ttfReady_ = TTF_Init() == 0;
    FcInit();
    // fontconfig keeps its configuration until FcFini; hand it back at exit.
    static const bool released = std::atexit([] { FcFini(); }) == 0;
    (void)released;
}

Fonts::~Fonts() {
    // The surfaces belong to this map, so callers of render() must not free them.
    for (auto& [key, s] : rendered_)
        SDL_FreeSurface(s);
    // FontFace does not close its own handle, and handles must be closed while SDL_ttf is still
    // running, hence before TTF_Quit.
    for (auto& [key, f] : faces_)
        if (f->ttf) TTF_CloseFont(f->ttf);
    if (ttfReady_) TTF_Quit();
}

std::string Fonts::familyFor(const std::string& name) {
    static const std::pair<std::string_view, std::string_view> table[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},    {"MS Gothic", "IPAGothic"},
        {"System", "IPAGothic"},           {"", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
        {"ＭＳ 明朝", "IPAMincho"},        {"MS Mincho", "IPAMincho"},
    };
    // Only an exact match is replaced; any other name goes to fontconfig unchanged.
    for (auto& [from, to] : table)
        if (name == from) return std::string(to);
    return name;
}

int Fonts::pixelSize(double points, int scale) {
    // 10 points give 13 pixels at scale 1 and 27 at scale 2: the scale is applied before rounding,
    // so sizes do not simply double.
    int px = static_cast<int>(std::lround(points * 96.0 * scale / 72.0));
    return std::max(1, px);
}

std::vector<std::pair<std::string, int>> Fonts::candidates(const std::string& family) {
    auto it = files_.find(family);
    if (it != files_.end()) return it->second;
    std::vector<std::pair<std::string, int>> out;
    FcPattern* pat = FcPatternCreate();
    if (pat) {
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        // Fallbacks must still show Japanese.
        FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        // fontconfig expects both substitutions before a sort; they apply the configured aliases
        // and fill in missing properties.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        // FcTrue drops fonts that add no characters to those ahead of them.
        FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
        if (set) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                // The path belongs to the set, so it is copied before the set is destroyed. The
                // index picks a face inside a collection file.
                out.emplace_back(reinterpret_cast<const char*>(file), index);
                if (out.size() >= 16) break;
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pat);
    }
    // An empty list is kept too, so a family without files is not searched for again.
    files_[family] = out;
    return out;
}

const FontFace* Fonts::face(const forms::Font& f, int scale) {
    std::string family = familyFor(f.name);
    int px = pixelSize(f.size, scale);
    int style = (f.bold ? TTF_STYLE_BOLD : 0) | (f.underline ? TTF_STYLE_UNDERLINE : 0);
    // Style is a setting of the open TTF_Font, so bold and plain text of one size need separate
    // handles.
    FaceKey key{family, px, style};
    auto it = faces_.find(key);
    // An entry without a handle records an earlier failure and is not retried.
    if (it != faces_.end()) return it->second->ttf ? it->second.get() : nullptr;
    auto face = std::make_unique<FontFace>();
    if (ttfReady_) {
        for (auto& [file, index] : candidates(family)) {
            face->ttf = TTF_OpenFontIndex(file.c_str(), px, index);
            if (face->ttf) break;
        }
    }
    if (face->ttf) {
        TTF_SetFontStyle(face->ttf, style);
        TTF_SetFontHinting(face->ttf, TTF_HINTING_NORMAL);
        face->height = TTF_FontHeight(face->ttf);
        face->ascent = TTF_FontAscent(face->ttf);
    }
    const FontFace* out = face->ttf ? face.get() : nullptr;
    faces_[key] = std::move(face);
    return out;
}

const FontFace* Fonts::ui(int scale, bool bold) {
    forms::Font f;
    f.name = "ＭＳ Ｐゴシック";
    f.size = 9;
    f.bold = bold;
    return face(f, scale);
}

int Fonts::width(const FontFace* f, std::string_view utf8) {
    if (!f || utf8.empty()) return 0;
    // The copy also supplies the terminating NUL that TTF_SizeUTF8 needs and a string_view does
    // not promise.
    auto key = std::make_pair(f, std::string(utf8));
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    if (widths_.size() >= 4 * renderedLimit) widths_.clear();
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f->ttf, key.second.c_str(), &w, &h) != 0) w = 0;
    widths_.emplace(std::move(key), w);
    return w;
}

int Fonts::advance(const FontFace* f, char32_t c) {
    if (!f) return 0;
    AdvanceKey key{f, c};
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // A character the face lacks is drawn as its empty box, as wide as that.
    if (TTF_GlyphMetrics32(f->ttf, c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    advances_.emplace(key, adv);
    return adv;
}

std::pair<int, int> Fonts::inkRows(const FontFace* f, std::string_view utf8) {
    if (!f) return {0, 0};
    // The range starts inside out so that the first glyph with ink sets both ends.
    int top = f->height, bottom = 0;
    for (char32_t c : decodeUtf8(utf8)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(f->ttf, c, &minx, &maxx, &miny, &maxy, &adv) != 0 || maxy <= miny)
            continue;
        // Glyph bounds count upwards from the baseline, rows downwards from the top: with ascent
        // 12, a glyph from -2 to 9 covers rows 3 to 14.
        top = std::min(top, f->ascent - maxy);
        bottom = std::max(bottom, f->ascent - miny);
    }
    if (bottom <= top) return {0, f->height};
    return {std::max(0, top), std::min(f->height, bottom)};
}

SDL_Surface* Fonts::render(const FontFace* f, const std::string& utf8, Rgb color) {
    if (!f || utf8.empty()) return nullptr;
    auto key = std::make_tuple(f, utf8, color);
    auto it = rendered_.find(key);
    if (it != rendered_.end()) return it->second;
    // Emptying the map frees every surface, so a pointer from an earlier call is good only until a
    // later call adds a new text.
    if (rendered_.size() >= renderedLimit) {
        for (auto& [k, s] : rendered_)
            SDL_FreeSurface(s);
        rendered_.clear();
    }
    SDL_Color c{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                static_cast<Uint8>(color), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f->ttf, utf8.c_str(), c);
    rendered_[key] = s;
    return s;
}

} // namespace desktop
