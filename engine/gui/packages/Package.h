#pragma once

#include <typeinfo>

#include "engine/base/Bytes.h"
#include "engine/base/Delegate.h"
#include "engine/gui/packages/PackageItem.h"

namespace Engine {
class Bundle;
}

namespace Engine::Gui {

class Widget;

/// A set of components with their images and fonts, as docs/gui-packages.md describes. Items are named by URL:
/// "ui://Package/Item", or "ui://" with the package's eight-character id and the item's name.
///
/// The loaded packages are kept until they are removed or the scene is reset. Widgets outlive their package unharmed.
/// A bad package or URL is a logged error and gives null.
class Package : public RefCounter {
public:
    static constexpr std::string_view kUrlPrefix = "ui://";
    static constexpr size_t kIdLength = 8;
    /// What follows the package's name in that of its description.
    static constexpr std::string_view kDescriptionSuffix = "_fui";

    /// Gives an asset by (name, extension, type), and says what removing the package does to it.
    using ResourceLoader = Delegate<std::shared_ptr<Object>(const std::string&, const std::string&,
                                                            const std::type_info&, DestroyMethod&)>;
    using CreateObjectCallback = Delegate<void(std::shared_ptr<Widget>)>;

    // Adding one that is already loaded gives that one.

    /// From the built-in resources, or through a loader, by a path such as "GUI/CoreUI", which then serves as an id
    /// too.
    static std::shared_ptr<Package> AddPackage(const std::string& path, ResourceLoader loader = {});
    /// The description is copied, so its bundle may be unloaded at once. The resources are read as they are needed.
    static std::shared_ptr<Package> AddPackage(Bundle& description, const std::shared_ptr<Bundle>& resources,
                                               const std::string& name);
    static std::shared_ptr<Package> AddPackage(ByteSpan description, ResourceLoader loader);
    /// The stored form of a description.
    static Bytes Encode(const Value& description);

    /// By id, path or name. Nothing happens for one that is not loaded.
    static void RemovePackage(const std::string& key);
    static void RemoveAllPackages();

    /// In the order in which they were loaded.
    static std::vector<std::shared_ptr<Package>> GetPackages();
    /// These three only look, and log nothing.
    static std::shared_ptr<Package> GetById(std::string_view id);
    static std::shared_ptr<Package> GetByName(std::string_view name);
    static std::shared_ptr<PackageItem> GetItemByUrl(std::string_view url);
    /// Loads the package if it must.
    static std::shared_ptr<PackageItem> NeedItem(const std::string& url);
    static std::string GetItemUrl(const std::string& packageName, const std::string& itemName);

    /// These load the package if they must.
    static std::shared_ptr<Widget> CreateObject(const std::string& packageName, const std::string& itemName);
    static std::shared_ptr<Widget> CreateObjectFromUrl(const std::string& url);
    template <class T>
    static std::shared_ptr<T> CreateObject(const std::string& packageName, const std::string& itemName) {
        return std::dynamic_pointer_cast<T>(CreateObject(packageName, itemName));
    }
    /// In a later frame, in the order of asking, and no more in one frame than it has time for.
    static void CreateObjectAsync(const std::string& packageName, const std::string& itemName,
                                  CreateObjectCallback callback);
    static void CreateObjectFromUrlAsync(const std::string& url, CreateObjectCallback callback);

    /// These ask UIConfig::loadPackage for what is not loaded.
    static void LoadAndAddPackageIfNotExist(const std::string& name);
    static void LoadAndAddPackageIfNotExistById(const std::string& id);
    static void LoadAndAddPackageIfNotExistByUrl(const std::string& url);
    /// Set by each such load, for the game to clear.
    static inline bool dirty = false;

    /// Replaces the translations, whose keys are "itemId-elementId". Items that have been built already keep theirs
    /// until their `translated` is cleared.
    static void SetStringsSource(const std::vector<std::pair<std::string, std::string>>& strings);

    const std::string& Id() const { return m_id; }
    const std::string& Name() const { return m_name; }
    const std::vector<std::shared_ptr<PackageItem>>& Items() const { return m_items; }
    /// None when missing.
    std::shared_ptr<PackageItem> GetItem(std::string_view name) const;
    std::vector<std::shared_ptr<PackageItem>> GetAtlasItems() const;

    /// The area of the loaded atlases, and of all, where 1 is 1024 x 1024 pixels.
    float size() const;
    float totalSize() const;
    /// The megabytes of texture that the loaded atlases take.
    float resSize() const;

    /// Has the game unload it at once, through UIConfig::unloadPackage; without that it is only removed.
    void UnloadForce();
    /// It has been removed.
    bool IsDestroyed() const override { return m_removed; }

private:
    friend class PackageItem;

    static std::map<std::string, std::string> StringsOf(const std::string& itemId);
    void Read(ByteSpan description);
    void ReadItem(const std::string& name, std::shared_ptr<const Value> part);
    void Release();

    std::string m_id;
    std::string m_name;
    std::string m_path;
    ResourceLoader m_loader;
    std::vector<std::shared_ptr<PackageItem>> m_items;
    std::map<std::string, std::shared_ptr<PackageItem>, std::less<>> m_itemsByName;
    bool m_removed = false;
};

}  // namespace Engine::Gui
