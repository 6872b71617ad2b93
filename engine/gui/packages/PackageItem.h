#pragma once

#include <map>
#include <string>

#include "engine/gui/Edges.h"
#include "engine/gui/RefCounter.h"
#include "engine/gui/display/Picture.h"
#include "engine/scene/Value.h"

namespace Engine::Gui {

class Font;
class Package;

/// One named thing in a package. It outlives its package for as long as widgets that were built from it do.
class PackageItem : public RefCounter {
public:
    enum class Kind { Atlas, Image, MovieClip, Component, Font };

    /// "ui://" with the package's id and the item's name, which is also its id.
    std::string Url() const;

    /// The picture of an atlas or an image, or a movie clip's first frame, read on first use. Empty for other kinds,
    /// and for what has no sprite or cannot be read.
    std::shared_ptr<Picture> Load();
    /// None for other kinds.
    std::shared_ptr<Font> LoadFont();

    /// The translations of a component's texts, by element id.
    const std::map<std::string, std::string>& Strings();

    Kind kind = Kind::Image;
    std::string name;
    std::string packageName;
    std::string packageId;
    /// Design units, or pixels for an atlas.
    Vector2 size{0, 0};
    Edges slice;
    /// What the package's description says of it.
    const Value& Description() const;

    /// Null until it is loaded.
    std::shared_ptr<Picture> texture;
    /// A loaded movie clip's, and the seconds that each is shown.
    std::vector<std::shared_ptr<Picture>> frames;
    float interval = 0;
    /// The atlas that a loaded image or movie clip counts as in use.
    const std::shared_ptr<PackageItem>& refPkgItem() const { return m_refPkgItem; }
    void SetRefPkgItem(std::shared_ptr<PackageItem> item);
    /// Cleared to have Strings look the translations up again.
    bool translated = false;

private:
    friend class Package;

    std::shared_ptr<Picture> LoadAtlas(Package& package) const;
    std::shared_ptr<Picture> LoadSprite(Package& package, const Value& sprite);

    std::weak_ptr<Package> m_package;
    /// Its part of the package's description, which the items share.
    std::shared_ptr<const Value> m_description;
    std::shared_ptr<PackageItem> m_refPkgItem;
    std::shared_ptr<Font> m_font;
    std::map<std::string, std::string> m_strings;
};

}  // namespace Engine::Gui
