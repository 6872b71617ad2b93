#pragma once

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/gui/text/FontFace.h"

namespace Engine {
class ImageTexture;
class Texture;
}  // namespace Engine

namespace Engine::Gui {

struct CachedGlyph {
    /// None for a glyph without ink.
    std::shared_ptr<Texture> page;
    /// Pixels from the pen, y down.
    Rect box;
    Rect uv;
};

/// A glyph of a line, with its pen's place in whole pixels from the line's first pen, y down.
struct PlacedGlyph {
    uint32_t glyph;
    int x;
    int y;

    auto operator<=>(const PlacedGlyph&) const = default;
};

/// A filled disc, for the rounded corners of shapes and for circles. Its coverage falls from 1 to 0 over the pixel
/// that straddles the rim, as a smoothed edge does.
struct CachedDisc {
    /// None where the radius is out of the range that is kept.
    std::shared_ptr<Texture> page;
    /// In pixels, as it was drawn: the one asked for, to half a pixel.
    float radius = 0;
    /// Where the disc's centre is, and how far one pixel right and down from it is.
    Vector2 centre{0};
    Vector2 perPixel{0};
};

/// Rasterised glyphs of every font and size, and the discs of rounded shapes, packed on shelves in a few one-channel
/// textures.
class GlyphCache {
public:
    static GlyphCache& Instance();

    /// Sizes are in pixels.
    CachedGlyph Find(const FontFace& face, uint32_t glyph, float size, bool bold, float outline);
    /// The glyphs of one face and style drawn into one picture, so that a line of them takes one quad rather than one
    /// a glyph: where no two overlap, each pixel holds what the glyph there has. Its box is from the first glyph's pen.
    /// None when no glyph has ink, or at sizes that are drawn stretched.
    CachedGlyph FindLine(const FontFace& face, std::span<const PlacedGlyph> glyphs, float size, bool bold,
                         float outline);
    /// The radius is in pixels, from `kLeastDiscRadius` to `kGreatestDiscRadius`.
    CachedDisc FindDisc(float radius);

    /// Smaller discs would fade their own centre; larger ones would take much of a page.
    static constexpr float kLeastDiscRadius = 2;
    static constexpr float kGreatestDiscRadius = 128;

    /// Between frames: starts afresh when the pages have outgrown their budget. Text drawn in an earlier generation
    /// must ask for its glyphs again.
    void Trim();
    uint32_t Generation() const { return m_generation; }
    int PageCount() const { return static_cast<int>(m_pages.size()); }

private:
    struct Key {
        uint32_t face;
        uint32_t glyph;
        int size;
        int outlineQuarters;
        bool thickened;

        auto operator<=>(const Key&) const = default;
    };

    struct LineKey {
        Key style;
        std::vector<PlacedGlyph> glyphs;

        auto operator<=>(const LineKey&) const = default;
    };

    struct Shelf {
        size_t page;
        int y;
        int height;
        int used;
    };

    CachedGlyph Store(const GlyphBitmap& bitmap);
    CachedDisc StoreDisc(float radius);
    Shelf& ShelfFor(int width, int height);

    std::map<Key, CachedGlyph> m_glyphs;
    std::map<LineKey, CachedGlyph> m_lines;
    /// By radius in halves of a pixel.
    std::map<int, CachedDisc> m_discs;
    std::vector<std::shared_ptr<ImageTexture>> m_pages;
    std::vector<Shelf> m_shelves;
    int m_budget = 0;
    bool m_justTrimmed = false;
    uint32_t m_generation = 1;
};

}  // namespace Engine::Gui
