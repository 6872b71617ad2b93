#pragma once

#include <unordered_set>

#include "client/world/objects/WorldObjectBase.h"

namespace GameFramework {

/// What one nature layer holds on one cell.
struct WorldNature : IMemoryPoolInterface {
    int tileIdx = 0;
    /// A row of the table "world2object".
    int tileID = 0;
    bool isCanCover = false;

    int GetHashCode() const { return tileID + tileIdx * 1000; }
    void Reset() override { *this = {}; }
};

/// A tree, a rock, a bird or a cloud from the map's own data. One whose tile has no row stays empty and is never drawn.
class WorldNatureObject final : public WorldObjectBase, public PoolItem<std::unique_ptr<WorldNature>> {
public:
    using Pool = WorldDataObjPool<WorldNatureObject, std::unique_ptr<WorldNature>>;
    static Pool& pool();
    static void SetBlockNatures(std::unordered_set<int> ids);

    void SetData(std::unique_ptr<WorldNature> serverData) override;
    void AfterIntoObjectPool() override;
    int GetObjType() const override { return WorldNatureObjectType; }

    int TileID() const { return m_svrData ? m_svrData->tileID : 0; }
    /// Part of the landscape, such as a shore, that would leave a hole if it were left out.
    bool IsMapTile() const;
    bool IsBlock() const;
    bool IsTequArea() const;
    /// Whether something from the server may take its place.
    bool IsCanCover() const { return m_svrData && m_svrData->isCanCover; }
    /// The cell that it is on now.
    int GetCurIdx() const;

private:
    /// Animals among "ANIMAL_CAN_PATROL_IDS" wander while they are shown.
    void AfterInstanceGObj() override;
    void BeforeRecover() override;
    void BeforeHidden() override;
    void AfterShown() override;
    float ChooseHeight() const;
    bool IsDragon() const;

    std::unique_ptr<WorldNature> m_svrData;
    Data::CWorld2object m_config;
    Engine::Handle<AnimalControl> animalCtl;
};

}  // namespace GameFramework
