#include "engine/gui/text/TextLayout.h"

#include <algorithm>
#include <numeric>
#include <span>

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

/// The kinds of character that decide the order of a line's right-to-left and left-to-right runs.
enum class Direction : uint8_t { Left, Right, ArabicLetter, Digit, ArabicDigit, Separator, Mark, Neutral, End };

Direction DirectionOf(char32_t character) {
    if (IsLineEnd(character)) return Direction::End;
    const auto funcs = hb_unicode_funcs_get_default();
    if (character >= 0x0660 && character <= 0x066C && character != 0x066A) return Direction::ArabicDigit;
    if (hb_unicode_general_category(funcs, character) == HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER)
        return Direction::Digit;
    const hb_script_t script = ScriptOf(character);
    if (script == HB_SCRIPT_INHERITED) return Direction::Mark;
    if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_UNKNOWN) {
        constexpr std::u32string_view kSeparators = U".,:/+-\u00A0";
        return kSeparators.find(character) == std::u32string_view::npos ? Direction::Neutral : Direction::Separator;
    }
    if (hb_script_get_horizontal_direction(script) != HB_DIRECTION_RTL) return Direction::Left;
    const bool isArabic = script == HB_SCRIPT_ARABIC || script == HB_SCRIPT_SYRIAC || script == HB_SCRIPT_THAANA;
    return isArabic ? Direction::ArabicLetter : Direction::Right;
}

/// A mark goes with its letter; a digit after an Arabic letter is an Arabic number; one separator between two
/// numbers of a kind is part of them; a digit after a left-to-right letter is left to right.
void ResolveWeakKinds(std::span<Direction> kinds, Direction outside) {
    using enum Direction;
    Direction before = outside, lastStrong = outside;
    for (Direction& kind : kinds) {
        if (kind == Mark) kind = before;
        if (kind == Left || kind == Right || kind == ArabicLetter) lastStrong = kind;
        if (kind == Digit && lastStrong == ArabicLetter) kind = ArabicDigit;
        before = kind;
    }
    for (size_t at = 0; at < kinds.size(); ++at) {
        if (kinds[at] == ArabicLetter) kinds[at] = Right;
        const bool between = at > 0 && at + 1 < kinds.size() && kinds[at - 1] == kinds[at + 1];
        if (kinds[at] == Separator && between && (kinds[at - 1] == Digit || kinds[at - 1] == ArabicDigit))
            kinds[at] = kinds[at - 1];
    }
    lastStrong = outside;
    for (Direction& kind : kinds) {
        if (kind == Left || kind == Right) lastStrong = kind;
        if (kind == Digit && lastStrong == Left) kind = Left;
    }
}

/// Neutrals between two runs of one direction take it, numbers counting as right to left; others the paragraph's.
void ResolveNeutrals(std::span<Direction> kinds, Direction outside) {
    using enum Direction;
    const auto sideOf = [](Direction kind) { return kind == Left ? Left : Right; };
    for (size_t at = 0; at < kinds.size();) {
        if (kinds[at] != Neutral && kinds[at] != Separator) {
            ++at;
            continue;
        }
        size_t last = at;
        while (last < kinds.size() && (kinds[last] == Neutral || kinds[last] == Separator)) ++last;
        const Direction left = at == 0 ? outside : sideOf(kinds[at - 1]);
        const Direction right = last == kinds.size() ? outside : sideOf(kinds[last]);
        std::fill(kinds.begin() + at, kinds.begin() + last, left == right ? left : outside);
        at = last;
    }
}

/// Gives the characters of one paragraph, text[begin, end), their embedding levels: even runs left to right, odd
/// ones right to left. The paragraph takes the direction of its first strong letter.
void ResolveParagraph(std::vector<Direction>& kinds, std::vector<uint8_t>& levels, size_t begin, size_t end) {
    using enum Direction;
    const std::span<Direction> paragraph = std::span(kinds).subspan(begin, end - begin);
    const auto strong = std::ranges::find_if(
        paragraph, [](Direction kind) { return kind == Left || kind == Right || kind == ArabicLetter; });
    const uint8_t base = strong != paragraph.end() && *strong != Left ? 1 : 0;
    const Direction outside = base ? Right : Left;
    ResolveWeakKinds(paragraph, outside);
    ResolveNeutrals(paragraph, outside);
    for (size_t at = begin; at < end; ++at) {
        const Direction kind = kinds[at];
        if (base == 0)
            levels[at] = kind == Right ? 1 : kind == Left ? 0 : 2;
        else
            levels[at] = kind == Right ? 1 : 2;
    }
}

/// Empty where every character runs left to right.
std::vector<uint8_t> ResolveLevels(std::u32string_view text) {
    std::vector<Direction> kinds(text.size());
    bool isMixed = false;
    for (size_t at = 0; at < text.size(); ++at) {
        kinds[at] = DirectionOf(text[at]);
        isMixed = isMixed || kinds[at] == Direction::Right || kinds[at] == Direction::ArabicLetter ||
                  kinds[at] == Direction::ArabicDigit;
    }
    if (!isMixed) return {};
    std::vector<uint8_t> levels(text.size(), 0);
    for (size_t begin = 0; begin < text.size();) {
        size_t end = begin;
        while (end < text.size() && kinds[end] != Direction::End) ++end;
        ResolveParagraph(kinds, levels, begin, end);
        begin = end + 1;
    }
    return levels;
}

bool HasRightToLeft(std::span<const TextLayout::Cluster> clusters) {
    return std::ranges::any_of(clusters, [](const TextLayout::Cluster& cluster) { return cluster.level != 0; });
}

float RiseOf(const TextFormat& format) {
    if (format.position == TextPosition::Normal) return 0;
    return format.size * (format.position == TextPosition::Superscript ? kSuperscriptRise : -kSubscriptDrop);
}

}  // namespace

TextLayout::TextLayout(std::vector<TextRun> runs, const TextFormat& base, float wrapWidth) : m_runs(std::move(runs)) {
    std::u32string text;
    std::vector<size_t> ends;
    for (const TextRun& run : m_runs) {
        for (size_t at = 0; at < run.text.size();) text += Text::NextCodePoint(run.text, at);
        ends.push_back(text.size());
    }
    const std::vector<uint8_t> levels = ResolveLevels(text);
    for (size_t run = 0, begin = 0; run < m_runs.size(); begin = ends[run++])
        if (ends[run] > begin) ShapeRun(run, text, levels, begin, ends[run]);
    if (!levels.empty())
        for (Cluster& cluster : m_clusters) cluster.level = levels[static_cast<size_t>(cluster.charIndex)];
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
void TextLayout::ShapeRun(size_t run, std::u32string_view text, std::span<const uint8_t> levels, size_t begin,
                          size_t end) {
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
        // Each run of one direction is shaped in it.
        if (!levels.empty() && at > begin && levels[at] != levels[at - 1] && own != HB_SCRIPT_INHERITED) {
            ShapeSegment(run, face, text, levels, begin, at);
            begin = at;
        }
        if (own == HB_SCRIPT_INHERITED && face && (face->Covers(character) || IsVariationSelector(character))) continue;
        if (own == HB_SCRIPT_INHERITED && face) {
            // A mark that the letter's face lacks is placed by the shaper only beside its letter, in one face: shaped
            // alone it would stand, without width, over the next letter (a keycap's frame about the letter after).
            // With no face for both, the letter stands without it.
            auto both = font->FaceFor(character, source.format.bold);
            const bool together = base >= begin && both && both->Covers(character) && both->Covers(text[base]);
            if (const size_t cut = together ? base : at; cut > begin) ShapeSegment(run, face, text, levels, begin, cut);
            if (together) {
                begin = base;
                face = std::move(both);
                script = ScriptOf(text[base]);
            } else {
                ShapeSegment(run, nullptr, text, levels, at, at + 1);
                begin = at + 1;
            }
            continue;
        }
        const bool hasScript = own != HB_SCRIPT_COMMON && own != HB_SCRIPT_INHERITED;
        auto wanted = IsControl(character) ? nullptr : font->FaceFor(character, source.format.bold);
        if (wanted != face || (hasScript && script != HB_SCRIPT_COMMON && own != script)) {
            ShapeSegment(run, face, text, levels, begin, at);
            begin = at;
            face = std::move(wanted);
            script = HB_SCRIPT_COMMON;
        }
        script = hasScript ? own : script;
    }
    ShapeSegment(run, face, text, levels, begin, end);
}

void TextLayout::ShapeSegment(size_t run, const std::shared_ptr<FontFace>& face, std::u32string_view text,
                              std::span<const uint8_t> levels, size_t begin, size_t end) {
    const TextFormat& format = m_runs[run].format;
    if (!face) {
        for (size_t at = begin; at < end; ++at)
            m_clusters.push_back(
                {.charIndex = static_cast<int>(at), .run = run, .advance = text[at] == U'\t' ? format.size : 0});
        return;
    }

    const float size = format.size * (format.position == TextPosition::Normal ? 1 : kScriptScale);
    const size_t firstCluster = m_clusters.size();
    const auto add = [&](const ShapedGlyph& shaped) {
        const auto index = static_cast<int>(shaped.cluster);
        if (m_clusters.size() == firstCluster || m_clusters.back().charIndex != index)
            m_clusters.push_back({.charIndex = index, .run = run, .firstGlyph = m_glyphs.size()});
        Cluster& cluster = m_clusters.back();
        const Vector2 offset(cluster.advance + shaped.offsetX * size, -shaped.offsetY * size - RiseOf(format));
        m_glyphs.push_back({face, shaped.id, size, offset});
        cluster.glyphCount += 1;
        cluster.advance += shaped.advance * size;
    };
    const bool rightToLeft = begin < end && !levels.empty() && levels[begin] % 2 == 1;
    const std::vector<ShapedGlyph> shaped = face->Shape(text, begin, end, rightToLeft);
    if (!rightToLeft) std::ranges::for_each(shaped, add);
    // Clusters are kept in the text's order, each cluster's glyphs from left to right.
    for (size_t stop = rightToLeft ? shaped.size() : 0; stop > 0;) {
        size_t start = stop - 1;
        while (start > 0 && shaped[start - 1].cluster == shaped[stop - 1].cluster) --start;
        std::for_each(shaped.begin() + static_cast<ptrdiff_t>(start), shaped.begin() + static_cast<ptrdiff_t>(stop),
                      add);
        stop = start;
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
    const bool isMixed = HasRightToLeft(std::span(m_clusters).subspan(first, end - first));
    for (size_t i = first; i < end; ++i) {
        Cluster& cluster = m_clusters[i];
        const TextRun& run = m_runs[cluster.run];
        ascent = std::max({ascent, run.format.size * kAscent, run.imageSize.y * kImageAscent});
        descent = std::max({descent, run.format.size * kDescent, run.imageSize.y * (1 - kImageAscent)});
        if (isMixed) continue;
        cluster.x = pen;
        pen += cluster.advance;
        width = cluster.isBlank ? width : pen;
    }
    if (isMixed) width = PlaceInVisualOrder(first, end);

    const float top = m_lines.empty() ? 0 : m_size.y + base.lineSpacing;
    m_lines.push_back({.charIndex = isEmpty ? m_length : m_clusters[first].charIndex,
                       .firstCluster = first,
                       .clusterCount = end - first,
                       .box = {0, top, width, ascent + descent},
                       .baseline = top + ascent,
                       .align = isEmpty ? base.align : m_runs[m_clusters[first].run].format.align});
    m_size = {std::max(m_size.x, width), top + ascent + descent};
}

// Runs of a higher level are turned about within those of a lower, from the highest level down to the lowest odd
// one. The blanks that end a line stay at its right end, where they take no width.
float TextLayout::PlaceInVisualOrder(size_t first, size_t end) {
    size_t shown = end;
    while (shown > first && m_clusters[shown - 1].isBlank) --shown;
    std::vector<size_t> order(end - first);
    std::iota(order.begin(), order.end(), first);
    const auto levelAt = [&](size_t at) { return m_clusters[order[at]].level; };
    const size_t count = shown - first;
    uint8_t highest = 0, lowest = std::numeric_limits<uint8_t>::max();
    for (size_t at = 0; at < count; ++at) {
        highest = std::max(highest, levelAt(at));
        lowest = std::min(lowest, levelAt(at));
    }
    for (int level = highest; level >= std::max(1, lowest | 1); --level) {
        for (size_t at = 0; at < count;) {
            size_t stop = at;
            while (stop < count && levelAt(stop) >= level) ++stop;
            std::reverse(order.begin() + static_cast<ptrdiff_t>(at), order.begin() + static_cast<ptrdiff_t>(stop));
            at = std::max(stop, at + 1);
        }
    }
    float pen = 0, width = 0;
    for (const size_t at : order) {
        Cluster& cluster = m_clusters[at];
        cluster.x = pen;
        pen += cluster.advance;
        width = cluster.isBlank ? width : std::max(width, pen);
    }
    return width;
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
    if (const auto clusters = ClustersOf(line); HasRightToLeft(clusters)) {
        // At the leading edge of the letter after the caret, which for a right-to-left one is its right edge.
        const auto after =
            std::ranges::find_if(clusters, [&](const Cluster& cluster) { return cluster.charIndex >= charIndex; });
        if (after != clusters.end())
            x = after->level % 2 == 1 ? after->x + after->advance : after->x;
        else
            x = clusters.back().level % 2 == 1 ? clusters.back().x : clusters.back().x + clusters.back().advance;
        return {line.box.x + x, line.box.y, 0, line.box.height};
    }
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
        // The index after a line's last character belongs to the next line.
        const int lineEnd = isLast ? m_length : clusters.back().charIndex;
        if (HasRightToLeft(clusters)) return IndexAt(clusters, point.x - line.box.x, lineEnd);
        for (const Cluster& cluster : clusters) {
            if (point.x < line.box.x + cluster.x + cluster.advance / 2) return cluster.charIndex;
        }
        return lineEnd;
    }
    return 0;
}

// On a line of both directions: the caret at the nearer edge of the cluster under x, which for a right-to-left one
// is before its letters at its right edge.
int TextLayout::IndexAt(std::span<const Cluster> clusters, float x, int lineEnd) {
    const Cluster* nearest = &clusters.front();
    float distance = std::numeric_limits<float>::infinity();
    for (const Cluster& cluster : clusters) {
        const float away = std::max({cluster.x - x, x - cluster.x - cluster.advance, 0.0f});
        if (away < distance) {
            distance = away;
            nearest = &cluster;
        }
    }
    const bool isLeftHalf = x < nearest->x + nearest->advance / 2;
    const bool isBefore = isLeftHalf != (nearest->level % 2 == 1);
    return isBefore ? nearest->charIndex : std::min(nearest->charIndex + nearest->charCount, lineEnd);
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
        const bool isMixed = HasRightToLeft(ClustersOf(line));
        for (const Cluster& cluster : ClustersOf(line)) {
            if (cluster.charIndex < begin || cluster.charIndex >= end) continue;
            if (isMixed && box.width > 0) {
                // What lies between the runs of one selection is taken in.
                const float left = std::min(box.x, line.box.x + cluster.x);
                box.width = std::max(box.XMax(), line.box.x + cluster.x + cluster.advance) - left;
                box.x = left;
                continue;
            }
            box.x = box.width == 0 ? line.box.x + cluster.x : box.x;
            box.width += cluster.advance;
        }
        if (box.width > 0) boxes.push_back(box);
    }
    return boxes;
}

}  // namespace Engine::Gui
