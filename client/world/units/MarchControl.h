#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/framework/events/Action.h"
#include "client/sprites/crowd/AnimSprite.h"
#include "engine/base/Color.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class SpriteParticleSystemManager;

/// Draws the soldiers of one march, a scene object that the scripts own and move, as sprites of the world map's
/// crowds in a fixed formation round it, and hands them to a fight when the march reaches one. Slot 8 stands on the
/// object; rows go back from row 0 along its facing, three to a row unless "COLUMN_NUM" says otherwise.
class MarchControl : public Engine::ScriptComponent {
public:
    using MoveAction = Engine::Delegate<void(bool)>;

    static constexpr int kReferenceSlot = 8;
    static constexpr int kResourceKey = -1;
    static constexpr float kSlotHeight = 0.2f;

    /// Offset6 is the gap before row 5 and row 6 alike.
    void ReInit(int64_t marchID, std::string campStr, float cr, float cg, float cb, float ca, float dx, float dy,
                float dz, float Offset2, float Offset3, float Offset4, float Offset5, float Offset6);
    /// Resource ids of the soldier kinds, and of the default kinds that they are skins of. Joined by "|" here.
    void InitSoliders(const std::string& obStr, const std::string& obDefaultStr);
    void InitSoliders(const std::vector<std::string>& ob, const std::vector<std::string>& obDefault);
    void ShowSolider(int position, uint32_t resId, float speed);
    void ShowResource(const std::string& resStr);
    void CreateSoliders();
    /// `moveEndAction` comes once for each soldier; `moveAction` is kept for the scripts.
    void StartMarch(const Engine::Vector3& targetPos, float marchTime, int64_t marchEndTime, Action moveEndAction,
                    MoveAction moveAction);
    void SetNeedMove(bool needMoveUpdate) { this->needMoveUpdate = needMoveUpdate; }
    void PreChangeMarch() { ClearSolider(); }
    void Recover();
    void StartLineup(const Engine::Vector3& centerPos, const std::vector<Engine::Vector2>& attackPosition, int atkTime,
                     int64_t marchID);
    void StartLineup(float PX, float PY, float PZ, const std::vector<Engine::Vector2>& attackPosition, int atkTime,
                     int64_t marchID) {
        StartLineup({PX, PY, PZ}, attackPosition, atkTime, marchID);
    }
    /// The world position of a formation slot, for effects on a soldier.
    Engine::Vector3 GetEffectPosition(int id) const;

    Engine::Handle<Engine::Transform> ObjTrans() const;
    int64_t MarchID() const { return identifier; }
    void SetMarchID(int64_t id) { identifier = id; }
    float MarchWidth();
    float MarchDragonWidth();

    const std::map<int, std::shared_ptr<AnimSprite>>& Soldiers() const { return smallSoliders; }
    /// The tints that the soldiers have been given a block of properties for, one each however often they come.
    std::size_t TintCount() const { return propertyBlocks.size(); }
    int ResourcePosition() const { return resourcePosition; }

    /// A slot for the scripts.
    Engine::Vector3 lastWorldPosition{};

    /// The soldiers go with the march, unless a fight has taken them.
    void OnDestroy() override { ClearSolider(); }

private:
    static int ColumnNum();
    static float ChangeWidth();

    void FetchSystemManager();
    const Engine::PropertyBlock& BlockOf(const Engine::Color& color);
    Engine::Vector3 SlotPosition(int slot);
    static void OnMoveComplete(const Action& ends);
    /// The ends of the march under way are told no more, also those of soldiers that arrived in this frame.
    void StopTellingEnds();
    void ClearSolider();

    Engine::Vector3 offSet{};
    Engine::Color maskColor{};
    std::string materalName = "world_march_run";
    std::string carriageSpriteName = "world_march_carriage";
    std::map<int, std::shared_ptr<AnimSprite>> smallSoliders;
    std::unordered_map<int, float> smallSolidersSpeed;
    /// In the order of first use.
    std::vector<std::pair<std::string, std::vector<int>>> soliderNumList;
    std::vector<std::pair<Engine::Color, Engine::PropertyBlock>> propertyBlocks;
    std::string postfix;
    std::unordered_map<uint32_t, uint32_t> skinConvertDict;
    Engine::Handle<SpriteParticleSystemManager> systemManager;
    Engine::Vector3 direction{};
    float marchWidth = 0;
    float marchDragonWidth = 0;
    int resourcePosition = 0;
    /// The end of the march under way, shared with its soldiers' moves. A march sent on again, lined up, emptied or
    /// recovered tells no more of the last one's ends, also of soldiers that arrived in the frame in which the scripts
    /// did so.
    std::shared_ptr<Action> _moveEndAction;
    MoveAction _moveAction;
    bool needMoveUpdate = true;
    int64_t endTime = 0;
    Engine::Vector3 target{};
    float rowOffsetY_2 = 0, rowOffsetY_3 = 0, rowOffsetY_4 = 0, rowOffsetY_5 = 0, rowOffsetY_6 = 0, rowOffsetY_7 = 0;
    int64_t identifier = 0;
};

}  // namespace GameFramework
