#include "engine/gui/text/FontFace.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include "engine/system/MappedFile.h"

namespace Engine::Gui {
namespace {

constexpr int kUnitsPerPixel = 64;
constexpr int kEmsPerThickening = 28;

/// The library lives as long as any face does, whatever the order in which statics die.
std::shared_ptr<FT_LibraryRec_> SharedLibrary() {
    static std::weak_ptr<FT_LibraryRec_> shared;
    auto library = shared.lock();
    if (!library) {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) throw std::runtime_error("FreeType failed to start");
        shared = library = {created, FT_Done_FreeType};
    }
    return library;
}

void Grow(FT_Library library, FT_Glyph& glyph, float pixels) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) return;
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(pixels * kUnitsPerPixel), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
    FT_Stroker_Done(stroker);
}

}  // namespace

FontFace::FontFace() : m_library(SharedLibrary()) {
    static uint32_t lastId = 0;
    m_id = ++lastId;
}

FontFace::~FontFace() {
    hb_font_destroy(m_shaper);
    if (m_face) FT_Done_Face(m_face);
}

std::shared_ptr<FontFace> FontFace::FromFile(const std::string& path, int index) {
    std::shared_ptr<FontFace> face(new FontFace);
    // One mapping for both, whose pages go at the moments made for that: the rasteriser and the shaper would each
    // map the file and keep what they read of it, 7 MB of the CJK fonts once every language has been shown.
    face->m_mapped = MappedFile::Open(path);
    if (!face->m_mapped) return nullptr;
    const uint8_t* data = face->m_mapped->Data();
    const size_t size = face->m_mapped->Size();
    if (size > std::numeric_limits<unsigned>::max() ||
        FT_New_Memory_Face(face->m_library.get(), data, static_cast<FT_Long>(size), index, &face->m_face) != 0 ||
        !FT_IS_SCALABLE(face->m_face))
        return nullptr;
    face->StartShaper(hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr),
                      index);
    return face;
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::vector<uint8_t> file) {
    std::shared_ptr<FontFace> face(new FontFace);
    face->m_file = std::move(file);
    const uint8_t* data = face->m_file.data();
    const size_t size = face->m_file.size();
    if (FT_New_Memory_Face(face->m_library.get(), data, static_cast<FT_Long>(size), 0, &face->m_face) != 0 ||
        !FT_IS_SCALABLE(face->m_face))
        return nullptr;
    face->StartShaper(hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr),
                      0);
    return face;
}

// The shaper works in font units, so lines break at the same places at every screen size.
void FontFace::StartShaper(hb_blob_t* file, int index) {
    hb_face_t* face = hb_face_create(file, static_cast<unsigned>(index));
    m_shaper = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(file);
}

bool FontFace::IsBold() const {
    return (m_face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

bool FontFace::Covers(char32_t character) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_shaper, character, &glyph);
}

std::vector<ShapedGlyph> FontFace::Shape(std::u32string_view text, size_t begin, size_t end, bool rightToLeft) const {
    const std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> buffer(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(begin), static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer.get(), rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Undetermined, as the "C" locale's. Left unset, the language would be that of the C library's locale at the first
    // text of the process, which a script may have set by then.
    static const hb_language_t kNoLanguage = hb_language_from_string("und", -1);
    hb_buffer_set_language(buffer.get(), kNoLanguage);
    hb_buffer_guess_segment_properties(buffer.get());

    // Without ligatures a caret can stand between any two letters.
    const hb_feature_t noLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(m_shaper, buffer.get(), &noLigatures, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    const auto toEms = [em = static_cast<float>(m_face->units_per_EM)](hb_position_t units) {
        return static_cast<float>(units) / em;
    };

    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i)
        glyphs[i] = {infos[i].codepoint, infos[i].cluster, toEms(places[i].x_advance), toEms(places[i].x_offset),
                     toEms(places[i].y_offset)};
    return glyphs;
}

GlyphBitmap FontFace::Rasterise(uint32_t id, int pixelSize, bool thicken, float outline) const {
    if (FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
        FT_Load_Glyph(m_face, id, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return {};
    if (thicken) FT_Outline_Embolden(&m_face->glyph->outline, pixelSize * kUnitsPerPixel / kEmsPerThickening);

    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_face->glyph, &glyph) != 0) return {};
    if (outline > 0) Grow(m_library.get(), glyph, outline);

    GlyphBitmap result;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto* rendered = reinterpret_cast<FT_BitmapGlyph>(glyph);
        const FT_Bitmap& bitmap = rendered->bitmap;
        result = {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), rendered->left, rendered->top, {}};
        for (int row = 0; row < result.height; ++row) {
            const uint8_t* pixels = bitmap.buffer + row * bitmap.pitch;
            result.coverage.insert(result.coverage.end(), pixels, pixels + result.width);
        }
    }
    FT_Done_Glyph(glyph);
    return result;
}

}  // namespace Engine::Gui
