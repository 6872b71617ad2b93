/*
 * Reads picture sources into images. ReadPicture chooses by extension: SVG is drawn by librsvg on
 * a Cairo surface that ToImage converts, and anything else goes to Image::Decode. Either result
 * then passes through BleedColours, which alters only the colour of clear pixels.
 */
#include "tools/pack/Pictures.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <librsvg/rsvg.h>

#include "engine/base/Text.h"

namespace Pack {
namespace {

using namespace Engine;

constexpr int kLargestSide = 8192;

// Ties a C library object to its release function, so it is also freed when an exception leaves
// the scope.
template <class T, class Free>
std::unique_ptr<T, Free> Owned(T* pointer, Free free) {
    return {pointer, free};
}

[[noreturn]] void Refuse(const std::string& path, GError* error) {
    // The temporary owner lives until the exception is built, so the message is still readable
    // then.
    throw ContentError(path, Owned(error, g_error_free)->message);
}

/// From Cairo's premultiplied 0xAARRGGBB, top row first.
Image ToImage(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    Image image{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    image.pixels.resize(size_t{4} * image.width * image.height);
    uint8_t* to = image.pixels.data();
    // Runs from the last row to the first, because the image is filled bottom row first.
    for (int row = image.height - 1; row >= 0; --row) {
        // Rows are found by stride, which may be larger than four bytes times the width.
        const uint8_t* from = cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface);
        for (int column = 0; column < image.width; ++column, from += 4, to += 4) {
            // Little-endian memory holds blue, green, red, alpha, hence the swap by `2 - channel`.
            // Division by alpha is rounded: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha
            // 0 skips it, which avoids dividing by zero.
            const int alpha = to[3] = from[3];
            for (int channel = 0; alpha && channel < 3; ++channel)
                to[channel] = (from[2 - channel] * 255 + alpha / 2) / alpha;
        }
    }
    return image;
}

Image RenderSvg(ByteSpan file, const std::string& path, float scale) {
    GError* error = nullptr;
    const auto svg = Owned(rsvg_handle_new_from_data(file.data(), file.size(), &error), g_object_unref);
    if (!svg) Refuse(path, error);

    RsvgRectangle area{};
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg.get(), &area.width, &area.height)) {
        // Without a size in pixels, the viewBox supplies one; its origin is dropped below.
        rsvg_handle_get_intrinsic_dimensions(svg.get(), nullptr, nullptr, nullptr, nullptr, nullptr, &area);
    }
    // Whole pixels: a side of 33 at scale 1.5 is 49.5 and becomes 50.
    area = {0, 0, std::round(area.width * scale), std::round(area.height * scale)};
    // Written as a negated condition so that NaN is refused too.
    if (!(area.width >= 1 && area.height >= 1 && area.width <= kLargestSide && area.height <= kLargestSide)) {
        throw ContentError(path, "the picture needs a width and a height, or a viewBox, of 1 to 8192 pixels");
    }

    const auto surface = Owned(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(area.width), static_cast<int>(area.height)),
        cairo_surface_destroy);
    const auto canvas = Owned(cairo_create(surface.get()), cairo_destroy);
    if (!rsvg_handle_render_document(svg.get(), canvas.get(), &area, &error)) Refuse(path, error);
    return ToImage(surface.get());
}

/// A transparent pixel that has a colour of its own keeps it: the picture may hold data.
void BleedColours(Image& image) {
    uint8_t* const pixels = image.pixels.data();
    const auto at = [&](int x, int y) { return pixels + 4 * (static_cast<size_t>(y) * image.width + x); };
    constexpr int kSteps[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // Skips the border so that all eight neighbours exist. Border pixels can receive a colour but
    // do not give one.
    for (int y = 1; y + 1 < image.height; ++y) {
        for (int x = 1; x + 1 < image.width; ++x) {
            const uint8_t* visible = at(x, y);
            if (visible[3] == 0 || (at(x - 1, y)[3] && at(x + 1, y)[3] && at(x, y - 1)[3] && at(x, y + 1)[3])) continue;
            for (const auto& [dx, dy] : kSteps) {
                uint8_t* hidden = at(x + dx, y + dy);
                // Copies three bytes and leaves alpha at 0, so a filled pixel does not count as
                // visible and colour spreads one pixel only. The first neighbour to reach a pixel
                // with a colour other than black settles it.
                if ((hidden[0] | hidden[1] | hidden[2] | hidden[3]) == 0) std::memcpy(hidden, visible, 3);
            }
        }
    }
}

}  // namespace

Image ReadPicture(Import& import, const std::string& path, float scale) {
    const Bytes file = import.Read(path);
    std::optional<Image> image =
        Text::ToLower(path).ends_with(".svg") ? RenderSvg(file, path, scale) : Image::Decode(file);
    // Only Image::Decode can come back empty; RenderSvg throws its own errors.
    if (!image) throw ContentError(path, "not a PNG or JPEG picture");
    BleedColours(*image);
    return std::move(*image);
}

}  // namespace Pack
