#include <functional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/camera/ShakeCamera.h"
#include "client/data/records/Formatter.h"
#include "client/data/records/SceneRecords.h"
#include "client/framework/events/EventConst.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/scriptapi/LuaHelperBattleScene.h"
#include "client/framework/tools/UnionTool.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/EffectSwitch.h"
#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/scenes/battle/BattleEffectStateTrigger.h"
#include "client/scenes/battle/BattleGround.h"
#include "client/scenes/battle/BattleLightControl.h"
#include "client/scenes/battle/export/SceneExportBase.h"
#include "client/scenes/battle/import/BattleSceneImport.h"
#include "client/scenes/battle/import/CameraNodeImport.h"
#include "client/scenes/battle/import/LightmapNodeImport.h"
#include "client/scenes/battle/import/SceneNodeImport.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Bytes.h"
#include "engine/base/File.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Value.h"
#include "engine/system/Screen.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

using Engine::Handle;
using Engine::SceneObject;
namespace LuaHelper = Tool::LuaHelper;

Data::SceneItemData Item(std::string path, bool active = true) {
    Data::SceneItemData item;
    item.objNamePath = std::move(path);
    item.isActiveSelf = active;
    item.itemTransInfo = Data::item_trans_info{.posX = 1, .scaleX = 1, .scaleY = 1, .scaleZ = 1};
    return item;
}

Data::SceneCameraData CameraAt(std::string path, std::string tag, float x) {
    Data::SceneCameraData camera;
    camera.nodePath = std::move(path);
    camera.tag = std::move(tag);
    camera.position = {x, 5, -7};
    camera.fieldOfView = 30;
    camera.clippingPlanes = {0.5f, 200};
    camera.viewportXYZW = {0, 0, 1, 1};
    camera.cullingMask = -1;
    return camera;
}

/// A battle ground with a reused child, a placeholder cube, marked parents, lightmaps and both cameras.
Data::SceneDataSettings Skirmish() {
    Data::SceneDataSettings settings = Data::SceneDataSettings::ForExport("Skirmish_Authored");
    settings.globalLighting->fog = true;
    settings.globalLighting->fogMode = 1;
    settings.globalLighting->fogEndDistance = Data::ToLightingCode(80);
    settings.lightmapData.lightmap = {{0, "Lightmap-0"}, {2, "Lightmap-2"}};
    Data::SceneNodeData& root = settings.nodeData["[Root]"];
    root.objs = {Item("@@|Ground/Rocks|x|1"),
                 Item("@@Cube@@|Ground/Marker|x|-1"),
                 Item("@@|Ground/A_empty_node_Trees/Oak|x|-1"),
                 Item("@@|Ground/A_empty_node_Trees/Elm|x|-1"),
                 Item("@@|Loose|x|-1"),
                 Item("@@|Ground/Short")};
    root.lightmapData = {{.arrayIndex = 1, .lightmapIndex = 2, .lightmapScaleOffsetX = 0.5f},
                         {.arrayIndex = 9, .lightmapIndex = 1}};
    settings.mainCameraData = CameraAt("[Camera]/MainCamera_1", "MainCamera", 0);
    settings.listSubCameraData = {CameraAt("[Camera]/Camera_CloseUpShot", "BattleShot", 0),
                                  CameraAt("[Camera]/Other", "Untagged", 0)};
    return settings;
}

/// One rock from a template, lit by the second lightmap.
Data::SceneDataSettings Quarry() {
    Data::SceneDataSettings settings = Data::SceneDataSettings::ForExport("Quarry");
    Data::SceneNodeData& root = settings.nodeData["[Root]"];
    root.objs = {Item("Prefabs/Battle/Rock.prefab|Ground/Rock|x")};
    root.lightmapData = {{.arrayIndex = 0, .lightmapIndex = 1, .lightmapScaleOffsetX = 0.5f}};
    settings.lightmapData.lightmap = {{0, "Quarry_light"}};
    return settings;
}

/// The ground's "Ground" shared by an effect and an object of the root, a rock that has no placement of its own, and
/// the lighting in every part.
Data::SceneDataSettings Dusk() {
    Data::SceneDataSettings settings = Data::SceneDataSettings::ForExport("Dusk");
    settings.nodeData["[Effect]"].objs = {Item("@@|Ground/Spark|x|-1")};
    settings.nodeData["[Root]"].objs = {Item("@@|Ground/Tree|x|-1")};
    Data::SceneItemData bare = Item("Prefabs/Battle/Rock.prefab|Ground/Rock|x");
    bare.itemTransInfo.reset();
    settings.nodeData["[Art]/point"].objs = {bare};
    Data::scene_lighting& light = *settings.globalLighting;
    light.ambientColorR = Data::ToLightingCode(0.25f);
    light.ambientColorG = Data::ToLightingCode(0.5f);
    light.fambientColorB = Data::ToLightingCode(0.75f);
    light.fog = true;
    light.fogColorR = Data::ToLightingCode(0.5f);
    light.fogColorG = Data::ToLightingCode(0.25f);
    light.fogColorB = Data::ToLightingCode(1);
    light.fogMode = 2;
    light.fogDensity = Data::ToLightingCode(0.125f);
    light.fogStartDistance = Data::ToLightingCode(10);
    light.fogEndDistance = Data::ToLightingCode(60);
    return settings;
}

/// The rock's template needs "battle/shared", like "Battle/Other": while a read of that loads it, the import's read of
/// the rock answers only once it has loaded.
Engine::BundleWriter RockTemplate(const std::string& path) {
    using Engine::Value;
    Engine::AssetWriter stored;
    Value(Value::Record{{"name", "Rock"}, {"components", Value::Record{{"MeshRenderer", Value::Record{}}}}})
        .Write(stored);
    return Engine::BundleWriter().Add(path, Engine::ObjectTemplate::kKind, stored);
}

/// A lightmap of one white texel that needs "battle/shared" too.
Engine::BundleWriter QuarryLight(const std::string& path) {
    Engine::AssetWriter stored;
    Engine::TextureData{.width = 1, .height = 1, .pixels = Engine::Bytes(4, 255)}.Write(stored);
    return Engine::BundleWriter().Add(path, Engine::Texture::kKind, stored);
}

class BattleGroundTest : public testing::Test {
protected:
    BattleGroundTest() {
        const Engine::Bytes description = Data::Serialize(Skirmish());
        const std::string rock = "assets/resourcesassets/prefabs/battle/rock.prefab";
        const std::string light = "assets/resourcesassets/battle/quarry/quarry_light.png";
        content.Text("Battle/Skirmish/Skirmish.bytes", std::string(Engine::AsText(description)))
            .Text("Battle/Quarry/Quarry.bytes", std::string(Engine::AsText(Data::Serialize(Quarry()))))
            .Text("Battle/Dusk/Dusk.bytes", std::string(Engine::AsText(Data::Serialize(Dusk()))))
            .Text("Battle/Broken/Broken.bytes", "not a description")
            .Text("Battle/Shared.txt", "shared")
            .Text("Battle/Other.txt", "other", {"battle/shared"})
            .Bundle("prefabs/battle/rock", RockTemplate(rock), {rock}, {"battle/shared"})
            .Bundle("battle/quarry/quarry_light", QuarryLight(light), {light}, {"battle/shared"})
            .Publish("1.0.0.1");
        client.Boot();
        served.emplace(content.Release());
        client.EnterGame();
        battle = SceneManager::Instance()->GetSceneByType<BattleGround>(SceneType::Battle);
        // The layout's first node exists already, with two children, so item 0 reuses the second.
        const auto ground = SceneObject::Create("Ground");
        SceneObject::Create("First", ground->GetTransform());
        SceneObject::Create("Second", ground->GetTransform());
        client.TakeEvents();
    }

    /// Another read loads what the rock's template needs, so that the import's read of the rock answers late.
    static void LoadTheRocksDependency() {
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Engine::TextAsset>(nullptr, "Battle/Other",
                                                                                   [](auto&&...) {});
    }
    static Handle<SceneObject> Rock() { return Engine::Scene::Find("Ground/Rock"); }

    /// A scene is laid over the battle, which hides; its half of that is over once the frame is.
    void HideBattle() {
        battle->LeaveScene({}, /*hide=*/true);
        client.Frames(1);
        ASSERT_TRUE(battle->leavedScene());
    }
    /// A city that lights itself by `record`, entered with `mode`.
    static std::shared_ptr<SceneBase> LitCity(std::shared_ptr<Data::scene_lighting> record, LoadSceneMode mode) {
        const auto city = SceneManager::Instance()->RegistScene<SceneBase>(SceneType::MainCity);
        city->EnterScene({}, mode);
        city->SetLightingData(std::move(record));
        return city;
    }

    bool Import(const std::string& name) {
        std::string completed;
        battle->SceneImport()->Import(name, [&](const std::string& scene) { completed = scene; });
        const bool done = client.RunUntilLoaded([&] { return !completed.empty(); });
        lastCompleted = completed;
        return done;
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
    std::shared_ptr<BattleGround> battle;
    std::string lastCompleted;
};

TEST_F(BattleGroundTest, BuildsTheDescribedLayoutAndClearsWhatItMade) {
    const Testing::LogCapture log;
    ASSERT_TRUE(Import("Skirmish"));
    EXPECT_EQ(lastCompleted, "Skirmish_Authored");

    const auto ground = Engine::Scene::Find("Ground");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->GetTransform().Child(1)->LocalPosition().x, 1);  // reused, and placed
    const auto cube = Engine::Scene::Find("Marker");
    ASSERT_TRUE(cube);
    EXPECT_FALSE(cube->GetTransform().Parent());
    EXPECT_EQ(cube->GetComponent<Engine::Renderer>()->LightmapIndex(), 2);
    // Each item under a marked parent makes a parent of its own, named without the marker.
    int trees = 0;
    for (const auto& child : ground->GetTransform().Children()) trees += child->Owner().Name() == "ATrees";
    EXPECT_EQ(trees, 2);
    // A path without '/' names only its parent, which is made, and builds nothing in it.
    ASSERT_TRUE(Engine::Scene::Find("Loose"));
    EXPECT_EQ(Engine::Scene::Find("Loose")->GetTransform().ChildCount(), 0);
    EXPECT_FALSE(Engine::Scene::Find("Short"));

    EXPECT_EQ(Engine::Lighting::Current().lightmaps.size(), 3u);
    EXPECT_TRUE(Engine::Lighting::Current().fog);
    EXPECT_NEAR(Engine::Lighting::Current().fogEnd, 80, 0.5f);

    const Handle<Engine::Camera> main = LuaHelper::BattleCamera();
    const Handle<Engine::Camera> shot = LuaHelper::ShotCamera();
    ASSERT_TRUE(main && shot);
    EXPECT_EQ(main->FieldOfView(), 30);
    EXPECT_FALSE(Engine::Scene::Find("[Camera]/Other"));

    battle->SceneImport()->Clear();
    client.Frames(1);
    EXPECT_FALSE(Engine::Scene::Find("Marker"));
    EXPECT_FALSE(Engine::Scene::Find("ATrees"));
    EXPECT_FALSE(Engine::Scene::Find("Loose"));
    EXPECT_FALSE(shot);
    EXPECT_FALSE(main) << "no scene load takes away the main camera that the import made";
    EXPECT_FALSE(Engine::Scene::Find("[Camera]"));
    EXPECT_TRUE(ground);
}

// The node importers run in their order, the root's objects before the effects; a template's object without a
// placement of its own keeps the one it was made with under its parent; and the lighting is the description's in every
// part, its colours without alpha.
TEST_F(BattleGroundTest, TheRootComesBeforeTheEffectsAndTheLightingIsTheDescriptions) {
    Engine::Scene::Find("Ground")->GetTransform().SetPosition({5, 0, 0});
    ASSERT_TRUE(Import("Dusk"));
    const Engine::Transform& ground = Engine::Scene::Find("Ground")->GetTransform();
    std::vector<std::string> children;
    for (const auto& child : ground.Children()) children.push_back(child->Owner().Name());
    EXPECT_EQ(children, (std::vector<std::string>{"First", "Second", "Rock", "Tree", "Spark"}));
    ASSERT_TRUE(Rock());
    EXPECT_EQ(Rock()->GetTransform().LocalPosition(), Engine::Vector3(0));

    const Engine::Lighting& light = Engine::Lighting::Current();
    EXPECT_EQ(light.ambient, Engine::Color(0.25f, 0.5f, 0.75f, 0));
    EXPECT_TRUE(light.fog);
    EXPECT_EQ(light.fogColor, Engine::Color(0.5f, 0.25f, 1, 0));
    EXPECT_EQ(light.fogMode, static_cast<Engine::FogMode>(2));
    EXPECT_EQ(light.fogDensity, 0.125f);
    EXPECT_EQ(light.fogStart, 10);
    EXPECT_EQ(light.fogEnd, 60);
}

// The battle's lightmaps hold their bundle while the battle stands: a clean-up of memory leaves it loaded.
TEST_F(BattleGroundTest, TheBattlesLightmapsHoldTheirBundle) {
    using Hzn::Framework::Managers::ResourceMgr;
    ASSERT_TRUE(Import("Quarry"));
    ASSERT_EQ(Engine::Lighting::Current().lightmaps.size(), 1u);
    ASSERT_TRUE(Engine::Lighting::Current().lightmaps[0]);
    ResourceMgr::Instance()->ImmediatelyUnload();
    const auto bundle = ResourceMgr::Instance()->GetResItemByBundleName(nullptr, "battle/quarry/quarry_light");
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->IsLoaded());
}

// Entering the battle turns the city's post effects off; a state's effect moment, reached exactly at its threshold,
// tells the scripts its kind and its share of the damage.
TEST_F(BattleGroundTest, TheBattleTurnsTheCityEffectsOffAndTellsOfEffectMomentsWithTheirShare) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    EffectSwitch::Instance()->SetMainCityPostEffects(true);
    ASSERT_TRUE(EffectSwitch::Instance()->m_postEffectActive);
    battle->EnterScene({}, LoadSceneMode::Single);
    EXPECT_FALSE(EffectSwitch::Instance()->m_postEffectActive);

    BattleEffectStateTrigger trigger;
    trigger.effectStateType = BattleEffectStateType::CommanderAttack;
    trigger.normalizedTime = 0.5f;
    trigger.damagePercent = 0.25f;
    const auto animator = SceneObject::Create("Commander")->AddComponent<Engine::Animator>();
    client.TakeEvents();
    trigger.OnStateUpdate(*animator, {.name = "Attack", .normalizedTime = 0.5f});
    EXPECT_EQ(client.TakeEvents(), "70(4,0.25)");
    battle->LeaveScene({}, /*hide=*/false);
}

TEST_F(BattleGroundTest, ALayoutIsBuiltWhileTheScriptsHoldTimeStill) {
    // The spacing between importers lets frames pass: a game held at a time scale of 0 would wait for it for ever,
    // and the battle with it on the loading screen.
    Engine::Time::SetScale(0);
    const bool built = Import("Skirmish");
    Engine::Time::SetScale(1);
    ASSERT_TRUE(built);
    EXPECT_EQ(lastCompleted, "Skirmish_Authored");
    EXPECT_TRUE(Engine::Scene::Find("Marker"));
}

TEST_F(BattleGroundTest, AnUnreadableDescriptionBuildsNothingAndStillCompletes) {
    ASSERT_TRUE(Import("Skirmish"));
    battle->SceneImport()->Clear();
    client.Frames(1);
    for (const char* name : {"Broken", "Missing"}) {
        const Testing::LogCapture log;
        ASSERT_TRUE(Import(name)) << name;
        EXPECT_EQ(lastCompleted, name);
        EXPECT_FALSE(Engine::Scene::Find("Marker")) << name;
        EXPECT_EQ(log.Errors().size(), 1u) << name;
    }
}

// A description from elsewhere nests its objects, or a camera, thousands deep: each level is made under the one before
// at a cost that grows with the depth above it, and 16,000 levels kept the battle on its loading screen for half a
// minute. A path nested past the deepest builds nothing and is told once; one at the deepest is built.
TEST_F(BattleGroundTest, APathNestedPastTheDeepestBuildsNothing) {
    const auto nested = [](size_t depth, std::string_view leaf) {
        std::string path;
        for (size_t level = 1; level < depth; ++level) path += "Deep/";
        return path + std::string(leaf);
    };
    auto settings = std::make_shared<Data::SceneDataSettings>(Data::SceneDataSettings::ForExport("Deep"));
    settings->nodeData["[Root]"].objs = {Item("@@|" + nested(kDeepestPath, "Kept") + "|x|-1"),
                                         Item("@@|" + nested(kDeepestPath + 1, "Refused") + "|x|-1"),
                                         Item("Prefabs/Battle/Rock.prefab|" + nested(kDeepestPath + 1, "Rock") + "|x")};
    settings->mainCameraData = CameraAt(nested(kDeepestPath + 1, "Camera"), "MainCamera", 0);
    const Testing::LogCapture log;
    SceneNodeImport root("[Root]");
    root.Import(settings, [] {});
    CameraNodeImport camera;
    camera.Import(settings, [] {});
    client.FramesAfterLoads(5);
    EXPECT_TRUE(Engine::Scene::Find(nested(kDeepestPath, "Kept")));
    EXPECT_FALSE(Engine::Scene::Find(nested(kDeepestPath + 1, "Refused")));
    EXPECT_FALSE(Engine::Scene::Find(nested(kDeepestPath + 1, "Rock")));
    EXPECT_FALSE(camera.TargetCamera());
    EXPECT_EQ(log.Errors().size(), 3u);
    int deep = 0;
    for (const auto& object : Engine::Scene::Roots()) deep += object->Name() == "Deep";
    EXPECT_EQ(deep, 1) << "the refused paths made no parents either";
}

// A description from elsewhere puts its cameras where the client has objects of its own: at "Main Camera" (the name
// a camera is given by default), which is the client's one camera, or at the manager's host. The battle configures
// them while it stands; clearing gives them back as they were: destroyed with the shot cameras, or left orthographic,
// tagged and masked for the battle, every later scene would draw without its camera, and the game without managers.
TEST_F(BattleGroundTest, CamerasDescribedAtTheClientsOwnObjectsAreGivenBackAsTheyWere) {
    const Handle<SceneObject> own = Engine::Scene::Find("Main Camera");
    const Handle<SceneObject> host = Engine::Scene::Find("GameManager");
    ASSERT_TRUE(own && host);
    const Handle<Engine::Camera> camera = own->GetComponent<Engine::Camera>();
    ASSERT_TRUE(camera);
    ASSERT_FALSE(host->GetComponent<Engine::Camera>());
    own->GetTransform().SetPosition({4, 5, 6});
    const auto settingsOf = [&] {
        return std::tuple(own->Tag(), own->GetTransform().Position(), own->GetTransform().Rotation(),
                          camera->CullingMask(), camera->Orthographic(), camera->FieldOfView(), camera->NearClip(),
                          camera->FarClip(), camera->Viewport(), camera->BackgroundColor());
    };
    const auto before = settingsOf();
    auto settings = std::make_shared<Data::SceneDataSettings>(Data::SceneDataSettings::ForExport("Borrowed"));
    settings->mainCameraData = CameraAt("Main Camera", "Untagged", 30);
    settings->mainCameraData.projection = true;
    settings->mainCameraData.cullingMask = 1;
    settings->mainCameraData.backgroundColor = {1, 0, 0, 1};
    settings->listSubCameraData = {CameraAt("Main Camera", "BattleShot", 9), CameraAt("GameManager", "BattleShot", 9)};
    CameraNodeImport main;
    SubCameraNodeImport shots(std::string(BattleSceneImport::kShotTag));
    main.Import(settings, [] {});
    ASSERT_TRUE(camera->Orthographic());
    shots.Import(settings, [] {});
    ASSERT_TRUE(host->GetComponent<Engine::Camera>());
    main.Clear();  // in the importers' order: the shots still hold the camera that the main camera's import found
    shots.Clear();
    client.Frames(1);
    ASSERT_TRUE(own) << "the client's camera is not the battle's to destroy";
    ASSERT_TRUE(host) << "nor the manager's host";
    EXPECT_TRUE(camera);
    EXPECT_FALSE(host->GetComponent<Engine::Camera>());
    EXPECT_TRUE(settingsOf() == before);
    EXPECT_EQ(own->Tag(), Engine::Camera::kMainTag);
    EXPECT_FALSE(camera->Orthographic());
}

// Every shot camera draws the whole battle in each frame until it is cleared, and its path may make a chain of objects:
// a description of many would stall the battle for good. Past the most that a battle configures, the rest is logged and
// left out.
TEST_F(BattleGroundTest, ABattleConfiguresAtMostItsMostShotCameras) {
    auto settings = std::make_shared<Data::SceneDataSettings>(Data::SceneDataSettings::ForExport("Shots"));
    for (size_t shot = 0; shot < kMostShots + 5; ++shot)
        settings->listSubCameraData.push_back(CameraAt(fmt::format("[Camera]/Shot{}", shot), "BattleShot", 0));
    const Testing::LogCapture log;
    SubCameraNodeImport shots(std::string(BattleSceneImport::kShotTag));
    bool done = false;
    shots.Import(settings, [&] { done = true; });
    EXPECT_TRUE(done);
    const Handle<SceneObject> cameras = Engine::Scene::Find("[Camera]");
    ASSERT_TRUE(cameras);
    EXPECT_EQ(cameras->GetTransform().ChildCount(), static_cast<int>(kMostShots));
    EXPECT_EQ(log.Count("shot cameras"), 1);
    shots.Clear();
    client.Frames(1);
    EXPECT_FALSE(Engine::Scene::Find("[Camera]/Shot0"));
}

// A description from elsewhere holds numbers that are no number or endless: an object placed at one, or a camera put
// there or given clip planes that hold no depth, would draw nothing, and the camera would hand every picking ray and
// the battle's screen positions infinities. Such a placement, and each such part of a camera, is told and not applied.
TEST_F(BattleGroundTest, NumbersThatAreNoNumberPlaceNoObjectAndReachNoCamera) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kEndless = std::numeric_limits<float>::infinity();
    const auto finite = [](const Engine::Matrix4& matrix) {
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                if (!std::isfinite(matrix[column][row])) return false;
            }
        }
        return true;
    };
    auto settings = std::make_shared<Data::SceneDataSettings>(Data::SceneDataSettings::ForExport("Odd"));
    Data::SceneItemData nowhere = Item("@@|Ground/Nowhere|x|-1");
    nowhere.itemTransInfo->posX = kNaN;
    Data::SceneItemData endless = Item("@@|Ground/Endless|x|-1");
    endless.itemTransInfo->scaleY = kEndless;
    Data::SceneItemData turned = Item("@@|Ground/Turned|x|-1");
    turned.itemTransInfo->rotY = -kEndless;
    settings->nodeData["[Root]"].objs = {nowhere, endless, turned, Item("@@|Ground/Fine|x|-1")};
    settings->mainCameraData = CameraAt("[Camera]/Odd", "MainCamera", kNaN);
    settings->mainCameraData.rotation.y = kEndless;
    settings->mainCameraData.clippingPlanes = {kNaN, 100};
    settings->mainCameraData.viewportXYZW = {kNaN, 0, 1, 1};
    settings->mainCameraData.backgroundColor = {kNaN, 0, 0, 1};
    settings->listSubCameraData = {CameraAt("[Camera]/Flat", "BattleShot", 0),
                                   CameraAt("[Camera]/Deep", "BattleShot", 0)};
    settings->listSubCameraData[0].clippingPlanes = {5, 5};
    settings->listSubCameraData[1].clippingPlanes = {0.5f, kEndless};

    const Testing::LogCapture log;
    SceneNodeImport root("[Root]");
    root.Import(settings, [] {});
    CameraNodeImport main;
    main.Import(settings, [] {});
    SubCameraNodeImport shots(std::string(BattleSceneImport::kShotTag));
    shots.Import(settings, [] {});
    client.Frames(2);

    for (const char* name : {"Ground/Nowhere", "Ground/Endless", "Ground/Turned", "Ground/Fine"}) {
        const Handle<SceneObject> object = Engine::Scene::Find(name);
        ASSERT_TRUE(object) << name << ": built all the same";
        EXPECT_TRUE(finite(object->GetTransform().LocalToWorld())) << name;
    }
    EXPECT_EQ(Engine::Scene::Find("Ground/Fine")->GetTransform().LocalPosition().x, 1);
    const Handle<Engine::Camera> camera = main.TargetCamera();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->FieldOfView(), 30) << "what is a number is applied";
    EXPECT_EQ(camera->Owner().Tag(), Engine::Camera::kMainTag);
    for (const Handle<Engine::Camera>& each :
         {camera, Engine::Scene::Find("[Camera]/Flat")->GetComponent<Engine::Camera>(),
          Engine::Scene::Find("[Camera]/Deep")->GetComponent<Engine::Camera>()}) {
        const std::string name = each->Owner().Name();
        EXPECT_TRUE(finite(each->GetTransform().LocalToWorld())) << name;
        EXPECT_TRUE(finite(each->ProjectionMatrix())) << name;
        EXPECT_TRUE(std::isfinite(each->WorldToScreenPoint({0, 0, 0}).x)) << name;
        EXPECT_LT(each->NearClip(), each->FarClip()) << name;
        const Engine::Rect viewport = each->Viewport();
        EXPECT_TRUE(std::isfinite(viewport.x) && std::isfinite(viewport.width)) << name;
        EXPECT_TRUE(std::isfinite(each->BackgroundColor().r)) << name;
    }
    EXPECT_EQ(log.Errors().size(), 6u) << "one for each object and each camera";
    root.Clear();
    main.Clear();
    shots.Clear();
}

// Each object is looked for among its siblings before it is made. A description of 1.4 MB, 20,000 items each under
// a parent of its own, took 11 s to build and four times as long at twice the size; past the most that a layout
// builds, the rest is logged and left out, counted in items and in the objects that they make with their parents.
TEST_F(BattleGroundTest, ALayoutBuildsAtMostItsMostItemsAndObjects) {
    struct Case {
        const char* shape;
        int items;
        std::function<std::string(int)> path;
        size_t built;
    };
    const Case cases[] = {
        {"an object an item, and their parent", static_cast<int>(kMostBuilt),
         [](int item) { return fmt::format("@@|Wide/B{}|x|-1", item); }, kMostBuilt},
        {"each under a parent of its own", static_cast<int>(kMostBuilt),
         [](int item) { return fmt::format("@@|Wide/B{}/C|x|-1", item); }, kMostBuilt + 1},
        {"reusing what stands", static_cast<int>(kMostBuilt) + 1, [](int) { return std::string("@@|Ground/A|x|0"); },
         0},
    };
    for (const Case& c : cases) {
        auto settings = std::make_shared<Data::SceneDataSettings>(Data::SceneDataSettings::ForExport("Many"));
        std::vector<Data::SceneItemData>& objs = settings->nodeData["[Root]"].objs;
        for (int item = 0; item < c.items; ++item) objs.push_back(Item(c.path(item)));
        const Testing::LogCapture log;
        SceneNodeImport root("[Root]");
        bool done = false;
        root.Import(settings, [&] { done = true; });
        EXPECT_TRUE(done) << c.shape;
        EXPECT_EQ(root.Created().size(), c.built) << c.shape;
        EXPECT_EQ(log.Errors().size(), 1u) << c.shape;
        root.Clear();
        client.Frames(1);
    }
}

TEST_F(BattleGroundTest, ADescriptionThatAnswersLateIsBuiltWhenItComes) {
    // Another read is loading the description's bundle, so that the import's own read answers frames later.
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Engine::TextAsset>(
        nullptr, "Battle/Skirmish/Skirmish", [](std::shared_ptr<Engine::TextAsset>, int) {});
    ASSERT_TRUE(Import("Skirmish"));
    EXPECT_EQ(lastCompleted, "Skirmish_Authored");
    EXPECT_TRUE(Engine::Scene::Find("Marker"));
    EXPECT_EQ(Engine::Lighting::Current().lightmaps.size(), 3u);
}

// The scripts ask for the layout again while the first is still being built: early, or once it has built the objects
// of "[Root]" but not yet its cameras. The first import's steps belong to no import now, and what it built goes: run on
// or kept, its nodes would stand twice and the battle be reported built before the second is.
TEST_F(BattleGroundTest, AnImportAskedForAgainWhileBuildingBuildsOnceAndCompletesOnce) {
    for (const bool afterItsObjects : {false, true}) {
        std::vector<std::string> completed;
        const auto note = [&](const std::string& scene) { completed.push_back(scene); };
        battle->SceneImport()->Import("Skirmish", note);
        if (afterItsObjects) {
            ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(Engine::Scene::Find("Marker")); }));
            ASSERT_TRUE(completed.empty()) << "the cameras are still to come";
        } else {
            client.Frames(3);  // some of its nodes are built
        }
        battle->SceneImport()->Import("Skirmish", note);
        ASSERT_TRUE(client.RunUntilLoaded([&] { return !completed.empty(); }));
        client.FramesAfterLoads(30);
        EXPECT_EQ(completed, std::vector<std::string>{"Skirmish_Authored"}) << afterItsObjects;
        int cubes = 0;
        for (const auto& object : Engine::Scene::Roots()) cubes += object->Name() == "Marker";
        EXPECT_EQ(cubes, 1) << afterItsObjects;
        int trees = 0;
        for (const auto& child : Engine::Scene::Find("Ground")->GetTransform().Children())
            trees += child->Owner().Name() == "ATrees";
        EXPECT_EQ(trees, 2) << afterItsObjects;
        EXPECT_TRUE(LuaHelper::BattleCamera()) << afterItsObjects;
        battle->SceneImport()->Clear();
        client.Frames(1);
    }
}

// The scripts ask for a layout again once the first has been built, in the same visit of the battle: the same one,
// or another. Every import builds its description from the start, so what the one before built goes first: kept, the
// same layout would stand twice, or the new one beside the old. Each import calls back once.
TEST_F(BattleGroundTest, AnImportAskedForAgainOnceBuiltReplacesTheFirst) {
    const auto count = [](std::string_view name) {
        int found = 0;
        for (const auto& object : Engine::Scene::Roots()) found += object->Name() == name;
        return found;
    };
    for (const char* second : {"Skirmish", "Quarry"}) {
        std::vector<std::string> completed;
        const auto note = [&](const std::string& scene) { completed.push_back(scene); };
        battle->SceneImport()->Import("Skirmish", note);
        ASSERT_TRUE(client.RunUntilLoaded([&] { return completed.size() == 1; })) << second;
        battle->SceneImport()->Import(second, note);
        ASSERT_TRUE(client.RunUntilLoaded([&] { return completed.size() == 2; })) << second;
        client.FramesAfterLoads(30);
        const bool same = std::string_view(second) == "Skirmish";
        EXPECT_EQ(completed.back(), same ? "Skirmish_Authored" : "Quarry") << second;
        EXPECT_EQ(completed.size(), 2u) << second;
        EXPECT_EQ(count("Marker"), same ? 1 : 0) << second;
        EXPECT_EQ(count("[Camera]"), same ? 1 : 0) << second;
        int trees = 0;
        for (const auto& child : Engine::Scene::Find("Ground")->GetTransform().Children())
            trees += child->Owner().Name() == "ATrees";
        EXPECT_EQ(trees, same ? 2 : 0) << second;
        EXPECT_EQ(static_cast<bool>(Rock()), !same) << second;
        battle->SceneImport()->Clear();
        client.Frames(1);
    }
}

TEST_F(BattleGroundTest, ATemplateThatArrivesLateIsPlacedAndLit) {
    SceneNodeImport root("[Root]");
    LoadTheRocksDependency();
    root.Import(std::make_shared<const Data::SceneDataSettings>(Quarry()), [] {});
    ASSERT_FALSE(Rock()) << "the rock is to come after its import";
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(Rock()); }));
    EXPECT_EQ(Rock()->GetTransform().LocalPosition().x, 1);
    const auto renderer = Rock()->GetComponent<Engine::Renderer>();
    EXPECT_EQ(renderer->LightmapIndex(), 1);
    EXPECT_EQ(renderer->LightmapScaleOffset().x, 0.5f);
}

// "Ground" was in the scene before the battle: what the import put under it goes with the battle all the same, and
// the children that it only reused stay.
TEST_F(BattleGroundTest, WhatTheImportBuiltUnderAParentItFoundGoesWithTheBattle) {
    SceneNodeImport root("[Root]");
    Data::SceneDataSettings settings = Quarry();
    settings.nodeData["[Root]"].objs.push_back(Item("@@|Ground/Shed|x|-1"));
    settings.nodeData["[Root]"].objs.push_back(Item("@@|Ground/Again|x|0"));
    root.Import(std::make_shared<const Data::SceneDataSettings>(settings), [] {});
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(Rock()); }));
    ASSERT_TRUE(Engine::Scene::Find("Ground/Shed"));
    root.Clear();
    client.Frames(1);
    EXPECT_FALSE(Rock()) << "it would have stood in every later scene";
    EXPECT_FALSE(Engine::Scene::Find("Ground/Shed"));
    EXPECT_TRUE(Engine::Scene::Find("Ground/First"));
    EXPECT_TRUE(Engine::Scene::Find("Ground/Second"));
}

// A description may reuse a child of an object that the scene already had, and so hide, move and light it for the
// battle. The battle gives it back as it found it: kept, it stayed hidden or moved in every later scene.
TEST_F(BattleGroundTest, AChildReusedOfAnObjectTheSceneHadIsGivenBackAsItWas) {
    const Handle<SceneObject> second = Engine::Scene::Find("Ground/Second");
    ASSERT_TRUE(second);
    second->GetTransform().SetLocalPosition({0, 2, 0});
    const auto renderer = second->AddComponent<Engine::MeshRenderer>();
    renderer->SetLightmapIndex(3);
    const auto stateOf = [&] {
        const Engine::Transform& place = second->GetTransform();
        return std::tuple(second->ActiveSelf(), place.LocalPosition(), place.LocalRotation(), place.LocalScale(),
                          renderer->LightmapIndex(), renderer->LightmapScaleOffset());
    };
    const auto before = stateOf();
    auto settings = std::make_shared<Data::SceneDataSettings>(Data::SceneDataSettings::ForExport("Borrowed"));
    Data::SceneNodeData& root = settings->nodeData["[Root]"];
    Data::SceneItemData hidden = Item("@@|Ground/Rocks|x|1", false);
    hidden.itemTransInfo->rotY = 90;
    root.objs = {hidden, Item("@@|Ground/Again|x|1")};
    root.lightmapData = {{.arrayIndex = 0, .lightmapIndex = 1, .lightmapScaleOffsetX = 0.5f}};
    SceneNodeImport import("[Root]");
    import.Import(settings, []{});
    ASSERT_TRUE(second->ActiveSelf()) << "the second item showed it again";
    ASSERT_EQ(second->GetTransform().LocalPosition(), Engine::Vector3(1, 0, 0));
    ASSERT_EQ(renderer->LightmapIndex(), 1);
    import.Clear();
    client.Frames(1);
    ASSERT_TRUE(second);
    EXPECT_TRUE(stateOf() == before);
}

TEST_F(BattleGroundTest, ATemplateThatArrivesAfterTheBattleWasClearedIsDropped) {
    SceneNodeImport root("[Root]");
    LoadTheRocksDependency();
    root.Import(std::make_shared<const Data::SceneDataSettings>(Quarry()), [] {});
    ASSERT_FALSE(Rock());
    root.Clear();  // the battle is left before the rock has come
    client.FramesAfterLoads(60);
    EXPECT_FALSE(Rock()) << "it would have stayed in every later scene";
}

TEST_F(BattleGroundTest, ALightmapThatArrivesAfterTheBattleWasClearedLeavesTheNextScenesLightmaps) {
    LightmapNodeImport lightmaps;
    LoadTheRocksDependency();
    lightmaps.Import(std::make_shared<const Data::SceneDataSettings>(Quarry()), [] {});
    ASSERT_EQ(Engine::Lighting::Current().lightmaps.size(), 1u);
    ASSERT_FALSE(Engine::Lighting::Current().lightmaps[0]) << "the lightmap is to come later";
    lightmaps.Clear();
    Engine::Lighting::Current().lightmaps = {};  // what the next scene brings
    client.FramesAfterLoads(60);
    EXPECT_TRUE(Engine::Lighting::Current().lightmaps.empty());

    LightmapNodeImport again;  // its bundle is loaded now, so it answers at once
    again.Import(std::make_shared<const Data::SceneDataSettings>(Quarry()), [] {});
    ASSERT_EQ(Engine::Lighting::Current().lightmaps.size(), 1u);
    EXPECT_TRUE(Engine::Lighting::Current().lightmaps[0]);
}

TEST_F(BattleGroundTest, TheCamerasCloseUpShakeAndReportToTheScripts) {
    battle->EnterScene({}, LoadSceneMode::Single);
    ASSERT_TRUE(Import("Skirmish"));
    const auto target = SceneObject::Create("Hero");
    target->GetTransform().SetPosition({12, 0, 0});
    LuaHelper::MoveToCloseUpCamera(&target->GetTransform(), true, {1, 5, -7}, {10, 20, 0});
    const Handle<Engine::Camera> shot = LuaHelper::ShotCamera();
    EXPECT_EQ(shot->GetTransform().Position(), Engine::Vector3(13, 5, -7));
    EXPECT_TRUE(shot->Enabled());
    EXPECT_FALSE(LuaHelper::BattleCamera()->Enabled());
    EXPECT_EQ(shot->Owner().GetComponent<BattleLightControl>()->battleLightControl, LuaHelper::kCloseUpLight);
    LuaHelper::ResetToBattleMainCamera();
    EXPECT_FALSE(shot->Enabled());
    EXPECT_EQ(shot->Owner().GetComponent<BattleLightControl>()->battleLightControl, 0);

    // A skill shakes both cameras at level 6, any other blow at 3.
    const auto levels = [&] {
        return std::pair(LuaHelper::BattleCamera()->Owner().GetComponent<ShakeCamera>()->shakeLevel,
                         shot->Owner().GetComponent<ShakeCamera>()->shakeLevel);
    };
    LuaHelper::BattleShakeCamera(true);
    EXPECT_EQ(levels(), std::pair(6, 6));
    LuaHelper::BattleShakeCamera(false);
    EXPECT_EQ(shot->Owner().GetComponents<ShakeCamera>().size(), 1u);
    EXPECT_EQ(levels(), std::pair(3, 3));

    LuaHelper::BattleRegisterEvent();
    LuaHelper::BattleRegisterEvent();
    client.TakeEvents();
    EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LOADING_UI_COMPLETE);
    EXPECT_EQ(client.TakeEvents(), "57()");
}

// The scripts hear that the layout is built, and their handler fails. Its error is reported, and the battle counts as
// entered all the same: held entering, it would keep the loading screen up, and every later scene switch refused.
TEST_F(BattleGroundTest, ABattleWhoseBuiltLayoutAScriptFailsToHearIsEnteredAllTheSame) {
    client.Lua().DoString(R"(
        local before = GameEvent.OnEvent
        GameEvent.OnEvent = function(id, ...)
            before(id, ...)
            if id == 57 then error('the handler fails') end
        end)");
    bool entered = false;
    battle->EnterScene({[&] { entered = true; }}, LoadSceneMode::Single);
    const Testing::LogCapture log;
    battle->ImportBattleScene("Skirmish");
    EXPECT_TRUE(client.RunUntilLoaded([&] { return entered; }));
    EXPECT_TRUE(log.Contains("the handler fails"));
    EXPECT_TRUE(Engine::Scene::Find("Marker"));
}

// The battle's own word that its layout is built stands for its scripts' half of entering too: scripts that never say
// that they are done do not hold the battle on its loading screen.
TEST_F(BattleGroundTest, ABattleIsEnteredOnceBuiltThoughItsScriptsNeverSayTheyAreDone) {
    client.Lua().DoString("AnswerScenes = false");
    bool entered = false;
    battle->EnterScene({[&] { entered = true; }}, LoadSceneMode::Single);
    client.Frames(5);
    EXPECT_FALSE(entered) << "not before the layout is built";
    battle->ImportBattleScene("Skirmish");
    EXPECT_TRUE(client.RunUntilLoaded([&] { return entered; }));
}

TEST_F(BattleGroundTest, TheCameraCacheFollowsAReloadedLayout) {
    ASSERT_TRUE(Import("Skirmish"));
    const Handle<Engine::Camera> first = LuaHelper::BattleCamera();
    Engine::Scene::Find("[Camera]")->DestroyNow();
    battle->SceneImport()->Clear();
    ASSERT_TRUE(Import("Skirmish"));
    const Handle<Engine::Camera> second = LuaHelper::BattleCamera();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

// The battle's own cameras, described over the whole screen, keep to the band of the design's shape on a tall screen,
// as the main camera does, and follow the screen when it turns: over the whole of a tall screen the wide shot would
// lose its sides (and the troops at them) and draw over the bars.
TEST_F(BattleGroundTest, TheBattlesCamerasKeepToTheBandOfATallScreen) {
    Engine::Screen::SetResolution(720, 1280);
    client.Frames(1);
    ASSERT_TRUE(Import("Skirmish"));
    const Handle<Engine::Camera> main = LuaHelper::BattleCamera();
    const Handle<Engine::Camera> shot = LuaHelper::ShotCamera();
    ASSERT_TRUE(main && shot);
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}, std::pair{720, 1280}}) {
        if (width != Engine::Screen::Width()) {
            Engine::Screen::SetResolution(width, height);
            client.Frames(1);
        }
        const float tall = static_cast<float>(height) / static_cast<float>(width);
        const float bars = tall > 750.0f / 1334 ? (height - width * (750.0f / 1334)) / height : 0;
        for (const Engine::Camera* camera : {main.Get(), shot.Get()}) {
            EXPECT_NEAR(camera->Viewport().y, bars / 2, 1e-4f) << camera->Owner().Name() << " " << width;
            EXPECT_NEAR(camera->Viewport().height, 1 - bars, 1e-4f) << camera->Owner().Name() << " " << width;
        }
    }
}

TEST_F(BattleGroundTest, TheExporterDescribesALaidOutGroundThatTheImporterBuildsAgain) {
    ASSERT_TRUE(Import("Skirmish"));
    const auto root = SceneObject::Create("[Root]");
    const auto hill = SceneObject::Create("Hill", root->GetTransform());
    hill->GetTransform().SetLocalPosition({3, 1, 2});
    SceneObject::Create("Flag", hill->GetTransform())->SetActive(false);
    const auto exporter = SceneExportBase::Create<BattleSceneExport>();
    const Data::SceneDataSettings described = exporter->Describe("Again");
    EXPECT_EQ(described.sceneName, "Again");
    const auto& items = described.nodeData.at("[Root]").objs;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].objNamePath, "@@|[Root]/Hill||-1");
    EXPECT_EQ(items[1].objNamePath, "@@|[Root]/Hill/Flag||-1");
    EXPECT_FALSE(items[1].isActiveSelf);
    EXPECT_EQ(described.mainCameraData.fieldOfView, 30);
    ASSERT_EQ(described.listSubCameraData.size(), 1u);
    EXPECT_EQ(described.listSubCameraData[0].nodePath, "[Camera]/Camera_CloseUpShot");

    const std::filesystem::path written = exporter->Export("Again");
    EXPECT_EQ(written.filename(), "Again.bytes");
    const auto bytes = Engine::File::ReadBytes(written);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Data::Deserialize<Data::SceneDataSettings>(*bytes).nodeData.at("[Root]").objs.size(), 2u);
}

}  // namespace
}  // namespace GameFramework

namespace GameFramework {
namespace {

// A scene laid over the battle hides it, and the engine's lighting goes with the hidden battle. The layout's light
// came from its description, not from a lighting record of the scene, so showing the battle again must light it anew.
TEST_F(BattleGroundTest, ABattleShownAgainAfterAnotherSceneLayOverItIsLitAsItWas) {
    battle->EnterScene({}, LoadSceneMode::Single);
    ASSERT_TRUE(Import("Skirmish"));
    const Engine::Lighting built = Engine::Lighting::Current();
    ASSERT_TRUE(built.fog);
    ASSERT_EQ(built.lightmaps.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(HideBattle());
    EXPECT_FALSE(Engine::Lighting::Current().fog) << "the scene laid over it starts from no light of the battle's";
    battle->EnterScene({}, LoadSceneMode::Additive);
    const Engine::Lighting& shown = Engine::Lighting::Current();
    EXPECT_TRUE(shown.fog);
    EXPECT_EQ(shown.ambient, built.ambient);
    EXPECT_EQ(shown.lightmaps, built.lightmaps);
    battle->LeaveScene({}, /*hide=*/false);
}

// The scene laid over the battle lights itself with a fog of its own (the city's reaches from 170 to 1000): the battle
// shown again has the fog of its layout back, its colour, kind and distances as well as its switch.
TEST_F(BattleGroundTest, ABattleShownAgainAfterAFoggedSceneLayOverItHasTheFogOfItsLayout) {
    battle->EnterScene({}, LoadSceneMode::Single);
    ASSERT_TRUE(Import("Dusk"));
    const Engine::Lighting built = Engine::Lighting::Current();
    ASSERT_TRUE(built.fog);
    ASSERT_NO_FATAL_FAILURE(HideBattle());

    auto record = std::make_shared<Data::scene_lighting>();
    record->fog = true;
    record->fogMode = 1;
    record->fogColorR = record->fogColorG = record->fogColorB = Data::ToLightingCode(0.875f);
    record->fogDensity = Data::ToLightingCode(0.5f);
    record->fogStartDistance = Data::ToLightingCode(170);
    record->fogEndDistance = Data::ToLightingCode(1000);
    const auto city = LitCity(record, LoadSceneMode::Additive);
    ASSERT_EQ(Engine::Lighting::Current().fogEnd, 1000);
    city->LeaveScene({}, /*hide=*/false);
    client.Frames(1);

    battle->EnterScene({}, LoadSceneMode::Additive);
    const Engine::Lighting& shown = Engine::Lighting::Current();
    EXPECT_TRUE(shown.fog);
    EXPECT_EQ(shown.fogMode, built.fogMode);
    EXPECT_EQ(shown.fogColor, built.fogColor);
    EXPECT_EQ(shown.fogDensity, built.fogDensity);
    EXPECT_EQ(shown.fogStart, built.fogStart);
    EXPECT_EQ(shown.fogEnd, built.fogEnd);
    battle->LeaveScene({}, /*hide=*/false);
}

// A scene laid over the battle hides it. The ground's objects stand at the top of the tree, out of the scene's root,
// so what the import made (its parents, cubes, objects, template copies and cameras, also those under an object that
// the scene had) is switched off meanwhile, or the scene above would show them among its own and the ground's cameras
// would go on filming; so is a ground built while hidden, and a template that comes late. Shown again, each is as it
// was, and what the scene had is left alone throughout.
TEST_F(BattleGroundTest, WhatTheGroundBuiltIsSwitchedOffWhileAnotherSceneLiesOverTheBattle) {
    const auto childNamed = [](const Handle<SceneObject>& parent, std::string_view name) -> Handle<SceneObject> {
        for (const auto& child : parent->GetTransform().Children()) {
            if (child->Owner().Name() == name) return &child->Owner();
        }
        return nullptr;
    };
    battle->EnterScene({}, LoadSceneMode::Single);
    ASSERT_TRUE(Import("Skirmish"));
    const Handle<SceneObject> ground = Engine::Scene::Find("Ground");
    const Handle<SceneObject> reused = &ground->GetTransform().Child(1)->Owner();
    const std::vector<Handle<SceneObject>> made = {Engine::Scene::Find("Marker"), Engine::Scene::Find("Loose"),
                                                   Engine::Scene::Find("[Camera]"), childNamed(ground, "ATrees")};
    const Handle<SceneObject> hiddenAlready = Engine::Scene::Find("[Camera]/MainCamera_1");
    hiddenAlready->SetActive(false);  // as a script may have it
    const auto standing = [&] {
        std::vector<bool> active;
        for (const Handle<SceneObject>& object : made) active.push_back(object && object->ActiveInHierarchy());
        return active;
    };
    ASSERT_EQ(standing(), std::vector<bool>(made.size(), true));

    ASSERT_NO_FATAL_FAILURE(HideBattle());
    EXPECT_EQ(standing(), std::vector<bool>(made.size(), false));
    EXPECT_TRUE(ground->ActiveInHierarchy());
    EXPECT_TRUE(reused->ActiveInHierarchy());
    battle->EnterScene({}, LoadSceneMode::Additive);
    EXPECT_EQ(standing(), std::vector<bool>(made.size(), true));
    EXPECT_FALSE(hiddenAlready->ActiveSelf());

    ASSERT_NO_FATAL_FAILURE(HideBattle());
    LoadTheRocksDependency();
    ASSERT_TRUE(Import("Quarry"));
    client.FramesAfterLoads(30);
    const Handle<SceneObject> rock = childNamed(ground, "Rock");
    ASSERT_TRUE(rock);
    EXPECT_FALSE(rock->ActiveInHierarchy()) << "it came while the battle lay hidden";
    battle->EnterScene({}, LoadSceneMode::Additive);
    EXPECT_TRUE(rock->ActiveInHierarchy());

    // The later steps of an import find what the earlier ones made, hidden or not: both cameras share one "[Camera]".
    ASSERT_NO_FATAL_FAILURE(HideBattle());
    ASSERT_TRUE(Import("Skirmish"));
    int cameraRoots = 0;
    for (const auto& object : Engine::Scene::Roots()) cameraRoots += object->Name() == "[Camera]";
    EXPECT_EQ(cameraRoots, 1);
    EXPECT_FALSE(Engine::Scene::Find("[Camera]")) << "switched off";
    battle->EnterScene({}, LoadSceneMode::Additive);
    EXPECT_TRUE(LuaHelper::BattleCamera() && LuaHelper::ShotCamera());
    battle->LeaveScene({}, /*hide=*/false);
}

// The scripts build a ground while another scene lies over the battle, as they may until it is left, and its lightmap
// answers only frames later (another read is loading its bundle): the scene above keeps its own light throughout, and
// the battle shown again is lit as the new ground lights it, the late lightmap too.
TEST_F(BattleGroundTest, AGroundBuiltWhileAnotherSceneLiesOverTheBattleLightsTheBattleAloneWhenShown) {
    battle->EnterScene({}, LoadSceneMode::Single);
    ASSERT_TRUE(Import("Skirmish"));
    ASSERT_NO_FATAL_FAILURE(HideBattle());
    auto record = std::make_shared<Data::scene_lighting>();
    record->fambientColorB = Data::ToLightingCode(0.5f);
    const auto city = LitCity(record, LoadSceneMode::Additive);
    const Engine::Lighting above = Engine::Lighting::Current();

    LoadTheRocksDependency();
    ASSERT_TRUE(Import("Quarry"));
    client.FramesAfterLoads(30);
    const Engine::Lighting& lit = Engine::Lighting::Current();
    EXPECT_EQ(lit.ambient, above.ambient);
    EXPECT_EQ(lit.lightmaps, above.lightmaps);
    city->LeaveScene({}, /*hide=*/false);
    client.Frames(1);

    battle->EnterScene({}, LoadSceneMode::Additive);
    const Engine::Lighting& shown = Engine::Lighting::Current();
    EXPECT_FALSE(shown.fog) << "the new ground has none, the one before had";
    const float none = UnionTool::UncompressUShortToFloat(0);
    EXPECT_EQ(shown.ambient, Engine::Color(none, none, none, 0)) << "the new ground's";
    ASSERT_EQ(shown.lightmaps.size(), 1u);
    EXPECT_TRUE(shown.lightmaps[0]) << "the lightmap that came while the battle was hidden";
    battle->LeaveScene({}, /*hide=*/false);
}

// A battle switched to from a scene lit by its record, with the mode that enters the battle before that scene hides:
// the hiding comes after the battle's layout has lit it, and takes nothing of that light away.
TEST_F(BattleGroundTest, ABattleEnteredBeforeTheOldSceneHidesKeepsTheLightOfItsLayout) {
    auto record = std::make_shared<Data::scene_lighting>();
    record->fambientColorB = 0x3800;
    const auto city = LitCity(record, LoadSceneMode::Single);
    battle->EnterScene({}, LoadSceneMode::AdditiveThenLeave);
    ASSERT_TRUE(Import("Skirmish"));
    const Engine::Lighting built = Engine::Lighting::Current();
    ASSERT_TRUE(built.fog);
    city->LeaveScene({}, /*hide=*/true);
    client.Frames(1);
    ASSERT_TRUE(city->leavedScene());
    const Engine::Lighting& lit = Engine::Lighting::Current();
    EXPECT_TRUE(lit.fog);
    EXPECT_EQ(lit.ambient, built.ambient);
    EXPECT_EQ(lit.lightmaps, built.lightmaps);
    battle->LeaveScene({}, /*hide=*/false);
}

// A script that asks for the ground, or for word of the loading window's end, while the battle is not the scene shown,
// before its first entry or once it has left: built, the ground's cameras would draw over the scene that is, and told
// that a ground is built, its scripts would start a battle there.
TEST_F(BattleGroundTest, AGroundAskedForOutsideTheBattleIsNotBuiltAndTellsNoOne) {
    for (const bool visited : {false, true}) {
        if (visited) {
            bool entered = false;
            battle->EnterScene({[&] { entered = true; }}, LoadSceneMode::Single);
            LuaHelper::ImportBattleScene("Skirmish");
            ASSERT_TRUE(client.RunUntilLoaded([&] { return entered; }));
            battle->LeaveScene({}, /*hide=*/false);
            client.Frames(1);
            ASSERT_TRUE(battle->leavedScene());
        }
        client.TakeEvents();
        const Testing::LogCapture log;
        EXPECT_THROW(LuaHelper::ImportBattleScene("Skirmish"), std::runtime_error) << visited;
        EXPECT_THROW(LuaHelper::BattleRegisterEvent(), std::runtime_error) << visited;
        client.FramesAfterLoads(30);
        EventDispatch::Instance().TriggerEvent(EventConst::EVENT_LOADING_UI_COMPLETE);
        EXPECT_FALSE(Engine::Scene::Find("Marker")) << visited;
        EXPECT_FALSE(Engine::Scene::Find("[Camera]")) << visited;
        EXPECT_EQ(client.TakeEvents().find("57("), std::string::npos) << visited;
    }
}

}  // namespace
}  // namespace GameFramework
