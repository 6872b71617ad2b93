#include "engine/gui/display/TextDisplay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/gui/text/GlyphCache.h"

namespace Engine::Gui {
namespace {

constexpr float kItalicSlant = 0.2f;
// In ems.
constexpr float kUnderlineDrop = 0.12f;
constexpr float kUnderlineThickness = 0.06f;

constexpr float kSmallestShrink = 0.3f;
/// In seconds: a text changed again sooner than this, as a clock's is, is drawn glyph by glyph, since a picture of each
/// of its lines would fill the glyph cache's pages.
constexpr double kSettling = 3;
/// A longer text, such as a page of rules or a log, is drawn glyph by glyph: a picture of each of its lines would take
/// far more of the cache than its few distinct glyphs do.
constexpr size_t kMostPictureLines = 4;
/// In pixels: glyphs farther apart than a page of the glyph cache is wide never share a picture.
constexpr float kFarthestInLine = 1024;
constexpr float kShrinkStep = 0.94f;

constexpr std::string_view kEllipsis = "\u2026";
/// Tries at laying out a cut text, each a letter shorter, before the shortest stands as it is.
constexpr int kMostCuts = 8;

/// The runs up to a character index, in UTF-16 units of their texts laid end to end, then an ellipsis in the format
/// of the last text kept.
std::vector<TextRun> RunsUpTo(const std::vector<TextRun>& runs, const TextFormat& base, int end) {
    std::vector<TextRun> kept;
    int at = 0;
    for (const TextRun& run : runs) {
        if (at >= end) break;
        size_t byte = 0;
        while (byte < run.text.size() && at < end) at += Text::NextCodePoint(run.text, byte) > 0xFFFF ? 2 : 1;
        kept.push_back(run);
        kept.back().text.resize(byte);
    }
    const auto last = std::ranges::find_if(kept.rbegin(), kept.rend(), [](const TextRun& run) { return !run.isImage; });
    TextRun ellipsis{.text = std::string(kEllipsis), .format = last != kept.rend() ? last->format : base};
    ellipsis.link = last != kept.rend() ? last->link : "";
    kept.push_back(std::move(ellipsis));
    return kept;
}

}  // namespace

TextDisplay::TextDisplay() : DisplayObject("Text") {
    SetShader(Shaders::kText);
}

void TextDisplay::SetContent(Content content) {
    // Several changes in one frame, as a script that sets the format and then the text makes, count as one.
    if (const double now = Time::PreciseUnscaled(); now != m_changedAt) {
        m_isChanging = now - m_changedAt < kSettling;
        m_changedAt = now;
    }
    m_content = std::move(content);
    m_layout.reset();
    InvalidateDrawing();
}

void TextDisplay::OnSizeChanged() {
    if (m_content.shrinks || (m_content.wraps && Size().x != m_layoutWidth))
        m_layout.reset();
    else if (m_layout)
        m_layout->Align(Size().x);
}

TextLayout TextDisplay::LayOut(std::vector<TextRun> runs, float scale) const {
    for (TextRun& run : runs) {
        run.format.size *= scale;
        run.imageSize *= scale;
    }
    return {std::move(runs), m_content.format, m_content.wraps ? Size().x : TextLayout::kNoWrap};
}

const TextLayout& TextDisplay::Layout() {
    if (m_layout) return *m_layout;
    m_layout = LayOut(m_content.runs, 1);
    if (m_content.shrinks) {
        const float size = m_content.format.size;
        const float least = std::max(kSmallestShrink, size > 0 ? m_content.smallestSize / size : 0);
        float smallest = 1;
        for (float scale = kShrinkStep; scale > least && Overflows(); scale *= kShrinkStep)
            m_layout = LayOut(m_content.runs, smallest = scale);
        if (Overflows()) CutToFit(smallest);
    }
    m_layoutWidth = Size().x;
    m_layout->Align(Size().x);
    return *m_layout;
}

bool TextDisplay::Overflows() const {
    return m_layout->Size().x > Size().x || m_layout->Size().y > Size().y;
}

// A text from outside may be of any length. Past its smallest size it is cut after the last letter that leaves room
// for an ellipsis on the last line that fits, and is never drawn beyond its box.
void TextDisplay::CutToFit(float scale) {
    const float ellipsis = LayOut({{.text = std::string(kEllipsis), .format = m_content.format}}, scale).Size().x;
    // Each letter kept, with the width of its line up to its end in the text's order: the letters of a right-to-left
    // run stand at the right of a line that is too wide, but are the first to keep.
    std::vector<std::pair<const TextLayout::Cluster*, float>> kept;
    for (const TextLayout::Line& line : m_layout->Lines()) {
        if (line.box.y + line.box.height > Size().y && &line != &m_layout->Lines().front()) break;
        bool fits = true;
        float pen = 0;
        for (const TextLayout::Cluster& cluster : m_layout->ClustersOf(line)) {
            pen += cluster.advance;
            fits = cluster.isBlank || pen <= Size().x;
            if (!fits) break;
            kept.emplace_back(&cluster, pen);
        }
        if (!fits) break;
    }
    // The ellipsis follows the last letter on its line, with room for it: not a blank, nor a line's end, before it.
    const auto spoils = [&](const std::pair<const TextLayout::Cluster*, float>& last) {
        return last.first->isBlank || last.first->breakAfter == LineBreak::Required ||
               last.second + ellipsis > Size().x;
    };
    while (!kept.empty() && spoils(kept.back())) kept.pop_back();
    // Where each letter kept ends in the text: the letters point into the layout that the first cut replaces.
    std::vector<int> ends;
    ends.reserve(kept.size());
    for (const auto& [cluster, pen] : kept) ends.push_back(cluster->charIndex + cluster->charCount);
    for (int cut = 0; cut < kMostCuts; ++cut) {
        TextLayout shorter = LayOut(RunsUpTo(m_content.runs, m_content.format, ends.empty() ? 0 : ends.back()), scale);
        const bool fits = shorter.Size().x <= Size().x && shorter.Size().y <= Size().y;
        m_layout = std::move(shorter);
        if (fits || ends.empty()) return;
        ends.pop_back();
    }
}

Vector2 TextDisplay::Origin() {
    return {0, (Size().y - Layout().Size().y) * 0.5f * static_cast<float>(m_content.verticalAlign)};
}

bool TextDisplay::IsDrawingStale(float pixelsPerUnit) const {
    return pixelsPerUnit != m_pixelsPerUnit || m_cacheGeneration != GlyphCache::Instance().Generation();
}

void TextDisplay::Draw(Drawing& drawing, float pixelsPerUnit) {
    m_pixelsPerUnit = pixelsPerUnit;
    m_cacheGeneration = GlyphCache::Instance().Generation();

    const TextFormat& format = m_content.format;
    if (format.shadowOffset != Vector2(0, 0))
        DrawCoat(drawing, {format.shadowOffset, format.outline, format.shadowColor});
    if (format.outline > 0) DrawCoat(drawing, {{0, 0}, format.outline, format.outlineColor});
    DrawCoat(drawing, {{0, 0}, 0, std::nullopt});
    DrawUnderlines(drawing);
}

void TextDisplay::DrawCoat(Drawing& drawing, const Coat& coat) {
    const TextLayout& layout = Layout();
    const Vector2 origin = Origin() + coat.offset;
    const float outline = coat.outline * m_pixelsPerUnit;
    const bool takesPictures = !m_isChanging && layout.Lines().size() <= kMostPictureLines;
    for (const TextLayout::Line& line : layout.Lines()) {
        Stretch stretch;
        for (const TextLayout::Cluster& cluster : layout.ClustersOf(line)) {
            const TextFormat& format = layout.Runs()[cluster.run].format;
            const Color color = coat.color.value_or(format.color);
            for (const TextLayout::Glyph& glyph : layout.GlyphsOf(cluster)) {
                const Vector2 pen = (origin + Vector2(line.box.x + cluster.x, line.baseline) + glyph.offset);
                // On whole pixels, a glyph's bitmap reaches the screen unblurred.
                const Vector2 snapped = glm::round(pen * m_pixelsPerUnit);
                const float size = glyph.size * m_pixelsPerUnit;
                // A place that no whole number of pixels holds, as a script's huge spacing gives, stands alone too.
                const bool isFinite = std::isfinite(snapped.x) && std::isfinite(snapped.y);
                if (format.italic || !isFinite) {
                    DrawStretch(drawing, stretch, outline, takesPictures);
                    const CachedGlyph cached =
                        GlyphCache::Instance().Find(*glyph.face, glyph.id, size, format.bold, outline);
                    AddGlyph(drawing, cached, snapped, color, format.italic);
                    continue;
                }
                const Vector2 apart = glm::abs(snapped - stretch.first);
                const bool joins = stretch.face == glyph.face.get() && stretch.size == size &&
                                   stretch.bold == format.bold && stretch.color == color &&
                                   std::max(apart.x, apart.y) <= kFarthestInLine;
                if (!joins) {
                    DrawStretch(drawing, stretch, outline, takesPictures);
                    stretch = {glyph.face.get(), size, format.bold, color, snapped, {}};
                }
                const Vector2 from = snapped - stretch.first;
                stretch.glyphs.push_back({glyph.id, static_cast<int>(from.x), static_cast<int>(from.y)});
            }
        }
        DrawStretch(drawing, stretch, outline, takesPictures);
    }
}

// A line of one face and style is drawn from one picture of its glyphs, which costs the driver two triangles in place
// of two a glyph; a lone glyph, or a line that has no picture, glyph by glyph.
void TextDisplay::DrawStretch(Drawing& drawing, Stretch& stretch, float outline, bool takesPicture) {
    if (stretch.glyphs.empty()) return;
    GlyphCache& cache = GlyphCache::Instance();
    const CachedGlyph line = takesPicture && stretch.glyphs.size() > 1
                                 ? cache.FindLine(*stretch.face, stretch.glyphs, stretch.size, stretch.bold, outline)
                                 : CachedGlyph{};
    if (line.page) {
        AddGlyph(drawing, line, stretch.first, stretch.color, false);
    } else {
        for (const PlacedGlyph& placed : stretch.glyphs) {
            const CachedGlyph cached = cache.Find(*stretch.face, placed.glyph, stretch.size, stretch.bold, outline);
            AddGlyph(drawing, cached, stretch.first + Vector2(placed.x, placed.y), stretch.color, false);
        }
    }
    stretch.glyphs.clear();
}

void TextDisplay::AddGlyph(Drawing& drawing, const CachedGlyph& cached, Vector2 snapped, const Color& color,
                           bool isItalic) const {
    if (!cached.page) return;
    const auto corner = [&](float x, float y) {
        Vector2 offset = cached.box.Min() + cached.box.Size() * Vector2(x, y);
        offset.x -= isItalic ? offset.y * kItalicSlant : 0;
        return Vertex{(snapped + offset) / m_pixelsPerUnit, cached.uv.Min() + cached.uv.Size() * Vector2(x, y), color};
    };
    drawing.Use(cached.page);
    drawing.AddFan(std::array{corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
}

void TextDisplay::DrawUnderlines(Drawing& drawing) {
    const TextLayout& layout = Layout();
    for (const TextLayout::Line& line : layout.Lines()) {
        for (const TextLayout::Cluster& cluster : layout.ClustersOf(line)) {
            const TextRun& run = layout.Runs()[cluster.run];
            if (!run.format.underline || run.isImage || cluster.x >= line.box.width) continue;
            const float top =
                Math::Round((Origin().y + line.baseline + run.format.size * kUnderlineDrop) * m_pixelsPerUnit);
            const float thickness =
                std::max(1.0f, Math::Round(run.format.size * kUnderlineThickness * m_pixelsPerUnit));
            drawing.AddSolid(
                {line.box.x + cluster.x, top / m_pixelsPerUnit, cluster.advance, thickness / m_pixelsPerUnit},
                run.format.color);
        }
    }
}

DisplayObject* TextDisplay::HitAt(Vector2 point, Vector3, Vector3) {
    return Rect::FromCorners({0, 0}, Size()).Contains(point) ? this : nullptr;
}

}  // namespace Engine::Gui
