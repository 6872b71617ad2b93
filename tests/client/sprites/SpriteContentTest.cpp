#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "client/resources/manager/ResourceItem.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/sprites/SpriteContent.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/scene/Value.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

using Engine::TextAsset;

// "Art/Near" and "Art/Far" both need "art/shared". While a read of the one loads it, a read of the other that must
// answer at once answers once it has loaded, and the crowd that asked waits for it.
class SpriteContentTest : public testing::Test {
protected:
    SpriteContentTest() {
        content.Text("Art/Near.txt", "near", {"art/shared"})
            .Text("Art/Far.txt", "far", {"art/shared"})
            .Text("Art/Shared.txt", "shared")
            .Text("Prefabs/Character/2DAnimation/ParticleSystemNode.txt", "no template", {"art/shared"})
            .Bundle("prefabs/character/2danimation/path", PathsTemplate(kPaths), {kPaths}, {"art/shared"})
            .Publish("1.0");
        client.Boot();
        served.emplace(content.Release());
        SpriteContent::ResourceLoader::ReadSimpleRes<TextAsset>(nullptr, "Art/Near", [](auto&&...) {});
    }

    static constexpr const char* kPaths = "assets/resourcesassets/prefabs/character/2danimation/path.prefab";

    /// One path, "lane", 3 m along x; and "inner" on a child object, which is not the store's.
    static Engine::BundleWriter PathsTemplate(const std::string& path) {
        using Engine::Value;
        const auto line = [](const char* name) {
            return Value::Record{{"m_pathName", name},
                                 {"m_nodes", Value::List{Value::List{0.0, 0.0, 0.0}, Value::List{3.0, 0.0, 0.0}}}};
        };
        const Value inner =
            Value::Record{{"name", "Inner"}, {"components", Value::Record{{"KitLitePath", line("inner")}}}};
        Engine::AssetWriter stored;
        Value(Value::Record{{"name", "Paths"},
                            {"components", Value::Record{{"KitLitePath", line("lane")}}},
                            {"children", Value::List{inner}}})
            .Write(stored);
        return Engine::BundleWriter().Add(path, Engine::ObjectTemplate::kKind, stored);
    }

    /// Loader threads take real time.
    bool Until(const std::function<bool()>& condition) {
        return client.RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return condition();
            },
            5000);
    }

    /// Sets a parked walker out on "lane" while the path store is still loading, and expects the walk to wait for it
    /// without a word, to start once it has come and to complete where the lane ends.
    void ExpectToWalkTheLaneOnceItHasCome(std::vector<AnimationAction> actions, const std::string& end) {
        const Testing::LogCapture log;
        const auto paths = std::make_shared<KitLitePathManager>(Engine::SceneObject::Create("City")->GetTransform(), 0);
        ASSERT_FALSE(paths->KitLitePathRoot) << "the shared bundle is still loading";
        const auto sequence = Engine::SceneObject::Create()->AddComponent<PathAnimSequence>();
        sequence->SetCurPathManager(paths);
        sequence->pathName = "lane";
        sequence->m_count = static_cast<int>(actions.size());
        sequence->actionList = std::move(actions);
        Engine::Transform& walker = Engine::SceneObject::Create()->GetTransform();
        walker.SetPosition(AnimSpriteCreator::PARKED_POSITION);
        sequence->AddMoveTransform(walker, 0);
        int completions = 0;
        sequence->onComplete.Add([&] { ++completions; });
        sequence->PlaySpriteAnimation();

        ASSERT_TRUE(Until([&] { return static_cast<bool>(paths->KitLitePathRoot); }));
        EXPECT_FALSE(log.Contains("No path")) << "the paths were on their way";
        client.Frames(15);
        EXPECT_TRUE(sequence->IsPlaying());
        EXPECT_EQ(completions, 0);
        EXPECT_GT(walker.Position().x, 0.3f);
        EXPECT_LT(walker.Position().x, 2.7f);
        ASSERT_TRUE(Until([&] { return completions == 1; }));
        EXPECT_NEAR(walker.Position().x, 3, 1e-4f) << end;
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
};

TEST_F(SpriteContentTest, AReadThatMeetsALoadInFlightAnswersWhenItHasLoaded) {
    std::string heard = "nothing";
    SpriteContent::Read<TextAsset>(nullptr, "Art/Far", [&](const std::shared_ptr<TextAsset>& text) {
        heard = text ? std::string(text->Text()) : "none";
    });
    EXPECT_EQ(heard, "nothing") << "the shared bundle is still loading";
    ASSERT_TRUE(Until([&] { return heard != "nothing"; }));
    EXPECT_EQ(heard, "far");
}

TEST_F(SpriteContentTest, ALateAnswerGoesUnheardOnceItsOwnerHasEnded) {
    int heard = 0;
    auto owner = std::make_unique<Engine::Lifetime>();
    SpriteContent::Read<TextAsset>(nullptr, "Art/Far",
                                   {owner.get(), [&](const std::shared_ptr<TextAsset>&) { ++heard; }});
    owner.reset();
    bool loaded = false;
    SpriteContent::ResourceLoader::ReadSimpleRes<TextAsset>(nullptr, "Art/Near", [&](auto&&...) { loaded = true; });
    ASSERT_TRUE(Until([&] { return loaded; }));
    client.Frames(3);
    EXPECT_EQ(heard, 0);
}

TEST_F(SpriteContentTest, ACrowdWaitingForANodeTemplateThatNeverComesIsDisposedOf) {
    const Testing::LogCapture log;
    class NoMaterials : public MainCitySpriteHelper {
    public:
        void GetMaterial(const std::string&, MaterialArrival arrive) const override { arrive(nullptr); }
    };
    const auto manager = Engine::SceneObject::Create()->AddComponent<SpriteParticleSystemManager>();
    manager->InitManager(std::make_shared<NoMaterials>());
    const auto creator = manager->CreateSpriteCreator("CityRole", "Waiting");
    ASSERT_TRUE(creator) << "the template is still loading";
    ASSERT_TRUE(Until([&] { return creator->IsDestroyed(); }));
    EXPECT_TRUE(log.Contains("Waiting can't be made without Prefabs/Character/2DAnimation/ParticleSystemNode"));
    EXPECT_FALSE(manager->CreateSpriteCreator("CityRole", "Later")) << "refused at once now";
}

TEST_F(SpriteContentTest, PathsDisposedOfBeforeTheirTemplateCameLeaveNoneOfItInTheScene) {
    const auto parent = Engine::SceneObject::Create("City");
    const auto kept = std::make_shared<KitLitePathManager>(parent->GetTransform(), 0);
    const auto disposed = std::make_shared<KitLitePathManager>(parent->GetTransform(), 0);
    ASSERT_FALSE(disposed->KitLitePathRoot) << "the shared bundle is still loading";
    disposed->Dispose();
    ASSERT_TRUE(Until([&] { return static_cast<bool>(kept->KitLitePathRoot); }));
    client.Frames(3);
    EXPECT_FALSE(disposed->KitLitePathRoot);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1) << "only the kept paths' root";
}

// The template's instance goes under the parent given, named as the store's root, and only the paths on its own object
// are the store's.
TEST_F(SpriteContentTest, TheStoreTakesThePathsOnItsTemplatesOwnObjectUnderTheParentGiven) {
    const auto parent = Engine::SceneObject::Create("City");
    const auto paths = std::make_shared<KitLitePathManager>(parent->GetTransform(), 0);
    ASSERT_TRUE(Until([&] { return static_cast<bool>(paths->KitLitePathRoot); }));
    EXPECT_EQ(paths->KitLitePathRoot->Name(), "KitLitePathRoot");
    EXPECT_EQ(paths->KitLitePathRoot->GetTransform().Parent().Get(), &parent->GetTransform());
    EXPECT_FALSE(paths->GetPath("lane").empty());
    EXPECT_TRUE(paths->GetPath("inner").empty());
}

// A walk set out while the path store is still loading, as the city's walkers may be, sets out once it has come.
TEST_F(SpriteContentTest, AWalkSetOutBeforeItsPathsCameStartsWhenTheyCome) {
    AnimationAction walk;
    walk.endNode = 2;
    walk.m_speed = 1.5f;
    ExpectToWalkTheLaneOnceItHasCome({walk}, "walked to the end");
}

// The same with a wait on the way, as the city's strollers have: the walk doesn't try its waits before the paths that
// they are at have come, nor complain that they aren't there.
TEST_F(SpriteContentTest, AWalkThatWaitsOnTheWaySetOutBeforeItsPathsCameStartsWhenTheyCome) {
    AnimationAction walk, wait;
    walk.endNode = 2;
    walk.m_speed = 1.5f;
    wait.startNode = wait.endNode = 2;
    wait.m_delayTime = 1;
    ExpectToWalkTheLaneOnceItHasCome({walk, wait}, "waited at the second node");
}

// A node template without a particle system or its renderer makes no creator, and says why.
TEST(SpriteContent, ANodeTemplateThatCantDrawACrowdMakesNoCreator) {
    Testing::TestContent content;
    Engine::AssetWriter stored;
    Engine::Value(Engine::Value::Record{{"name", "Node"}}).Write(stored);
    const std::string node = "assets/resourcesassets/prefabs/character/2danimation/particlesystemnode.prefab";
    content
        .Bundle("prefabs/character/2danimation/particlesystemnode",
                Engine::BundleWriter().Add(node, Engine::ObjectTemplate::kKind, stored), {node})
        .Publish("1.0");
    Testing::TestClient client;
    client.Boot();
    const Testing::ServedResources served(content.Release());
    const Testing::LogCapture log;
    const auto manager = Engine::SceneObject::Create()->AddComponent<SpriteParticleSystemManager>();
    manager->InitManager(std::make_shared<MainCitySpriteHelper>());
    std::shared_ptr<AnimSpriteCreator> creator;
    EXPECT_NO_THROW(creator = manager->CreateSpriteCreator("CityRole", "Walkers"));
    EXPECT_FALSE(creator);
    EXPECT_TRUE(log.Contains("Walkers can't be made"));
    EXPECT_TRUE(manager->GetCreators().empty());
}

/// The city's materials, with no need of the world's settings, which come with a login.
class CitySupport : public MainCitySpriteHelper {
public:
    int GetDirectionIndex(const Engine::Vector3&) const override { return 0; }
};

// In the sample the crowds' materials share a picture, and the node template draws with the city's material. A crowd
// of the city asked for while a read of the world's material is loading that picture gets its node and material late.
TEST(SampleCrowd, ACrowdAskedForWhileItsBundlesLoadForAnotherReadWaitsForThemAndDraws) {
    Testing::TestClient client;
    client.Boot();
    Testing::ServedResources served;
    SpriteContent::ResourceLoader::ReadSimpleRes<Engine::Material>(nullptr, "FrameAnimation/world_march",
                                                                   [](auto&&...) {});
    const auto manager = Engine::SceneObject::Create()->AddComponent<SpriteParticleSystemManager>();
    manager->InitManager(std::make_shared<CitySupport>());
    const auto creator = manager->PrepareSpriteCreatorAndAltas("CityRole", "Late");
    ASSERT_TRUE(creator) << "made before its node template has come";
    const AnimSprites sprites = manager->CreateAnimSprites(creator, 3);
    const auto renderer = [&] { return creator->SystemObject()->GetComponent<Engine::ParticleRenderer>(); };
    ASSERT_FALSE(renderer()->SharedMaterial()) << "the shared picture is still loading";
    EXPECT_FALSE(renderer()->Enabled()) << "the stand-in draws nothing";

    ASSERT_TRUE(client.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return renderer()->SharedMaterial() != nullptr && renderer()->Enabled();
        },
        5000));
    EXPECT_EQ(creator->CreatorName(), "Late");
    EXPECT_EQ(creator->SystemObject()->GetTransform().Parent(), manager->GetTransform().Child(0));
    EXPECT_EQ(creator->ParticleCount(), 3);
    EXPECT_EQ(creator->SystemObject()->GetComponent<Engine::ParticleSystem>()->ParticleCount(), 3);
    const auto material = renderer()->SharedMaterial();
    EXPECT_EQ(material->GetShader()->DeclaredName(), "Scenery/CrowdSprite");
    EXPECT_EQ(material->MainTexture(), creator->Atlases().GetSprites("CityRole").front()->GetTexture());
}

// Each scene that shows crowds reads the node template, which stays loaded with its bundle for good. The scenes that
// come and go hold its bundle, and the bundles that it needs, no more often for having come before.
TEST(SampleCrowd, CrowdsThatComeAndGoHoldTheirNodeTemplatesBundlesNoMoreEachTime) {
    using Hzn::Framework::Managers::ResourceMgr;
    Testing::TestClient client;
    client.Boot();
    Testing::ServedResources served;
    const auto held = [](const std::string& bundle) {
        const auto item = ResourceMgr::Instance()->GetResItemByBundleName(nullptr, bundle);
        return item ? item->LifeRefCount() : 0;
    };
    std::vector<std::pair<size_t, size_t>> references;
    for (int visit = 0; visit < 3; ++visit) {
        const auto scene = Engine::SceneObject::Create();
        const auto manager = scene->AddComponent<SpriteParticleSystemManager>();
        manager->InitManager(std::make_shared<CitySupport>());
        manager->CreateAnimSprites(manager->PrepareSpriteCreatorAndAltas("CityRole", "Folk"), 3);
        client.Frames(2);
        Engine::Destroy(scene);
        client.Frames(2);
        ResourceMgr::Instance()->ImmediatelyUnload();
        references.emplace_back(held("prefabs/character/2danimation/particlesystemnode"),
                                held("frameanimation/city_sprite"));
    }
    EXPECT_GT(references[0].first, 0u) << "the template is kept";
    EXPECT_EQ(references[1], references[0]);
    EXPECT_EQ(references[2], references[0]);
}

}  // namespace
}  // namespace GameFramework
