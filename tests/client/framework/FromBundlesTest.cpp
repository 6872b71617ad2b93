/*
 * Runs the client against a published release, so that scripts, resource names and lightmaps are
 * found in bundles instead of loose files. Each test first adds its bundles to the content and
 * then calls the fixture's EnterGame, which publishes them, starts the client and enters the game.
 * Whatever a test adds after that call isn't part of the release. The log is captured because some
 * failed lookups show there.
 */
#include <gmock/gmock.h>

#include "client/data/records/LightingRecords.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceMgr.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Texture.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

/// A client whose scripts and resources come from a real release, scrambled bundles and all.
class FromBundles : public testing::Test {
protected:
    // The bundle is named after the folder, which is how a module's first part leads to it:
    // Common.Util is looked for in lua64/common. The map's keys are file names below the common
    // asset folder.
    void AddScripts(const std::string& folder, std::map<std::string, std::string> scripts) {
        Engine::BundleWriter bundle;
        std::vector<std::string> names;
        for (const auto& [name, source] : scripts) {
            bundle.AddText(names.emplace_back("assets/resourcesassets/lua64/" + name), source);
        }
        content.Bundle("lua64/" + folder, bundle, names);
    }

    void EnterGame() {
        // These scripts note the order in which they run: Main, then Game, then the id of each
        // event that reaches them.
        AddScripts("external", {{"main.lua.bytes", "function Main() Order = 'Main' end"},
                                {"game.lua.bytes", R"(Order = Order .. ' Game'
                                    GameEvent = { OnEvent = function(id) Order = Order .. ' ' .. id end }
                                    Game = { OnGameLoopUpdate = function() end }
                                    Network = { Start = function() end })"}});
        content.Publish("1.0.0.1");
        client.Boot();
        // Set after the boot and before the entry, since the entry is what loads the first
        // scripts.
        Hzn::Framework::Managers::ResourceMgr::IS_AB_MODE = true;
        served.emplace(content.Release());
        client.EnterGame();
    }

    Testing::TestContent content;
    Testing::TestClient client;
    // Made only in EnterGame, once there is a release to serve. It is declared after the client
    // and the content, so it is destroyed before them.
    std::optional<Testing::ServedResources> served;
    Testing::LogCapture log;
};

TEST_F(FromBundles, ScriptsAreFoundInAnyCaseAndByPartOfTheirName) {
    AddScripts("common", {{"common/util.lua.bytes", "return 'util'"},
                          {"common/bare.lua", "return 'bare'"},
                          {"common/odd.lua.v2.txt", "return 'odd'"}});
    EnterGame();
    Testing::ExpectValues(client.Lua(),
                          {{"Order", "Main Game 3"},
                           {"require 'Common.Util', require 'common/Bare', require 'Common.Odd'", "util,bare,odd"}});
    Testing::ExpectErrors(client.Lua(), {{"require 'Common.Lost'", "no file ./Resources/Common/Lost.lua"},
                                         {"require 'Nowhere.Lost'", "no file ./Resources/Nowhere/Lost.lua"}});
    // The common bundle exists but lacks the script, so this line is logged on top of the error.
    // It shows the path that was searched, in lower case.
    EXPECT_TRUE(log.Contains("bundle loaded but file not foundassets/resourcesassets/lua64/common/lost.lua"));

    client.EnterGame();
    // The second entry starts a new script state: Order is built afresh instead of growing, and
    // the module can be loaded again.
    EXPECT_EQ(Testing::Evaluate(client.Lua(), "Order, require 'Common.Util'"), "Main Game 3,util");
}

TEST_F(FromBundles, AResourceIdWithoutABundleFindsTheOneThatHoldsItsName) {
    const std::string path = "assets/resourcesassets/prefabs/effect/ui/loadingmarches.prefab";
    content.Bundle("effects/marches", Engine::BundleWriter().AddText(path, "{}"), {path});
    EnterGame();
    using Map = Data::RResource_config::Map;
    // Resource 101 is called LoadingMarches, which matches the prefab's file name apart from case.
    // No file in the release is called Elsewhere.
    Data::MSPConfigManager::MspConfigs().resource_config.dic =
        std::make_shared<Map>(Map{{101, {101, 10, "LoadingMarches", ""}}, {102, {102, 10, "Elsewhere", ""}}});
    // Follows the change of the table, so that the converter takes in the two new records.
    PathConverterManager::Instance()->InitData("resource_config");
    EXPECT_EQ(Testing::Evaluate(client.Lua(), "GameFramework.Tool.LuaHelper.GetResourceBundleName(101)"),
              "effects/marches");
    EXPECT_EQ(Testing::Evaluate(client.Lua(), "GameFramework.Tool.LuaHelper.GetResourceBundleName(102)"), "");
}

TEST_F(FromBundles, LightmapsKeepTheirPlacesAndLastUntilTheLightingIsCleared) {
    const std::string path = "assets/resourcesassets/city/light.png";
    Engine::AssetWriter stored;
    // A single pixel of four bytes is enough, as the test looks at the texture's place and life,
    // not at its picture.
    Engine::TextureData{.width = 1, .height = 1, .pixels = Engine::Bytes(4)}.Write(stored);
    content.Bundle("city/light", Engine::BundleWriter().Add(path, Engine::Texture::kKind, stored), {path});
    EnterGame();

    const auto scene = std::make_shared<SceneBase>();
    const auto record = std::make_shared<Data::scene_lighting>();
    // The missing one comes first on purpose. Renderers refer to lightmaps by index, so the failed
    // load must leave a null at 0 and not move the other from 1 to 0.
    record->lightMapPathList = {"City/Missing", "City/Light"};
    scene->SetLightingData(record);
    // Gives the loads, which don't finish within the call, time to end.
    client.Frames(150);
    // A copy of the list, so the texture can still be asked about after the lighting has dropped
    // it.
    const auto lightmaps = Engine::Lighting::Current().lightmaps;
    ASSERT_THAT(lightmaps, testing::ElementsAre(testing::IsNull(), testing::NotNull()));
    EXPECT_FALSE(lightmaps[1]->IsDestroyed());
    EXPECT_EQ(log.Count("没有加载到主城光照资源"), 1);

    scene->ClearLightingInfo();
    // The texture goes some time after the clearing, not within the call, so the client runs on
    // until it has.
    EXPECT_TRUE(client.RunUntil([&] { return lightmaps[1]->IsDestroyed(); }));
}

}  // namespace
}  // namespace GameFramework
