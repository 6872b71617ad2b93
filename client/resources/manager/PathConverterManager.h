#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "client/data/tables/MSPConfigs.h"
#include "client/framework/boot/Manager.h"
#include "client/resources/manager/ResourceType.h"

namespace GameFramework {

/// Turns the resource ids that tables and scripts use into paths, names and bundle names. Its table is loaded when the
/// game is first entered and kept from then on; until then every id is unknown. An unknown id gives the empty text.
/// The texts that it hands out stay valid until the table is replaced.
class PathConverterManager : public Manager, public ResourcePaths {
public:
    using ResourceType = GameFramework::ResourceType;

    static constexpr std::string_view ConfigPath = "Config/";

    static Engine::Handle<PathConverterManager> Instance();

    /// The path below the assets root, ready for `ResourceLoader`.
    const std::string& GetResourceFullPath(int id);
    static std::string GetResourceFullPath(const Data::CResource_config& row);
    const std::string& GetResourceName(int id) const { return RowOrEmpty(id).name; }
    const std::string& GetBundleName(int id) const { return RowOrEmpty(id).bundleName; }
    /// An unknown id is logged, and gives a row of zeros.
    const Data::CResource_config& GetResourceCfg(int id) const;

    /// The last part of a path, with its extension.
    static std::string GetAssetNameAndSuffix(std::string_view assetName);
    /// Assets always come from bundles that the index names.
    static std::string GetEditorBundleName(std::string_view /*assetName*/) { return {}; }
    /// Hooks for tools that measure assets and cache their suffixes; nothing here needs them.
    void StatisticalSize(std::string_view /*data*/) {}
    void StructureAssetSuffixCachesForEditor() {}

    /// There is nothing to do before the game is entered.
    void StartUp() {}
    void InitResourceManager();
    /// Takes the table that the configuration manager has loaded.
    void InitData(const std::string& cfgName);

    void OnEnterGame() override;
    void OnReturnLogin() override;
    void OnCreate() override;

private:
    const Data::CResource_config& RowOrEmpty(int id) const;

    std::shared_ptr<const Data::RResource_config::Map> m_resourceCfgs;
    /// A path is asked for whenever something is shown, so each is put together once.
    std::unordered_map<int, std::string> m_fullPaths;
    // Kept for tools that name them; never filled.
    std::map<std::string, std::string> bundleAssetSuffixCaches;
    std::map<std::string, std::string> assetSuffixCaches;
};

}  // namespace GameFramework
