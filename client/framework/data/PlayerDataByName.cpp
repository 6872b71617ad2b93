// The player's fields by name, as the scripts set and read them.
#include <map>
#include <stdexcept>
#include <variant>

#include <fmt/format.h>

#include "client/framework/data/PlayerData.h"
#include "engine/script/LuaValue.h"

namespace GameFramework::Data {
namespace {

using Engine::Script::LuaValue;

using IntField = std::int32_t PlayerData::*;
using LongField = std::int64_t PlayerData::*;
using BoolField = bool PlayerData::*;
using LongSetter = void (PlayerData::*)(std::int64_t);
using TextSetter = void (*)(std::optional<std::string>);

// One table serves both directions: `SetValue` writes through whichever kind of accessor a name
// maps to, while `GetValue` reads only the entries that are 32-bit fields. A name that maps to a
// setter must stay that way, since a direct field entry would skip whatever the setter does. Keys
// are views, so they must be literals or otherwise outlive the table.
const std::map<std::string_view, std::variant<IntField, LongField, BoolField, LongSetter, TextSetter>> kWritable{
    {"StrPlayerID", &PlayerData::SetStrPlayerID},  {"PlayerID", &PlayerData::SetPlayerID},
    {"serverTime", &PlayerData::SetServerTime},    {"isVipActive", &PlayerData::isVipActive},
    {"VipLevel", &PlayerData::VipLevel},           {"VipExp", &PlayerData::VipExp},
    {"AllianceId", &PlayerData::SetAllianceId},    {"playerCastleGrid", &PlayerData::playerCastleGrid},
    {"FightPoint", &PlayerData::FightPoint},       {"Title", &PlayerData::Title},
    {"CreateTime", &PlayerData::CreateTime},       {"isCalstleLevelUp", &PlayerData::isCalstleLevelUp},
    {"inMiracleArea", &PlayerData::inMiracleArea},
};

/// Stores a value through any kind of accessor, and says whether it was of the right type.
struct Store {
    // On a mismatch the field keeps its old value and the false result makes `SetValue` throw.
    bool operator()(IntField field) const {
        if (IsInteger()) player.*field = value.ToInt();
        return IsInteger();
    }
    bool operator()(LongField field) const {
        if (IsInteger()) player.*field = value.ToInt64();
        return IsInteger();
    }
    bool operator()(LongSetter setter) const {
        if (IsInteger()) (player.*setter)(value.ToInt64());
        return IsInteger();
    }
    // Takes a real boolean only: nil or a number is refused, not converted by truthiness.
    bool operator()(BoolField field) const {
        if (value.IsBool()) player.*field = value.ToBool();
        return value.IsBool();
    }
    // Nil is a legal value here and clears the text by passing an empty optional. The setter is a
    // plain function, so `player` plays no part.
    bool operator()(TextSetter setter) const {
        if (value.IsNil()) setter(std::nullopt);
        if (value.IsText()) setter(value.ToText());
        return value.IsNil() || value.IsText();
    }

    // Scripts hold 64-bit integers as a type apart from Lua's numbers, and either may be given for
    // an integer field.
    bool IsInteger() const { return value.IsNumber() || value.Is<std::int64_t>(); }

    PlayerData& player;
    const LuaValue& value;
};

}  // namespace

// The stored alternative picks the `Store` overload at run time. An unknown name and a value of
// the wrong type both throw, with nothing written.
void PlayerData::SetValue(std::string_view key, const LuaValue& value) {
    const auto property = kWritable.find(key);
    if (property == kWritable.end()) {
        throw std::invalid_argument(fmt::format("PlayerData has no writable property {}", key));
    }
    if (!std::visit(Store{*this, value}, property->second)) {
        throw std::invalid_argument(fmt::format("wrong type of value for PlayerData.{}", key));
    }
}

std::int32_t PlayerData::GetValue(std::string_view key) const {
    // Computed by a method and absent from the table, so this name can be read but `SetValue`
    // rejects it.
    if (key == "serverTimeSecond") return serverTimeSecond();

    const auto property = kWritable.find(key);
    // A known name is refused too unless its entry is a 32-bit field: "serverTime" maps to a
    // setter and throws. The check also guarantees that the `get` below cannot fail.
    if (property == kWritable.end() || !holds_alternative<IntField>(property->second)) {
        throw std::invalid_argument(fmt::format("PlayerData has no 32-bit integer property {}", key));
    }
    return this->*get<IntField>(property->second);
}

}  // namespace GameFramework::Data
