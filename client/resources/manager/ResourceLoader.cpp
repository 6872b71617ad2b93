/*
 * Turns asset paths and bundle names in any case into the lower-case names that ResourceMgr works
 * with, and hands it the requests. A read by path goes through ReadByPath, which finds the bundle
 * with BundleOf, and then through ReadOne; reads of whole lists go through ReadAll. The
 * lower-cased names are kept in one shared cache and given out by reference. Calls that need the
 * manager fetch it anew, and while there is none they give 0 or an empty string, or do nothing.
 */
#include "client/resources/manager/ResourceLoader.h"

#include <filesystem>
#include <unordered_map>

#include "client/framework/boot/Singleton.h"
#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceMgr.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Text.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/system/Device.h"

namespace Hzn::Framework::Managers {
namespace {

struct NameCache : GameFramework::Singleton<NameCache> {
    // Keyed by the name as it was given, so "UI/Main" and "ui/main" take an entry each, both with
    // the value "ui/main". The hash and the equality accept a string_view, so a name that is
    // already cached is found without building a string.
    std::unordered_map<std::string, std::string, Engine::Text::Hash, std::equal_to<>> bundleNameCaches;
};

/// The bundle that holds a lower-case path or resource name. What the index doesn't know is taken as a bundle's name.
std::string BundleOf(const ResourceMgr& manager, const std::string& key) {
    const AssetDependentRunTimeTool* index = manager.DependentTool();
    if (!index) return key;
    // The second lookup runs only when the first gives an empty name. A key that neither knows
    // comes back unchanged, which lets a caller pass a bundle's own name.
    std::string bundle = index->GetResBundleNameByAssetName(key);
    if (bundle.empty()) bundle = index->GetResBundleNameByAsset(key);
    return bundle.empty() ? key : bundle;
}

}  // namespace

// Only the search for the bundle uses the lower-cased path; the asset name is worked out from the
// path as it was given. ReadByPathOnce relies on the 0 for a refused read: it then delivers the
// empty result itself, as nobody else will.
int ResourceLoader::ReadByPath(const LifeRef& lifeRef, std::string_view assetName, AssetRead read, bool isSync) {
    if (!resourceMgr()) return 0;
    return ReadOne(lifeRef, BundleOf(*resourceMgr(), GetBundleNameLowerCache(assetName)),
                   GameFramework::PathConverterManager::GetAssetNameAndSuffix(assetName), std::move(read), isSync);
}

int ResourceLoader::ReadOne(const LifeRef& lifeRef, const std::string& bundleName, const std::string& assetName,
                            AssetRead read, bool isSync) {
    // Tested here too, because ReadAsset and ReadAssetSync come straight to this function and not
    // by way of ReadByPath.
    const auto manager = resourceMgr();
    if (!manager) return 0;
    return isSync ? manager->ReadSync(lifeRef, bundleName, assetName, std::move(read))
                  : manager->Read(lifeRef, bundleName, assetName, std::move(read));
}

// The manager gets a copy of `read`, not the moved original, because the callback is needed again
// below if the request is refused. Without a manager the function returns before that and calls
// nothing.
void ResourceLoader::ReadAll(const LifeRef& lifeRef, const std::string& bundleName, AssetArrayRead read, bool isSync) {
    const auto manager = resourceMgr();
    if (!manager) return;
    // Unlike a single read, a list read has no id to say it was refused: it answers none instead, once.
    const bool admitted =
        isSync ? manager->ReadArraySync(lifeRef, bundleName, read) : manager->ReadArray(lifeRef, bundleName, read);
    // A missing callback is itself one of the reasons for a refusal, so it has to be tested before
    // it is called.
    if (!admitted && read.onReadFinished) read.onReadFinished({});
}

// Takes the bundle name in any case, where ReadAssetArray expects it in lower case already.
void ResourceLoader::ReadSprites(const LifeRef& lifeRef, std::string_view bundleName,
                                 ReadArrayCallback<Engine::Sprite> onReadFinished, bool isSync) {
    ReadAll(lifeRef, GetBundleNameLowerCache(bundleName), AssetArrayRead::Of<Engine::Sprite>(onReadFinished), isSync);
}

void ResourceLoader::ReadGameObjects(const LifeRef& lifeRef, std::string_view bundleName,
                                     ReadArrayCallback<Engine::ObjectTemplate> onReadFinished, bool isSync) {
    ReadAll(lifeRef, GetBundleNameLowerCache(bundleName), AssetArrayRead::Of<Engine::ObjectTemplate>(onReadFinished),
            isSync);
}

// This and the functions below fix the asset type of ReadSimpleRes, so that a caller that can't
// name a template argument has a plain function to call. They take a path in any case and give the
// same ids.
int ResourceLoader::ReadPrefabForLua(const LifeRef& lifeRef, const std::string& assetName,
                                     ReadCallback<Engine::SceneObject> onReadFinished) {
    return ReadSimpleRes<Engine::SceneObject>(lifeRef, assetName, std::move(onReadFinished));
}

// The callback usually runs before this returns, but not when another read is still loading one of
// the bundles, so a caller can't count on having the instance afterwards.
int ResourceLoader::ReadPrefabSyncForLua(const LifeRef& lifeRef, const std::string& assetName,
                                         ReadCallback<Engine::SceneObject> onReadFinished) {
    return ReadSimpleResSync<Engine::SceneObject>(lifeRef, assetName, std::move(onReadFinished));
}

int ResourceLoader::ReadTextureForLua(const LifeRef& lifeRef, const std::string& assetName,
                                      ReadCallback<Engine::ImageTexture> onReadFinished) {
    return ReadSimpleRes<Engine::ImageTexture>(lifeRef, assetName, std::move(onReadFinished));
}

int ResourceLoader::ReadMatrialForLua(const LifeRef& lifeRef, const std::string& assetName,
                                      ReadCallback<Engine::Material> onReadFinished) {
    return ReadSimpleRes<Engine::Material>(lifeRef, assetName, std::move(onReadFinished));
}

int ResourceLoader::ReadShaderForLua(const LifeRef& lifeRef, const std::string& assetName,
                                     ReadCallback<Engine::Shader> onReadFinished) {
    return ReadSimpleRes<Engine::Shader>(lifeRef, assetName, std::move(onReadFinished));
}

int ResourceLoader::ReadTextAssetForLua(const LifeRef& lifeRef, const std::string& assetName,
                                        ReadCallback<Engine::TextAsset> onReadFinished) {
    return ReadSimpleRes<Engine::TextAsset>(lifeRef, assetName, std::move(onReadFinished));
}

void ResourceLoader::ReadBundle(const LifeRef& lifeRef, const std::string& bundleName, BundleCallback onReadFinished,
                                bool isSync) {
    if (const auto manager = resourceMgr()) manager->ReadBundle(lifeRef, bundleName, std::move(onReadFinished), isSync);
}

void ResourceLoader::PreReadBundle(const LifeRef& lifeRef, std::string_view bundleName, BundleCallback onReadFinished,
                                   bool isSync, bool uptLifeRef) {
    if (const auto manager = resourceMgr()) {
        manager->PreReadBundle(lifeRef, GetBundleNameLowerCache(bundleName), std::move(onReadFinished), isSync,
                               uptLifeRef);
    }
}

void ResourceLoader::AddLifeRef(const LifeRef& lifeRef, std::string_view bundleName) {
    const auto manager = resourceMgr();
    if (!manager) return;
    const std::string& name = GetBundleNameLowerCache(bundleName);
    // A name in the version list is taken as a bundle as it stands. Only other names go through
    // BundleOf, which treats them as asset paths first, so a listed bundle is never mistaken for
    // an asset.
    manager->AddLifeRef(lifeRef, manager->ContainsResName(name) ? name : BundleOf(*manager, name));
}

void ResourceLoader::AddLifeRef(const LifeRef& lifeRef, int resourceId) {
    if (const auto manager = resourceMgr()) manager->AddLifeRef(lifeRef, resourceId);
}

// The name has to be that of a bundle: unlike in AddLifeRef, the path of an asset isn't turned
// into the bundle that holds it.
void ResourceLoader::UnloadBundleOnly(std::string_view bundleName, bool isForce) {
    if (const auto manager = resourceMgr()) manager->UnloadBundleOnly(GetBundleNameLowerCache(bundleName), isForce);
}

// Touches only bundles that nothing holds any more; those with a living reference stay.
void ResourceLoader::UnloadUnUseResources() {
    if (const auto manager = resourceMgr()) manager->ImmediatelyUnload();
}

// Destroys the asset at once, whoever else shares the pointer. Its bundle isn't told.
void ResourceLoader::UnloadAsset(const std::shared_ptr<Engine::Asset>& asset) {
    if (asset) asset->Destroy();
}

void ResourceLoader::DeleteAllResourceFiles() {
    // Without a data folder the path would lead from the root of the file system.
    if (Engine::Device::PersistentFolder().empty()) return;
    std::error_code ignored;
    // Removes the folder itself along with its contents. With the error code given, a file that
    // can't be deleted raises no exception, and a folder that doesn't exist counts as no error.
    std::filesystem::remove_all(ResourceMgr::LocalAssetBundlePath(), ignored);
}

std::string ResourceLoader::AssetBundleName2FilePath(const std::string& resName) {
    return resourceMgr() ? resourceMgr()->AssetBundleName2FilePath(resName) : std::string();
}

const std::string& ResourceLoader::GetBundleNameLowerCache(std::string_view name) {
    auto& cache = NameCache::Instance().bundleNameCaches;
    const auto cached = cache.find(name);
    // Lower-cases a name the first time it is seen and stores the result. The reference leads into
    // a map node, which stays where it is when the map grows, and nothing here erases entries. The
    // cache has no lock, so this belongs on the main thread like the rest.
    return (cached != cache.end() ? cached : cache.emplace(name, Engine::Text::ToLower(name)).first)->second;
}

Engine::Handle<ResourceMgr> ResourceLoader::resourceMgr() {
    return ResourceMgr::Instance();
}

}  // namespace Hzn::Framework::Managers
