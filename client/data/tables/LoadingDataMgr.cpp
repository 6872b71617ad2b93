/*
 * Turns the rows of the table "loading" into finished loading screens once, and afterwards only
 * looks them up. The constructor requests the table with InitData as its callback; InitData files
 * each row by scene in the map for entering, the one for leaving, or both, and GetLoadingConfig
 * picks the map by direction. Tips and background paths are resolved while a row is filed, so a
 * later change of language does not reach the screens already built.
 */
#include "client/data/tables/LoadingDataMgr.h"

#include "client/data/language/LanguageManager.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/resources/manager/PathConverterManager.h"
#include "engine/base/Text.h"

namespace GameFramework::Data {
namespace {

// The values match the table's `scene_type`. A row with any other value is filed in neither map.
enum Direction { kBoth, kEnter, kLeave };

std::vector<std::string> NonEmptyPieces(std::string_view text) {
    std::vector<std::string> pieces = Engine::Text::Split(text, '|');
    std::erase(pieces, "");
    return pieces;
}

// A piece that is no number still yields an entry, an empty path, so the backgrounds keep the
// positions of the non-empty pieces in the row.
std::string BackgroundPath(const std::string& piece) {
    if (const auto id = Engine::Text::Parse<std::int32_t>(piece)) {
        return PathConverterManager::Instance()->GetResourceFullPath(*id);
    }
    Debug::LogError("GetResourceFullPath failed:0");
    return {};
}

}  // namespace

// Once the data manager exists, the resources instance is its language manager.
LoadingConfigDataVO::LoadingConfigDataVO(const CLoading& row)
    : sceneDetailLoadingType(row.scene),
      sceneLoadingType(row.loadingtype),
      uiPackageName(row.uiPackage),
      strTips(NonEmptyPieces(LanguageManager::ResourcesInstance()->Str(row.desc))),
      scene_priority(row.scene_priority) {
    for (const std::string& piece : NonEmptyPieces(row.bg)) bgUrls.push_back(BackgroundPath(piece));
}

LoadingDataMgr::LoadingDataMgr() {
    // All members are constructed before this body runs, so the callback can already fill the maps
    // from here.
    MSPConfigManager::GetInstance().LoadConfigPlayingSync("loading", {this, &LoadingDataMgr::InitData});
}

void LoadingDataMgr::InitData(const std::string& /*cfgName*/) {
    // Copying the pointer keeps these rows alive through the loop, even if the holder's table is
    // replaced meanwhile.
    const auto rows = MSPConfigManager::MspConfigs().loading.GetDic();
    if (!rows) return Debug::LogError("LoadingDataMgr failed");

    for (const auto& [id, row] : *rows) {
        // A row for both directions passes both tests and gets two separate objects.
        if (row.scene_type == kBoth || row.scene_type == kEnter) {
            m_loadingEnterDatas[row.scene] = std::make_shared<LoadingConfigDataVO>(row);
        }
        if (row.scene_type == kBoth || row.scene_type == kLeave) {
            m_loadingLeaveDatas[row.scene] = std::make_shared<LoadingConfigDataVO>(row);
        }
    }
}

std::shared_ptr<const LoadingConfigDataVO> LoadingDataMgr::GetLoadingConfig(std::int32_t sceneDetailLoadingType,
                                                                            bool enter) const {
    const Configs& configs = enter ? m_loadingEnterDatas : m_loadingLeaveDatas;
    if (const auto entry = configs.find(sceneDetailLoadingType); entry != configs.end()) return entry->second;
    Debug::LogErrorFormat("have no idea about SceneDetailLoadingType:{0}  enter:{1}", sceneDetailLoadingType, enter);
    return nullptr;
}

}  // namespace GameFramework::Data
