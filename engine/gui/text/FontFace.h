#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_blob_t;
struct hb_font_t;

namespace Engine {
class MappedFile;
}

namespace Engine::Gui {

/// One glyph as the shaper placed it. Lengths are in ems, with y up.
struct ShapedGlyph {
    uint32_t id;
    /// Index of the first character of the cluster that the glyph belongs to.
    uint32_t cluster;
    float advance;
    float offsetX;
    float offsetY;
};

/// A glyph's coverage, top row first, and where its top-left corner lies from the pen (y up), in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

/// One typeface of a font file: shapes text and rasterises glyphs. Main thread only.
class FontFace {
public:
    /// Both give null when the data is not a scalable font.
    static std::shared_ptr<FontFace> FromFile(const std::string& path, int index);
    static std::shared_ptr<FontFace> FromBytes(std::vector<uint8_t> file);

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    /// Never reused, so a cache may keep it after the face is gone.
    uint32_t Id() const { return m_id; }
    bool IsBold() const;
    bool Covers(char32_t character) const;

    /// Shapes text[begin, end), which is of one script and one direction; the rest of the text is context. The glyphs
    /// come from left to right, so those of a right-to-left text come last letter first.
    std::vector<ShapedGlyph> Shape(std::u32string_view text, size_t begin, size_t end, bool rightToLeft = false) const;

    /// `thicken` makes a bold glyph from a regular one; `outline` grows the shape by that many pixels.
    GlyphBitmap Rasterise(uint32_t glyph, int pixelSize, bool thicken, float outline) const;

private:
    FontFace();
    void StartShaper(hb_blob_t* file, int index);

    uint32_t m_id;
    std::shared_ptr<FT_LibraryRec_> m_library;
    std::vector<uint8_t> m_file;
    /// Declared before the face and the shaper, which read it, so that it goes after them.
    std::unique_ptr<MappedFile> m_mapped;
    FT_FaceRec_* m_face = nullptr;
    hb_font_t* m_shaper = nullptr;
};

}  // namespace Engine::Gui
