/*
 * Replaces each named system colour with fixed red, green and blue values, and writes colours as
 * text through that same step.
 */
#include "forms/types.h"

namespace forms {

Color resolve(Color c) {
    switch (c.system) {
    case SystemColor::None:
        return c;
    case SystemColor::Window:
    case SystemColor::HighlightText:
        return Color::rgb(255, 255, 255);
    case SystemColor::WindowText:
    case SystemColor::ButtonText:
        return Color::rgb(0, 0, 0);
    case SystemColor::ApplicationWorkspace:
        return Color::rgb(128, 128, 128);
    case SystemColor::ButtonFace:
        return Color::rgb(192, 192, 192);
    case SystemColor::Highlight:
        return Color::rgb(0, 0, 128);
    }
    // Reached only with a value outside the enumerators.
    return c;
}

// Resolving first matters: Highlight gives "0,0,128", though its own channels hold 0,0,0.
std::string toText(Color c) {
    Color r = resolve(c);
    return std::to_string(r.r) + "," + std::to_string(r.g) + "," + std::to_string(r.b);
}

} // namespace forms
