#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/resources/manager/AssetRead.h"
#include "client/resources/manager/LifeRef.h"

namespace Engine {
class ImageTexture;
class Material;
class Shader;
class Sprite;
class TextAsset;
}  // namespace Engine

namespace Hzn::Framework::Managers {

class ResourceMgr;

/// A UI package and the bundle that holds it.
struct UICfg {
    std::string pkg;
    std::string path;
};

/// The door through which the game and its scripts read assets (docs/resources.md). Main thread only.
///
///     ResourceLoader::ReadSimpleRes<Engine::Material>(this, "Misc/Water", {this, &Lake::OnMaterial});
///     ResourceLoader::ReadSimpleRes<Engine::SceneObject>(nullptr, path, [path](Handle<SceneObject> instance, int) {
///         if (instance) ResourceLoader::AddLifeRef(instance, path);
///     });
///
/// An asset lasts as long as a life reference of its bundle does, and for a second or two more; holding the asset
/// doesn't count. Reading a `SceneObject` gives a new instance of the template, and an `ObjectTemplate` the template.
/// A read gives the id that its callback will carry, or 0 when it is refused and will never call back. Even a `Sync`
/// read answers later when another read is still loading one of its bundles.
///
/// Spread over ResourceLoader.cpp and ResourceLoaderUI.cpp (UI packages).
class ResourceLoader : public Engine::Object {
public:
    using Action = Engine::Delegate<void()>;

    /// By path below the assets root, in any case, with or without the extension.
    template <class T>
    static int ReadSimpleRes(const LifeRef& lifeRef, std::string_view assetName, ReadCallback<T> onReadFinished) {
        return ReadByPath(lifeRef, assetName, AssetRead::Always<T>(std::move(onReadFinished)), false);
    }
    template <class T>
    static int ReadSimpleResSync(const LifeRef& lifeRef, std::string_view assetName, ReadCallback<T> onReadFinished) {
        return ReadByPath(lifeRef, assetName, AssetRead::Always<T>(std::move(onReadFinished)), true);
    }
    /// A `ReadSimpleResSync` that calls back exactly once: within the call, or once another read has loaded what it
    /// waits for; with none when the read fails or is refused. Once the owner of `onArrived` has ended it is not
    /// called, and an instance that comes then is destroyed.
    template <class T>
    static void ReadSimpleResSyncOnce(const LifeRef& lifeRef, std::string_view assetName,
                                      Engine::Delegate<void(ReadResult<T>)> onArrived) {
        ReadByPathOnce<T>(lifeRef, assetName, std::move(onArrived), true);
    }
    /// The same for a `ReadSimpleRes`, which calls back in a later frame.
    template <class T>
    static void ReadSimpleResOnce(const LifeRef& lifeRef, std::string_view assetName,
                                  Engine::Delegate<void(ReadResult<T>)> onArrived) {
        ReadByPathOnce<T>(lifeRef, assetName, std::move(onArrived), false);
    }

    /// By lower-case bundle name. An empty `assetName` reads the bundle's first T.
    template <class T>
    static int ReadAsset(const LifeRef& lifeRef, const std::string& bundleName, const std::string& assetName,
                         ReadCallback<T> onReadFinished) {
        return ReadOne(lifeRef, bundleName, assetName, AssetRead::Of<T>(std::move(onReadFinished)), false);
    }
    template <class T>
    static int ReadAssetSync(const LifeRef& lifeRef, const std::string& bundleName, const std::string& assetName,
                             ReadCallback<T> onReadFinished) {
        return ReadOne(lifeRef, bundleName, assetName, AssetRead::Of<T>(std::move(onReadFinished)), true);
    }
    template <class T>
    static void ReadAssetArray(const LifeRef& lifeRef, const std::string& bundleName,
                               ReadArrayCallback<T> onReadFinished) {
        ReadAll(lifeRef, bundleName, AssetArrayRead::Of<T>(std::move(onReadFinished)), false);
    }
    template <class T>
    static void ReadAssetArraySync(const LifeRef& lifeRef, const std::string& bundleName,
                                   ReadArrayCallback<T> onReadFinished) {
        ReadAll(lifeRef, bundleName, AssetArrayRead::Of<T>(std::move(onReadFinished)), true);
    }

    static void ReadSprites(const LifeRef& lifeRef, std::string_view bundleName,
                            ReadArrayCallback<Engine::Sprite> onReadFinished, bool isSync);
    static void ReadGameObjects(const LifeRef& lifeRef, std::string_view bundleName,
                                ReadArrayCallback<Engine::ObjectTemplate> onReadFinished, bool isSync);

    static int ReadPrefabForLua(const LifeRef& lifeRef, const std::string& assetName,
                                ReadCallback<Engine::SceneObject> onReadFinished);
    static int ReadPrefabSyncForLua(const LifeRef& lifeRef, const std::string& assetName,
                                    ReadCallback<Engine::SceneObject> onReadFinished);
    static int ReadTextureForLua(const LifeRef& lifeRef, const std::string& assetName,
                                 ReadCallback<Engine::ImageTexture> onReadFinished);
    static int ReadMatrialForLua(const LifeRef& lifeRef, const std::string& assetName,
                                 ReadCallback<Engine::Material> onReadFinished);
    static int ReadShaderForLua(const LifeRef& lifeRef, const std::string& assetName,
                                ReadCallback<Engine::Shader> onReadFinished);
    static int ReadTextAssetForLua(const LifeRef& lifeRef, const std::string& assetName,
                                   ReadCallback<Engine::TextAsset> onReadFinished);

    /// Takes the name as it is given; the functions below lower-case theirs.
    static void ReadBundle(const LifeRef& lifeRef, const std::string& bundleName, BundleCallback onReadFinished,
                           bool isSync);
    static void PreReadBundle(const LifeRef& lifeRef, std::string_view bundleName, BundleCallback onReadFinished,
                              bool isSync, bool uptLifeRef);

    /// Keeps a bundle and all that it needs loaded while `lifeRef` lives. The path of an asset in it serves as its
    /// name.
    static void AddLifeRef(const LifeRef& lifeRef, std::string_view bundleName);
    static void AddLifeRef(const LifeRef& lifeRef, int resourceId);

    static void UnloadBundleOnly(std::string_view bundleName, bool isForce);
    static void UnloadUnUseResources();
    static void UnloadAsset(const std::shared_ptr<Engine::Asset>& asset);
    /// Deletes the downloaded bundles, as far as it can.
    static void DeleteAllResourceFiles();

    /// A path for `BundleSystem::Open`; empty for a name that isn't listed.
    static std::string AssetBundleName2FilePath(const std::string& resName);
    /// Stays valid until the client shuts down.
    static const std::string& GetBundleNameLowerCache(std::string_view name);
    static Engine::Handle<ResourceMgr> resourceMgr();

    /// The UI toolkit loads packages as it needs them and the collector unloads them, so these three only call back:
    /// `ReadUI` at once or on the next frame, `ReadUIList` at once.
    static void ReadUI(const std::string& pkgName, const std::string& bundleName, Action onReadFinished, bool isSync);
    static void ReadUIList(const std::vector<UICfg>& packages, Action onAllReadFinished);
    static void UnloadUI(const std::string& /*pkgName*/, const std::string& /*bundleName*/) {}
    /// `ReadUIList` from one entry on.
    static void HandleUIListReadFinished(const std::vector<UICfg>& packages, int idx, Action onAllReadFinished);

    /// Counts a use of a package, and registers it with the toolkit unless it is there.
    static void ReadUIOld(const std::string& pkgName, const std::string& bundleName, Action onReadFinished,
                          bool isSync);
    /// Registers a package from the bundle "NAME_fui" and, if there is one, the bundle "NAME". No callback on failure.
    static void ReadUIBundle(const std::string& pkgName, const std::string& bundleName, Action onReadFinished,
                             bool isSync);
    /// Take back one use, or all of them. The package goes with the last.
    static void UnloadUIOld(const std::string& pkgName, const std::string& bundleName);
    static void UnloadUIForce(const std::string& pkgName, const std::string& bundleName);

private:
    static int ReadByPath(const LifeRef& lifeRef, std::string_view assetName, AssetRead read, bool isSync);
    template <class T>
    static void ReadByPathOnce(const LifeRef& lifeRef, std::string_view assetName,
                               Engine::Delegate<void(ReadResult<T>)> onArrived, bool isSync) {
        const auto answered = std::make_shared<bool>(false);
        const auto deliver = [onArrived, answered](ReadResult<T> result, int) {
            if (std::exchange(*answered, true)) return;
            if (onArrived) return onArrived(std::move(result));
            if constexpr (std::is_same_v<T, Engine::SceneObject>) Engine::Destroy(result);
        };
        if (ReadByPath(lifeRef, assetName, AssetRead::Always<T>(deliver), isSync) == 0) deliver(ReadResult<T>(), 0);
    }
    static int ReadOne(const LifeRef& lifeRef, const std::string& bundleName, const std::string& assetName,
                       AssetRead read, bool isSync);
    static void ReadAll(const LifeRef& lifeRef, const std::string& bundleName, AssetArrayRead read, bool isSync);
};

}  // namespace Hzn::Framework::Managers
