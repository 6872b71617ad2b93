/*
 * Stores a font as a family name and a file, reads it back, and picks the face that draws each
 * character. A font made from a file has its faces from the start, while one made from a family
 * looks them up when a character is first asked for.
 */
#include "engine/gui/text/Font.h"

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"
#include "engine/gui/text/SystemFonts.h"

namespace Engine::Gui {
namespace {

const AssetKind<Font> kRegistered;

}  // namespace

void FontData::Write(AssetWriter& writer) const {
    writer.WriteText(family);
    writer.WriteBlock(file);
}

std::shared_ptr<Font> Font::Read(AssetReader& reader) {
    FontData data{reader.ReadText(), {}};
    const ByteSpan file = reader.ReadBlock();
    data.file.assign(file.begin(), file.end());
    return std::make_shared<Font>(std::move(data));
}

Font::Font(FontData data) : m_family(std::move(data.family)) {
    if (data.file.empty()) return;
    // Regular and bold share one face.
    m_faces.fill(FontFace::FromBytes(std::move(data.file)));
    if (!m_faces[0]) throw FormatError("the file is not a scalable font");
}

std::shared_ptr<FontFace> Font::FaceFor(char32_t character, bool bold) const {
    std::shared_ptr<FontFace>& own = m_faces[bold ? 1 : 0];
    if (!own && !m_family.empty()) own = SystemFonts::Find(m_family, bold);
    // With neither file nor family, a face that has a plain letter fills the slot for good.
    if (!own) own = SystemFonts::Covering(U'a', bold);
    if (own && own->Covers(character)) return own;
    const auto fallback = SystemFonts::Covering(character, bold);
    return fallback ? fallback : own;
}

}  // namespace Engine::Gui
