/*
 * Checks that a weather's effect object, which loads asynchronously, appears, rides and disappears
 * with its weather. The tests publish small bundles to a served store, fill the resource_config
 * table that leads to them, raise the quality to High and only then create the weather system.
 * ChangeWeather starts a read, RunUntilLoaded turns the client until it answers, and the
 * assertions look at the scene. The table and the quality are reached through shared instances, so
 * they outlive one test.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "client/data/tables/MSPConfigManager.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/weather/WeatherKinds.h"
#include "client/render/weather/WeatherSystem.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Value.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework::Werther {
namespace {

using namespace Engine;

constexpr int kRainEffectId = 9296;
constexpr std::string_view kRainFx = "RainFx";

// The rain's effect and "Effects/Other" both need "effects/shared". While a read of the other loads it, the weather's
// read of its effect answers only once it has loaded.
class WeatherEffects : public testing::Test {
protected:
    WeatherEffects() {
        const std::string rain = "assets/resourcesassets/prefabs/effect/ui/rain.prefab";
        AssetWriter stored;
        Value(Value::Record{{"name", std::string(kRainFx)}}).Write(stored);
        content.Text("Effects/Shared.txt", "shared")
            .Text("Effects/Other.txt", "other", {"effects/shared"})
            .Bundle("prefabs/effect/ui/rain", BundleWriter().Add(rain, ObjectTemplate::kKind, stored), {rain},
                    {"effects/shared"})
            .Publish("1.0");
        client.Boot();
        served.emplace(content.Release());
        using Map = Data::RResource_config::Map;
        Data::MSPConfigManager::MspConfigs().resource_config.dic =
            std::make_shared<Map>(Map{{kRainEffectId, {kRainEffectId, 10, "Rain", ""}}});
        PathConverterManager::Instance()->InitData("resource_config");
        DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
        system = WeatherSystem::CreateForGame();
        // Started here so that the shared bundle is already loading when a test asks for rain. The
        // flag is the tests' only sign that this read has answered.
        Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<TextAsset>(nullptr, "Effects/Other",
                                                                           [this](auto&&...) { otherLoaded = true; });
    }
    // The quality belongs to a process-wide instance, so the High set above would carry over into
    // the next test.
    ~WeatherEffects() override { DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None); }

    // Counts by walking the whole scene from its roots, since a stray effect may hang anywhere,
    // not only under the camera. The prefix match also catches a name with something appended.
    static int RainEffects() {
        int count = 0;
        const std::function<void(const Transform&)> walk = [&](const Transform& node) {
            count += node.Owner().Name().starts_with(kRainFx);
            for (const Handle<Transform>& child : node.Children()) walk(*child);
        };
        for (const Handle<SceneObject>& root : Scene::Roots()) walk(root->GetTransform());
        return count;
    }

    // Members go in reverse order: the served resources before the client that ran with them. They
    // are optional because they can be made only after Boot, in the constructor's body.
    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
    Handle<WeatherSystem> system;
    bool otherLoaded = false;
};

TEST_F(WeatherEffects, AnEffectThatArrivesLateFollowsTheCameraAndEndsWithItsWeather) {
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    BaseWeather* const rain = system->CurWeather();
    ASSERT_FALSE(rain->VfxObject()) << "the shared bundle is still loading";
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(rain->VfxObject()); }))
        << "the rain waits for its effect";
    // The handle turns false once its object is destroyed, which the check after the next change
    // relies on.
    const Handle<SceneObject> effect = rain->VfxObject();
    EXPECT_EQ(effect->GetTransform().Parent(), system->follow3DCameraTransform);

    system->ChangeWeather(WeatherType::WT_SUNNY, false);
    EXPECT_FALSE(effect) << "the next weather ends it";
    EXPECT_EQ(RainEffects(), 0);
}

TEST_F(WeatherEffects, AnEffectThatArrivesAfterItsWeatherEndedIsDropped) {
    system->ChangeWeather(WeatherType::WT_RAIN, false);
    // No frame runs between the two changes, so the rain's read is still pending when its weather
    // ends.
    system->ChangeWeather(WeatherType::WT_SUNNY, false);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return otherLoaded; }));
    // The other read's answer doesn't prove that the rain's has come too, so a few more frames let
    // it arrive before the count.
    client.Frames(3);
    EXPECT_EQ(RainEffects(), 0) << "no rain left behind at the world's origin";
}

/// A template of one object, turned about the vertical.
AssetWriter Turned(const std::string& name) {
    AssetWriter stored;
    Value(Value::Record{{"name", name}, {"rotation", Value::List{0.0, 30.0, 0.0}}}).Write(stored);
    return stored;
}

// The snow takes its default effect, which rides level under the camera; the sand keeps the turn that it was made with.
TEST(WeatherEffectObjects, TheSnowsEffectRidesLevelAndTheSandKeepsItsTurn) {
    Testing::TestContent content;
    for (const char* name : {"snow", "sand"}) {
        const std::string path = std::string("assets/resourcesassets/prefabs/effect/ui/") + name + ".prefab";
        content.Bundle(std::string("prefabs/effect/ui/") + name,
                       BundleWriter().Add(path, ObjectTemplate::kKind, Turned(std::string(name) + "Fx")), {path});
    }
    content.Publish("1.0");
    Testing::TestClient client;
    client.Boot();
    const Testing::ServedResources served(content.Release());
    using Map = Data::RResource_config::Map;
    Data::MSPConfigManager::MspConfigs().resource_config.dic =
        std::make_shared<Map>(Map{{9298, {9298, 10, "Snow", ""}}, {9290, {9290, 10, "Sand", ""}}});
    PathConverterManager::Instance()->InitData("resource_config");
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
    const Handle<WeatherSystem> system = WeatherSystem::CreateForGame();
    // A missing child gives the all-zero quaternion, which is no rotation: its dot with anything
    // is 0, so it fails the comparisons below, and it can serve as the sign of "not there yet".
    const auto riding = [&](std::string_view name) {
        const Handle<Transform> found = system->follow3DCameraTransform->Find(name);
        return found ? found->LocalRotation() : Quaternion(0, 0, 0, 0);
    };

    system->ChangeWeather(WeatherType::WT_SNOW, false);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return static_cast<bool>(system->CurWeather()->VfxObject()); }));
    EXPECT_EQ(system->CurWeather()->VfxObject()->Name(), "snowFx");
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot is
    // the cosine of half the angle between them: a leftover turn of 30 degrees would give cos 15°,
    // about 0.966, and fail.
    EXPECT_GT(std::abs(glm::dot(riding("snowFx"), Quaternion(1, 0, 0, 0))), 0.9999f);
    system->ChangeWeather(WeatherType::WT_SANDSTORM, false);
    ASSERT_TRUE(client.RunUntilLoaded([&] { return riding("sandFx") != Quaternion(0, 0, 0, 0); }));
    EXPECT_GT(std::abs(glm::dot(riding("sandFx"), Math::FromEuler(0, 30, 0))), 0.9999f);
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
}

}  // namespace
}  // namespace GameFramework::Werther
