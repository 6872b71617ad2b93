/*
 * Lends out spare objects of five kinds and takes them back. A take goes through Pool, which makes
 * all five pools when there are none, so it may directly follow Clear. A return goes through
 * Recover, which makes none. The pools lie in one vector that the enum value indexes, so the order
 * in Fill and the order of the enum have to agree.
 */
#include "client/world/pools/MemoryPoolMgr.h"

#include <fmt/format.h>

#include "client/sprites/crowd/SpriteVisitor.h"
#include "client/world/OuterCityMgrBase.h"
#include "client/world/objects/WorldNatureObject.h"

namespace GameFramework {

using Type = MEMORY_POOL_TYPE;
using PoolBuffer = WorldGObjPool::PoolBuffer;

void MemoryPoolMgr::Fill() {
    if (!m_pools.empty()) return;
    // Pool finds WorldNature at 0 and CrossData at 4; with the order changed, GetItem would cast
    // objects to the wrong class. The number is how many objects are made now and again whenever
    // the pool runs dry: with 1024 sprites on loan, the next request makes 1024 more.
    m_pools.emplace_back(128).Fill<WorldNature>();
    m_pools.emplace_back(1).Fill<PoolBuffer>();
    m_pools.emplace_back(256).Fill<BufferItem>();
    m_pools.emplace_back(1024).Fill<SpriteVisitor>();
    m_pools.emplace_back(8).Fill<DrawArea::CrossData>();
}

void MemoryPoolMgr::Clear() {
    m_pools.clear();
    m_state.clear();
}

void MemoryPoolMgr::Shrink() {
    for (MemoryPool& pool : m_pools) pool.Shrink();
}

MemoryPool& MemoryPoolMgr::Pool(Type type) {
    Fill();
    // Throws std::out_of_range for Max, which has no pool.
    return m_pools.at(static_cast<size_t>(type));
}

void MemoryPoolMgr::Recover(Type type, std::unique_ptr<IMemoryPoolInterface> item) {
    // Tested here because Pool would make all 1417 objects just to take one back. The item is
    // still reset without pools, since it is in Reset that a BufferItem destroys its scene object.
    if (!m_pools.empty()) {
        Pool(type).RecoverItem(std::move(item));
    } else if (item) {
        item->Reset();
    }
}

std::unique_ptr<WorldNature> MemoryPoolMgr::GetWorldNature() {
    return Pool(Type::WorldNature).GetItem<WorldNature>();
}

std::unique_ptr<PoolBuffer> MemoryPoolMgr::GetPoolBuffer() {
    return Pool(Type::WorldGObjPoolBuffer).GetItem<PoolBuffer>();
}

std::unique_ptr<BufferItem> MemoryPoolMgr::GetPoolBufferItem(std::string_view tag) {
    std::unique_ptr<BufferItem> item = Pool(Type::WorldGObjPoolBufferItem).GetItem<BufferItem>();
    item->tag = tag;
    return item;
}

void MemoryPoolMgr::RecoverItem(std::unique_ptr<WorldNature> item) {
    Recover(Type::WorldNature, std::move(item));
}

void MemoryPoolMgr::RecoverItem(std::unique_ptr<PoolBuffer> item) {
    Recover(Type::WorldGObjPoolBuffer, std::move(item));
}

void MemoryPoolMgr::RecoverItem(std::unique_ptr<BufferItem> item) {
    Recover(Type::WorldGObjPoolBufferItem, std::move(item));
}

std::shared_ptr<SpriteVisitor> MemoryPoolMgr::GetSpriteVisitor() {
    return {Pool(Type::SpriteVisitor).GetItem<SpriteVisitor>().release(), [](SpriteVisitor* sprite) {
                // Wrapped first, so that the sprite is freed even when the manager is gone by
                // then.
                std::unique_ptr<SpriteVisitor> item(sprite);
                if (HasInstance()) Instance().RecoverItem(std::move(item));
            }};
}

void MemoryPoolMgr::RecoverItem(std::unique_ptr<SpriteVisitor> item) {
    Recover(Type::SpriteVisitor, std::move(item));
}

std::unique_ptr<DrawArea::CrossData> MemoryPoolMgr::GetCrossData() {
    return Pool(Type::CrossData).GetItem<DrawArea::CrossData>();
}

void MemoryPoolMgr::RecoverCrossData(std::unique_ptr<DrawArea::CrossData> item) {
    Recover(Type::CrossData, std::move(item));
}

void MemoryPoolMgr::ShowState() {
    // Leaves early without pools, because describe asks Pool, which would fill them merely to
    // report on them.
    if (!OuterCityMgrBase::isDebug || m_pools.empty()) return;
    const auto describe = [this](std::string_view name, Type type) {
        return fmt::format("{}: {}【{}】", name, Pool(type).BufferSize(), Pool(type).HitRate());
    };
    m_state = fmt::format("{},{},{}\n", describe("worldNaturePool", Type::WorldNature),
                          describe("gObjPoolBufferItem", Type::WorldGObjPoolBufferItem),
                          describe("gObjPoolBuffer", Type::WorldGObjPoolBuffer));
}

}  // namespace GameFramework
