#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/data/tables/ConfigTable.h"

namespace GameFramework::Data {

/// Which loading screen a kind of scene uses.
struct CLoading {
    std::int32_t id = 0;
    std::int32_t scene = 0;        ///< A `SceneDetailLoadingType`.
    std::int32_t loadingtype = 0;  ///< A `SceneLoadingType`.
    std::string uiPackage;
    std::string bg;                   ///< Resource ids, separated by "|".
    std::optional<std::string> desc;  ///< The id of a text that holds tips separated by "|".
    std::int32_t scene_priority = 0;
    std::int32_t scene_type = 0;  ///< 0 entering and leaving, 1 entering, 2 leaving.
    RECORD_FIELDS(Struct, id, scene, loadingtype, uiPackage, bg, desc, scene_priority, scene_type)
};

/// Where the asset of a resource id lives.
struct CResource_config {
    std::uint32_t id = 0;
    std::uint32_t type = 0;  ///< Selects the asset folder.
    std::string name;
    std::string bundleName;
    RECORD_FIELDS(Struct, id, type, name, bundleName)
};

/// The sound event that a UI sound key plays.
struct CSound_event {
    std::string key;
    std::string eventName;
    RECORD_FIELDS(Struct, key, eventName)
};

/// What a nature tile of the world map shows.
struct CWorld2object {
    std::uint32_t id = 0;
    std::uint32_t cover = 0;   ///< 1 when the map may hide the object.
    std::uint32_t animal = 0;  ///< Non-zero when it may patrol.
    std::uint32_t model = 0;   ///< A resource id.
    RECORD_FIELDS(Struct, id, cover, animal, model)
};

/// One tunable of the world map, as text.
struct CMapdata_config {
    std::string data_name;
    std::string data_config;
    RECORD_FIELDS(Struct, data_name, data_config)
};

/// The fonts of a language. The other fields are there for the scripts' copy of the table.
struct CLanguage_Change {
    std::string config_name;
    std::string language;
    bool enable = false;
    std::string code;
    std::uint32_t daziji_speed = 0;
    std::string default_font;
    std::string special_font;
    RECORD_FIELDS(Struct, config_name, language, enable, code, daziji_speed, default_font, special_font)
};

using RLoading = ConfigTable<std::int32_t, CLoading>;
using RResource_config = ConfigTable<std::int32_t, CResource_config>;
using RSound_event = ConfigTable<std::string, CSound_event>;
using RWorld2object = ConfigTable<std::int32_t, CWorld2object>;
using RMapdata_config = ConfigTable<std::string, CMapdata_config>;
using RLanguage_Change = ConfigTable<std::string, CLanguage_Change>;

/// The last loaded copy of each table. A slot's name is the table's name and its file's.
struct MSPConfigs {
    RLoading loading;
    RResource_config resource_config;
    RSound_event sound_event;
    RWorld2object world2object;
    RMapdata_config mapdata_config;
    RLanguage_Change language_change;
    RECORD_FIELDS(Class, loading, resource_config, sound_event, world2object, mapdata_config, language_change)
};

}  // namespace GameFramework::Data
