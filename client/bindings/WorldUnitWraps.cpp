/*
 * Binds the march, monster, rebel and march fight controls to Lua, together with the rebels' and
 * monsters' state enumerations. Script values are reshaped on the way in: missing positions become
 * an empty list, and a sprite table is checked and turned into soldiers by slot. Camp records
 * travel as a handle and an index instead of copies, so reading or writing a field looks the
 * record up again in the camp's current list. A bad key, a bad sprite or a stale index raises an
 * error to the caller.
 */
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "client/bindings/Wrap.h"
#include "client/world/units/MarchControl.h"
#include "client/world/units/MarchFightControl.h"
#include "client/world/units/MonsterControl.h"
#include "client/world/units/RebelsControl.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Transform.h"
#include "engine/script/ArgumentError.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaTable.h"

using namespace Engine;
using namespace GameFramework;

namespace {

using Positions = std::optional<std::vector<Vector2>>;

// Turns absent positions into an empty list, so the controls take a plain vector and cannot tell
// the two cases apart. The result is a copy in both.
std::vector<Vector2> Or(const Positions& positions) {
    return positions ? *positions : std::vector<Vector2>{};
}

/// Each whole-number key is a slot, and its value the sprite that stands in it.
MarchFightControl::Soldiers SoldiersBySlot(const Script::LuaTable& sprites) {
    // Filled completely before StartLineup is called, so an error at one entry leaves the control
    // untouched.
    MarchFightControl::Soldiers soldiers;
    for (const auto& [key, value] : sprites.Entries()) {
        const double* slot = key.As<double>();
        // Whole numbers are recognised by comparing with their truncation: 2.5 becomes 2 and is
        // refused. NaN equals nothing and fails the same test, while infinity passes it and is
        // caught by the range check, which also keeps the later cast to int defined. Zero and
        // negative slots within the range are accepted.
        if (!slot || *slot != std::trunc(*slot) || std::abs(*slot) > std::numeric_limits<int>::max()) {
            // Argument 4 is the sprites table as a script counts it: the control itself is 1, the
            // centre 2 and the positions 3. The later uses of `slot` rely on this call not
            // returning, since `slot` may be null here.
            Script::ThrowArgumentError(4, "the sprites' keys must be slot numbers, got " + key.ToText());
        }
        // The result is empty when the value is not an AnimSprite, and the check below keeps empty
        // pointers out of the soldiers.
        auto sprite = value.ToObject().AsShared<AnimSprite>();
        if (!sprite) {
            Script::ThrowArgumentError(4, fmt::format("slot {} holds no AnimSprite", *slot));
        }
        soldiers.emplace(static_cast<int>(*slot), std::move(sprite));
    }
    return soldiers;
}

/// A camp's record as scripts hold it: the record at a place in the camp's list, so that what a script writes to it
/// reaches the camp. It names the place and not the record, whose storage moves when the list is given anew.
struct RebelRecord {
    Handle<RebelsControl> camp;
    // Counted from 0. The error text adds 1 to match Lua's counting, so index 0 is reported as
    // record 1.
    size_t index = 0;

    // The reference holds only until the camp's list changes, so callers use it at once and do not
    // keep it.
    RebelAnimData& Get() const {
        std::vector<RebelAnimData>& records = camp->animDatas;
        // A record can outlive its place. If a script holds the third record, index 2, and the
        // camp is then given a list of two, this check raises "record 3 of the camp is out of
        // range (count 2)".
        if (index >= records.size()) {
            throw Script::LuaException(
                fmt::format("record {} of the camp is out of range (count {})", index + 1, records.size()));
        }
        return records[index];
    }
};

// Plain `auto` drops the reference, so the script gets a copy of the field. Altering a copied
// vector, for example, changes nothing in the camp until it is assigned back to the record.
template <auto Field>
auto RecordField(const RebelRecord& record) {
    return record.Get().*Field;
}

// `Value` is derived from the field's own type with the reference stripped, so the registration
// has to name the field alone. A stale record throws from Get before anything is stored.
template <auto Field, class Value = std::remove_cvref_t<decltype(std::declval<RebelAnimData&>().*Field)>>
void SetRecordField(RebelRecord& record, Value value) {
    record.Get().*Field = std::move(value);
}

std::vector<RebelRecord> Records(RebelsControl& camp) {
    std::vector<RebelRecord> records;
    // The result has the list's length at this moment and does not follow later growth. Each entry
    // is only a place, so records from two separate reads of `animDatas` reach the same data.
    for (size_t index = 0; index < camp.animDatas.size(); ++index) records.push_back({Handle(camp), index});
    return records;
}

/// The records are read before the camp's list is replaced, so a list made of the camp's own records works too.
void SetRecords(RebelsControl& camp, const std::vector<RebelRecord>& records) {
    std::vector<RebelAnimData> all;
    all.reserve(records.size());
    // Each push copies the data. Given a camp's two records in the order 2, 1, `all` ends up with
    // old 2 and old 1, where writing in place would overwrite the first before it was read. A
    // stale record throws in this loop, with the camp's list still unchanged.
    for (const RebelRecord& record : records) all.push_back(record.Get());
    camp.animDatas = std::move(all);
}

}  // namespace

namespace GameFramework_RebelsControlWrap {

void Register(Binder& lua) {
    using Self = RebelsControl;
    // Scripts change a soldier through `camp.animDatas[i]`, so the records they see are the camp's own.
    lua.Class<RebelRecord>("RebelAnimData")
        .Variable("soldierTrans", &RecordField<&RebelAnimData::soldierTrans>,
                  &SetRecordField<&RebelAnimData::soldierTrans>)
        .Variable("patrolSpeed", &RecordField<&RebelAnimData::patrolSpeed>,
                  &SetRecordField<&RebelAnimData::patrolSpeed>)
        .Variable("patrolRadius", &RecordField<&RebelAnimData::patrolRadius>,
                  &SetRecordField<&RebelAnimData::patrolRadius>)
        .Variable("patrolIdleTimeRange", &RecordField<&RebelAnimData::patrolIdleTimeRange>,
                  &SetRecordField<&RebelAnimData::patrolIdleTimeRange>)
        .Variable("spriteSize", &RecordField<&RebelAnimData::spriteSize>, &SetRecordField<&RebelAnimData::spriteSize>)
        .Variable("speed", &RecordField<&RebelAnimData::speed>, &SetRecordField<&RebelAnimData::speed>)
        .Variable("spriteNameStr", &RecordField<&RebelAnimData::spriteNameStr>,
                  &SetRecordField<&RebelAnimData::spriteNameStr>)
        .Variable("soldierAnim", &RecordField<&RebelAnimData::soldierAnim>,
                  [](RebelRecord& record, Script::OrNil<std::shared_ptr<AnimSprite>> sprite) {
                      // OrNil widens the parameter so that a script may assign nil as well as a
                      // sprite; SetRecordField would take the bare field type.
                      record.Get().soldierAnim = sprite.value;
                  })
        .ReadOnly("HasObj", [](const RebelRecord& record) { return record.Get().HasObj(); });
    // ChangeState accepts a plain integer with or without `loop`, and a RebelsBehaviorState
    // together with `loop`. AtkDuration belongs to the class, so its getter ignores the camp it is
    // read from.
    lua.Class<Self, ScriptComponent>("RebelsControl")
        .Function("ShowSoldiers", &Self::ShowSoldiers)
        .Function("CreateSoliders", &Self::CreateSoliders)
        .Function("ClearSoliders", &Self::ClearSoliders)
        .Function("EndFight", &Self::EndFight)
        .Function("StopAll", &Self::StopAll)
        .Function(
            "ChangeState", [](Self& self, int next) { self.ChangeState(next); },
            [](Self& self, RebelsBehaviorState next, int loop) { self.ChangeState(next, loop); },
            [](Self& self, int next, int loop) { self.ChangeState(next, loop); })
        .Variable("state", &Self::state)
        .Variable("spriteName", &Self::spriteName)
        .Variable("animDatas", &Records, &SetRecords)
        .ReadOnly("AtkDuration", [](const Self&) { return Self::AtkDuration; });
    lua.Enumeration<RebelsBehaviorState>("RebelsBehaviorState", {{"Idle", RebelsBehaviorState::Idle},
                                                                 {"Attack", RebelsBehaviorState::Attack},
                                                                 {"Patroling", RebelsBehaviorState::Patroling},
                                                                 {"Dead", RebelsBehaviorState::Dead},
                                                                 {"Dispose", RebelsBehaviorState::Dispose}});
}

const Wrap kWrap("GameFramework", "RebelsControl", &Register);

}  // namespace GameFramework_RebelsControlWrap

namespace GameFramework_MonsterControlWrap {

void Register(Binder& lua) {
    using Self = MonsterControl;
    lua.Class<Self, ScriptComponent>("MonsterControl")
        .Function("SetMoveHudAction", &Self::SetMoveHudAction)
        .Function("StopAll", &Self::StopAll)
        .Function("Reset", &Self::Reset)
        .Function("RotationForce", &Self::RotationForce)
        .Function("StartPatrol", &Self::StartPatrol)
        .Function("StartFight", &Self::StartFight)
        .Function("EndFight", &Self::EndFight)
        .Function("PlayDead", &Self::PlayDead)
        .ReadOnly("patrolSpeed", &Self::patrolSpeed)
        .ReadOnly("patrolRadius", &Self::patrolRadius)
        .Variable("state", &Self::state)
        .Variable("animator", &Self::animator)
        .Variable("patrolCenterPos", &Self::patrolCenterPos)
        .Variable("actionHandle", &Self::actionHandle)
        .Variable("hudHandler", &Self::hudHandler)
        .ReadOnly("MonsterPosIdx", &Self::MonsterPosIdx)
        .ReadOnly("MarchID", &Self::MarchID);
    // This set is not interchangeable with the rebels' one: it has March and no Dead, and a
    // monster's death is reached through the PlayDead function instead.
    lua.Enumeration<MonsterBehaviorState>("MonsterBehaviorState", {{"Idle", MonsterBehaviorState::Idle},
                                                                   {"Attack", MonsterBehaviorState::Attack},
                                                                   {"Patroling", MonsterBehaviorState::Patroling},
                                                                   {"March", MonsterBehaviorState::March},
                                                                   {"Dispose", MonsterBehaviorState::Dispose}});
}

const Wrap kWrap("GameFramework", "MonsterControl", &Register);

}  // namespace GameFramework_MonsterControlWrap

namespace GameFramework_MarchControlWrap {

void Register(Binder& lua) {
    using Self = MarchControl;
    using Texts = const std::vector<std::string>&;
    // Overload picks one InitSoliders by its parameter types, since the bare name would be
    // ambiguous: one form takes two lists of strings, the other two single strings. Assigning
    // MarchID runs SetMarchID and does not write a field directly.
    lua.Class<Self, ScriptComponent>("MarchControl")
        .Function("InitSoliders", Overload<Texts, Texts>(&Self::InitSoliders),
                  Overload<const std::string&, const std::string&>(&Self::InitSoliders))
        .Function("ReInit", &Self::ReInit)
        .Function("ShowResource", &Self::ShowResource)
        .Function("ShowSolider", &Self::ShowSolider)
        .Function("CreateSoliders", &Self::CreateSoliders)
        .Function("PreChangeMarch", &Self::PreChangeMarch)
        .Function("Recover", &Self::Recover)
        .Function("SetNeedMove", &Self::SetNeedMove)
        .Function("StartMarch", &Self::StartMarch)
        .Function(
            "StartLineup",
            [](Self& self, const Vector3& centre, const Positions& positions, int atkTime, int64_t marchID) {
                self.StartLineup(centre, Or(positions), atkTime, marchID);
            },
            [](Self& self, float x, float y, float z, const Positions& positions, int atkTime, int64_t marchID) {
                self.StartLineup(x, y, z, Or(positions), atkTime, marchID);
            })
        .Function("GetEffectPosition", &Self::GetEffectPosition)
        .Variable("lastWorldPosition", &Self::lastWorldPosition)
        .ReadOnly("ObjTrans", &Self::ObjTrans)
        .Variable("MarchID", &Self::MarchID, &Self::SetMarchID);
}

const Wrap kWrap("GameFramework", "MarchControl", &Register);

}  // namespace GameFramework_MarchControlWrap

namespace GameFramework_MarchFightControlWrap {

void Register(Binder& lua) {
    using Self = MarchFightControl;
    lua.Class<Self>("MarchFightControl")
        .Function(
            "StartLineup",
            // A script hands the sprites over as a table from slot to sprite, which may have gaps.
            [](Self& self, const Vector3& centre, const Positions& positions, const Engine::Script::LuaTable& sprites,
               int atkTime,
               int64_t marchID) { self.StartLineup(centre, Or(positions), SoldiersBySlot(sprites), atkTime, marchID); },
            // Or as a host list, slot 1 first.
            [](Self& self, const Vector3& centre, const Positions& positions,
               const std::vector<std::shared_ptr<AnimSprite>>& sprites, int atkTime, int64_t marchID) {
                Self::Soldiers soldiers;
                // Shifts from the vector's index to slots counted from 1: three sprites fill slots
                // 1, 2 and 3, and an empty list leaves `soldiers` empty.
                for (size_t slot = 0; slot < sprites.size(); ++slot) soldiers.emplace(slot + 1, sprites[slot]);
                self.StartLineup(centre, Or(positions), soldiers, atkTime, marchID);
            })
        .Function("IsFighting", &Self::IsFighting)
        .Function("IsFightingByMarchID", &Self::IsFightingByMarchID)
        .Function("DelMarchInFightList", &Self::DelMarchInFightList)
        .Function("FightMarchCount", &Self::FightMarchCount)
        .Function("DelMarchFight", &Self::DelMarchFight)
        .Function("Clear", &Self::Clear)
        .New(Construct<Self>)
        .ReadOnly("Instance", &Self::Instance);
}

const Wrap kWrap("GameFramework", "MarchFightControl", &Register);

}  // namespace GameFramework_MarchFightControlWrap
