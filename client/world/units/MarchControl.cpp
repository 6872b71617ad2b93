/*
 * Builds the soldiers of a march as crowd sprites, sends them to a target in formation, and then
 * removes them or hands them to a fight. ReInit comes first, since its colour and postfix go into
 * the sprite creators that InitSoliders makes. ShowSolider only notes which slot gets which
 * creator; CreateSoliders makes the sprites from those notes, and StartMarch moves the sprites
 * that exist by then. The end action lies in a shared object, so that moves already under way can
 * be silenced by emptying it.
 */
#include "client/world/units/MarchControl.h"

#include <cmath>
#include <stdexcept>

#include "client/framework/boot/Debug.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/world/OuterCityMgr.h"
#include "client/world/WorldContent.h"
#include "client/world/units/MarchFightControl.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<MarchControl> kRegistered;

constexpr const char* kResourceAtlas = "world_march_resource";
constexpr const char* kMaskColor = "_MaskColor";
constexpr int kFormationRows = 7;
/// The time of a move that is over: it ends in the crowd's next step.
constexpr float kArrived = -1;

template <class Number>
Number ScriptNumber(const std::string& text, std::string_view what) {
    if (const auto number = Text::Parse<Number>(text)) return *number;
    throw std::invalid_argument(std::string(what) + " is no number: \"" + text + "\"");
}

}  // namespace

int MarchControl::ColumnNum() {
    static WorldContent::OncePerGame<int> columns;
    return columns.Get([] { return WorldContent::Settings().GetIntValue("COLUMN_NUM", 3); });
}

float MarchControl::ChangeWidth() {
    static WorldContent::OncePerGame<float> divisor;
    return divisor.Get([] { return WorldContent::Settings().GetFloatValue("CHANGE_WIDTH", 100); });
}

float MarchControl::MarchWidth() {
    // Zero stands for a width not read yet, so one that comes out as 0 is worked out again at the
    // next call. With a divisor of 100 a setting of 150 gives 1.5; with a divisor of 0 the width
    // stays as it is.
    if (marchWidth == 0 && ChangeWidth() != 0) {
        marchWidth = static_cast<float>(WorldContent::Settings().GetGlobalVar("march_width")) / ChangeWidth();
    }
    return marchWidth;
}

float MarchControl::MarchDragonWidth() {
    if (marchDragonWidth == 0 && ChangeWidth() != 0) {
        marchDragonWidth =
            static_cast<float>(WorldContent::Settings().GetGlobalVar("march_dragon_width")) / ChangeWidth();
    }
    return marchDragonWidth;
}

Handle<Transform> MarchControl::ObjTrans() const {
    return Handle<Transform>(GetTransform());
}

void MarchControl::ReInit(int64_t marchID, std::string campStr, float cr, float cg, float cb, float ca, float dx,
                          float dy, float dz, float Offset2, float Offset3, float Offset4, float Offset5,
                          float Offset6) {
    identifier = marchID;
    maskColor = {cr, cg, cb, ca};
    direction = {dx, dy, dz};
    postfix = std::move(campStr);
    rowOffsetY_2 = Offset2;
    rowOffsetY_3 = Offset3;
    rowOffsetY_4 = Offset4;
    rowOffsetY_5 = Offset5;
    rowOffsetY_6 = Offset6;
    // Five offsets come in for six gaps, so the last one serves both the sixth and the seventh
    // row.
    rowOffsetY_7 = Offset6;
}

// Leaves systemManager empty while there is no OuterCityMgr, so callers test it afterwards, and a
// later call tries again.
void MarchControl::FetchSystemManager() {
    if (systemManager) return;
    if (const auto scene = OuterCityMgr::Instance()) systemManager = scene->GetSystemManager();
}

const PropertyBlock& MarchControl::BlockOf(const Color& color) {
    // A channel that is no number is one tint all the same, or each march set up with it would add a block.
    const auto same = [&color](const Color& tint) {
        const Vector4 a = tint.ToVector(), b = color.ToVector();
        for (int channel = 0; channel < 4; ++channel) {
            // NaN differs even from itself, so a plain comparison would never find such a tint
            // again.
            if (a[channel] != b[channel] && !(std::isnan(a[channel]) && std::isnan(b[channel]))) return false;
        }
        return true;
    };
    for (const auto& [tint, block] : propertyBlocks) {
        if (same(tint)) return block;
    }
    PropertyBlock block;
    block.SetColor(kMaskColor, color);
    return propertyBlocks.emplace_back(color, std::move(block)).second;
}

void MarchControl::InitSoliders(const std::string& obStr, const std::string& obDefaultStr) {
    // The lists 101|102 and 7|8 make skin 101 stand for kind 7 and skin 102 for kind 8.
    InitSoliders(Text::Split(obStr, '|'), Text::Split(obDefaultStr, '|'));
}

void MarchControl::InitSoliders(const std::vector<std::string>& ob, const std::vector<std::string>& obDefault) {
    // Checked before anything changes, so that a bad list leaves the march as it was.
    if (obDefault.size() < ob.size()) {
        throw std::invalid_argument("InitSoliders needs a default kind for each of the " + std::to_string(ob.size()) +
                                    " soldier kinds, and has " + std::to_string(obDefault.size()));
    }
    std::vector<std::pair<int, uint32_t>> kinds;
    // Defaults beyond the length of ob are ignored.
    for (size_t i = 0; i < ob.size(); ++i) {
        kinds.emplace_back(ScriptNumber<int>(ob[i], "A soldier kind"), ScriptNumber<uint32_t>(obDefault[i], "A kind"));
    }
    FetchSystemManager();
    if (!systemManager) return;
    const PropertyBlock& block = BlockOf(maskColor);
    for (const auto& [id, key] : kinds) {
        const std::string& name = PathConverterManager::Instance()->GetResourceName(id);
        // The first id entered for a key stays; a later one for the same key changes nothing.
        skinConvertDict.try_emplace(key, static_cast<uint32_t>(id));
        // The postfix is part of the name, so the same soldier under another postfix gets a
        // creator, and with it a tint, of its own.
        if (systemManager->GetSpriteCreatorByName(name + postfix)) continue;
        // A creator that exists keeps the tint that it was made with.
        if (const auto creator = systemManager->CreateSpriteCreator(name, name + postfix, materalName)) {
            systemManager->SetRendererPropertyBlock(creator, block);
        }
    }
    const auto goods = systemManager->CreateSpriteCreator(kResourceAtlas, kResourceAtlas + postfix, materalName);
    if (goods) systemManager->SetRendererPropertyBlock(goods, block);
}

// Makes no sprite, but notes the slot for CreateSoliders. A resId that InitSoliders has entered
// gives way to its skin; one that is not entered is used as it is.
void MarchControl::ShowSolider(int position, uint32_t resId, float speed) {
    if (const auto skin = skinConvertDict.find(resId); skin != skinConvertDict.end()) resId = skin->second;
    const std::string& name = PathConverterManager::Instance()->GetResourceName(static_cast<int>(resId));
    if (name.empty()) {
        Debug::LogErrorFormat("策划的锅：resId为{0}的士兵资源在resource_config表中找不到。", resId);
        return;
    }
    // StartMarch places the goods at the slot noted here.
    if (name == carriageSpriteName) resourcePosition = position;
    const std::string creator = name + postfix;
    // Slots are grouped by creator, so that CreateSoliders can ask for each kind in one call.
    // Slots 1 and 2 of one kind and slot 3 of another give two entries, one with 1 and 2, the
    // other with 3.
    auto list = std::ranges::find(soliderNumList, creator, &decltype(soliderNumList)::value_type::first);
    if (list == soliderNumList.end()) list = soliderNumList.insert(list, {creator, {}});
    list->second.push_back(position);
    smallSolidersSpeed[position] = speed;
}

void MarchControl::ShowResource(const std::string& resStr) {
    FetchSystemManager();
    if (!systemManager) return;
    // InitSoliders makes this creator under the same postfix; without it no goods are shown.
    const auto creator = systemManager->GetSpriteCreatorByName(kResourceAtlas + postfix);
    if (!creator) return;
    if (smallSoliders.contains(kResourceKey)) {
        Log::Error("March {} carries its goods already", identifier);
        return;
    }
    const auto sprite = systemManager->CreateAnimSprite(creator, resStr);
    // Set on the creator, so it is not limited to this one sprite.
    systemManager->SetRanderPriority(creator, 1);
    if (sprite) smallSoliders.emplace(kResourceKey, sprite);
}

void MarchControl::CreateSoliders() {
    FetchSystemManager();
    if (!systemManager) return;
    for (const auto& [name, slots] : soliderNumList) {
        const auto creator = systemManager->GetSpriteCreatorByName(name);
        if (!creator) continue;
        const AnimSprites sprites = systemManager->CreateAnimSprites(creator, static_cast<int>(slots.size()));
        // Sprite k belongs to the k-th slot of the list. Both sizes are tested, so if the crowd
        // gives fewer sprites, the last slots stay empty.
        for (size_t k = 0; k < sprites.size() && k < slots.size(); ++k) {
            if (smallSoliders.emplace(slots[k], sprites[k]).second) continue;
            // A slot holds one soldier; one that could not stand there would stay behind on the map.
            Log::Error("Slot {} of march {} has a soldier already", slots[k], identifier);
            systemManager->RemoveSprite(sprites[k]);
        }
    }
}

// Turns a slot into a world position. With 3 columns slot 5 gives k = 4, so row 1 and column 1; x
// is one width less 0.75 widths, a quarter of a width, and z is minus rowOffsetY_2.
Vector3 MarchControl::SlotPosition(int slot) {
    const int columns = ColumnNum();
    const int k = static_cast<int>(static_cast<unsigned>(slot) - 1u);  // slots count from 1; wraps as the design says
    // Without columns all slots stand in a single row, which also avoids dividing by zero.
    const int row = columns != 0 ? k / columns : 0;
    const int column = columns != 0 ? k % columns : k;
    // With 3 columns the rows of dragon width hold slots 16 to 21.
    const float width = row == 5 || row == 6 ? MarchDragonWidth() : MarchWidth();
    const float x = static_cast<float>(column) * width - 0.25f * static_cast<float>(columns) * width;
    const float gaps[kFormationRows - 1] = {rowOffsetY_2, rowOffsetY_3, rowOffsetY_4,
                                            rowOffsetY_5, rowOffsetY_6, rowOffsetY_7};
    float z = 0;
    // Adds up every gap before the row, so row 2 stands at minus the sum of rowOffsetY_2 and
    // rowOffsetY_3. A row past 6 has no gap listed and gets z = 0, level with the first.
    if (row >= 1 && row < kFormationRows) {
        for (int gap = 0; gap < row; ++gap) z -= gaps[gap];
    }
    return GetTransform().TransformPoint({x, kSlotHeight, z});
}

Vector3 MarchControl::GetEffectPosition(int id) const {
    // The cast is needed because SlotPosition is not const: it may store the widths on their first
    // use.
    return const_cast<MarchControl*>(this)->SlotPosition(id);
}

void MarchControl::StartMarch(const Vector3& targetPos, float marchTime, int64_t marchEndTime, Action moveEndAction,
                              MoveAction moveAction) {
    target = targetPos;
    endTime = marchEndTime;
    // Sprites still moving from an earlier start hold the old action. It is emptied before the
    // pointer is replaced, or their arrival would run it during the new march.
    if (_moveEndAction) *_moveEndAction = nullptr;
    // The moves of all sprites share this one object. Completing a move does not empty it, so the
    // action can run once for each sprite that arrives.
    const auto ends = _moveEndAction = std::make_shared<Action>(std::move(moveEndAction));
    _moveAction = std::move(moveAction);
    Transform& self = GetTransform();
    const Vector3 start = self.Position();
    // With no way to go the march keeps its facing, since a zero vector cannot be normalized.
    if (const Vector3 way = targetPos - start; Math::SqrMagnitude(way) > 0) self.SetForward(Math::Normalize(way));
    // Worked out after the turn, because SlotPosition goes through the transform. A sprite's
    // offset is its own slot less this one, so a soldier in the reference slot has an offset of
    // zero.
    offSet = SlotPosition(kReferenceSlot);
    FetchSystemManager();
    if (!systemManager) return;
    // A sprite's move of no time only places it, and never ends. A march with none left, or a time that is no number,
    // has arrived: its soldiers end at once, as those of a march whose time has passed do.
    const float seconds = marchTime > 0 ? marchTime : kArrived;
    for (const auto& [key, sprite] : smallSoliders) {
        const auto speedOf = smallSolidersSpeed.find(key);
        // A speed that is missing and a speed of 0 both count as 1.
        const float speed = speedOf != smallSolidersSpeed.end() && speedOf->second != 0 ? speedOf->second : 1;
        sprite->SetOffset(SlotPosition(key == kResourceKey ? resourcePosition : key) - offSet);
        systemManager->PlayPositionAnimation(sprite, nullptr, Handle<Transform>(self));
        systemManager->PlayPositionAnimation(
            sprite,
            SpriteMoveAction(start, targetPos, seconds, Action(this, [ends] { OnMoveComplete(*ends); }), speed));
    }
}

// Does nothing once the action has been emptied. The move holds its own shared pointer, so the
// object behind the reference still exists after StartMarch or Recover has let go of it.
void MarchControl::OnMoveComplete(const Action& ends) {
    // A copy: the scripts may send the march on, or recover it, from inside.
    if (const Action end = ends) end();
}

void MarchControl::ClearSolider() {
    // Comes first, so that no move under way can report an end while its sprite is being removed.
    StopTellingEnds();
    FetchSystemManager();
    if (systemManager && !smallSoliders.empty()) {
        // In one call, which closes the gaps in each crowd once for the march, not once for each soldier.
        AnimSprites soldiers;
        soldiers.reserve(smallSoliders.size());
        for (const auto& [key, sprite] : smallSoliders) soldiers.push_back(sprite);
        systemManager->RemoveSprites(soldiers);
    }
    // The notes go with the sprites, also without a crowd manager, so CreateSoliders makes nothing
    // until ShowSolider has been called again.
    smallSoliders.clear();
    soliderNumList.clear();
    smallSolidersSpeed.clear();
}

void MarchControl::StopTellingEnds() {
    // Empties the action and not just the pointer: each move has its own copy of the pointer and
    // would still run the action if only this one were reset.
    if (_moveEndAction) *_moveEndAction = nullptr;
}

void MarchControl::Recover() {
    // Has to come before the pointers are dropped. It silences the moves through _moveEndAction,
    // and with that already null they would keep a working action.
    ClearSolider();
    _moveEndAction = nullptr;
    _moveAction = nullptr;
}

void MarchControl::StartLineup(const Vector3& centerPos, const std::vector<Vector2>& attackPosition, int atkTime,
                               int64_t marchID) {
    MarchFightControl& fights = *MarchFightControl::Instance();
    // Asked before StartLineup, since that call may itself start the fight and so change the
    // answer.
    const bool wasFighting = fights.IsFighting(centerPos);
    // Refused, the march keeps its soldiers.
    if (!fights.StartLineup(centerPos, attackPosition, smallSoliders, atkTime, marchID)) return;
    // Its soldiers march no more, also those that arrived in this frame with the one whose end may have led here.
    StopTellingEnds();
    // A fight that was already going on does not take over these sprites, so the march removes
    // them itself.
    if (wasFighting) {
        ClearSolider();
        return;
    }
    // The fight owns the sprites now.
    smallSoliders.clear();
    // Forgetting the sprites without RemoveSprites leaves them in the crowd for the fight, and a
    // later Recover finds none to remove.
    soliderNumList.clear();
    smallSolidersSpeed.clear();
}

}  // namespace GameFramework
