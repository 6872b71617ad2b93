#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Bytes.h"
#include "engine/gui/text/FontFace.h"

namespace Engine {
class AssetReader;
class AssetWriter;
}  // namespace Engine

namespace Engine::Gui {

/// The stored form of a font: a font file, or else the name of a family that the device has.
struct FontData {
    std::string family;
    Bytes file;

    void Write(AssetWriter& writer) const;
};

/// A typeface. Characters that it lacks come from the device's fonts, so any font can show any text.
class Font : public Asset {
public:
    static constexpr std::string_view kKind = "font";

    /// Throws FormatError for a file that is no font.
    explicit Font(FontData data = {});
    static std::shared_ptr<Font> Read(AssetReader& reader);

    /// When no face has the character, one that draws a box. Null only on a device without any font.
    std::shared_ptr<FontFace> FaceFor(char32_t character, bool bold) const;

private:
    std::string m_family;
    mutable std::array<std::shared_ptr<FontFace>, 2> m_faces;
};

}  // namespace Engine::Gui
