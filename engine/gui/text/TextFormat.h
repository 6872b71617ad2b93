#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace Engine::Gui {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
enum class TextPosition { Normal, Superscript, Subscript };

/// How a stretch of text looks. Lengths are in design units.
struct TextFormat {
    /// A name that FontManager knows; empty for the default font.
    std::string font;
    float size = 24;
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextPosition position = TextPosition::Normal;
    HorizontalAlign align = HorizontalAlign::Left;
    float lineSpacing = 0;
    float letterSpacing = 0;
    float outline = 0;
    Color outlineColor{0, 0, 0, 1};
    Vector2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.5f};

    bool operator==(const TextFormat&) const = default;
};

/// A stretch of text in one format.
struct TextRun {
    std::string text;
    TextFormat format;
    /// The target of the link that the run is part of, if any.
    std::string link;
    /// The run is a picture, and its text is the picture's URL.
    bool isImage = false;
    Vector2 imageSize{0, 0};
};

}  // namespace Engine::Gui
