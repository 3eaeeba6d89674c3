/*
 * Fills the variables into SVG text, has librsvg draw it on a cairo surface, and unpacks the
 * pixels into separate colour and alpha floats. Handle, surface and drawing context are held by
 * owning pointers, so they are released on the error paths too, where an exception is thrown.
 */
#include "svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Takes over the GError: its message is copied before it is freed. A null error leaves just the
// given text.
[[noreturn]] void fail(const std::string& what, GError* e) {
    std::string msg = what + (e && e->message ? std::string(": ") + e->message : std::string());
    if (e) g_error_free(e);
    throw std::runtime_error(msg);
}

} // namespace

std::string expandSvg(const std::string& text, const Vars& vars) {
    return expandBraces(text, vars);
}

Image renderSvg(const std::string& text, const Vars& vars, bool opaque, int width, int height) {
    std::string svg = expandSvg(text, vars);
    GError* err = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> h(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err));
    if (!h) fail("not a picture librsvg can read", err);
    gdouble w = 0, hgt = 0;
    // The picture must have a size of its own even when the caller passes both dimensions.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h.get(), &w, &hgt))
        throw std::runtime_error("the svg element needs a width and height in pixels");
    Image img;
    // Each dimension is chosen on its own, so passing only a width keeps the picture's own height.
    img.width = width > 0 ? width : static_cast<int>(std::lround(w));
    img.height = height > 0 ? height : static_cast<int>(std::lround(hgt));
    if (img.width <= 0 || img.height <= 0 || img.width > 4096 || img.height > 4096)
        throw std::runtime_error("the svg element needs a width and height in pixels");

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    // A new ARGB32 surface is fully transparent; painting it white first leaves each pixel opaque.
    if (opaque) {
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
    }
    RsvgRectangle viewport{0, 0, static_cast<double>(img.width), static_cast<double>(img.height)};
    if (!rsvg_handle_render_document(h.get(), cr.get(), &viewport, &err))
        fail("librsvg could not draw it", err);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied 0xAARRGGBB words.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Rows may be padded, so they are stepped by stride, not by width times four.
    int stride = cairo_image_surface_get_stride(surface.get());
    const auto n = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height);
    img.rgb.resize(n * 3);
    img.alpha.resize(n);
    for (int y = 0; y < img.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t p = row[x];
            float a = static_cast<float>(p >> 24) / 255.0f;
            std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                            static_cast<std::size_t>(x);
            img.alpha[i] = a;
            for (int k = 0; k < 3; ++k) {
                float c = static_cast<float>((p >> (16 - 8 * k)) & 0xFF) / 255.0f;
                // Undoes the premultiplication: red 128 under alpha 128 becomes 1. The minimum
                // absorbs rounding, and a fully transparent pixel becomes black instead of
                // dividing by zero.
                img.rgb[i * 3 + static_cast<std::size_t>(k)] = a > 0 ? std::min(1.0f, c / a) : 0;
            }
        }
    }
    return img;
}

} // namespace assetgen
