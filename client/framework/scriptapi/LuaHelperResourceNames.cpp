/*
 * Looks up what a resource number stands for in the path converter, and for bundle names falls
 * back on the dependency index when the table has none. The fallback needs bundle mode and an
 * index; otherwise the bundle name stays empty.
 */
#include "client/framework/scriptapi/LuaHelperResourceNames.h"

#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/manager/UIResCollector.h"
#include "engine/base/Text.h"

namespace GameFramework::Tool::LuaHelper {

using Hzn::Framework::Managers::ResourceMgr;

std::string GetResourceFullPath(int resId) {
    return PathConverterManager::Instance()->GetResourceFullPath(resId);
}

std::string GetResourceName(int characterId) {
    return PathConverterManager::Instance()->GetResourceName(characterId);
}

std::string GetResourceBundleName(int characterId) {
    const std::string& bundleName = PathConverterManager::Instance()->GetBundleName(characterId);
    if (!bundleName.empty() || !is_AbMode()) return bundleName;

    const auto* index = ResourceMgr::Instance()->DependentTool();
    if (!index) return "";
    // The index knows resources by their lower-case names, as the loader asks for them.
    const std::string name = GetResourceName(characterId);
    // The name is tried as the table spells it, and in lower case only if that finds nothing:
    // Hero_A is asked for before hero_a. The second answer is returned even when it is empty.
    const std::string bundle = index->GetResBundleNameByAsset(name);
    return bundle.empty() ? index->GetResBundleNameByAsset(Engine::Text::ToLower(name)) : bundle;
}

bool is_AbMode() {
    return ResourceMgr::IS_AB_MODE;
}

void UIRegisterUnloadSpeed(const std::string& packageName, int level) {
    UIResCollector::Instance()->RegisterUnloadSpeed(packageName, static_cast<float>(level));
}

}  // namespace GameFramework::Tool::LuaHelper
