/*
 * Drives the client's text, font, loading-screen and table managers on a test client fed with a
 * few small files. The ClientData fixture publishes those files, enters the game, serves them and
 * creates the language manager; its tests then work the managers from C++ or Lua and check the
 * answers, the saved preferences and the log. The managers are reached through shared instances,
 * so what one caller loads or switches shows through to another. Table reads that finish on a
 * later frame are waited for with client.RunUntil. The tests outside the fixture boot their own
 * client or need none.
 */
#include <gtest/gtest.h>

#include "client/data/language/LanguageContent.h"
#include "client/data/language/LanguageFontManager.h"
#include "client/data/language/LanguageManager.h"
#include "client/data/records/Formatter.h"
#include "client/data/tables/LoadingDataMgr.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/data/world/WorldDataMgr.h"
#include "client/framework/data/DataManager.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/update/TipStrings.h"
#include "engine/assets/TextAsset.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/FontManager.h"
#include "engine/system/Preferences.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework::Data {
namespace {

using Hzn::Framework::TipStrings;
using enum LanguageId;

// The returned string owns its bytes, so it outlives the temporary buffer that Serialize hands
// over.
template <class T>
std::string File(const T& record) {
    return std::string(Engine::AsText(Serialize(record)));
}

// Builds the stored file of a whole table. Table::Map cannot be deduced from the argument, so the
// caller has to name the table type; the rows are moved into the shared map that a table holds.
template <class Table>
std::string TableFile(typename Table::Map rows) {
    return File(Table{std::make_shared<typename Table::Map>(std::move(rows))});
}

/// A client in the game, served with small tables. German is corrupt, and no other language exists.
class ClientData : public testing::Test {
protected:
    // In the loading rows the second column is the type that is looked up, and the last one the
    // direction: 0 serves both ways, 1 serves entering, and 3 is not found for leaving. The files
    // sound_event and Other both depend on config/shared, so a read of one can hold up the other.
    // The sound_event file is a lone nil, while the Lua bundle holds a readable table of the same
    // name.
    ClientData() {
        content.Text("Config/Language/lang_zh_cn.bytes", File(LanguageContent{{{1, "甲||乙|"}}}))
            .Text("Config/Language/lang_en.bytes", File(LanguageContent{{{1, "{0} of {1}"}, {0x34ACCA3F, "OK"}}}))
            .Text("Config/Language/lang_de.bytes", "\x92\x81")
            .Text("Config/MSP/resource_config.txt", TableFile<RResource_config>({{12, {12, 17, "dawn"}}}))
            .Text("Config/MSP/world2object.txt", TableFile<RWorld2object>({{5, {5, 1, 0, 77}}}))
            .Text("Config/MSP/mapdata_config.txt", TableFile<RMapdata_config>({{"k", {"speed", "4"}}}))
            .Text("Config/MSP/sound_event.txt", "\xc0", {"config/shared"})
            .Text("Config/Other.txt", "other", {"config/shared"})
            .Text("Config/Shared.txt", "shared")
            .Text("Config/MSP/loading.txt", TableFile<RLoading>({{1, {1, 2, 1, "Both", "12|x|", "1", 0, 0}},
                                                                 {2, {2, 2, 2, "Enter", "", "tip", 0, 1}},
                                                                 {3, {3, 5, 1, "Never", "", "", 0, 3}}}))
            .Bundle(
                "lua/config_ch",
                Engine::BundleWriter().AddText("Assets/ResourcesAssets/Lua/Config_CH/DataTable/sound_event.lua.bytes",
                                               "1,\n},\nkey,eventName,\n},\n{a,Click,},\n},\n},\n},\n[\"ok\"]=1,\n"),
                {})
            .Publish("1.0.0.1");
        // The files are served once the client is in the game, and the path manager is initialised
        // after that. The language manager comes last, so that it finds its Chinese texts as soon
        // as it is created.
        client.EnterGame();
        served.emplace(content.Release());
        PathConverterManager::Instance()->InitResourceManager();
        texts = LanguageManager::Create(true);
    }

    // Gives the callback's answer, or nullopt when nobody called back. The callback writes to a
    // local variable, so this helper suits only switches that answer before SwitchLanguage returns
    // or not at all.
    std::optional<bool> Switch(LanguageId language, bool save = false) {
        std::optional<bool> answer;
        texts->SwitchLanguage(language, save, [&](bool success) { answer = success; });
        return answer;
    }

    // Members are destroyed in reverse order, so the served files go before the client that they
    // were set up on.
    Testing::TestContent content;
    Testing::TestClient client;
    // Optional because the files can be served only after client.EnterGame() has run in the
    // constructor's body.
    std::optional<Testing::ServedResources> served;
    std::shared_ptr<LanguageManager> texts;
    // Exists before the constructor's body runs, so the log of the set-up can be captured too.
    Testing::LogCapture log;
};

TEST_F(ClientData, ALanguageChoiceIsSavedAndAFailedLoadKeepsTheTexts) {
    EXPECT_EQ(texts, LanguageManager::ResourcesInstance());
    // Chinese is already the current language, and choosing it again answers false.
    EXPECT_EQ(Switch(zh_cn), false);
    EXPECT_EQ(texts->Str("1"), "甲||乙|");
    EXPECT_EQ(Switch(de), false);
    // A language without a file gets no answer at all, unlike the corrupt German file, which
    // answers false. Either way the Chinese texts stay.
    EXPECT_EQ(Switch(fr), std::nullopt);
    EXPECT_EQ(texts->Str(1), "甲||乙|");

    texts->LoadNextLanguage("en");
    EXPECT_EQ(texts->Str("1"), "{0} of {1}");
    // The fixture files "OK" under 0x34ACCA3F, the id computed from the Chinese word for it, and
    // strOk finds it there.
    EXPECT_EQ(TipStrings::Instance().strOk(), "OK");
    // A new manager starts in English, so LoadNextLanguage has saved its choice. From here on,
    // texts points to a manager that has been replaced.
    EXPECT_EQ(LanguageManager::Create(true)->currentLanguage(), en);

    // A manager that has been replaced takes its successor along.
    EXPECT_EQ(Switch(zh_cn), true);
    EXPECT_EQ(LanguageManager::ResourcesInstance()->currentLanguage(), zh_cn);

    // A saved name that is no language must not stop the start: the new manager comes up in
    // Chinese and the log names the bad value.
    Engine::Preferences::SetString("UserLanguage", "elvish");
    EXPECT_EQ(LanguageManager::Create(true)->currentLanguage(), zh_cn);
    EXPECT_TRUE(log.Contains("elvish"));
}

// Reads texts of a language other than the current one. An empty answer from the cache means that
// the language is not loaded, whereas "[none(2)]" means that it is loaded but has no text 2.
// ReloadLanguage empties this cache again.
TEST_F(ClientData, AnotherLanguageAlwaysAnswers) {
    std::string answers;
    EXPECT_EQ(texts->GetSpecialLanguageStringInCache(en, 1), "");
    // The answers are joined in call order, so the expected string also proves that each request
    // answered once and before the next was made. Corrupt German and absent French both answer
    // with the placeholder.
    for (const LanguageId language : {en, de, fr}) {
        texts->GetSpecialLanguageString(language, 1, [&](const std::string& text) { answers += text; });
    }
    EXPECT_EQ(answers, "{0} of {1}[none(1)][none(1)]");
    EXPECT_EQ(texts->GetSpecialLanguageStringInCache(en, 2), "[none(2)]");
    texts->ReloadLanguage();
    EXPECT_EQ(texts->GetSpecialLanguageStringInCache(en, 1), "");
}

TEST_F(ClientData, ScriptsLookTextsUp) {
    client.Lua().DoString(R"(Manager = GameFramework.Data.LanguageManager
                             texts = Manager.ResourcesInstance
                             texts:SwitchLanguage(Manager.LanguageId.en, false, function(ok) switched = ok end))");
    // A number and a string of digits are both looked up as an id, while other strings come back
    // as they are. StrFormat treats a string that is no id as the format itself, and gives nil
    // when an argument is lacking: text 1 is "{0} of {1}", so a single value is too few. Chinese
    // words are found through their computed id, and a word without a translation is returned
    // unchanged.
    Testing::ExpectValues(
        client.Lua(), {{"switched, texts:GetSDKLanguage(), texts.currentLanguage:ToInt()", "true,en,1"},
                       {"texts:Str(7), texts:Str('7'), texts:Str('abc'), texts:Str(nil)", "[none(7)],[none(7)],abc,"},
                       {"texts:StrFormat(1, 2.5, true), texts:StrFormat('<{0}>', 'x')", "2.5 of True,<x>"},
                       {"texts:StrFormat(1, 2), texts:StrFormat('')", "nil,nil"},
                       {"texts:ConvertZHCNStringToLocal('确定'), texts:ConvertZHCNStringToLocal('城')", "OK,城"},
                       {"Manager.ConvertToSDKLanguage(Manager.ConvertToLanguageId('zh_tw'))", "zh"}});
    EXPECT_TRUE(log.Contains("错误的格式化字符串id(1)"));
    EXPECT_TRUE(log.Contains("LanguageManager.Str id is null"));

    // With the manager disabled an id finds nothing, but a string is still handed back as it came,
    // even one made of digits.
    client.Lua().DoString("Manager.enable = false");
    Testing::ExpectValues(client.Lua(), {{"texts:Str(1), texts:Str('1'), texts:StrFormat(1, 2, 3)", "nil,1,nil"}});
}

// The launcher flag changes the outcome for some codes: "kr" is Korean only with it set. Without
// the flag a bare "zh" counts as traditional Chinese. A code that matches nothing, such as an
// empty one, gives min.
TEST(LanguageManager, DeviceCodes) {
    const std::tuple<const char*, bool, LanguageId> cases[] = {{"zh-Hans-CN", false, zh_cn},
                                                               {"zh-Hant-TW", false, zh_tw},
                                                               {"zh", false, zh_tw},
                                                               {"en-GB", true, en},
                                                               {"in", true, id},
                                                               {"kr", true, ko},
                                                               {"kr", false, min},
                                                               {"", true, min}};
    for (const auto& [code, launcher, language] : cases) {
        EXPECT_EQ(LanguageManager::LanguageOfDeviceCode(code, launcher), language) << code;
    }
}

TEST(LanguageFontManager, OnlyKnownFontsReplaceTheAuthoredOnes) {
    using Fonts = LanguageFontManager;
    // The font table has to be among the built-in files before the client boots, so the options
    // are filled first.
    Testing::TestClientOptions options;
    options.builtIn.AddText("Assets/Resources/Config/MSP/language_change.txt",
                            TableFile<RLanguage_Change>({{"zh_cn", {.default_font = "Brush", .special_font = "Seal"}},
                                                         {"en", {.default_font = "No Such Font"}}}));
    Testing::TestClient client(std::move(options));
    client.Boot();
    // A font named in the table is used only if it is registered, which is why "No Such Font" is
    // left out here.
    for (const char* name : {"Brush", "Seal"})
        Engine::Gui::FontManager::RegisterFont(std::make_shared<Engine::Gui::Font>(), name);

    const std::tuple<std::string_view, LanguageId, std::string_view> cases[] = {
        {Fonts::UI_SRC_SPECIAL_FONTNAME, zh_cn, "Seal"},
        {"Any Other", zh_cn, "Brush"},
        {"ui://Common/digits", zh_cn, "ui://Common/digits"},
        {"", en, Fonts::UI_SRC_DEFAULT_FONT_FILENAME},
        {Fonts::UI_SRC_SPECIAL_FONTNAME, en, Fonts::UI_SRC_SPECIAL_FONT_FILENAME},
        {Fonts::UI_SRC_DEFAULT_FONTNAME, fr, Fonts::UI_SRC_DEFAULT_FONTNAME},
    };
    for (const auto& [authored, language, used] : cases) {
        EXPECT_EQ(Fonts::Instance()->GetReplaceFontName(authored, language), used) << authored;
    }
    // The font manager asks for the current language on its own: Chinese after the boot, then
    // French, which has no row and so leaves names alone.
    EXPECT_EQ(Engine::Gui::FontManager::Replace(""), "Brush");
    LanguageManager::ResourcesInstance()->SwitchLanguage(fr, false);
    EXPECT_EQ(Engine::Gui::FontManager::Replace("Any Other"), "Any Other");
}

// A font that a script stores must be visible to C++, as both use the same instance. A language
// with nothing stored gives an empty string, not nil, so its length can be taken.
TEST_F(ClientData, ScriptsReadAndFillTheFontCache) {
    client.Lua().DoString(R"(
        Fonts, Ids = GameFramework.Data.LanguageFontManager.Instance, GameFramework.Data.LanguageManager.LanguageId
        Fonts:__CacheLanguageFont(Ids.th, 'SOURCEHANSERIFCN_MEDIUM', 'Loop'))");
    EXPECT_EQ(Testing::Evaluate(client.Lua(),
                                "Fonts:__GetCacheLanguageFont(Ids.th, 'SOURCEHANSERIFCN_MEDIUM'), "
                                "#Fonts:__GetCacheLanguageFont(Ids.en, 'SOURCEHANSERIFCN_MEDIUM')"),
              "Loop,0");
    EXPECT_EQ(LanguageFontManager::Instance()->GetCacheLanguageFont(th, "SOURCEHANSERIFCN_MEDIUM"), "Loop");
}

// Type 2 has a row for both directions and one for entering, and the latter wins on the way in.
TEST_F(ClientData, LoadingScreensAreFiledByTypeAndDirection) {
    const LoadingDataMgr screens;
    EXPECT_EQ(screens.GetLoadingConfig(2, true)->uiPackageName, "Enter");
    const auto leaving = screens.GetLoadingConfig(2, false);
    // The row's tip is text id "1", whose text "甲||乙|" is split at the bars with empty parts
    // dropped.
    EXPECT_EQ(leaving->strTips, (std::vector<std::string>{"甲", "乙"}));
    // Of "12|x|", 12 leads through resource_config to "dawn". The x is no number and is looked up
    // as 0, which fails with a log entry but keeps its place as an empty path.
    EXPECT_EQ(leaving->bgUrls, (std::vector<std::string>{"GUI/dawn", ""}));
    EXPECT_EQ(screens.GetLoadingConfig(5, false), nullptr);
    EXPECT_TRUE(log.Contains("GetResourceFullPath failed:0"));
    EXPECT_TRUE(log.Contains("have no idea about SceneDetailLoadingType:5  enter:False"));
}

TEST_F(ClientData, ACorruptTableLeavesItsSlotAndADataTableFillsIt) {
    Hzn::Framework::Managers::ResourceMgr::IS_AB_MODE = true;
    int calls = 0;
    const auto count = [&](const std::string&) { ++calls; };
    MSPConfigManager::GetInstance().LoadConfigEditor("sound_event", count);
    // The failing read comes second on purpose: the row that the Lua table filled in must survive
    // it. Guard catches what the read throws and logs it, so the test can go on.
    Engine::Log::Guard([&] { MSPConfigManager::GetInstance().LoadConfigPlayingSync("sound_event", count); });
    EXPECT_TRUE(log.Contains("typecode is null"));
    EXPECT_EQ(calls, 1);
    // Rows are found by the key in the table's hash, here "ok", and not by the first cell of the
    // row, which is "a".
    EXPECT_EQ(MSPConfigManager::MspConfigs().sound_event.GetId("ok").eventName, "Click");
}

// A table from the bundles may answer on a later frame: always when it is read in the background, and when it is read
// at once while another read loads a bundle that it needs. Damaged, it is then told in the log and left out as a
// missing one is, with nobody there to catch what it throws.
TEST_F(ClientData, ADamagedTableThatAnswersLateIsLoggedAndLeftOut) {
    auto& tables = MSPConfigManager::GetInstance();
    int calls = 0;
    const auto count = [&](const std::string&) { ++calls; };
    const std::function<void()> reads[] = {
        [&] {
            // Starts loading the shared bundle that sound_event needs too, so the next read cannot
            // finish at once. The result of this read does not matter, hence the empty callback.
            Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Engine::TextAsset>(nullptr, "Config/Other",
                                                                                       [](auto&&...) {});
            tables.LoadConfigPlayingSync("sound_event", count);
        },
        [&] { tables.LoadConfigPlaying("sound_event", count); },
    };
    for (const auto& read : reads) {
        log.Clear();
        read();
        ASSERT_FALSE(log.Contains("typecode is null")) << "it answers later";
        ASSERT_TRUE(client.RunUntil([&] { return log.Contains("typecode is null"); }, 1'000'000));
        EXPECT_EQ(log.Count("The table sound_event cannot be read"), 1);
        // The failure has to be an ordinary log entry; an exception entry would mean that it
        // escaped from the late callback.
        for (const Engine::LogEntry& entry : log.Entries()) EXPECT_NE(entry.kind, Engine::LogKind::Exception);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(MSPConfigManager::MspConfigs().sound_event.GetDic());
}

TEST_F(ClientData, WorldTablesArriveLaterAndScriptsAnswerTheRest) {
    std::make_shared<WorldConfigData>()->InitConfig();  // Gone before its tables arrive.
    const std::shared_ptr<WorldConfigData> world = WorldDataMgr().CfgData();
    WorldConfigKVMgr& values = world->KVCfgMgr();
    world->InitConfig();
    // Until the table has arrived, the caller's fallback is returned.
    EXPECT_EQ(values.GetIntValue("speed", 1), 1);
    // The two tables load independently, so the wait ends only when both have answered.
    ASSERT_TRUE(client.RunUntil([&] { return values.ContainsIntValue("speed") && world->GetWorld2ObjCfg(5).model; },
                                1'000'000));
    // The value is found by the name inside the row, "speed", and not by the row's map key "k".
    EXPECT_EQ(values.GetIntValue("speed", 1), 4);
    EXPECT_EQ(world->GetWorld2ObjCfg(6).model, 0u);

    // No script helper is defined yet, so the answers are 0 and null. They are not kept: the same
    // key and id succeed below once the helper exists.
    EXPECT_EQ(values.GetGlobalVar("a"), 0);
    EXPECT_EQ(world->GetMarchCfg(3), nullptr);
    client.Lua().DoString(R"(a, b = 2.5, 3.5
        HostLuaHelper = { GetGlobalVariables = function(key) return _G[key] end,
                          GetMarchConfig = function(id, march) march.position_15 = id return true end })");
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(values.GetGlobalVar("a"), 2);
    EXPECT_EQ(values.GetGlobalVar("b"), 4);
    client.Lua().DoString("a = 9");
    // The first good answer is kept, so the script's later change to 9 is not seen.
    EXPECT_EQ(values.GetGlobalVar("a"), 2);

    // An answer that is no whole number of 32 bits reads as 0, is said once, and is kept as a good one is.
    client.Lua().DoString("c, d, e, f = 2^40, 'fast', {}, '12'");
    // The key "c" is asked twice but logged once, which makes three entries for four calls.
    for (const char* key : {"c", "d", "e", "c"}) EXPECT_EQ(values.GetGlobalVar(key), 0) << key;
    EXPECT_EQ(values.GetGlobalVar("f"), 12);
    EXPECT_EQ(log.Count("no 32-bit integer"), 3);
    EXPECT_EQ(world->GetMarchCfg(3)->position.back(), 3);
}

// Runs on the client's real texts instead of the fixture's small files.
TEST(SampleData, TheClientsTextsAreBuiltInAndEveryLoadingScreenIsThere) {
    Testing::TestClient client;
    client.Boot();
    const Testing::ServedResources served;
    const std::shared_ptr<LanguageManager> builtIn = LanguageManager::ResourcesInstance();
    for (const auto& [language, ok] : {std::pair(en, "OK"), {th, "ตกลง"}, {zh_cn, "确定"}}) {
        builtIn->SwitchLanguage(language, true);
        EXPECT_EQ(TipStrings::Instance().strOk(), ok);
        EXPECT_EQ(builtIn->Str(1001), "[none(1001)]");
    }
    // The switches above asked for saving, yet the built-in manager leaves no saved choice behind.
    EXPECT_FALSE(Engine::Preferences::HasKey("UserLanguage"));

    Engine::Preferences::SetInt("ABLanguageDataLoaded", 0);
    builtIn->ReloadLanguage();
    PathConverterManager::Instance()->InitResourceManager();
    const LoadingDataMgr screens;
    for (const int type : {0, 1, 2, 3, 5, 6, 7, 15, 16, 17, 18, 19, 99}) {
        ASSERT_TRUE(screens.GetLoadingConfig(type, true)) << type;
    }
    EXPECT_GT(screens.GetLoadingConfig(1, true)->strTips.size(), 1u);
}

}  // namespace
}  // namespace GameFramework::Data
