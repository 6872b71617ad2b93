#include "engine/gui/display/TextDisplay.h"

#include "engine/gui/text/GlyphCache.h"

namespace Engine::Gui {
namespace {

constexpr float kItalicSlant = 0.2f;
// In ems.
constexpr float kUnderlineDrop = 0.12f;
constexpr float kUnderlineThickness = 0.06f;

constexpr float kSmallestShrink = 0.3f;
constexpr float kShrinkStep = 0.94f;

}  // namespace

TextDisplay::TextDisplay() : DisplayObject("Text") {
    SetShader(Shaders::kText);
}

void TextDisplay::SetContent(Content content) {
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

TextLayout TextDisplay::LayOut(float scale) const {
    std::vector<TextRun> runs = m_content.runs;
    for (TextRun& run : runs) {
        run.format.size *= scale;
        run.imageSize *= scale;
    }
    return {std::move(runs), m_content.format, m_content.wraps ? Size().x : TextLayout::kNoWrap};
}

const TextLayout& TextDisplay::Layout() {
    if (m_layout) return *m_layout;
    m_layout = LayOut(1);
    if (m_content.shrinks) {
        const auto overflows = [&] { return m_layout->Size().x > Size().x || m_layout->Size().y > Size().y; };
        for (float scale = kShrinkStep; scale > kSmallestShrink && overflows(); scale *= kShrinkStep)
            m_layout = LayOut(scale);
    }
    m_layoutWidth = Size().x;
    m_layout->Align(Size().x);
    return *m_layout;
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
    for (const TextLayout::Line& line : layout.Lines()) {
        for (const TextLayout::Cluster& cluster : layout.ClustersOf(line)) {
            const TextFormat& format = layout.Runs()[cluster.run].format;
            const Color color = coat.color.value_or(format.color);
            for (const TextLayout::Glyph& glyph : layout.GlyphsOf(cluster)) {
                const Vector2 pen = (origin + Vector2(line.box.x + cluster.x, line.baseline) + glyph.offset);
                const CachedGlyph cached = GlyphCache::Instance().Find(
                    *glyph.face, glyph.id, glyph.size * m_pixelsPerUnit, format.bold, coat.outline * m_pixelsPerUnit);
                if (!cached.page) continue;

                // On whole pixels, a glyph's bitmap reaches the screen unblurred.
                const Vector2 snapped = glm::round(pen * m_pixelsPerUnit);
                const auto corner = [&](float x, float y) {
                    Vector2 offset = cached.box.Min() + cached.box.Size() * Vector2(x, y);
                    offset.x -= format.italic ? offset.y * kItalicSlant : 0;
                    return Vertex{(snapped + offset) / m_pixelsPerUnit,
                                  cached.uv.Min() + cached.uv.Size() * Vector2(x, y), color};
                };
                drawing.Use(cached.page);
                drawing.AddFan(std::array{corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
            }
        }
    }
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
