#include "engine/gui/text/TextLayout.h"

#include <algorithm>

#include <hb.h>

#include "engine/base/Text.h"
#include "engine/gui/text/FontManager.h"

namespace Engine::Gui {
namespace {

// In ems. One pair for every font keeps a line's height from jumping when a fallback glyph enters it, and puts both
// capitals and ideographs at the middle of the line.
constexpr float kAscent = 0.98f;
constexpr float kDescent = 0.27f;

constexpr float kScriptScale = 0.6f;
constexpr float kSuperscriptRise = 0.38f;
constexpr float kSubscriptDrop = 0.12f;

/// The part of an inline picture's height that lies above the baseline.
constexpr float kImageAscent = 0.8f;

/// A box sized to its own text must not wrap it through rounding.
constexpr float kWrapTolerance = 0.01f;

/// Drawn as nothing and taking no room but a tab's.
bool IsControl(char32_t character) {
    return character < U' ' || character == 0x7F || IsLineEnd(character);
}

bool IsBlank(char32_t character) {
    return character == U' ' || character == 0x3000 || IsControl(character);
}

/// The shaper hides these where the face lacks them.
bool IsVariationSelector(char32_t character) {
    return (character >= 0xFE00 && character <= 0xFE0F) || (character >= 0xE0100 && character <= 0xE01EF);
}

hb_script_t ScriptOf(char32_t character) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), character);
}

float RiseOf(const TextFormat& format) {
    if (format.position == TextPosition::Normal) return 0;
    return format.size * (format.position == TextPosition::Superscript ? kSuperscriptRise : -kSubscriptDrop);
}

}  // namespace

TextLayout::TextLayout(std::vector<TextRun> runs, const TextFormat& base, float wrapWidth) : m_runs(std::move(runs)) {
    std::u32string text;
    for (size_t run = 0; run < m_runs.size(); ++run) {
        const size_t begin = text.size();
        for (size_t at = 0; at < m_runs[run].text.size();) text += Text::NextCodePoint(m_runs[run].text, at);
        if (text.size() > begin) ShapeRun(run, text, begin, text.size());
    }
    IndexClusters(text);

    for (size_t first = 0; first < m_clusters.size();) {
        const size_t end = FindLineEnd(first, wrapWidth);
        AddLine(first, end, base);
        first = end;
    }
    if (m_clusters.empty() || m_clusters.back().breakAfter == LineBreak::Required)
        AddLine(m_clusters.size(), m_clusters.size(), base);
}

// Cuts the run wherever the face or the script changes. Until IndexClusters, charIndex counts code points.
void TextLayout::ShapeRun(size_t run, std::u32string_view text, size_t begin, size_t end) {
    const TextRun& source = m_runs[run];
    if (source.isImage) {
        m_clusters.push_back({.charIndex = static_cast<int>(begin), .run = run, .advance = source.imageSize.x});
        return;
    }

    const auto font = FontManager::GetFont(source.format.font);
    std::shared_ptr<FontFace> face;
    hb_script_t script = HB_SCRIPT_COMMON;
    size_t base = begin;  // the letter that the marks that follow belong to
    for (size_t at = begin; at < end; ++at) {
        const char32_t character = text[at];
        const hb_script_t own = ScriptOf(character);
        if (own != HB_SCRIPT_INHERITED) base = at;
        if (own == HB_SCRIPT_INHERITED && face && (face->Covers(character) || IsVariationSelector(character))) continue;
        if (own == HB_SCRIPT_INHERITED && face) {
            // A mark that the letter's face lacks is placed by the shaper only beside its letter, in one face: shaped
            // alone it would stand, without width, over the next letter (a keycap's frame about the letter after).
            // With no face for both, the letter stands without it.
            auto both = font->FaceFor(character, source.format.bold);
            const bool together = base >= begin && both && both->Covers(character) && both->Covers(text[base]);
            if (const size_t cut = together ? base : at; cut > begin) ShapeSegment(run, face, text, begin, cut);
            if (together) {
                begin = base;
                face = std::move(both);
                script = ScriptOf(text[base]);
            } else {
                ShapeSegment(run, nullptr, text, at, at + 1);
                begin = at + 1;
            }
            continue;
        }
        const bool hasScript = own != HB_SCRIPT_COMMON && own != HB_SCRIPT_INHERITED;
        auto wanted = IsControl(character) ? nullptr : font->FaceFor(character, source.format.bold);
        if (wanted != face || (hasScript && script != HB_SCRIPT_COMMON && own != script)) {
            ShapeSegment(run, face, text, begin, at);
            begin = at;
            face = std::move(wanted);
            script = HB_SCRIPT_COMMON;
        }
        script = hasScript ? own : script;
    }
    ShapeSegment(run, face, text, begin, end);
}

void TextLayout::ShapeSegment(size_t run, const std::shared_ptr<FontFace>& face, std::u32string_view text, size_t begin,
                              size_t end) {
    const TextFormat& format = m_runs[run].format;
    if (!face) {
        for (size_t at = begin; at < end; ++at)
            m_clusters.push_back(
                {.charIndex = static_cast<int>(at), .run = run, .advance = text[at] == U'\t' ? format.size : 0});
        return;
    }

    const float size = format.size * (format.position == TextPosition::Normal ? 1 : kScriptScale);
    const size_t firstCluster = m_clusters.size();
    for (const ShapedGlyph& shaped : face->Shape(text, begin, end)) {
        const auto index = static_cast<int>(shaped.cluster);
        if (m_clusters.size() == firstCluster || m_clusters.back().charIndex != index)
            m_clusters.push_back({.charIndex = index, .run = run, .firstGlyph = m_glyphs.size()});
        Cluster& cluster = m_clusters.back();
        const Vector2 offset(cluster.advance + shaped.offsetX * size, -shaped.offsetY * size - RiseOf(format));
        m_glyphs.push_back({face, shaped.id, size, offset});
        cluster.glyphCount += 1;
        cluster.advance += shaped.advance * size;
    }
    for (size_t i = firstCluster; i < m_clusters.size(); ++i) m_clusters[i].advance += format.letterSpacing;
}

void TextLayout::IndexClusters(std::u32string_view text) {
    const std::vector<LineBreak> breaks = FindLineBreaks(text);
    for (size_t i = 0; i < m_clusters.size(); ++i) {
        Cluster& cluster = m_clusters[i];
        const bool isLast = i + 1 == m_clusters.size();
        const auto begin = static_cast<size_t>(cluster.charIndex);
        const size_t end = isLast ? text.size() : static_cast<size_t>(m_clusters[i + 1].charIndex);
        const bool isImage = m_runs[cluster.run].isImage;

        cluster.isBlank = !isImage && IsBlank(text[begin]);
        cluster.breakAfter = breaks[end - 1];
        const bool besideImage = isImage || (!isLast && m_runs[m_clusters[i + 1].run].isImage);
        if (besideImage && cluster.breakAfter == LineBreak::Forbidden) cluster.breakAfter = LineBreak::Allowed;

        cluster.charIndex = m_length;
        for (size_t at = begin; at < end; ++at) cluster.charCount += text[at] > 0xFFFF ? 2 : 1;
        m_length += cluster.charCount;
    }
}

size_t TextLayout::FindLineEnd(size_t first, float wrapWidth) const {
    float width = 0;
    size_t lastChance = first;
    for (size_t i = first; i < m_clusters.size(); ++i) {
        const Cluster& cluster = m_clusters[i];
        width += cluster.advance;
        if (width > wrapWidth + kWrapTolerance && !cluster.isBlank && i > first)
            return lastChance > first ? lastChance : i;
        if (cluster.breakAfter == LineBreak::Required) return i + 1;
        if (cluster.breakAfter == LineBreak::Allowed) lastChance = i + 1;
    }
    return m_clusters.size();
}

void TextLayout::AddLine(size_t first, size_t end, const TextFormat& base) {
    const bool isEmpty = first == end;
    float ascent = isEmpty ? base.size * kAscent : 0;
    float descent = isEmpty ? base.size * kDescent : 0;
    float pen = 0;
    float width = 0;
    for (size_t i = first; i < end; ++i) {
        Cluster& cluster = m_clusters[i];
        const TextRun& run = m_runs[cluster.run];
        ascent = std::max({ascent, run.format.size * kAscent, run.imageSize.y * kImageAscent});
        descent = std::max({descent, run.format.size * kDescent, run.imageSize.y * (1 - kImageAscent)});
        cluster.x = pen;
        pen += cluster.advance;
        width = cluster.isBlank ? width : pen;
    }

    const float top = m_lines.empty() ? 0 : m_size.y + base.lineSpacing;
    m_lines.push_back({.charIndex = isEmpty ? m_length : m_clusters[first].charIndex,
                       .firstCluster = first,
                       .clusterCount = end - first,
                       .box = {0, top, width, ascent + descent},
                       .baseline = top + ascent,
                       .align = isEmpty ? base.align : m_runs[m_clusters[first].run].format.align});
    m_size = {std::max(m_size.x, width), top + ascent + descent};
}

void TextLayout::Align(float width) {
    for (Line& line : m_lines) line.box.x = (width - line.box.width) * 0.5f * static_cast<float>(line.align);
}

std::span<const TextLayout::Cluster> TextLayout::ClustersOf(const Line& line) const {
    return std::span(m_clusters).subspan(line.firstCluster, line.clusterCount);
}

std::span<const TextLayout::Glyph> TextLayout::GlyphsOf(const Cluster& cluster) const {
    return std::span(m_glyphs).subspan(cluster.firstGlyph, cluster.glyphCount);
}

Rect TextLayout::CaretAt(int charIndex) const {
    if (m_lines.empty()) return {};
    const Line& line = *std::prev(std::ranges::upper_bound(m_lines, std::max(charIndex, 0), {}, &Line::charIndex));
    float x = 0;
    for (const Cluster& cluster : ClustersOf(line)) {
        if (cluster.charIndex < charIndex) x = cluster.x + cluster.advance;
    }
    return {line.box.x + x, line.box.y, 0, line.box.height};
}

int TextLayout::IndexAt(Vector2 point) const {
    for (const Line& line : m_lines) {
        const bool isLast = &line == &m_lines.back();
        if (point.y >= line.box.y + line.box.height && !isLast) continue;
        const auto clusters = ClustersOf(line);
        for (const Cluster& cluster : clusters) {
            if (point.x < line.box.x + cluster.x + cluster.advance / 2) return cluster.charIndex;
        }
        // The index after a line's last character belongs to the next line.
        return isLast ? m_length : clusters.back().charIndex;
    }
    return 0;
}

int TextLayout::NextCaret(int charIndex) const {
    const auto next = std::ranges::upper_bound(m_clusters, charIndex, {}, &Cluster::charIndex);
    return next == m_clusters.end() ? m_length : next->charIndex;
}

int TextLayout::PreviousCaret(int charIndex) const {
    const auto next = std::ranges::lower_bound(m_clusters, charIndex, {}, &Cluster::charIndex);
    return next == m_clusters.begin() ? 0 : std::prev(next)->charIndex;
}

std::vector<Rect> TextLayout::BoxesOf(int begin, int end) const {
    std::vector<Rect> boxes;
    for (const Line& line : m_lines) {
        Rect box{0, line.box.y, 0, line.box.height};
        for (const Cluster& cluster : ClustersOf(line)) {
            if (cluster.charIndex < begin || cluster.charIndex >= end) continue;
            box.x = box.width == 0 ? line.box.x + cluster.x : box.x;
            box.width += cluster.advance;
        }
        if (box.width > 0) boxes.push_back(box);
    }
    return boxes;
}

}  // namespace Engine::Gui
