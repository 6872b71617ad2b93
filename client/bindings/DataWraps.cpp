/*
 * Gives Lua scripts the client's data types: languages and their texts, fonts, and the world map's
 * manager, edges and marches. Each `Register` function describes one type to a binder, and the
 * `Wrap` constant after it ties the function to the module and name under which scripts find the
 * type. Most members are bound directly. The helpers in the unnamed namespace stand between script
 * and language manager where arguments or results need converting first.
 */
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "client/bindings/Wrap.h"
#include "client/data/language/LanguageFontManager.h"
#include "client/data/language/LanguageManager.h"
#include "client/data/records/WorldMapRecords.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/world/map/WorldVisionMgr.h"

using namespace Engine::Script;
using namespace GameFramework::Data;

namespace {

using Text = std::optional<std::string>;

/// Format values as the host prints them: nil is nothing, and a boolean "True" or "False".
std::vector<std::string> Texts(const Rest& values) {
    // One text for each value, nil included, so that later values keep their places: 7, nil and
    // true give three texts, the last of them "True".
    std::vector<std::string> texts;
    for (const LuaValue& value : values.values) {
        // Booleans are handled apart because Lua's own spelling of them is in lower case.
        texts.push_back(value.IsBool() ? Engine::Text::From(value.ToBool()) : value.ToText());
    }
    return texts;
}

// Looks up a text by number. While languages are switched off the manager is not asked at all and
// the result is empty, which differs from an empty string.
Text StrOfId(LanguageManager& self, std::uint32_t id) {
    return LanguageManager::enable ? Text(self.Str(id)) : std::nullopt;
}

// Looks up a text by string. Unlike the form by number it does not look at `enable` itself, and it
// hands an absent string on to the manager as absent.
std::string StrOfText(LanguageManager& self, const Text& id) {
    return self.Str(id);
}

// Serves both kinds of format, a text's number and a string. The type is chosen where `StrFormat`
// is bound, and the script's remaining arguments arrive together in `values`.
template <class Format>
Text StrFormat(LanguageManager& self, Format format, Rest values) {
    return self.StrFormat(format, Texts(values));
}

}  // namespace

namespace GameFramework_Data_LanguageManagerWrap {

// `Handler` keeps the const reference because `Overload` has to name the parameter types exactly
// as the member declares them.
void Register(Binder& lua) {
    using Handler = const LanguageManager::Handler&;
    // `Str` and `StrFormat` go through the helpers above, and the rest straight to the manager.
    // `SwitchLanguage` takes a language's id or its name. Instances come from the manager's own
    // `Create`, not from a plain constructor. `enable` is the same static flag that `StrOfId`
    // reads, so a script that clears it also stops lookups by number.
    lua.Class<LanguageManager>("LanguageManager")
        .Function("ConvertToSDKLanguage", &LanguageManager::ConvertToSDKLanguage)
        .Function("ConvertFromSDKLanguage", &LanguageManager::ConvertFromSDKLanguage)
        .Function("GetSDKLanguage", &LanguageManager::GetSDKLanguage)
        .Function("ConvertToLanguageId", &LanguageManager::ConvertToLanguageId)
        .Function("SwitchLanguage", Overload<LanguageId, bool, Handler>(&LanguageManager::SwitchLanguage),
                  Overload<std::string_view, bool, Handler>(&LanguageManager::SwitchLanguage))
        .Function("ReloadLanguage", &LanguageManager::ReloadLanguage)
        .Function("LoadNextLanguage", &LanguageManager::LoadNextLanguage)
        .Function("Str", StrOfId, StrOfText)
        .Function("ConvertZHCNStringToLocal", &LanguageManager::ConvertZHCNStringToLocal)
        .Function("StrFormat", StrFormat<std::uint32_t>, StrFormat<std::string_view>)
        .Function("GetSpecialLanguageString", &LanguageManager::GetSpecialLanguageString)
        .Function("GetSpecialLanguageStringInCache", &LanguageManager::GetSpecialLanguageStringInCache)
        .New(&LanguageManager::Create)
        .Variable("CurrentConRoot", &LanguageManager::CurrentConRoot)
        .Variable("DefaultLanguageId", &LanguageManager::DefaultLanguageId)
        .Variable("ms_TmpErrorLog", &LanguageManager::ms_TmpErrorLog)
        .Variable("LangResNamePre", &LanguageManager::LangResNamePre)
        .Variable("ResourcesInstance", &LanguageManager::ResourcesInstance)
        .Variable("enable", &LanguageManager::enable)
        .Variable("deviceLanguage", &LanguageManager::deviceLanguage)
        .Variable("currentLanguage", &LanguageManager::currentLanguage);
}

const Wrap kWrap("GameFramework.Data", "LanguageManager", &Register);

}  // namespace GameFramework_Data_LanguageManagerWrap

namespace GameFramework_Data_LanguageManager_LanguageIdWrap {

void Register(Binder& lua) {
    using enum LanguageId;
    // The strings are the names that scripts see. A language added to the enum needs a row here as
    // well, or scripts cannot reach it by name. `min` and `max` are enumerators like the others
    // and are passed on too.
    lua.Enumeration<LanguageId>("LanguageId", {{"min", min},
                                               {"en", en},
                                               {"fr", fr},
                                               {"de", de},
                                               {"ko", ko},
                                               {"ja", ja},
                                               {"pt", pt},
                                               {"es", es},
                                               {"tr", tr},
                                               {"ms", ms},
                                               {"zh_cn", zh_cn},
                                               {"zh_tw", zh_tw},
                                               {"it", it},
                                               {"pl", pl},
                                               {"th", th},
                                               {"vi", vi},
                                               {"id", id},
                                               {"max", max}});
}

// The enum is nested in a class, so the class name ends the module path: scripts find it at
// `GameFramework.Data.LanguageManager.LanguageId`.
const Wrap kWrap("GameFramework.Data.LanguageManager", "LanguageId", &Register);

}  // namespace GameFramework_Data_LanguageManager_LanguageIdWrap

namespace GameFramework_Data_LanguageFontManagerWrap {

void Register(Binder& lua) {
    using Fonts = LanguageFontManager;
    // `GetReplaceFontName` has four forms: no argument, a language, a font name, or a name and a
    // language. The two cache functions have a double underscore only in their script names, since
    // C++ reserves such identifiers.
    lua.Class<Fonts>("LanguageFontManager")
        .Function("Init", &Fonts::Init)
        .Function("GetDefinedFontFileName", &Fonts::GetDefinedFontFileName)
        .Function("GetFontType", &Fonts::GetFontType)
        .Function("IsFontNameExist", &Fonts::IsFontNameExist)
        .Function(
            "GetReplaceFontName", [](Fonts& self) { return self.GetReplaceFontName(); },
            Overload<LanguageId>(&Fonts::GetReplaceFontName), Overload<std::string_view>(&Fonts::GetReplaceFontName),
            Overload<std::string_view, LanguageId>(&Fonts::GetReplaceFontName))
        .Function("__GetCacheLanguageFont", &Fonts::GetCacheLanguageFont)
        .Function("__CacheLanguageFont", &Fonts::CacheLanguageFont)
        .New(Construct<Fonts>)
        .Variable("UI_SRC_DEFAULT_FONTNAME", &Fonts::UI_SRC_DEFAULT_FONTNAME)
        .Variable("UI_SRC_DEFAULT_FONT_FILENAME", &Fonts::UI_SRC_DEFAULT_FONT_FILENAME)
        .Variable("UI_SRC_SPECIAL_FONTNAME", &Fonts::UI_SRC_SPECIAL_FONTNAME)
        .Variable("UI_SRC_SPECIAL_FONT_FILENAME", &Fonts::UI_SRC_SPECIAL_FONT_FILENAME)
        .Variable("Instance", &Fonts::Instance);
}

const Wrap kWrap("GameFramework.Data", "LanguageFontManager", &Register);

}  // namespace GameFramework_Data_LanguageFontManagerWrap

namespace GameFramework_Data_LanguageFontManager_LANGUAGE_FONT_TYPEWrap {

void Register(Binder& lua) {
    using Type = LanguageFontManager::LANGUAGE_FONT_TYPE;
    // The enumerators are listed one by one, so a new font type stays unknown to scripts until it
    // gets a row.
    lua.Enumeration<Type>("LANGUAGE_FONT_TYPE",
                          {{"NONE", Type::NONE}, {"DEFAULT", Type::DEFAULT}, {"SPECIAL", Type::SPECIAL}});
}

const Wrap kWrap("GameFramework.Data.LanguageFontManager", "LANGUAGE_FONT_TYPE", &Register);

}  // namespace GameFramework_Data_LanguageFontManager_LANGUAGE_FONT_TYPEWrap

namespace GameFramework_Data_WORLD_AREA_EDGE_TYPEWrap {

void Register(Binder& lua) {
    using enum WORLD_AREA_EDGE_TYPE;
    // The rows pair the corners' script names with their enumerators; the names must stay as they
    // are for scripts that use them.
    lua.Enumeration<WORLD_AREA_EDGE_TYPE>("WORLD_AREA_EDGE_TYPE", {{"LEFT_TOP", LEFT_TOP},
                                                                   {"RIGHT_TOP", RIGHT_TOP},
                                                                   {"LEFT_BOTTOM", LEFT_BOTTOM},
                                                                   {"RIGHT_BOTTOM", RIGHT_BOTTOM}});
}

const Wrap kWrap("GameFramework.Data", "WORLD_AREA_EDGE_TYPE", &Register);

}  // namespace GameFramework_Data_WORLD_AREA_EDGE_TYPEWrap

namespace GameFramework_Data_WorldDataMgrWrap {

void Register(Binder& lua) {
    // Scripts can make a manager themselves, and these four members are bound as variables, not
    // through functions.
    lua.Class<WorldDataMgr>("WorldDataMgr")
        .New(Construct<WorldDataMgr>)
        .Variable("selfCastleTileID", &WorldDataMgr::selfCastleTileID)
        .Variable("targetToGoTileIdx", &WorldDataMgr::targetToGoTileIdx)
        .Variable("visionMgr", &WorldDataMgr::visionMgr)
        .Variable("CfgData", &WorldDataMgr::CfgData);
}

const Wrap kWrap("GameFramework.Data", "WorldDataMgr", &Register);

}  // namespace GameFramework_Data_WorldDataMgrWrap

namespace GameFramework_Data_WorldMarchWrap {

void Register(Binder& lua) {
    // The members' spelling is mixed, with `speed` beside `EndTime` and `ID`. Lua names are
    // case-sensitive, so scripts have to write them just so.
    lua.Class<WorldMarch>("WorldMarch")
        .New(Construct<WorldMarch>)
        .Variable("allianceId", &WorldMarch::allianceId)
        .Variable("speed", &WorldMarch::speed)
        .Variable("EndTime", &WorldMarch::EndTime)
        .Variable("ID", &WorldMarch::ID)
        .Variable("Source", &WorldMarch::Source)
        .Variable("StartTime", &WorldMarch::StartTime)
        .Variable("State", &WorldMarch::State)
        .Variable("Target", &WorldMarch::Target)
        .Variable("Type", &WorldMarch::Type);
}

const Wrap kWrap("GameFramework.Data", "WorldMarch", &Register);

}  // namespace GameFramework_Data_WorldMarchWrap

namespace GameFramework_Data_WorldMarchDataWrap {

void Register(Binder& lua) {
    // Kept in a variable because the loop below goes on adding members to the same class.
    auto march = lua.Class<WorldMarchData>("WorldMarchData");
    march.New(Construct<WorldMarchData>);
    // The bound comes from a default-made value, so the script's names follow the size of
    // `position` without a second number to keep in step.
    for (std::size_t i = 0; i < WorldMarchData().position.size(); ++i) {
        // Script names count from 1 and the array from 0: `i` = 0 gives `position_1`, which reads
        // and writes `position[0]`. Both lambdas copy `i`, because they are called after the loop
        // has ended.
        march.Variable(
            fmt::format("position_{}", i + 1), [i](WorldMarchData& self) { return self.position[i]; },
            [i](WorldMarchData& self, std::int32_t value) { self.position[i] = value; });
    }
}

const Wrap kWrap("GameFramework.Data", "WorldMarchData", &Register);

}  // namespace GameFramework_Data_WorldMarchDataWrap
