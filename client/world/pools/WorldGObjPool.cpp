/*
 * Keeps spare scene objects in buffers found by name, so that they can be used again instead of
 * being built anew. A returned item is parked at the front of its buffer and searched for from the
 * back, so a buffer stays ordered by parking time, and both reuse and clean-up begin with the
 * oldest. A timer runs LoopCheck, which passes items idle for too long to MemoryPoolMgr; their
 * Reset destroys the scene object there, and the empty item is kept for a later loan.
 */
#include "client/world/pools/WorldGObjPool.h"

#include <limits>
#include <ranges>

#include <fmt/format.h>

#include "client/world/OuterCityMgrBase.h"
#include "client/world/objects/WorldObjectBase.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "client/world/units/AnimalControl.h"
#include "client/world/units/MarchControl.h"
#include "client/world/units/RebelsControl.h"
#include "engine/base/Time.h"

namespace GameFramework {

using namespace Engine;
using PoolBuffer = WorldGObjPool::PoolBuffer;

// Cached looks the component up while its handle is empty, so an object that has none is asked
// again at each call.
Handle<MarchControl> BufferItem::RefMarchCtl() {
    return Cached(m_refMarchCtl);
}

Handle<MonsterControl> BufferItem::RefMonsterCtl() {
    return Cached(m_refMonsterCtl);
}

Handle<AnimalControl> BufferItem::RefAnimalCtl() {
    return Cached(m_refAnimalCtl);
}

Handle<RebelsControl> BufferItem::RefRebelsCtl() {
    return Cached(m_refRebelsCtl);
}

namespace {

Handle<WorldGObjPool> instance;

PoolBuffer::BufferConfig ConfigOf(std::string_view name) {
    struct Row {
        std::string_view name;
        float interval;
        uint32_t disposeCount, keep;
        float parkingX;
    };
    // MapTiles never reaches its interval, so its parked items are not cleaned up. The rows leave
    // inactiveTimeMax at 5 seconds and change only the x of the parking place.
    static constexpr Row kRows[] = {
        {"MapTiles", std::numeric_limits<float>::max(), 0, 0, 1001},
        {"WorldNatureObject", 0.5f, 30, 64, 1002},
        {"WorldMarchObject", 0.5f, 10, 0, 1003},
        {"WorldMiracleObject", 0.5f, 1, 0, 1004},
        {"WorldMonsterObject", 4, 10, 4, 1005},
        {"WorldCastleObject", 4, 5, 4, 1006},
        {"WorldFieldObject", 8, 10, 10, 1007},
        {"WorldCampObject", 4, 5, 2, 1008},
        {"WorldRebelsObject", 4, 5, 2, 1009},
    };
    PoolBuffer::BufferConfig config;
    // A name without a row keeps the defaults.
    if (const Row* row = std::ranges::find(kRows, name, &Row::name); row != std::end(kRows)) {
        config.loopCheckCDTime = row->interval;
        config.perFrameDisposeCountMax = row->disposeCount;
        config.keepMinCapacity = row->keep;
        config.recoverWorldPos.x = row->parkingX;
    }
    return config;
}

}  // namespace

void BufferItem::Reset() {
    // Has to come before the assignment, which empties refTrans together with the tag, the
    // materials and the cached components.
    if (refTrans) refTrans->Owner().Destroy();
    *this = {};
}

std::unique_ptr<BufferItem> PoolBuffer::Take(size_t index) {
    std::unique_ptr<BufferItem> item = std::move(m_items[index]);
    m_items.erase(m_items.begin() + static_cast<ptrdiff_t>(index));
    return item;
}

std::unique_ptr<BufferItem> PoolBuffer::GetItem(std::string_view tag) {
    // Stops one past the match, or at 0 for none. With the tags A, B, A, C from front to back, a
    // search for A stops at 3 and takes index 2, the older A.
    size_t end = m_items.size();
    while (end > 0 && m_items[end - 1]->tag != tag) --end;
    m_statistics.Count(end > 0);
    return end > 0 ? Take(end - 1) : nullptr;
}

std::unique_ptr<BufferItem> PoolBuffer::ResetGetEndItem(std::string_view tag) {
    m_statistics.Count(!m_items.empty());
    if (m_items.empty()) return nullptr;
    std::unique_ptr<BufferItem> item = Take(m_items.size() - 1);
    // Reset empties the tag too, so the new one is set after it. The caller gets an item without a
    // scene object.
    item->Reset();
    item->tag = tag;
    return item;
}

void PoolBuffer::RecoverItem(std::unique_ptr<BufferItem> item) {
    if (!item) return;
    if (item->refTrans) item->refTrans->SetPosition(config.recoverWorldPos);
    item->lastActiveTime = Time::Now();
    m_items.push_front(std::move(item));
}

void PoolBuffer::LoopCheck() {
    if (OuterCityMgrBase::isDebug && rootTrans) {
        rootTrans->Owner().SetName(fmt::format("{} Ins:{} Cache:{} HitRate:{}", name,
                                               rootTrans->ChildCount() - BufferSize(), BufferSize(), HitRate()));
    }
    const float now = Time::Now();
    // LoopCheck comes every half second, so a buffer with an interval of 4 is cleaned on about
    // every eighth call.
    if (now - m_lastLoopCheckTime < config.loopCheckCDTime) return;
    m_lastLoopCheckTime = now;

    uint32_t disposed = 0;
    // Runs from the back, so that taking an item out leaves the indices still to be visited
    // unchanged.
    for (size_t index = m_items.size(); index-- > 0;) {
        // With a limit of 10 an eleventh item still goes, since 11 is the first count above it.
        // With 6 parked and 4 to keep, at most two go.
        if (m_items.size() <= config.keepMinCapacity || disposed > config.perFrameDisposeCountMax) break;
        if (now - m_items[index]->lastActiveTime <= static_cast<float>(config.inactiveTimeMax)) continue;
        MemoryPoolMgr::Instance().RecoverItem(Take(index));
        ++disposed;
    }
}

// The config stays, since GetBuffer writes it anew for the next name. The parked items go to the
// stack of items, not to the one that this buffer is being returned to.
void PoolBuffer::Reset() {
    name.clear();
    if (rootTrans) rootTrans->Owner().Destroy();
    rootTrans = nullptr;
    while (!m_items.empty()) MemoryPoolMgr::Instance().RecoverItem(Take(m_items.size() - 1));
}

Handle<WorldGObjPool> WorldGObjPool::Instance() {
    return instance;
}

void WorldGObjPool::OnCreate() {
    instance = this;
}

void WorldGObjPool::OnStart() {
    CallRepeating("LoopCheck", 0, LOOP_CHECK_TIME, [this] { LoopCheck(); });
}

PoolBuffer& WorldGObjPool::GetBuffer(std::string_view bufferName) {
    for (const auto& buffer : m_buffers) {
        if (buffer->name == bufferName) return *buffer;
    }
    // The vector holds pointers, so a reference handed out earlier stays valid when more buffers
    // are added.
    PoolBuffer& buffer = *m_buffers.emplace_back(MemoryPoolMgr::Instance().GetPoolBuffer());
    buffer.name = bufferName;
    buffer.rootTrans = SceneObject::Create(buffer.name, GetTransform())->GetTransform();
    buffer.config = ConfigOf(bufferName);
    return buffer;
}

int WorldGObjPool::JudgePoolType(Handle<Transform> root) const {
    for (const auto& buffer : m_buffers) {
        if (buffer->rootTrans == root) return WorldObjectBase::GetNameType(buffer->name);
    }
    return 0;
}

void WorldGObjPool::Clear() {
    for (auto& buffer : m_buffers | std::views::reverse) MemoryPoolMgr::Instance().RecoverItem(std::move(buffer));
    // The loop leaves null pointers behind, which GetBuffer and LoopCheck would dereference.
    m_buffers.clear();
}

void WorldGObjPool::LoopCheck() {
    for (const auto& buffer : m_buffers | std::views::reverse) buffer->LoopCheck();
    MemoryPoolMgr::Instance().ShowState();
}

}  // namespace GameFramework
