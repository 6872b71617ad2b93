/*
 * Puts small sources through the real packer and release builder, serves the result and reads it
 * back through the client's loader. One test draws the loaded template and checks pixels, then
 * checks that its bundles go with it; another reads the same content from a Lua script. The
 * remaining tests cover the debug overlay, by its effect on a drawn corner, and the shader lookup
 * with its single complaint.
 */
#include <gtest/gtest.h>

#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/manager/ShaderMgr.h"
#include "client/resources/manager/UIResCollector.h"
#include "engine/base/File.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/graphics/DrawingTest.h"
#include "tests/support/resources/ServedResources.h"
#include "tools/pack/Packer.h"
#include "tools/pack/release/Releaser.h"

namespace Hzn::Framework::Managers {
namespace {

using Engine::Handle;
using Engine::SceneObject;

/// Sources put through the real packer: a template, its material and that one's texture, each in its own bundle.
struct PackedBanner {
    PackedBanner() {
        // The flat green is the colour that the drawing test looks for at (0, 0), so seeing it
        // proves that template, material and texture all arrived.
        Put("Art/Flag.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#0f0"/></svg>)");
        // The texture is named relative to the material's own folder, while the template names its
        // material from the root of the sources.
        Put("Art/Cloth.mat", R"({"shader": "Engine/Unlit", "textures": {"_MainTex": "./Flag.svg"}})");
        Put("Props/Banner.prefab",
            R"({"components": {"MeshRenderer": {"mesh": "builtin/quad", "materials": ["Art/Cloth.mat"]}}})");
        // Must come after every Put, since the packer works on what is in the content folder when
        // it runs.
        Pack::MakeRelease(Pack::Packer({folder / "content"}, folder / "packed").Run(), {folder / "release", "1.0"});
    }

    void Put(const std::string& path, std::string_view text) const {
        Engine::File::Write(folder / "content/Assets/ResourcesAssets" / path, text);
    }

    // Has to be declared before `release`, whose initializer uses it. Both are built before the
    // constructor's body runs, so `release` is set up while its folder is still unwritten.
    Engine::TemporaryFolder folder;
    Pack::Release release{folder / "release"};
};

class PackedContentTest : public Testing::DrawingTest {
protected:
    PackedContentTest() : DrawingTest(320, 320) {}
};

TEST_F(PackedContentTest, ATemplateDrawsWithItsDependenciesWhichGoWithItsLastInstance) {
    const PackedBanner content;
    const Testing::ServedResources served(content.release);
    Handle<SceneObject> banner;
    ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, "Props/Banner", [&](Handle<SceneObject> instance, int) {
        banner = instance;
        // The read has no owner, so from here on the instance is what holds the bundles. That is
        // why destroying it below lets them go.
        ResourceLoader::AddLifeRef(instance, "Props/Banner");
    });
    for (int frame = 0; frame < 5000 && !banner; ++frame) Frame();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->Name(), "Banner");

    const auto manager = ResourceMgr::Instance();
    // Two passes are enough to unload a bundle that nothing holds. Run once while the instance
    // lives, they must change nothing in the picture; run after its end, they must clear all three
    // bundles.
    const auto sweepTwice = [&] {
        manager->LoopCheck();
        manager->LoopCheck();
    };
    sweepTwice();
    Frame();
    EXPECT_TRUE(Testing::Looks(At(0, 0), Testing::kGreen));

    banner->DestroyNow();
    sweepTwice();
    for (const char* name : {"props/banner", "art/cloth", "art/flag"}) {
        EXPECT_FALSE(manager->GetResItemByBundleName({}, name)->Bundle()) << name;
    }
}

TEST(PackedContent, ScriptsReadEachKind) {
    const PackedBanner content;
    Testing::TestClient client;
    client.Boot();
    const Testing::ServedResources served(content.release);
    client.EnterGame();
    client.Lua().DoString(R"lua(
        local Loader = Hzn.Framework.Managers.ResourceLoader
        Got = {}
        local function Keep(key) return function(asset) Got[key] = asset end end
        Loader.ReadPrefabSyncForLua(Got, "Props/Banner", Keep("instance"))
        Loader.ReadSceneObjects(Got, "Props/Banner", Keep("templates"), true)
        Loader.ReadTextureForLua(Got, "Art/Flag", Keep("texture"))
        Loader.ReadMatrialForLua(Got, "Art/Cloth.mat", Keep("material"))
    )lua");
    // Only the texture and the material are waited for; the two reads above them ask to be
    // answered at once.
    EXPECT_TRUE(client.RunUntilLoaded(
        [&] { return Testing::Evaluate(client.Lua(), "Got.texture ~= nil and Got.material ~= nil") == "true"; }));
    // The last value is false because the list holds the template itself, while the other read
    // hands out an instance made from it.
    Testing::ExpectValues(client.Lua(),
                          {{"Got.instance ~= nil, #Got.templates, Got.templates[1] == Got.instance", "true,1,false"}});
}

TEST_F(PackedContentTest, TheCollectorsOverlayShowsWhileItIsAskedFor) {
    camera->SetCullingMask(1);
    AddQuad(Paint(Testing::kWhite), {}, 2);
    UIResCollector::Instance()->showDebugInfo = true;
    Frame();
    Frame();
    SavePicture("collector-overlay");
    // The overlay turns the white quad mid grey at this corner. The same spot must be white again
    // one frame after the flag is cleared.
    EXPECT_TRUE(Testing::Looks(At(0.9f, -0.9f), {0.5f, 0.5f, 0.5f}));
    UIResCollector::Instance()->showDebugInfo = false;
    Frame();
    EXPECT_TRUE(Testing::Looks(At(0.9f, -0.9f), Testing::kWhite));
}

TEST(ShaderMgr, FallsBackToTheEngineAndComplainsOnce) {
    const Testing::LogCapture log;
    EXPECT_EQ(ShaderMgr::Find("Engine/Unlit"), Engine::Shader::Find("Engine/Unlit"));
    EXPECT_FALSE(ShaderMgr::Find("No/Such"));
    // Asked a second time on purpose: two misses of one name must add up to one line in the log.
    EXPECT_FALSE(ShaderMgr::Find("No/Such"));
    EXPECT_EQ(log.Count("Shader not exist: No/Such"), 1);
}

}  // namespace
}  // namespace Hzn::Framework::Managers
