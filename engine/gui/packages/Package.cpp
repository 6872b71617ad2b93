/*
 * Turns stored descriptions into packages of items, keeps the loaded ones in one registry, and
 * builds widgets from items found by URL. The path and bundle forms of AddPackage fetch the
 * description and hand it to the form that takes bytes, which parses it, looks for a package
 * already loaded and only then registers the new one. Creation runs from a URL through NeedItem,
 * which may have the game load a package, to Builder; a FormatError on either way ends as a logged
 * error and null. Asynchronous requests wait in the registry's queue, which a timer callback
 * empties over the frames.
 */
#include "engine/gui/packages/Package.h"

#include <deque>
#include <utility>

#include "engine/assets/BuiltInResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/ByteWriter.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/Timers.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/packages/Builder.h"
#include "engine/gui/packages/UIPackageNameIDHelper.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/widgets/Properties.h"
#include "engine/scene/Scene.h"

namespace Engine::Gui {

// These stand in the order of Kind's enumerators, Atlas to Font, and the two must be kept in step.
constexpr auto NamesOf(PackageItem::Kind) {
    return std::array{"atlas", "image", "movieClip", "component", "font"};
}

namespace {

constexpr uint32_t kSignature = 0x3149'5547;  // "GUI1"
constexpr float kUnitAtlas = 1024;
constexpr float kMegabytesPerUnitAtlas = 4;
/// Seconds of a frame after which no further queued object is begun.
constexpr double kCreationBudget = 0.004;

struct Registry {
    std::vector<std::shared_ptr<Package>> packages;
    // Translations by item id, then by element id.
    std::map<std::string, std::map<std::string, std::string>> strings;
    std::deque<std::pair<std::string, Package::CreateObjectCallback>> queue;
};

/// Never freed: at exit the textures' context may be gone.
Registry& TheRegistry() {
    static auto& registry = *new Registry;
    return registry;
}

// The packages are removed before the registry is emptied, because dropping the pointers alone
// would skip Release and leave the atlases undisposed. Requests still queued are dropped without
// their callbacks being called.
const FrameHook kResetHook(FramePhase::Reset, [] {
    Package::RemoveAllPackages();
    Package::dirty = false;
    TheRegistry() = {};
});

// Gives the first match in the order of loading, or null.
template <class Predicate>
std::shared_ptr<Package> FindPackage(Predicate predicate) {
    const auto& packages = TheRegistry().packages;
    const auto found = std::ranges::find_if(packages, predicate);
    return found == packages.end() ? nullptr : *found;
}

// Any type other than Texture and Font is fetched as a TextAsset. A null bundle gives null.
std::shared_ptr<Object> Fetch(Bundle* bundle, const std::string& name, const std::type_info& type) {
    if (!bundle) return nullptr;
    if (type == typeid(Texture)) return bundle->Fetch<Texture>(name);
    if (type == typeid(Font)) return bundle->Fetch<Font>(name);
    return bundle->Fetch<TextAsset>(name);
}

void CreateQueued(const std::any&) {
    auto& queue = TheRegistry().queue;
    const double deadline = Time::Real() + kCreationBudget;
    // The count is taken at the start, so what a callback queues waits for a later call. The check
    // for an empty queue is still needed, since a callback can lead to the registry being cleared.
    // Time is looked at only before an object is begun, so the last one may run over: with objects
    // of 3 ms each, those begun at 0 and 3 ms are built and the next one waits.
    for (size_t left = queue.size(); left > 0 && !queue.empty() && Time::Real() <= deadline; --left) {
        // The entry leaves the queue before its callback runs, as the callback may itself change
        // the queue.
        const auto [url, callback] = std::move(queue.front());
        queue.pop_front();
        // Without a callback nobody would receive the widget, so none is built.
        if (callback) Log::Guard([&] { callback(Package::CreateObjectFromUrl(url)); });
    }
    // CreateObjectFromUrlAsync adds the update again when something is next queued.
    if (queue.empty()) Timers::Instance()->Remove(&CreateQueued);
}

}  // namespace

// Read expects the same order: the signature first, then the value.
Bytes Package::Encode(const Value& description) {
    ByteWriter writer;
    writer.Write(kSignature);
    description.Write(writer);
    return writer.Take();
}

void Package::Read(ByteSpan bytes) {
    ByteReader reader(bytes);
    if (reader.Read<uint32_t>() != kSignature) throw FormatError("it is not a package description");
    // Shared by the items, each of which holds its own part.
    const auto whole = std::make_shared<const Value>(Value::Read(reader));
    // Both are set before any item is read, since ReadItem copies them into each item.
    m_name = (*whole)["name"].AsText();
    m_id = (*whole)["id"].AsText();
    // The length must be exact because GetItemByUrl cuts the id out of a URL by counting
    // characters, with nothing to mark where the item's name starts.
    if (m_name.empty() || m_id.size() != kIdLength) throw FormatError("it needs a name, and an id of eight characters");
    // Each pointer made here points at one member but shares ownership of the whole tree, so the
    // tree lives as long as any item keeps its part.
    for (const auto& [name, item] : (*whole)["items"].Members())
        ReadItem(name, std::shared_ptr<const Value>(whole, &item));
}

void Package::ReadItem(const std::string& name, std::shared_ptr<const Value> part) {
    const Value& description = *part;
    const auto item = std::make_shared<PackageItem>();
    item->kind = FromValue<PackageItem::Kind>(description["kind"]);
    item->name = name;
    item->packageName = m_name;
    item->packageId = m_id;
    item->size = FromValue(description["size"], Vector2(0, 0));
    item->slice = FromValue(description["slice"], Edges());
    item->interval = FromValue(description["interval"], 0.0f);
    // The reference `description` stays good after this move, as the item now holds the pointer
    // that keeps the value alive.
    item->m_description = std::move(part);
    // The item holds its package weakly; a strong pointer would make a cycle, since the package
    // owns its items. SharedFrom needs the package to be in a shared_ptr already, as it is in
    // AddPackage.
    item->m_package = SharedFrom(this);

    // A sprite is an atlas's name and four numbers, such as ["atlas0", 0, 0, 64, 32]. GetItem
    // knows only the items read so far, so an atlas must come before the items cut from it.
    // PackageItem::LoadSprite relies on these checks and makes none of its own.
    for (const Value& sprite : description["sprites"].Items()) {
        const Value::List& parts = sprite.AsList();
        const auto atlas = parts.size() == 5 ? GetItem(parts[0].AsText()) : nullptr;
        if (!atlas || atlas->kind != PackageItem::Kind::Atlas ||
            !std::all_of(parts.begin() + 1, parts.end(), std::mem_fn(&Value::IsNumber)))
            throw FormatError(fmt::format("\"{}\" has a bad sprite", name));
    }
    m_items.push_back(item);
    m_itemsByName.emplace(name, item);
}

std::shared_ptr<Package> Package::AddPackage(ByteSpan description, ResourceLoader loader) {
    const auto package = std::make_shared<Package>();
    try {
        package->Read(description);
    } catch (const FormatError& error) {
        Log::Error("A GUI package cannot be read: {}", error.what());
        return nullptr;
    }
    // The name and id are known only once the description has been read, so this check comes after
    // the parsing. The same name gives the loaded package and drops the new one; the same id under
    // another name is an error, as URLs with that id would be ambiguous.
    if (auto loaded = GetByName(package->m_name)) return loaded;
    if (const auto other = GetById(package->m_id)) {
        Log::Error("The GUI packages \"{}\" and \"{}\" have the same id", other->m_name, package->m_name);
        return nullptr;
    }
    package->m_loader = std::move(loader);
    TheRegistry().packages.push_back(package);
    return package;
}

std::shared_ptr<Package> Package::AddPackage(const std::string& path, ResourceLoader loader) {
    // Before the description is read only the path is known, and GetById compares paths as well as
    // ids.
    if (auto loaded = GetById(path)) return loaded;
    if (!loader) {
        // The built-in resources are looked up by name alone, without the extension, and the
        // destroy method keeps the value that the caller set.
        loader = [](const std::string& name, const std::string&, const std::type_info& type, DestroyMethod&) {
            return Fetch(BuiltInResources::Mounted(), std::string(BuiltInResources::kFolder) + name, type);
        };
    }
    DestroyMethod method = DestroyMethod::None;
    const auto text = std::dynamic_pointer_cast<TextAsset>(
        loader(path + std::string(kDescriptionSuffix), ".bytes", typeid(TextAsset), method));
    if (!text) {
        Log::Error("There is no GUI package \"{}\"", path);
        return nullptr;
    }

    // For "GUI/CoreUI" this is "GUI/". Without a slash, rfind gives npos, adding 1 wraps it to 0,
    // and the folder is empty.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    // The package asks for its assets by bare name, so the folder of the description is put in
    // front of each.
    auto package = AddPackage(text->Data(), [folder, loader](const std::string& name, const std::string& extension,
                                                             const std::type_info& type, DestroyMethod& destroyMethod) {
        return loader(folder + name, extension, type, destroyMethod);
    });
    // When the package had already been loaded under its name, that one takes this path, in place
    // of any it had.
    if (package) package->m_path = path;
    return package;
}

std::shared_ptr<Package> Package::AddPackage(Bundle& description, const std::shared_ptr<Bundle>& resources,
                                             const std::string& name) {
    const auto text = description.Fetch<TextAsset>(name + std::string(kDescriptionSuffix));
    if (!text) {
        Log::Error("The bundle \"{}\" holds no GUI package \"{}\"", description.Name(), name);
        return nullptr;
    }
    // The loader holds the resource bundle by shared pointer, which keeps it alive until Release
    // drops the loader.
    return AddPackage(text->Data(),
                      [resources](const std::string& asset, const std::string&, const std::type_info& type,
                                  DestroyMethod&) { return Fetch(resources.get(), asset, type); });
}

void Package::RemovePackage(const std::string& key) {
    // An id or path wins over a name. The local pointer keeps the package alive between its
    // erasure from the registry and its release.
    if (const auto package = GetById(key) ? GetById(key) : GetByName(key)) {
        std::erase(TheRegistry().packages, package);
        package->Release();
    }
}

void Package::RemoveAllPackages() {
    // The list is taken out of the registry first, so it cannot change under the loop and lookups
    // made meanwhile find nothing.
    for (const auto& package : std::exchange(TheRegistry().packages, {})) package->Release();
}

// Leaves the items usable by widgets that still hold them. Only atlases dispose of their texture,
// because the pictures of images and clips are cut from it. Resetting the item's link to the
// package makes a later Load give the empty picture instead of calling the loader, which is gone
// by then.
void Package::Release() {
    m_removed = true;
    m_loader = nullptr;
    for (const auto& item : m_items) {
        if (item->kind == PackageItem::Kind::Atlas && item->texture) item->texture->Dispose();
        item->SetRefPkgItem(nullptr);
        item->texture = nullptr;
        item->frames.clear();
        item->m_package.reset();
    }
}

void Package::UnloadForce() {
    // A copy, because unloading may destroy this package while the name is still in use.
    const std::string name = m_name;
    UIConfig::unloadPackage ? UIConfig::unloadPackage(name) : RemovePackage(name);
}

std::vector<std::shared_ptr<Package>> Package::GetPackages() {
    return TheRegistry().packages;
}

std::shared_ptr<Package> Package::GetById(std::string_view id) {
    // An empty id must match nothing: a package added from a bundle or from bytes has an empty
    // path and would otherwise be found.
    return FindPackage(
        [&](const auto& package) { return !id.empty() && (package->m_id == id || package->m_path == id); });
}

std::shared_ptr<Package> Package::GetByName(std::string_view name) {
    return FindPackage([&](const auto& package) { return package->m_name == name; });
}

std::shared_ptr<PackageItem> Package::GetItem(std::string_view name) const {
    const auto found = m_itemsByName.find(name);
    return found == m_itemsByName.end() ? nullptr : found->second;
}

std::shared_ptr<PackageItem> Package::GetItemByUrl(std::string_view url) {
    if (!url.starts_with(kUrlPrefix)) return nullptr;
    url.remove_prefix(kUrlPrefix.size());
    const size_t slash = url.find('/');
    const bool isByName = slash != std::string_view::npos;
    const auto package = isByName ? GetByName(url.substr(0, slash)) : GetById(url.substr(0, kIdLength));
    return package ? package->GetItem(url.substr(isByName ? slash + 1 : std::min(kIdLength, url.size()))) : nullptr;
}

// Looks, asks for the package, and looks again, so the error is logged only when loading did not
// help. For an item missing from a package that is loaded, the request in between does nothing.
std::shared_ptr<PackageItem> Package::NeedItem(const std::string& url) {
    if (auto item = GetItemByUrl(url)) return item;
    LoadAndAddPackageIfNotExistByUrl(url);
    auto item = GetItemByUrl(url);
    if (!item) Log::Error("There is no GUI item \"{}\"", url);
    return item;
}

std::string Package::GetItemUrl(const std::string& packageName, const std::string& itemName) {
    return fmt::format("{}{}/{}", kUrlPrefix, packageName, itemName);
}

std::shared_ptr<Widget> Package::CreateObject(const std::string& packageName, const std::string& itemName) {
    return CreateObjectFromUrl(GetItemUrl(packageName, itemName));
}

std::shared_ptr<Widget> Package::CreateObjectFromUrl(const std::string& url) {
    const auto item = NeedItem(url);
    if (!item) return nullptr;
    // Asking for an atlas or a font is common enough to be said plainly, with nothing thrown.
    if (!Builder::IsWidget(*item)) {
        Log::Error("A GUI item cannot be built: {}/{}: {}", item->packageName, item->name, Builder::kNotAWidget);
        return nullptr;
    }
    try {
        return Builder::Build(item);
    } catch (const FormatError& error) {
        Log::Error("A GUI item cannot be built: {}", error.what());
        return nullptr;
    }
}

void Package::CreateObjectAsync(const std::string& packageName, const std::string& itemName,
                                CreateObjectCallback callback) {
    CreateObjectFromUrlAsync(GetItemUrl(packageName, itemName), std::move(callback));
}

void Package::CreateObjectFromUrlAsync(const std::string& url, CreateObjectCallback callback) {
    TheRegistry().queue.emplace_back(url, std::move(callback));
    // One update serves the whole queue, however many requests are waiting.
    if (!Timers::Instance()->Exists(&CreateQueued)) Timers::Instance()->AddUpdate(&CreateQueued);
}

void Package::LoadAndAddPackageIfNotExist(const std::string& name) {
    // The forms by id and by URL pass an empty name when the name table knows no package, and so
    // end here.
    if (name.empty() || GetByName(name)) return;
    dirty = true;
    UIConfig::loadPackage(name);
}

void Package::LoadAndAddPackageIfNotExistById(const std::string& id) {
    LoadAndAddPackageIfNotExist(UIPackageNameIDHelper::Instance().getPackageName(id).value_or(""));
}

void Package::LoadAndAddPackageIfNotExistByUrl(const std::string& url) {
    LoadAndAddPackageIfNotExist(UIPackageNameIDHelper::Instance().getPackageNameByUrl(url).value_or(""));
}

void Package::SetStringsSource(const std::vector<std::pair<std::string, std::string>>& strings) {
    auto& table = TheRegistry().strings;
    table.clear();
    for (const auto& [key, text] : strings) {
        // The key is split at its first dash: "abcd1234Button-n3-text" is stored under
        // "abcd1234Button" as "n3-text". A key without a dash is skipped, and a repeated key takes
        // the later text.
        if (const size_t dash = key.find('-'); dash != std::string::npos)
            table[key.substr(0, dash)][key.substr(dash + 1)] = text;
    }
}

std::map<std::string, std::string> Package::StringsOf(const std::string& itemId) {
    const auto found = TheRegistry().strings.find(itemId);
    return found == TheRegistry().strings.end() ? std::map<std::string, std::string>() : found->second;
}

std::vector<std::shared_ptr<PackageItem>> Package::GetAtlasItems() const {
    std::vector<std::shared_ptr<PackageItem>> atlases;
    std::ranges::copy_if(m_items, std::back_inserter(atlases),
                         [](const auto& item) { return item->kind == PackageItem::Kind::Atlas; });
    return atlases;
}

// An atlas of 2048 x 512 counts as 2 * 0.5 = 1, and only while its native texture is there;
// totalSize counts it regardless.
float Package::size() const {
    float area = 0;
    for (const auto& atlas : GetAtlasItems()) {
        if (atlas->texture && atlas->texture->NativeTexture())
            area += atlas->size.x / kUnitAtlas * (atlas->size.y / kUnitAtlas);
    }
    return area;
}

float Package::totalSize() const {
    float area = 0;
    for (const auto& atlas : GetAtlasItems()) area += atlas->size.x / kUnitAtlas * (atlas->size.y / kUnitAtlas);
    return area;
}

float Package::resSize() const {
    // An area of 1.5 gives 6 megabytes.
    return size() * kMegabytesPerUnitAtlas;
}

}  // namespace Engine::Gui
