#pragma once

#include <deque>
#include <string_view>
#include <tuple>

#include "client/world/pools/MemoryPool.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class AnimalControl;
class MarchControl;
class MonsterControl;
class RebelsControl;

/// Keeps the world map's spare scene objects, parked out of sight in named buffers, and disposes of those that stay
/// idle. There is one, on the map's objects root.
class WorldGObjPool : public Engine::ScriptComponent {
public:
    static constexpr float LOOP_CHECK_TIME = 0.5f;
    /// Hidden objects stand here, and parked ones beside it with the same y and z.
    static constexpr Engine::Vector3 kOutOfSight{1000, 1000, 1000};

    class PoolBuffer : public IMemoryPoolInterface {
    public:
        struct BufferConfig {
            float loopCheckCDTime = 5;              ///< Seconds between clean-ups.
            uint32_t inactiveTimeMax = 5;           ///< Seconds that an item may stay parked.
            uint32_t perFrameDisposeCountMax = 10;  ///< A clean-up disposes of one more than this at most.
            uint32_t keepMinCapacity = 0;
            Engine::Vector3 recoverWorldPos = kOutOfSight;
        };

        /// A scene object on loan, with the components that its users keep asking for.
        class BufferItem : public IMemoryPoolInterface {
        public:
            /// Each is empty when the object has none.
            Engine::Handle<Engine::MeshRenderer> RefMeshRender() { return Cached(m_refMeshRender); }
            Engine::Handle<Engine::BoxCollider> RefCollider() { return Cached(m_refCollider); }
            Engine::Handle<MarchControl> RefMarchCtl();
            Engine::Handle<MonsterControl> RefMonsterCtl();
            Engine::Handle<AnimalControl> RefAnimalCtl();
            Engine::Handle<RebelsControl> RefRebelsCtl();
            std::vector<std::shared_ptr<Engine::Material>>& Materials() { return m_materials; }

            /// Destroys the scene object.
            void Reset() override;

            Engine::Handle<Engine::Transform> refTrans;
            /// The template that the object was made from.
            std::string tag;
            float lastActiveTime = 0;

        private:
            template <class T>
            Engine::Handle<T> Cached(Engine::Handle<T>& cache) {
                if (!cache && refTrans) cache = refTrans->GetComponent<T>();
                return cache;
            }

            Engine::Handle<Engine::MeshRenderer> m_refMeshRender;
            Engine::Handle<Engine::BoxCollider> m_refCollider;
            Engine::Handle<MarchControl> m_refMarchCtl;
            Engine::Handle<MonsterControl> m_refMonsterCtl;
            Engine::Handle<AnimalControl> m_refAnimalCtl;
            Engine::Handle<RebelsControl> m_refRebelsCtl;
            std::vector<std::shared_ptr<Engine::Material>> m_materials;
        };

        /// The item of that tag that has been parked longest, or null.
        std::unique_ptr<BufferItem> GetItem(std::string_view tag);
        /// The item that has been parked longest, emptied and given the tag; or null.
        std::unique_ptr<BufferItem> ResetGetEndItem(std::string_view tag);
        /// Parks an item under the tag that it has.
        void RecoverItem(std::unique_ptr<BufferItem> item);
        void LoopCheck();
        /// Destroys the root, and with it every object that the buffer has parked or lent.
        void Reset() override;

        int BufferSize() const { return static_cast<int>(m_items.size()); }
        float HitRate() const { return m_statistics.HitRate(); }

        std::string name;
        Engine::Handle<Engine::Transform> rootTrans;
        BufferConfig config;

    private:
        std::unique_ptr<BufferItem> Take(size_t index);

        /// The most recently parked first.
        std::deque<std::unique_ptr<BufferItem>> m_items;
        float m_lastLoopCheckTime = 0;
        PoolStatistics m_statistics;
    };

    /// Empty outside the world map.
    static Engine::Handle<WorldGObjPool> Instance();

    /// Made on first request. It lasts until `Clear`, which its `rootTrans` tells of.
    PoolBuffer& GetBuffer(std::string_view bufferName);
    /// The `WORLD_OBJECT_TYPE` of the buffer with that root; 0 for none.
    int JudgePoolType(Engine::Handle<Engine::Transform> root) const;
    void Clear();
    void LoopCheck();

private:
    void OnCreate() override;
    void OnStart() override;

    std::vector<std::unique_ptr<PoolBuffer>> m_buffers;
};

using BufferItem = WorldGObjPool::PoolBuffer::BufferItem;

}  // namespace GameFramework
