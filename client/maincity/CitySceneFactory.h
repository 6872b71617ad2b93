#pragma once

#include <array>
#include <memory>

#include "client/framework/events/Action.h"
#include "client/maincity/CityReads.h"
#include "engine/base/Lifetime.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

class AnimSpriteCreator;
class SpriteParticleSystemManager;
namespace Data {
struct Maincity_Settings;
struct scene_item;
}  // namespace Data

enum class CitySceneOutCityEnviromentState { War, Peace, Normal };

/// Dresses the zones outside the walls for as long as the player has not unlocked them. Areas count from 1.
class CitySceneFactory {
public:
    static constexpr int ZONE_COUNT = 7;
    /// Each state, with and then without instanced drawing.
    static constexpr int ZONE_STATE_COUNT = 6;
    static constexpr int MONSTER_COUNT = 3;
    /// Gets the place for the zone's HUD, if there is one.
    using ZoneCallback = Engine::Delegate<void(Engine::Handle<Engine::Transform>)>;

    explicit CitySceneFactory(Engine::Transform& root);

    void SetSetingDatas(std::shared_ptr<Data::Maincity_Settings> settings) { m_settings = std::move(settings); }
    /// States 0 and 1 place the zone's scenery, and 2 clears it. Area and state -1 destroy every monster squad.
    void RefreshZoneMonster(int areaIndex, int unlockState, ZoneCallback callback);
    /// The scripts never load the monster squads, so these normally find none to animate and call back at once.
    /// Monsters count from 1, three to an area.
    void PlayAnimatorAttack(int areaIndex, int monsterIndex, const Action& callback);
    void PlayAnimatorDead(int areaIndex, int monsterIndex, const Action& callback, int deadEffectId);
    /// Loads the squads of an area that are not beaten yet, and calls back with the place for the HUD of monster
    /// `canAttackIndex` (none for -1) once that many have arrived. Nothing calls it.
    void ShowMonsterNode(int areaIndex, int hasDefeatedIndex, int canAttackIndex, ZoneCallback callback);
    /// The area's three squads. Nothing calls it.
    void DestroyZoneSquads(int areaIndex);
    /// Hands the soldier groups of the loaded zone scenery their sprites, and sets them idling and cheering; scenery
    /// placed later in the visit gets them as it arrives.
    void ShowSoliders(Engine::Handle<SpriteParticleSystemManager> manager, std::shared_ptr<AnimSpriteCreator> creator);
    void LeaveScene(const Action& callback);

private:
    /// Null for a slot that is empty or outside the record.
    Data::scene_item* EnvironmentItem(int slot) const;
    /// Null for a number outside the area, or a slot that the record lacks.
    Data::scene_item* MonsterItem(int area, int monster) const;
    static Engine::Handle<Engine::Transform> AnchorOf(const Data::scene_item* item);
    static int SlotOf(int area);
    static bool IsUnlockZone(int area);
    Engine::Handle<Engine::Transform> HudAnchor(int area) const;
    void SetOutCityEnviromentNode(int area, ZoneCallback callback);
    void AddEffect(int area);
    void DelAllEnviromentNode(int area);
    /// The scenery that the zone's callbacks wait for will not be placed: they are told so, with no anchor.
    void AnswerWaiting(int area);
    void DestroySquads();
    static void DestorySceneItem(Data::scene_item* item);
    void CombineArea(int area);
    /// The soldier groups under `scenery`, once the crowds are up.
    void StartSquares(const Engine::Transform& scenery) const;

    std::shared_ptr<Data::Maincity_Settings> m_settings;
    Engine::Lifetime m_visit;
    Engine::Handle<Engine::SceneObject> unlockAreaNode;
    Engine::Handle<Engine::SceneObject> unlockAreaEffectNode;
    std::array<bool, ZONE_COUNT> unlockAreaLoadState{};
    /// The zones whose scenery is on its way, with the callbacks that wait for it.
    std::array<std::shared_ptr<std::vector<ZoneCallback>>, ZONE_COUNT> m_waiting;
    /// How often each zone was cleared: an effect read before its zone's last clearing is not placed.
    std::array<unsigned, ZONE_COUNT> m_clearings{};
    /// The city's crowds, which the soldiers of the zone scenery join; none until they are up, and after leaving.
    Engine::Handle<SpriteParticleSystemManager> m_crowds;
    std::shared_ptr<AnimSpriteCreator> m_squares;
};

}  // namespace GameFramework
