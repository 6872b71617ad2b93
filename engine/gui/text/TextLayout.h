#pragma once

#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/gui/text/FontFace.h"
#include "engine/gui/text/LineBreaks.h"
#include "engine/gui/text/TextFormat.h"

namespace Engine::Gui {

/// Runs of text shaped and broken into lines. Lengths are in design units from the top-left corner; character
/// indices count UTF-16 units of the runs' texts laid end to end.
class TextLayout {
public:
    static constexpr float kNoWrap = std::numeric_limits<float>::infinity();

    struct Glyph {
        std::shared_ptr<FontFace> face;
        uint32_t id;
        float size;
        /// From the cluster's left edge on the baseline.
        Vector2 offset;
    };

    /// The smallest piece that is never split: a letter with its marks, or a picture.
    struct Cluster {
        int charIndex = 0;
        int charCount = 0;
        size_t run = 0;
        size_t firstGlyph = 0;
        size_t glyphCount = 0;
        /// From the line's left edge.
        float x = 0;
        float advance = 0;
        LineBreak breakAfter = LineBreak::Forbidden;
        bool isBlank = false;
        /// Odd where the cluster runs right to left; its glyphs still stand from its left edge.
        uint8_t level = 0;
    };

    struct Line {
        int charIndex = 0;
        size_t firstCluster = 0;
        size_t clusterCount = 0;
        /// Leaves out trailing blanks.
        Rect box;
        float baseline = 0;
        HorizontalAlign align = HorizontalAlign::Left;
    };

    TextLayout() = default;

    /// There is always a line; `base` gives the height of one that is empty.
    TextLayout(std::vector<TextRun> runs, const TextFormat& base, float wrapWidth);

    /// Places each line within a box of this width.
    void Align(float width);

    Vector2 Size() const { return m_size; }
    const std::vector<TextRun>& Runs() const { return m_runs; }
    const std::vector<Line>& Lines() const { return m_lines; }
    std::span<const Cluster> ClustersOf(const Line& line) const;
    std::span<const Glyph> GlyphsOf(const Cluster& cluster) const;

    /// The caret before a character: a box of no width and the height of its line.
    Rect CaretAt(int charIndex) const;
    /// The caret position nearest to a point.
    int IndexAt(Vector2 point) const;
    int NextCaret(int charIndex) const;
    int PreviousCaret(int charIndex) const;
    /// One box for each line that the characters [begin, end) touch.
    std::vector<Rect> BoxesOf(int begin, int end) const;

private:
    void ShapeRun(size_t run, std::u32string_view text, std::span<const uint8_t> levels, size_t begin, size_t end);
    void ShapeSegment(size_t run, const std::shared_ptr<FontFace>& face, std::u32string_view text,
                      std::span<const uint8_t> levels, size_t begin, size_t end);
    void IndexClusters(std::u32string_view text);
    size_t FindLineEnd(size_t first, float wrapWidth) const;
    void AddLine(size_t first, size_t end, const TextFormat& base);
    /// Sets the clusters' x on a line of both directions; gives its width without the blanks at its end.
    float PlaceInVisualOrder(size_t first, size_t end);
    static int IndexAt(std::span<const Cluster> clusters, float x, int lineEnd);

    std::vector<TextRun> m_runs;
    std::vector<Glyph> m_glyphs;
    std::vector<Cluster> m_clusters;
    std::vector<Line> m_lines;
    Vector2 m_size{0, 0};
    int m_length = 0;
};

}  // namespace Engine::Gui
