/*
 * Keeps the running fights in one table keyed by exact centre. The first StartLineup at a centre
 * places the given sprites, starts a timer and may play an effect; a later one there only resets
 * the timer and adds its march id. The timer leads to DelMarchFight, which takes down the sprites
 * and the effect. The sprite manager is fetched from the map scene when first needed and let go by
 * Clear.
 */
#include "client/world/units/MarchFightControl.h"

#include <cmath>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "client/framework/tools/TimeTool.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "client/world/objects/WorldEffect.h"

namespace GameFramework {

using namespace Engine;
using Timer::TimeTool;

namespace {

constexpr const char* kAttackEffectVar = "attack_eff";

int AttackEffect() {
    return WorldContent::Settings().GetGlobalVar(kAttackEffectVar);
}

// Only a NaN coordinate is refused; an infinite one can still be ordered and passes.
bool IsCentre(const Vector3& centerPos) {
    return !std::isnan(centerPos.x) && !std::isnan(centerPos.y) && !std::isnan(centerPos.z);
}

}  // namespace

std::shared_ptr<MarchFightControl> MarchFightControl::Instance() {
    // Its fights, their sprites and their timers are those of one client's map: they must not reach the next client
    // of the same process, whose fight at the same place they would end with sprites of a crowd long gone.
    static std::shared_ptr<MarchFightControl> instance;
    if (!instance) {
        instance = std::make_shared<MarchFightControl>();
        ReleaseAtShutdown([] { instance.reset(); });
    }
    return instance;
}

// The delay counts in seconds, so an atkTime of 2500 becomes 2.5. The callback holds a weak
// pointer, so a pending timer does not keep the control alive, and a copy of the centre, which
// matches the key in the table exactly.
int MarchFightControl::EndTimer(const Vector3& centerPos, int atkTime) {
    const std::weak_ptr<MarchFightControl> self = weak_from_this();
    return TimeTool::Instance()->Delay(static_cast<float>(atkTime) * 0.001f, [self, centerPos] {
        if (const auto control = self.lock()) control->DelMarchFight(centerPos);
    });
}

bool MarchFightControl::StartLineup(const Vector3& centerPos, const std::vector<Vector2>& attackPosition,
                                    const Soldiers& smallSoliders, int atkTime, int64_t marchID) {
    if (!IsCentre(centerPos)) {
        Debug::LogWarningFormat("MarchFightControl.StartLineup: march {0} has a centre that is no number; no fight",
                                marchID);
        return false;
    }
    if (!systemManager) {
        if (const auto scene = OuterCityMgr::Instance()) systemManager = scene->GetSystemManager();
    }
    auto found = marchFightInfos.find(centerPos);
    if (found != marchFightInfos.end()) {
        // Left running, the old timer would still end the fight at its earlier time. A march that
        // joins 2 seconds in with 3000 ms makes the fight end 5 seconds after its start.
        TimeTool::Instance()->RemoveTimeEvent(found->second.TimerId);
        found->second.TimerId = EndTimer(centerPos, atkTime);
    } else {
        MarchFightInfo fight;
        for (const auto& [slot, sprite] : smallSoliders) {
            LineUp(sprite, slot, centerPos, attackPosition);
            fight.SmallSoliders.push_back(sprite);
        }
        fight.TimerId = EndTimer(centerPos, atkTime);
        found = marchFightInfos.emplace(centerPos, std::move(fight)).first;
        if (const int effect = AttackEffect(); effect != 0) WorldEffect::PlaySington(effect, centerPos);
    }
    // In a set, a march that lines up twice here counts once.
    found->second.marchs.insert(marchID);
    return true;
}

void MarchFightControl::LineUp(const std::shared_ptr<AnimSprite>& sprite, int slot, const Vector3& centerPos,
                               const std::vector<Vector2>& attackPosition) {
    if (!systemManager || !sprite) return;
    // A slot without a place of its own, such as the carried goods, attacks where it stands.
    if (slot < 1 || static_cast<size_t>(slot) > attackPosition.size()) {
        systemManager->PlayActionAnimation(sprite, SPRITE_ACTION_ENUM::ATTACK, -1);
        return;
    }
    const Vector2 place = attackPosition[slot - 1];
    // Slot 1 takes entry 0, and the y of a place becomes the world's z. A place of (3, 4) gives
    // the centre plus (3, 0, 4) and the direction (-3, 0, -4), back to the centre.
    const Vector3 offset(place.x, 0, place.y);
    sprite->SetOffset({});
    sprite->SetTrans(nullptr);
    systemManager->SetSpriteAnimation(sprite, centerPos + offset, -offset, SPRITE_ACTION_ENUM::ATTACK);
}

bool MarchFightControl::IsFighting(const Vector3& centerPos) const {
    return Fight(centerPos) != nullptr;
}

bool MarchFightControl::IsFightingByMarchID(const Vector3& centerPos, int64_t marchID) const {
    const MarchFightInfo* fight = Fight(centerPos);
    return fight && fight->marchs.contains(marchID);
}

void MarchFightControl::DelMarchInFightList(const Vector3& centerPos, int64_t marchID) {
    if (!IsCentre(centerPos)) return;
    if (const auto found = marchFightInfos.find(centerPos); found != marchFightInfos.end()) {
        found->second.marchs.erase(marchID);
    }
}

int MarchFightControl::FightMarchCount(const Vector3& centerPos) const {
    const MarchFightInfo* fight = Fight(centerPos);
    return fight ? static_cast<int>(fight->marchs.size()) : 0;
}

void MarchFightControl::DelMarchFight(const Vector3& centerPos) {
    // NaN compares neither less nor greater, so the lookup could take such a centre for the key of
    // another fight and end that one.
    if (!IsCentre(centerPos)) return;
    const auto found = marchFightInfos.find(centerPos);
    if (found == marchFightInfos.end()) return;
    // Taken out of the table first, so that the calls below already find no fight at this centre.
    MarchFightInfo fight = std::move(found->second);
    marchFightInfos.erase(found);
    // Its timer would otherwise end a later fight at the same centre.
    if (fight.TimerId > 0) TimeTool::Instance()->RemoveTimeEvent(fight.TimerId);
    if (systemManager) systemManager->RemoveSprites(fight.SmallSoliders);
    WorldEffect::RequestDestorySington(AttackEffect(), centerPos);
}

void MarchFightControl::Clear() {
    for (auto& [centre, fight] : marchFightInfos) {
        // A timer left pending would end a later fight at the same centre.
        if (fight.TimerId > 0) TimeTool::Instance()->RemoveTimeEvent(fight.TimerId);
        fight.marchs.clear();
    }
    marchFightInfos.clear();
    systemManager = nullptr;
}

// The pointer leads into the table: it holds while other fights come and go, but not once this one
// is removed.
const MarchFightControl::MarchFightInfo* MarchFightControl::Fight(const Vector3& centerPos) const {
    if (!IsCentre(centerPos)) return nullptr;
    const auto found = marchFightInfos.find(centerPos);
    return found != marchFightInfos.end() ? &found->second : nullptr;
}

}  // namespace GameFramework
