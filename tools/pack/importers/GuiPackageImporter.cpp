// A folder with a package.json as a GUI package: one description, and atlases and fonts. See docs/gui-packages.md.

#include <algorithm>
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "engine/base/Md5.h"
#include "engine/base/Text.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/text/Font.h"
#include "tools/pack/Import.h"
#include "tools/pack/Importer.h"
#include "tools/pack/Pictures.h"
#include "tools/pack/importers/TextureImporter.h"

namespace Pack {
namespace {

using namespace Engine;
using Record = Value::Record;
using List = Value::List;

// The limit holds for a picture with its bleed: one 1022 pixels wide still fits, and one of 1023
// gets an atlas of its own.
constexpr int kAtlasSide = 1024;
/// Each picture's edge is repeated this far round it, so that filtering never reaches a neighbour.
constexpr int kBleed = 1;

// A picture is read first with its name, pixels and size; atlas and at mean something only after
// Arrange has run.
struct Picture {
    std::string name;
    Image image;
    Vector2 size;  ///< Design units.
    int atlas = 0;
    Vector2Int at;  ///< Pixels from the atlas's top left.

    Vector2Int Footprint() const { return Vector2Int(image.width, image.height) + 2 * kBleed; }
};

/// Stands the pictures on shelves, tallest first, and returns the size of each atlas. One that is too large for an
/// atlas gets its own.
std::vector<Vector2Int> Arrange(std::vector<Picture>& pictures) {
    // With the tallest first, a shelf is as high as its first picture and later ones fit under
    // that line. The sort is stable, so pictures of equal height keep the order of the files.
    std::ranges::stable_sort(pictures, std::greater(), [](const Picture& picture) { return picture.image.height; });
    std::vector<Vector2Int> atlases;
    // The atlas now being filled, or -1 before the first; next is the top left corner of the next
    // free place in it.
    int shared = -1;
    Vector2Int next;
    for (Picture& picture : pictures) {
        const Vector2Int footprint = picture.Footprint();
        picture.at = Vector2Int(kBleed);
        // An oversized picture leaves shared and next alone, so smaller ones go on filling the
        // atlas that was open before it.
        if (std::max(footprint.x, footprint.y) > kAtlasSide) {
            picture.atlas = static_cast<int>(atlases.size());
            atlases.push_back(footprint);
            continue;
        }
        // A new shelf starts below all that the atlas holds. With footprints of 600x300 and
        // 500x200 the second does not fit beside the first, goes to (0, 300), and the atlas
        // becomes 600x500.
        if (shared >= 0 && next.x + footprint.x > kAtlasSide) next = {0, atlases[shared].y};
        if (shared < 0 || next.y + footprint.y > kAtlasSide) {
            shared = static_cast<int>(atlases.size());
            next = atlases.emplace_back(0, 0);
        }
        picture.atlas = shared;
        picture.at += next;
        atlases[shared] = glm::max(atlases[shared], next + footprint);
        next.x += footprint.x;
    }
    return atlases;
}

void Paste(const Picture& picture, Image& atlas) {
    const Image& image = picture.image;
    // Pixel rows run from the bottom up, while at counts from the top: in an atlas 100 high, a
    // picture 20 high at y 1 has its lowest row at 79.
    const int bottom = atlas.height - picture.at.y - image.height;
    for (int y = -kBleed; y < image.height + kBleed; ++y) {
        // The clamp makes the rows just outside the picture repeat its edge rows. As those rows
        // also get the side pixels below, the corners are filled too. The picture must have at
        // least one pixel.
        const uint8_t* from = &image.pixels[4 * std::clamp(y, 0, image.height - 1) * image.width];
        uint8_t* to = &atlas.pixels[4 * ((bottom + y) * atlas.width + picture.at.x)];
        std::copy_n(from, 4 * image.width, to);
        for (int x = 1; x <= kBleed; ++x) {
            std::copy_n(from, 4, to - 4 * x);
            std::copy_n(from + 4 * (image.width - 1), 4, to + 4 * (image.width - 1 + x));
        }
    }
}

// Turns one folder into a package, with Run setting the order: pictures are read and packed before
// images and clips are described, because a sprite is a place in an atlas. Each step adds to
// m_items, which is written out last.
class PackageImport {
public:
    explicit PackageImport(Import& import)
        : m_import(import),
          m_json(import.ReadJson()),
          m_folder(std::filesystem::path(import.Path()).parent_path()),
          m_name(m_folder.filename()) {
        m_json.Allow({"id", "scale", "slices", "movieClips", "fonts", "components"});
    }

    void Run() {
        const std::vector<std::string> files = m_import.Below(m_folder.string() + "/");
        for (const std::string& file : files) ReadPictureOrFont(file);
        AddAtlases();
        AddImages();
        for (const JsonField& clip : m_json["movieClips"].Members()) AddMovieClip(clip);
        for (const JsonField& font : m_json["fonts"].Members()) AddFont(font.Key(), {font.Text(), {}});
        for (const JsonField& component : m_json["components"].Members()) AddComponent(component.Key(), component);
        for (const std::filesystem::path file : files) {
            // Every other JSON file in the folder is a component named after the file, next to
            // those written inside package.json.
            if (file.extension() == ".json" && file != m_import.Path())
                AddComponent(file.stem(), m_import.ReadJson(file));
        }

        // Without an id of its own the package gets the start of its folder name's hash, which
        // stays the same until the folder is renamed.
        const std::string id = m_json["id"].Text(Md5::HexOf(m_name).substr(0, Gui::Package::kIdLength));
        if (id.size() != Gui::Package::kIdLength) m_json["id"].Fail("expected eight characters");
        const std::string suffix(Gui::Package::kDescriptionSuffix);
        m_import.AddText(Beside(m_name + suffix + ".bytes"),
                         Gui::Package::Encode(Record{{"name", m_name}, {"id", id}, {"items", m_items}}),
                         Bundle(suffix));
    }

private:
    // What the package makes is placed next to its folder, not inside it.
    std::string Beside(const std::string& name) const { return m_folder.parent_path() / name; }
    // The description passes its suffix and the atlases and fonts do not, so outside the built-in
    // content they are told apart by bundle name.
    std::string Bundle(const std::string& suffix = {}) const {
        return m_import.IsBuiltIn() ? m_import.Bundle() : Text::ToLower("gui/" + m_name + suffix);
    }
    std::string AtlasName(int index) const { return fmt::format("{}_atlas{}", m_name, index); }

    void AddItem(const std::string& name, const char* kind, Record description) {
        // All kinds share one set of names, so a font and a picture that are both called "coin"
        // are refused.
        if (!m_names.insert(name).second) m_import.Fail(fmt::format("two items are named \"{}\"", name));
        description.emplace_back("kind", kind);
        m_items.emplace_back(name, std::move(description));
    }

    void ReadPictureOrFont(const std::filesystem::path& file) {
        const std::string extension = Text::ToLower(file.extension().string());
        if (extension == ".ttf" || extension == ".otf") return AddFont(file.stem(), {{}, m_import.Read(file)});
        if (extension != ".svg" && extension != ".png" && extension != ".jpg") return;
        // Only vector drawings are scaled; other pictures are taken pixel for pixel.
        const float scale = extension == ".svg" ? m_json["scale"].Float(1) : 1;
        // Written as a negation so that a value that is not a number fails as well.
        if (!(scale > 0)) m_json["scale"].Fail("expected a positive number");
        Image image = ReadPicture(m_import, file, scale);
        // Divides the scale out again: a drawing that is 64 pixels wide at scale 2 measures 32
        // design units.
        const Vector2 size = Vector2(image.width, image.height) / scale;
        m_pictures.push_back({file.stem(), std::move(image), size});
    }

    void AddAtlases() {
        // Arrange runs once, before the first round, and also gives the pictures their places; it
        // reorders m_pictures, so nothing may hold on to a position in that list from before.
        for (int index = 0; const Vector2Int& size : Arrange(m_pictures)) {
            // The cast comes first so that the product is worked out in size_t and not in int.
            Image atlas{size.x, size.y, Bytes(4 * static_cast<size_t>(size.x) * size.y)};
            for (const Picture& picture : m_pictures) {
                if (picture.atlas == index) Paste(picture, atlas);
            }
            TextureData texture = TextureOf(m_import, std::move(atlas));
            texture.wrap = TextureWrap::Clamp;
            m_import.AddAs(Beside(AtlasName(index) + ".png"), Texture::kKind, Stored(texture), Bundle());
            // The index moves on only here, after its last use in the round.
            AddItem(AtlasName(index++), "atlas", {{"size", List{size.x, size.y}}});
        }
    }

    const Picture& PictureNamed(const std::string& name, const JsonField& where) const {
        const auto found = std::ranges::find(m_pictures, name, &Picture::name);
        if (found == m_pictures.end()) where.Fail(fmt::format("the package has no picture \"{}\"", name));
        return *found;
    }

    // The rectangle is in pixels from the atlas's top left and leaves out the bleed.
    Value SpriteOf(const Picture& picture) const {
        return List{AtlasName(picture.atlas), picture.at.x, picture.at.y, picture.image.width, picture.image.height};
    }

    void AddImages() {
        // Only a check: a slice for a picture that does not exist fails here, as the loop below
        // would never come to it.
        for (const JsonField& slice : m_json["slices"].Members()) PictureNamed(slice.Key(), slice);
        for (const Picture& picture : m_pictures) {
            // An image is described like a clip with a single frame. The parentheses make a list
            // that holds the sprite, which is itself a list.
            Record image{{"size", List{picture.size.x, picture.size.y}}, {"sprites", List(1, SpriteOf(picture))}};
            if (const JsonField slice = m_json["slices"][picture.name]) image.emplace_back("slice", slice.ToValue());
            AddItem(picture.name, "image", std::move(image));
        }
    }

    void AddMovieClip(const JsonField& clip) {
        clip.Allow({"frames", "interval"});
        List sprites;
        Vector2 size;
        for (const JsonField& frame : clip["frames"].Elements()) {
            const Picture& picture = PictureNamed(frame.Text(), frame);
            sprites.push_back(SpriteOf(picture));
            // Each side grows to the largest frame: 32x48 and 40x40 give 40x48. The frames point
            // at places in the atlases, so reusing a picture costs no pixels.
            size = glm::max(size, picture.size);
        }
        if (sprites.empty()) clip["frames"].Fail("expected the names of pictures");
        AddItem(clip.Key(), "movieClip",
                {{"size", List{size.x, size.y}}, {"sprites", sprites}, {"interval", clip["interval"].Double(0.1)}});
    }

    // The font holds either the name of a family or the bytes of a file. The asset's path ends in
    // .ttf in both cases, even for an .otf file.
    void AddFont(const std::string& name, const Gui::FontData& font) {
        m_import.AddAs(Beside(fmt::format("{}_{}.ttf", m_name, name)), Gui::Font::kKind, Stored(font), Bundle());
        AddItem(name, "font", {});
    }

    void AddComponent(const std::string& name, const JsonField& component) {
        if (!component.IsObject()) component.Fail("expected an object");
        AddItem(name, "component", component.ToValue().AsRecord());
    }

    Import& m_import;
    const JsonField m_json;
    // Members are set up in the order they are declared, and m_name is taken from m_folder, so it
    // has to stay below it.
    const std::filesystem::path m_folder;
    const std::string m_name;
    std::vector<Picture> m_pictures;
    std::set<std::string> m_names;
    Record m_items;
};

/// A font outside any package: {"family": NAME} for one of the machine's, or {"file": PATH} to bring its own.
void ImportFont(Import& import) {
    const JsonField source = import.ReadJson();
    source.Allow({"family", "file"});
    Gui::FontData font{source["family"].Text(""), {}};
    // A family goes first: the file is looked at only when no family is given, and is then read
    // relative to the description.
    if (font.family.empty()) font.file = import.Read(Import::Resolve(source["file"].Text(), import.Path()));
    import.Add(Gui::Font::kKind, Stored(font));
}

const Importer kFont({".font"}, ImportFont);
const Importer kPackage({"/package.json"}, [](Import& import) { PackageImport(import).Run(); });

}  // namespace
}  // namespace Pack
