/*
 * Rasterises glyphs, whole lines and discs on first request and packs them into shared texture
 * pages. Each request is rounded to a key and looked up in its map; on a miss the picture gets a
 * place on a shelf, and the entry keeps the page with its box or centre and its texture
 * coordinates. Entries, shelves and pages depend on one another, so trimming clears them together
 * and moves the generation on.
 */
#include "engine/gui/text/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/graphics/ImageTexture.h"

namespace Engine::Gui {
namespace {

constexpr int kPageSize = 1024;
constexpr int kUsualPages = 4;
/// Larger text is drawn from glyphs of this size, stretched.
constexpr int kLargestGlyph = 192;
constexpr float kWidestOutline = 16;
/// Clear pixels on each side, so that filtering finds no neighbour.
constexpr int kPadding = 1;
constexpr int kShelfStep = 8;

}  // namespace

GlyphCache& GlyphCache::Instance() {
    static GlyphCache cache;
    return cache;
}

CachedGlyph GlyphCache::Find(const FontFace& face, uint32_t glyph, float size, bool bold, float outline) {
    const int pixels = Math::Clamp(Math::RoundToInt(size), 1, kLargestGlyph);
    const Key key{face.Id(), glyph, pixels, Math::RoundToInt(Math::Clamp(outline, 0.0f, kWidestOutline) * 4),
                  bold && !face.IsBold()};
    const auto [entry, isNew] = m_glyphs.try_emplace(key);
    if (isNew)
        entry->second =
            Store(face.Rasterise(glyph, pixels, key.thickened, static_cast<float>(key.outlineQuarters) / 4));

    // A copy, since the entry must stay unstretched for other sizes. At size 288 the glyph is
    // drawn at 192 and its box grows by 1.5.
    CachedGlyph found = entry->second;
    if (const float stretch = size / kLargestGlyph; stretch > 1)
        found.box = Rect::FromCorners(found.box.Min() * stretch, found.box.Max() * stretch);
    return found;
}

CachedGlyph GlyphCache::FindLine(const FontFace& face, std::span<const PlacedGlyph> glyphs, float size, bool bold,
                                 float outline) {
    const int pixels = Math::RoundToInt(size);
    if (glyphs.empty() || pixels < 1 || pixels > kLargestGlyph) return {};
    // A line wider than a page has no picture, and its glyphs are not rasterised for one.
    const auto [leftmost, rightmost] = std::ranges::minmax(glyphs, {}, &PlacedGlyph::x);
    if (rightmost.x - leftmost.x > kPageSize) return {};
    LineKey key{{face.Id(), 0, pixels, Math::RoundToInt(Math::Clamp(outline, 0.0f, kWidestOutline) * 4),
                 bold && !face.IsBold()},
                {glyphs.begin(), glyphs.end()}};
    // The entry exists before the line is drawn, so a line that turns out to have no ink or not to
    // fit stays empty and is not rasterised again.
    const auto [entry, isNew] = m_lines.try_emplace(std::move(key));
    if (!isNew) return entry->second;

    const Key& style = entry->first.style;
    std::vector<std::pair<const PlacedGlyph*, GlyphBitmap>> inked;
    int left = std::numeric_limits<int>::max(), top = left, right = std::numeric_limits<int>::min(), bottom = right;
    for (const PlacedGlyph& placed : glyphs) {
        GlyphBitmap bitmap =
            face.Rasterise(placed.glyph, pixels, style.thickened, static_cast<float>(style.outlineQuarters) / 4);
        if (bitmap.coverage.empty()) continue;
        left = std::min(left, placed.x + bitmap.left);
        // Pens have y down and bitmaps y up, hence the minus: a pen at 0 with a bitmap top of 12
        // and height of 15 covers rows -12 to 3.
        top = std::min(top, placed.y - bitmap.top);
        right = std::max(right, placed.x + bitmap.left + bitmap.width);
        bottom = std::max(bottom, placed.y - bitmap.top + bitmap.height);
        inked.emplace_back(&placed, std::move(bitmap));
    }
    if (inked.empty() || right - left + 2 * kPadding > kPageSize || bottom - top + 2 * kPadding > kPageSize) return {};

    GlyphBitmap line{.width = right - left, .height = bottom - top, .left = left, .top = -top};
    line.coverage.resize(static_cast<size_t>(line.width) * line.height);
    for (const auto& [placed, bitmap] : inked) {
        const int x0 = placed->x + bitmap.left - left;
        const int y0 = placed->y - bitmap.top - top;
        for (int row = 0; row < bitmap.height; ++row) {
            for (int column = 0; column < bitmap.width; ++column) {
                // Two coverages of 128 give 256 - 64 = 192, and the sum never passes 255.
                uint8_t& under = line.coverage[static_cast<size_t>(y0 + row) * line.width + x0 + column];
                const int over = bitmap.coverage[static_cast<size_t>(row) * bitmap.width + column];
                // Where two glyphs overlap, as one drawn over the other.
                under = static_cast<uint8_t>(under + over - (under * over + 127) / 255);
            }
        }
    }
    entry->second = Store(line);
    return entry->second;
}

CachedGlyph GlyphCache::Store(const GlyphBitmap& bitmap) {
    const int width = bitmap.width + 2 * kPadding;
    const int height = bitmap.height + 2 * kPadding;
    if (bitmap.coverage.empty() || width > kPageSize || height > kPageSize) return {};

    Shelf& shelf = ShelfFor(width, height);
    const Vector2 place(shelf.used, shelf.y);
    m_pages[shelf.page]->SetRegion(shelf.used + kPadding, shelf.y + kPadding, bitmap.width, bitmap.height,
                                   bitmap.coverage);
    shelf.used += width;

    // Rows are stored top first, so v grows downwards like the GUI's y.
    const Vector2 corner(bitmap.left - kPadding, -bitmap.top - kPadding);
    const Vector2 size(width, height);
    const Vector2 page(kPageSize);
    return {m_pages[shelf.page], Rect::FromCorners(corner, corner + size),
            Rect::FromCorners(place / page, (place + size) / page)};
}

CachedDisc GlyphCache::FindDisc(float radius) {
    // Written as a negated range so that NaN is turned away as well.
    if (!(radius >= kLeastDiscRadius && radius <= kGreatestDiscRadius)) return {};
    const int halves = Math::RoundToInt(radius * 2);
    const auto [entry, isNew] = m_discs.try_emplace(halves);
    if (isNew) entry->second = StoreDisc(static_cast<float>(halves) / 2);
    return entry->second;
}

// The radius is a whole number of half pixels, and the texels lie a whole number of pixels from the ends of the fade,
// on both sides of the centre: filtering would otherwise round those ends off. There is a texel beyond each end.
CachedDisc GlyphCache::StoreDisc(float radius) {
    // For radius 5, reach is 6, shift 0.5 and side 15. Texels 11 and 12 then lie 4.5 and 5.5 from
    // the centre, exactly where coverage is 1 and 0.
    const int reach = Math::CeilToInt(radius + 0.5f);
    const float shift = static_cast<float>(reach) - (radius + 0.5f);
    const int side = 2 * reach + 3;
    std::vector<uint8_t> coverage(static_cast<size_t>(side) * side);
    const auto distance = [&](int texel) { return static_cast<float>(texel - reach - 1) + shift; };
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            coverage[static_cast<size_t>(j) * side + i] = static_cast<uint8_t>(
                Math::RoundToInt(Math::Clamp(radius + 0.5f - std::hypot(distance(i), distance(j)), 0.0f, 1.0f) * 255));
        }
    }
    Shelf& shelf = ShelfFor(side + 2 * kPadding, side + 2 * kPadding);
    const Vector2 place(shelf.used + kPadding, shelf.y + kPadding);
    m_pages[shelf.page]->SetRegion(shelf.used + kPadding, shelf.y + kPadding, side, side, coverage);
    shelf.used += side + 2 * kPadding;
    const Vector2 page(kPageSize);
    return {m_pages[shelf.page], radius, (place + static_cast<float>(reach + 1) + 0.5f - shift) / page,
            Vector2(1) / page};
}

// Heights are rounded up to steps of 8, so 17 takes a shelf of 24 and pictures of similar height
// share one. The caller makes sure that the picture fits a page. The reference is good only until
// the next call, which may grow the vector.
GlyphCache::Shelf& GlyphCache::ShelfFor(int width, int height) {
    height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : m_shelves) {
        if (shelf.height == height && shelf.used + width <= kPageSize) return shelf;
    }
    // Without shelves, y starts at the page's end, which forces the first page. Only the last page
    // takes new shelves.
    int y = m_shelves.empty() ? kPageSize : m_shelves.back().y + m_shelves.back().height;
    if (y + height > kPageSize) {
        m_pages.push_back(std::make_shared<ImageTexture>(kPageSize, kPageSize, PixelFormat::Alpha8));
        m_pages.back()->SetWrap(TextureWrap::Clamp);
        y = 0;
    }
    return m_shelves.emplace_back(Shelf{m_pages.size() - 1, y, height, 0});
}

// With 5 pages the first call clears everything. If the next frame fills 5 again, the budget
// becomes 6, and only a seventh page causes another clearing.
void GlyphCache::Trim() {
    // What one frame filled is all in use, so the budget must allow for it or every frame would start afresh.
    if (std::exchange(m_justTrimmed, false)) m_budget = PageCount() + 1;
    if (PageCount() <= std::max(m_budget, kUsualPages)) return;
    m_glyphs.clear();
    m_lines.clear();
    m_discs.clear();
    m_shelves.clear();
    m_pages.clear();
    m_justTrimmed = true;
    ++m_generation;
}

}  // namespace Engine::Gui
