/*
 * Lets scripts load and hold resources through ResourceLoader, whose functions expect a life
 * reference where a script passes any value as owner. ToLifeRef makes that reference from the
 * value, and OwnedByValue puts the conversion in front of a loader function. Functions that hand
 * back lists have adapters of their own, which reshape the result before the script's callback
 * sees it. The remaining loader functions are bound unchanged.
 */
#include "client/bindings/Wrap.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/LuaWeakReference.h"

using namespace Engine;
using namespace Engine::Script;
using namespace Hzn::Framework::Managers;

namespace {

/// Any value will do: a table holds its bundles until it is collected, an object until it is destroyed.
/// The same table or object, given again, is the same holder: a script that reads under one root for every unit that
/// it places holds the bundle once.
LifeRef ToLifeRef(const LuaValue& owner) {
    // Without an owner the result is a default life reference, with neither a liveness test nor an
    // identity.
    if (owner.IsNil()) return {};
    // Stays null for a value that is neither an object nor a Lua reference, such as a number: it
    // has no address by which a second call could recognise it.
    const void* identity = nullptr;
    // Two things are tested: the outer pointer says whether the value is of the object kind, the
    // inner one whether it still refers to an object. An empty reference keeps a null identity.
    if (const auto* object = owner.As<ObjectReference>()) {
        identity = *object ? object->Address() : nullptr;
    } else if (const auto* reference = owner.As<LuaReference>()) {
        identity = reference->Identity();
    }
    // The test captures a weak reference on purpose. A strong one would keep the owner alive from
    // inside its own life reference, so the test would stay true and the bundle would stay held.
    return LifeRef::While([weak = LuaWeakReference(owner)] { return weak.IsAlive(); }, identity);
}

/// The function with a script's value in place of its first parameter, the life reference.
template <class Result, class... Params>
auto OwnedByValue(Result (*function)(const LifeRef&, Params...)) {
    // A function taking (const LifeRef&, const std::string&, bool) becomes one taking (const
    // LuaValue&, const std::string&, bool). The life reference is a temporary that ends with the
    // call, so a function that needs it for longer has to copy it.
    return [function](const LuaValue& owner, Params... params) { return function(ToLifeRef(owner), params...); };
}

/// Scripts get nil, and not an empty table, when nothing was found.
template <class T>
using ListOrNil = Delegate<void(std::optional<std::vector<T>>)>;

void ReadSprites(const LuaValue& owner, const std::string& bundleName, ListOrNil<std::shared_ptr<Sprite>> onRead,
                 bool isSync) {
    // The script's callback is captured by copy, because an asynchronous read can finish after
    // this function has returned.
    const auto pass = [onRead](std::vector<std::shared_ptr<Sprite>> sprites) {
        // Two sprites arrive as a list of two, none as nil. The vector was received by value, so
        // it can be moved into the optional.
        onRead(sprites.empty() ? std::nullopt : std::optional(std::move(sprites)));
    };
    // Without a script callback the loader gets an empty callback instead of the adapter, which
    // would otherwise call an empty delegate.
    ResourceLoader::ReadSprites(ToLifeRef(owner), bundleName, onRead ? pass : ReadArrayCallback<Sprite>(), isSync);
}

/// A template reaches a script as its prototype, which the script can instantiate.
void ReadSceneObjects(const LuaValue& owner, const std::string& bundleName, ListOrNil<Handle<SceneObject>> onRead,
                      bool isSync) {
    const auto pass = [onRead](const std::vector<std::shared_ptr<ObjectTemplate>>& templates) {
        std::vector<Handle<SceneObject>> prototypes;
        // One prototype for each template, in the same order, so the list is empty exactly when no
        // templates came. Entries must not be null, as each is dereferenced.
        for (const auto& objectTemplate : templates) prototypes.push_back(objectTemplate->Prototype());
        onRead(prototypes.empty() ? std::nullopt : std::optional(std::move(prototypes)));
    };
    ResourceLoader::ReadGameObjects(ToLifeRef(owner), bundleName, onRead ? pass : ReadArrayCallback<ObjectTemplate>(),
                                    isSync);
}

void ReadUIList(const std::vector<LuaTable>& entries, ResourceLoader::Action onAllReadFinished) {
    std::vector<UICfg> packages;
    // An entry such as {pkg = "a", path = "b"} becomes the pair "a", "b". Order and duplicates are
    // kept, and an empty list still goes on to the loader together with the callback.
    for (const LuaTable& entry : entries) packages.push_back({entry.Get("pkg").ToText(), entry.Get("path").ToText()});
    ResourceLoader::ReadUIList(packages, std::move(onAllReadFinished));
}

// AddLifeRef is overloaded on its second parameter, so OwnedByValue could not deduce which form is
// meant. This function and HoldById each settle on one, and scripts reach both under the name
// AddLifeRef.
void HoldByName(const LuaValue& owner, const std::string& bundleName) {
    ResourceLoader::AddLifeRef(ToLifeRef(owner), bundleName);
}

void HoldById(const LuaValue& owner, int resourceId) {
    ResourceLoader::AddLifeRef(ToLifeRef(owner), resourceId);
}

}  // namespace

namespace Hzn_Framework_Managers_ResourceLoaderWrap {

void Register(Binder& lua) {
    // ReadSprites, ReadSceneObjects and ReadUIList without a prefix are the adapters above, not
    // the loader's own functions; writing ResourceLoader:: before them would bypass the owner
    // conversion or the reshaping. A loader function that takes a life reference first has to go
    // through OwnedByValue or such an adapter, since scripts pass plain values there.
    lua.Class<ResourceLoader>("ResourceLoader")
        .Function("ReadPrefabForLua", OwnedByValue(&ResourceLoader::ReadPrefabForLua))
        .Function("ReadPrefabSyncForLua", OwnedByValue(&ResourceLoader::ReadPrefabSyncForLua))
        .Function("ReadTextureForLua", OwnedByValue(&ResourceLoader::ReadTextureForLua))
        .Function("ReadMatrialForLua", OwnedByValue(&ResourceLoader::ReadMatrialForLua))
        .Function("ReadShaderForLua", OwnedByValue(&ResourceLoader::ReadShaderForLua))
        .Function("ReadTextAssetForLua", OwnedByValue(&ResourceLoader::ReadTextAssetForLua))
        .Function("AddLifeRef", &HoldByName, &HoldById)
        .Function("ReadSprites", &ReadSprites)
        .Function("ReadSceneObjects", &ReadSceneObjects)
        .Function("ReadUIList", &ReadUIList)
        .Function("ReadUI", &ResourceLoader::ReadUI)
        .Function("UnloadUI", &ResourceLoader::UnloadUI)
        .Function("ReadUIOld", &ResourceLoader::ReadUIOld)
        .Function("UnloadUIOld", &ResourceLoader::UnloadUIOld)
        .Function("UnloadUIForce", &ResourceLoader::UnloadUIForce)
        .Function("UnloadAsset", &ResourceLoader::UnloadAsset)
        .Function("UnloadUnUseResources", &ResourceLoader::UnloadUnUseResources)
        .Function("DeleteAllResourceFiles", &ResourceLoader::DeleteAllResourceFiles)
        .Function("PreReadBundle", OwnedByValue(&ResourceLoader::PreReadBundle))
        .New(Construct<ResourceLoader>);
}

const Wrap kWrap("Hzn.Framework.Managers", "ResourceLoader", &Register);

}  // namespace Hzn_Framework_Managers_ResourceLoaderWrap
