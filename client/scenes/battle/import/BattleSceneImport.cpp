/*
 * Sets up the chain of node importers for a battle ground and offers one shared instance of it.
 * The tree paths and the shot tag are also what the battle exporter writes, so a change here needs
 * the same change there.
 */
#include "client/scenes/battle/import/BattleSceneImport.h"

#include "client/scenes/battle/import/CameraNodeImport.h"
#include "client/scenes/battle/import/LightNodeImport.h"
#include "client/scenes/battle/import/LightmapNodeImport.h"
#include "client/scenes/battle/import/SceneNodeImport.h"

namespace GameFramework {

std::shared_ptr<BattleSceneImport> BattleSceneImport::Instance() {
    static std::mutex lock;
    static std::shared_ptr<BattleSceneImport> instance;
    const std::scoped_lock guard(lock);
    // Built on the first call, under the lock, so that threads calling at once get the same
    // importer.
    if (!instance) instance = Create<BattleSceneImport>();
    return instance;
}

void BattleSceneImport::_InitNode() {
    AddNode(std::make_shared<LightNodeImport>(NodeLighting()));
    AddNode(std::make_shared<LightmapNodeImport>(NodeLighting()));
    AddNode(std::make_shared<SceneNodeImport>("[Art]/point"));
    AddNode(std::make_shared<SceneNodeImport>("[Root]"));
    AddNode(std::make_shared<SceneNodeImport>("[Effect]"));
    AddNode(std::make_shared<CameraNodeImport>());
    AddNode(std::make_shared<SubCameraNodeImport>(std::string(kShotTag)));
}

}  // namespace GameFramework
