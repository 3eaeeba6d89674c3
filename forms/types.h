#pragma once
// Small value types of the forms layer: twips, rectangles, colours, fonts.
#include <cstdint>
#include <string>

namespace forms {

// Every position and size is a whole number of twips; 15 twips make a pixel at scale 1.
constexpr int TwipsPerPixel = 15;
// Where the game parks a control that is not in use.
constexpr int ParkedTop = 50000;

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(Point p) const {
        return p.x >= left && p.x < right() && p.y >= top && p.y < bottom();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class SystemColor : std::uint8_t {
    None,
    Window,               // text box ground
    WindowText,           // text
    ApplicationWorkspace, // MDI client area
    ButtonFace,           // buttons, dialogs, form ground
    ButtonText,
    Highlight,
    HighlightText,
};

// A colour as red, green, blue, or one of the system's colours that the host resolves.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    SystemColor system = SystemColor::None;

    static constexpr Color rgb(int r, int g, int b) {
        return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                     static_cast<std::uint8_t>(b), SystemColor::None};
    }
    static constexpr Color sys(SystemColor s) { return Color{0, 0, 0, s}; }
    // A stored colour value v: red v mod 256, green (v div 256) mod 256, blue v div 65536.
    static constexpr Color fromStored(long long v) {
        return rgb(static_cast<int>(v % 256), static_cast<int>((v / 256) % 256),
                   static_cast<int>((v / 65536) % 256));
    }
    long long stored() const { return r + 256LL * g + 65536LL * b; }
    bool isSystem() const { return system != SystemColor::None; }
    friend bool operator==(const Color&, const Color&) = default;
};

// The classic desktop values of the system colours.
Color resolve(Color c);
// "R,G,B" as scripts compare it.
std::string toText(Color c);

struct Font {
    std::string name = "ＭＳ Ｐゴシック";
    double size = 9; // points, as designed (8.25, 13.5, 20.25 are common)
    bool bold = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Alignment { Left = 0, Right = 1, Center = 2 };
enum class BackStyle { Transparent = 0, Opaque = 1 };
enum class BorderStyle { None = 0, FixedSingle = 1 };
enum class Appearance { Flat = 0, ThreeD = 1 };

} // namespace forms
