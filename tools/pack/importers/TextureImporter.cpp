// Pictures as textures, with the sprites that their settings cut from them; and cube maps.

#include "tools/pack/importers/TextureImporter.h"

#include "engine/graphics/Sprite.h"
#include "tools/pack/Importer.h"
#include "tools/pack/Pictures.h"
#include "tools/pack/SpriteOutlines.h"

namespace Pack {
namespace {

using namespace Engine;

// Cells count from 0, left to right and from the top row down, while the rectangle's y counts from
// the bottom of the picture.
Rect CellOf(const JsonField& cellSize, int index, const TextureData& sheet) {
    const Vector2 cell = cellSize.Vector2(Vector2(sheet.width, sheet.height));
    // A cell no wider than the picture keeps columns at 1 or more, so the divisions by it below
    // are never by zero. A row below the picture is caught in AddSprites.
    if (cell.x < 1 || cell.y < 1 || cell.x > sheet.width) cellSize.Fail("a cell must fit the picture");
    // A part column at the right is dropped: 100 pixels with cells of 32 give 3 columns.
    const int columns = static_cast<int>(sheet.width / cell.x);
    // On a sheet of 100 by 64 with cells of 32 by 32, index 4 is column 1 of row 1: x is 32 and y
    // is 64 - 2 * 32 = 0.
    return {index % columns * cell.x, sheet.height - (index / columns + 1) * cell.y, cell.x, cell.y};
}

void AddSprites(Import& import, const TextureData& sheet) {
    // The starting point for each sprite: those cut from the picture keep its border and scale,
    // and its pivot unless they give one.
    const SpriteData whole{.texture = import.Path(),
                           .rect = Rect::FromCorners({0, 0}, Vector2(sheet.width, sheet.height)),
                           .pivot = import.Setting("pivot").Vector2(Vector2(0.5f)),
                           .pixelsPerUnit = import.Setting("pixelsPerUnit").Float(100),
                           .border = import.Setting("border") ? import.Setting("border").Vector4() : Vector4()};
    if (whole.pixelsPerUnit <= 0) import.Setting("pixelsPerUnit").Fail("expected a positive number");
    const bool outlined = import.Setting("outline").Bool(false);
    if (import.Setting("sprite").Bool(false)) {
        SpriteData sprite = whole;
        if (outlined) sprite.outline = OutlineOf(sheet, sprite.rect);
        import.Add(Sprite::kKind, Stored(sprite));
    }

    // The index moves on only for entries that are plain names, so one with its own rectangle uses
    // up no cell.
    for (int index = 0; const JsonField& entry : import.Setting("sprites").Elements()) {
        SpriteData sprite = whole;
        if (entry.IsText()) {
            sprite.rect = CellOf(import.Setting("cell"), index++, sheet);
        } else {
            entry.Allow({"name", "rect", "pivot"});
            const auto rect = entry["rect"].Floats(4);
            // Settings give the top edge, but sprites count from the bottom. In a picture 64 high,
            // a top of 8 and a height of 16 give y = 64 - 8 - 16 = 40.
            sprite.rect = {rect[0], sheet.height - rect[1] - rect[3], rect[2], rect[3]};
            sprite.pivot = entry["pivot"].Vector2(whole.pivot);
        }
        // Written as a negation so that NaN is refused too.
        if (!(sprite.rect.width > 0 && sprite.rect.height > 0)) entry.Fail("the sprite holds no pixels");
        // The union equals the whole only when nothing sticks out on any side.
        if (whole.rect.Union(sprite.rect) != whole.rect) entry.Fail("the sprite lies outside the picture");
        if (outlined) sprite.outline = OutlineOf(sheet, sprite.rect);
        import.AddInner(entry.IsText() ? entry.Text() : entry["name"].Text(), Sprite::kKind, Stored(sprite));
    }
}

void ImportPicture(Import& import) {
    const bool hasSprites = import.Setting("sprite").Bool(false) || import.Setting("sprites");
    TextureData texture = TextureOf(import, ReadPicture(import, import.Path(), import.Setting("scale").Float(1)));
    // Sprites clamp unless the settings say otherwise, since repeating would blend the opposite
    // edge into the border of a sprite.
    if (hasSprites && !import.Setting("wrap")) texture.wrap = TextureWrap::Clamp;
    import.Add(Texture::kKind, Stored(texture));
    // Called even without sprites, so a bad pivot, scale or border setting still fails the import.
    AddSprites(import, texture);
}

/// The six faces stand one above the other in a picture.
void ImportCube(Import& import) {
    const Image strip = ReadPicture(import, import.Path());
    if (strip.height != 6 * strip.width) import.Fail("a cube map is six square faces, one above the other");
    // The size is that of one face, though the pixels will hold six. TextureOf therefore measures
    // a face, not the strip, against the size limit.
    Image faces{strip.width, strip.width};
    const ptrdiff_t stride = 4 * strip.width;
    // Copies one row of 4 bytes a pixel at a time, from the last row to the first, which turns the
    // strip upside down. The height check makes the rows come out even, so the loop meets begin
    // exactly.
    for (auto end = strip.pixels.end(); end != strip.pixels.begin(); end -= stride) {
        faces.pixels.insert(faces.pixels.end(), end - stride, end);
    }
    TextureData texture = TextureOf(import, std::move(faces));
    texture.cube = true;
    texture.wrap = TextureWrap::Clamp;
    import.Add(Texture::kKind, Stored(texture));
}

const Importer kPicture({".png", ".jpg", ".jpeg", ".svg"}, ImportPicture);
// These names also end in an extension of kPicture, so the longer ending has to win for them.
const Importer kCube({".cube.png", ".cube.jpg", ".cube.svg"}, ImportCube);

}  // namespace

// Shared by pictures and cube maps. The image is taken by value and its pixels are moved into the
// texture.
TextureData TextureOf(Import& import, Image image) {
    if (std::max(image.width, image.height) > Texture::kMaxSize) import.Fail("the picture is too large for a texture");
    // Choice gives a position in its list, which is cast straight to the enum, so the names must
    // stand in the order of the enum's values. Filter falls back to position 1, Bilinear.
    return {
        .width = image.width,
        .height = image.height,
        .filter = static_cast<TextureFilter>(import.Setting("filter").Choice({"Point", "Bilinear", "Trilinear"}, 1)),
        .wrap = static_cast<TextureWrap>(import.Setting("wrap").Choice({"Repeat", "Clamp", "Mirror"})),
        .mipmaps = import.Setting("mipmaps").Bool(false),
        .pixels = std::move(image.pixels)};
}

}  // namespace Pack
