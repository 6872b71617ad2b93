/*
 * Loads an item's pictures, font and translations on first use and keeps them in the item. An
 * image or movie clip is cut from atlases, so loading one loads the atlas items that its sprites
 * name and counts an atlas as in use. Pictures and fonts come through the package's loader,
 * reached by a weak link; once that link is gone, only what was loaded before can be given.
 */
#include "engine/gui/packages/PackageItem.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/text/Font.h"

namespace Engine::Gui {

std::string PackageItem::Url() const {
    return std::string(Package::kUrlPrefix) + packageId + name;
}

const Value& PackageItem::Description() const {
    static const Value kNone;
    return m_description ? *m_description : kNone;
}

void PackageItem::SetRefPkgItem(std::shared_ptr<PackageItem> item) {
    // Setting the same item again must not touch its count, which could otherwise fall to zero for
    // a moment. LoadSprite does this for each frame of a clip.
    if (item == m_refPkgItem) return;
    if (m_refPkgItem) m_refPkgItem->SubRef();
    m_refPkgItem = std::move(item);
    if (m_refPkgItem) m_refPkgItem->AddRef();
}

std::shared_ptr<Picture> PackageItem::Load() {
    const auto package = m_package.lock();
    if (!texture && package && kind == Kind::Atlas) {
        texture = LoadAtlas(*package);
    } else if (!texture && package) {
        // A clip has one frame for each sprite, in the order of the description, and the first
        // also serves as the item's texture.
        for (const Value& sprite : Description()["sprites"].Items()) frames.push_back(LoadSprite(*package, sprite));
        texture = frames.empty() ? Picture::Empty() : frames.front();
    }
    return texture ? texture : Picture::Empty();
}

std::shared_ptr<Picture> PackageItem::LoadAtlas(Package& package) const {
    DestroyMethod method = DestroyMethod::None;
    if (auto atlas = std::dynamic_pointer_cast<Texture>(package.m_loader(name, ".png", typeid(Texture), method)))
        return std::make_shared<Picture>(std::move(atlas), method);
    Log::Error("The GUI package \"{}\" lacks its atlas \"{}\"", packageName, name);
    return Picture::Empty();
}

// A sprite is [atlas, x, y, width, height], as Package has checked.
std::shared_ptr<Picture> PackageItem::LoadSprite(Package& package, const Value& sprite) {
    const Value::List& parts = sprite.AsList();
    // Each sprite replaces the atlas counted before, so for a clip spread over several atlases the
    // last one stays counted.
    SetRefPkgItem(package.GetItem(parts[0].AsText()));
    const Rect region{parts[1].AsFloat(), parts[2].AsFloat(), parts[3].AsFloat(), parts[4].AsFloat()};
    return std::make_shared<Picture>(m_refPkgItem->Load()->NativeTexture(), region, size);
}

std::shared_ptr<Font> PackageItem::LoadFont() {
    // A font "Title" in package "Core" is asked for as "Core_Title". One that fails to load leaves
    // m_font null, so the next call tries again.
    if (const auto package = m_package.lock(); package && kind == Kind::Font && !m_font) {
        DestroyMethod method = DestroyMethod::None;
        m_font =
            std::dynamic_pointer_cast<Font>(package->m_loader(packageName + "_" + name, ".ttf", typeid(Font), method));
    }
    return m_font;
}

const std::map<std::string, std::string>& PackageItem::Strings() {
    if (!std::exchange(translated, true)) {
        m_strings = Package::StringsOf(packageId + name);
        // Merging keeps the entries already there, so a text under the package's id and the item's
        // name wins over one under the name alone. StringsOf gives copies, so the shared table
        // loses nothing.
        m_strings.merge(Package::StringsOf(name));
    }
    return m_strings;
}

}  // namespace Engine::Gui
