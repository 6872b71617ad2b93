#pragma once

#include <mutex>

#include "client/scenes/battle/import/SceneImportBase.h"

namespace GameFramework {

/// The importers of a battle ground, in their order: lighting, lightmaps, the trees "[Art]/point", "[Root]" and
/// "[Effect]", the main camera and the "BattleShot" cameras.
class BattleSceneImport : public SceneImportBase {
public:
    static constexpr std::string_view kShotTag = "BattleShot";

    /// A process-wide importer; the battle scene uses its own.
    static std::shared_ptr<BattleSceneImport> Instance();

protected:
    void _InitNode() override;
};

}  // namespace GameFramework
