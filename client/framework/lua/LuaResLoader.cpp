/*
 * Turns a script's name into its bytes. In bundle mode the top folder of the name selects a
 * bundle, which is opened once and kept in `m_zipMap`, and the script is then looked up inside it
 * by asset path. Otherwise the built-in resources are tried and then the base class's search.
 * `Dispose` empties the cache, so the next read opens the bundles afresh.
 */
#include "client/framework/lua/LuaResLoader.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/package/BundleSystem.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Text.h"

namespace GameFramework {
namespace {

using Engine::Bytes;
using Engine::TextAsset;
using Engine::Script::LuaFileUtils;
using Hzn::Framework::Managers::ResourceLoader;
using Hzn::Framework::Managers::ResourceMgr;

// The variable exists for its initializer, which registers the factory during static
// initialization, before anything asks for a loader.
[[maybe_unused]] const bool kIsTheRuntimesLoader = [] {
    LuaFileUtils::SetFactory([]() -> std::shared_ptr<LuaFileUtils> { return std::make_shared<LuaResLoader>(); });
    return true;
}();

bool IsAbsolute(std::string_view path) {
    return path.starts_with('/');
}

std::string WithExtension(std::string_view fileName) {
    return fmt::format("{}{}", fileName, fileName.ends_with(".lua") ? "" : ".lua");
}

/// "common/util" lies in "lua64/common", and a script outside any folder in "lua64/external".
std::string BundleNameOf(std::string_view script) {
    // Only the first folder counts, and it loses its last dot and what follows:
    // "common.data/ui/util" gives "common", and "main.lua" has no slash and gives "external".
    const size_t slash = script.find('/');
    const std::string_view folder = slash == std::string_view::npos ? "external" : script.substr(0, slash);
    return fmt::format("{}/{}", LuaResLoader::kReadsLua64 ? "lua64" : "lua", folder.substr(0, folder.rfind('.')));
}

// Tries the exact names first, with ".bytes" and without. Failing both, it takes the first asset
// whose name contains the path, so the order of the bundle's names decides between several
// matches.
std::shared_ptr<TextAsset> FindScript(Engine::Bundle& bundle, const std::string& assetPath) {
    if (auto script = bundle.Fetch<TextAsset>(assetPath + ".bytes")) return script;
    if (auto script = bundle.Fetch<TextAsset>(assetPath)) return script;
    for (const std::string& name : bundle.AssetNames()) {
        if (Engine::Text::Contains(name, assetPath)) return bundle.Fetch<TextAsset>(name);
    }
    return nullptr;
}

/// A script is compiled once, so its text need not stay in memory.
Bytes TakeBytes(TextAsset& script) {
    // The copy must be made before `Destroy`, which ends the asset that holds the text.
    Bytes bytes = Engine::ToBytes(script.Text());
    script.Destroy();
    return bytes;
}

}  // namespace

std::shared_ptr<LuaResLoader> LuaResLoader::Instance() {
    ReleaseAtShutdown([] { LuaFileUtils::Instance()->Dispose(); });
    // The cast is unchecked and relies on the factory registered above having made the loader.
    return std::static_pointer_cast<LuaResLoader>(LuaFileUtils::Instance());
}

std::optional<Bytes> LuaResLoader::ReadFile(std::string_view fileName) {
    if (!ResourceMgr::IS_AB_MODE) {
        // A built-in resource wins over a file of the same name under the search paths.
        std::optional<Bytes> script = ReadResourceFile(fileName);
        return script ? script : LuaFileUtils::ReadFile(fileName);
    }

    // Lower case matches the asset path built in `LoadFromBundle`. On a 64-bit client
    // "Common/Util" is looked up in bundle "lua64/common" as
    // "assets/resourcesassets/lua64/common/util.lua".
    const std::string name = Engine::Text::ToLower(fileName);
    const std::string bundlePath =
        IsAbsolute(name) ? name : ResourceLoader::AssetBundleName2FilePath(BundleNameOf(name));
    return LoadFromBundle(WithExtension(name), bundlePath);
}

std::optional<Bytes> LuaResLoader::ReadResourceFile(std::string_view fileName) {
    const auto script = Engine::BuiltInResources::Load<TextAsset>("Lua/" + WithExtension(fileName));
    return script ? std::optional(TakeBytes(*script)) : std::nullopt;
}

std::optional<Bytes> LuaResLoader::LoadFromBundle(const std::string& fileName, const std::string& bundlePath) {
    const std::shared_ptr<Engine::Bundle> bundle = OpenBundle(bundlePath);
    if (!bundle) return std::nullopt;

    const std::string assetPath = Engine::Text::ToLower(kReadsLua64 ? lua64path : lua32path) + fileName;
    if (const auto script = FindScript(*bundle, assetPath)) return TakeBytes(*script);
    Debug::LogError("bundle loaded but file not found" + assetPath);
    return std::nullopt;
}

std::shared_ptr<Engine::Bundle> LuaResLoader::OpenBundle(const std::string& bundlePath) {
    // A reference into the map, so assigning to it fills the cache. A failed open leaves a null
    // entry, which the next call takes as not yet opened.
    std::shared_ptr<Engine::Bundle>& bundle = m_zipMap[bundlePath];
    if (bundle && !bundle->IsDestroyed()) return bundle;

    // Drops a bundle that was destroyed elsewhere, so that a file no longer there yields null and
    // not the dead bundle.
    bundle.reset();
    if (Core::BundleSystem::Exists(bundlePath)) {
        bundle = Engine::Bundle::Load(Core::BundleSystem::Open(bundlePath, /*encrypted=*/true));
    }
    return bundle;
}

std::string LuaResLoader::FindFileError(std::string_view fileName) const {
    if (IsAbsolute(fileName)) return std::string(fileName);

    // The places are gathered as patterns, and one `Expand` at the end puts the name, without its
    // extension, into the whole list.
    std::string places;
    for (const std::string& pattern : searchPaths) places += fmt::format("\n\tno file '{}'", pattern);
    places += "\n\tno file ./Resources/?.lua";
    return Expand(places, WithoutExtension(fileName));
}

void LuaResLoader::Dispose() {
    // The map is emptied before the first bundle is unloaded, so a lookup made meanwhile cannot
    // find one that is going away. Entries may be null after a failed open.
    for (const auto& [path, bundle] : std::exchange(m_zipMap, {})) {
        if (bundle) bundle->Unload(/*destroyAssets=*/true);
    }
    LuaFileUtils::Dispose();
}

}  // namespace GameFramework
