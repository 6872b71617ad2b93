#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "client/sprites/crowd/AnimSprite.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace GameFramework {

class SpriteParticleSystemManager;

/// The fights on the world map, one per exact centre: the soldiers of the march that came first stand round it and
/// attack until a timer ends the fight; later marches join without soldiers of their own. The fight owns its sprites.
/// One instance is shared; scripts may make more. Main thread only.
class MarchFightControl : public std::enable_shared_from_this<MarchFightControl> {
public:
    struct MarchFightInfo {
        int32_t TimerId = 0;
        AnimSprites SmallSoliders;
        std::set<int64_t> marchs;
    };

    using Soldiers = std::map<int, std::shared_ptr<AnimSprite>>;

    static std::shared_ptr<MarchFightControl> Instance();

    /// Slots count from 1 into `attackPosition`. Joining a running fight restarts its timer with `atkTime` ms and
    /// leaves the given sprites to the caller. A centre with a coordinate that is no number equals no centre, not even
    /// itself, so its fight could never be found or ended: it is refused with a warning, the sprites left to the
    /// caller, and false comes back. Every question about such a centre answers as for one without a fight.
    bool StartLineup(const Engine::Vector3& centerPos, const std::vector<Engine::Vector2>& attackPosition,
                     const Soldiers& smallSoliders, int atkTime, int64_t marchID);
    bool IsFighting(const Engine::Vector3& centerPos) const;
    bool IsFightingByMarchID(const Engine::Vector3& centerPos, int64_t marchID) const;
    /// The fight goes on, even without marches, until its timer ends it.
    void DelMarchInFightList(const Engine::Vector3& centerPos, int64_t marchID);
    int FightMarchCount(const Engine::Vector3& centerPos) const;
    /// Removes its sprites and releases its effect at once.
    void DelMarchFight(const Engine::Vector3& centerPos);
    /// Forgets every fight; the sprite manager and the effects go with the map.
    void Clear();

    size_t FightCount() const { return marchFightInfos.size(); }
    /// Null when there is none there.
    const MarchFightInfo* Fight(const Engine::Vector3& centerPos) const;

private:
    /// Never given a coordinate that is no number, which no strict order can place.
    struct ExactOrder {
        bool operator()(const Engine::Vector3& a, const Engine::Vector3& b) const {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        }
    };

    int EndTimer(const Engine::Vector3& centerPos, int atkTime);
    void LineUp(const std::shared_ptr<AnimSprite>& sprite, int slot, const Engine::Vector3& centerPos,
                const std::vector<Engine::Vector2>& attackPosition);

    std::map<Engine::Vector3, MarchFightInfo, ExactOrder> marchFightInfos;
    Engine::Handle<SpriteParticleSystemManager> systemManager;
};

}  // namespace GameFramework
