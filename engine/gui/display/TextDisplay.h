#pragma once

#include <limits>

#include "engine/gui/display/DisplayObject.h"
#include "engine/gui/text/GlyphCache.h"
#include "engine/gui/text/TextLayout.h"

namespace Engine::Gui {

/// Laid-out text in the object's box. It is shaped when something asks, and again only after a change.
class TextDisplay : public DisplayObject {
public:
    struct Content {
        std::vector<TextRun> runs;
        /// The format without markup; its outline and shadow apply to all runs.
        TextFormat format;
        VerticalAlign verticalAlign = VerticalAlign::Top;
        bool wraps = true;
        /// Makes the text smaller until it fits the box; one that is still too large at the smallest size is cut short
        /// with an ellipsis.
        bool shrinks = false;
        /// The smallest font size that a shrinking text takes, where that is more than the least share of its own.
        float smallestSize = 0;
    };

    TextDisplay();

    void SetContent(Content content);

    /// Stale after the next change of content or size.
    const TextLayout& Layout();
    /// Where the layout's top-left corner lies in the box.
    Vector2 Origin();

    bool SnapsToPixels() const override { return true; }

protected:
    bool IsDrawingStale(float pixelsPerUnit) const override;
    void Draw(Drawing& drawing, float pixelsPerUnit) override;
    void OnSizeChanged() override;
    DisplayObject* HitAt(Vector2 point, Vector3 origin, Vector3 direction) override;

private:
    /// One copy of every glyph: the shadow, the outline or the face.
    struct Coat {
        Vector2 offset;
        float outline;
        /// None for the runs' own colours.
        std::optional<Color> color;
    };

    /// Glyphs of one line in a row that share a face, a size in pixels, a weight and a colour.
    struct Stretch {
        const FontFace* face = nullptr;
        float size = 0;
        bool bold = false;
        Color color;
        /// The first glyph's pen, in whole pixels; the glyphs' places are from it.
        Vector2 first{0};
        std::vector<PlacedGlyph> glyphs;
    };

    TextLayout LayOut(std::vector<TextRun> runs, float scale) const;
    bool Overflows() const;
    void CutToFit(float scale);
    void DrawCoat(Drawing& drawing, const Coat& coat);
    /// Draws what the stretch holds, from one picture if it may take one, and empties it.
    void DrawStretch(Drawing& drawing, Stretch& stretch, float outline, bool takesPicture);
    /// A glyph or a line's picture, its pen at `snapped` (in pixels).
    void AddGlyph(Drawing& drawing, const CachedGlyph& cached, Vector2 snapped, const Color& color,
                  bool isItalic) const;
    void DrawUnderlines(Drawing& drawing);

    Content m_content;
    std::optional<TextLayout> m_layout;
    float m_layoutWidth = 0;
    float m_pixelsPerUnit = 0;
    uint32_t m_cacheGeneration = 0;
    /// When the content was last set, by the frame's clock, and whether it had been set shortly before.
    double m_changedAt = -std::numeric_limits<double>::infinity();
    bool m_isChanging = false;
};

}  // namespace Engine::Gui
