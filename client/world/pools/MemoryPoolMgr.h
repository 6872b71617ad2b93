#pragma once

#include "client/framework/boot/Singleton.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/pools/WorldGObjPool.h"

namespace GameFramework {

struct WorldNature;
class SpriteVisitor;

enum class MEMORY_POOL_TYPE {
    WorldNature,
    WorldGObjPoolBuffer,
    WorldGObjPoolBufferItem,
    SpriteVisitor,
    CrossData,
    Max
};

/// The spare plain objects of the world map and the city, which fill the pools on entering and clear them on leaving.
/// While there are none, a take makes them and a return drops the object.
class MemoryPoolMgr : public Singleton<MemoryPoolMgr> {
public:
    void Fill();
    void Clear();
    void Shrink();

    std::unique_ptr<WorldNature> GetWorldNature();
    std::unique_ptr<WorldGObjPool::PoolBuffer> GetPoolBuffer();
    std::unique_ptr<BufferItem> GetPoolBufferItem(std::string_view tag);
    void RecoverItem(std::unique_ptr<WorldNature> item);
    void RecoverItem(std::unique_ptr<WorldGObjPool::PoolBuffer> item);
    void RecoverItem(std::unique_ptr<BufferItem> item);
    /// Shared, since a scene may clear the pools while others still hold the sprite: it comes back with its last
    /// holder, so a stale holder never sees it lent out again.
    std::shared_ptr<SpriteVisitor> GetSpriteVisitor();
    void RecoverItem(std::unique_ptr<SpriteVisitor> item);
    std::unique_ptr<DrawArea::CrossData> GetCrossData();
    void RecoverCrossData(std::unique_ptr<DrawArea::CrossData> item);

    MemoryPool& Pool(MEMORY_POOL_TYPE type);

    /// In debug mode, describes the pools in `State`.
    void ShowState();
    const std::string& State() const { return m_state; }

private:
    void Recover(MEMORY_POOL_TYPE type, std::unique_ptr<IMemoryPoolInterface> item);

    std::vector<MemoryPool> m_pools;
    std::string m_state;
};

}  // namespace GameFramework
