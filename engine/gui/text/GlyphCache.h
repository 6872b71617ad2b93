#pragma once

#include <map>
#include <memory>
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

/// Rasterised glyphs of every font and size, packed on shelves in a few one-channel textures.
class GlyphCache {
public:
    static GlyphCache& Instance();

    /// Sizes are in pixels.
    CachedGlyph Find(const FontFace& face, uint32_t glyph, float size, bool bold, float outline);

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

    struct Shelf {
        size_t page;
        int y;
        int height;
        int used;
    };

    CachedGlyph Store(const GlyphBitmap& bitmap);
    Shelf& ShelfFor(int width, int height);

    std::map<Key, CachedGlyph> m_glyphs;
    std::vector<std::shared_ptr<ImageTexture>> m_pages;
    std::vector<Shelf> m_shelves;
    int m_budget = 0;
    bool m_justTrimmed = false;
    uint32_t m_generation = 1;
};

}  // namespace Engine::Gui
