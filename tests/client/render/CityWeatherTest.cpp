#include <limits>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "client/audio/AudioInitSettings.h"
#include "client/audio/AudioManager.h"
#include "client/audio/SoundHost.h"
#include "client/camera/TouchCameraRig.h"
#include "client/camera/TouchInputController.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/tools/Util.h"
#include "client/maincity/MainCityMgr.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/render/weather/FogParameterControl.h"
#include "client/render/weather/RainForCity.h"
#include "client/render/weather/TAWeatherData.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/File.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/LensFlare.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/sound/SoundBank.h"
#include "engine/system/Preferences.h"
#include "engine/system/Settings.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"
#include "tests/support/sound/Tones.h"

namespace GameFramework {
namespace {

using namespace Engine;

class CityWeather : public testing::Test {
protected:
    CityWeather() {
        Preferences::DeleteAll();
        weather->city_rain_rate = 30;
        weather->city_snow_rate = 20;
        weather->city_rain_duration = 5;
        weather->city_snow_duration = 5;
        sunny->dayColor = Color(1, 1, 1);
        sunny->nightColor = Color(0, 0, 0.5f);
        rain->dayColor = Color(0.5f, 0.5f, 0.5f);
        rain->nightColor = Color(0, 0, 0);
        weather->sunnyData = sunny;
        weather->rainData = rain;
        weather->snowData = rain;
    }
    ~CityWeather() override {
        Random::SetSource(nullptr);
        Preferences::DeleteAll();
        Scene::Reset();
    }

    void Roll(int roll) {
        Random::SetSource([roll] { return (roll + 0.5) / 100.0; });
    }

    std::shared_ptr<TAWeatherData> sunny = std::make_shared<TAWeatherData>();
    std::shared_ptr<TAWeatherData> rain = std::make_shared<TAWeatherData>();
    Handle<FogParameterControl> weather = SceneObject::Create("weather")->AddComponent<FogParameterControl>();
};

TEST_F(CityWeather, RollsIncludeTheirBoundsAndAreStored) {
    const struct {
        int rainRate, roll;
        WeatherType wanted;
    } cases[] = {{30, 30, WeatherType::Rain},    {30, 31, WeatherType::Snow}, {30, 50, WeatherType::Snow},
                 {30, 51, WeatherType::Nothing}, {0, 0, WeatherType::Rain},   {0, 1, WeatherType::Snow}};
    weather->city_rain_duration = weather->city_snow_duration = 0;  // nothing stored lasts
    for (const auto& each : cases) {
        weather->city_rain_rate = each.rainRate;
        Roll(each.roll);
        weather->ChangeWeather();
        EXPECT_EQ(weather->wType, each.wanted) << each.rainRate << " " << each.roll;
    }
    EXPECT_EQ(Preferences::GetString(FogParameterControl::kWeatherKey), "Snow");
    EXPECT_EQ(Preferences::GetString(FogParameterControl::kWeatherStartKey), std::to_string(Util::GetTotalHours()));
    EXPECT_TRUE(weather->dayNightTimeEnable);

    // Rates at the ends of the range add up as the numbers they are.
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const struct {
        int rainRate, snowRate;
        WeatherType wanted;
    } wide[] = {{30, most, WeatherType::Snow}, {most, most, WeatherType::Rain}, {least, -1, WeatherType::Nothing}};
    for (const auto& each : wide) {
        weather->city_rain_rate = each.rainRate;
        weather->city_snow_rate = each.snowRate;
        Roll(50);
        weather->ChangeWeather();
        EXPECT_EQ(weather->wType, each.wanted) << each.rainRate << " " << each.snowRate;
    }
}

TEST_F(CityWeather, StoredRainLastsItsHoursAndABrokenHourHasRunOut) {
    const std::int64_t now = Util::GetTotalHours();
    Roll(99);
    Preferences::SetString(FogParameterControl::kWeatherKey, "Rain");
    Preferences::SetString(FogParameterControl::kWeatherStartKey, std::to_string(now - 4));
    weather->ChangeWeather();
    EXPECT_EQ(weather->wType, WeatherType::Rain);
    EXPECT_EQ(Preferences::GetString(FogParameterControl::kWeatherStartKey), std::to_string(now - 4)) << "unwritten";

    Preferences::SetString(FogParameterControl::kWeatherStartKey, std::to_string(now - 5));
    weather->ChangeWeather();
    EXPECT_EQ(weather->wType, WeatherType::Nothing);
    EXPECT_EQ(Preferences::GetString(FogParameterControl::kWeatherKey), "Nothing");

    // A start that is yet to come was written under a clock set ahead and since put right: kept, it would hold the
    // weather for as long as the clock was ahead, years perhaps. It has run out, as have the hours at the edges of the
    // range, which compare without overflow.
    for (const std::int64_t start : {now + 1, now + 2 * 365 * 24, std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min()}) {
        Preferences::SetString(FogParameterControl::kWeatherKey, "Rain");
        Preferences::SetString(FogParameterControl::kWeatherStartKey, std::to_string(start));
        weather->ChangeWeather();
        EXPECT_EQ(weather->wType, WeatherType::Nothing) << start;
        EXPECT_EQ(Preferences::GetString(FogParameterControl::kWeatherStartKey), std::to_string(now)) << start;
    }

    for (const char* broken : {"", "12x", "soon"}) {
        Preferences::SetString(FogParameterControl::kWeatherKey, "Snow");
        Preferences::SetString(FogParameterControl::kWeatherStartKey, broken);
        weather->ChangeWeather();
        EXPECT_EQ(weather->wType, WeatherType::Nothing) << broken;
    }
}

TEST_F(CityWeather, ARollWritesTheWeatherAndItsHourInOneGo) {
    // Written one after the other, a kill between the two would leave the new weather with the old one's hour. Each
    // write of the file makes a new one beside it, to be renamed over it once whole.
    const TemporaryFolder folder;
    Preferences::Open(folder / "prefs");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.Path().c_str(), IN_CREATE), 0);
    Roll(0);
    weather->ChangeWeather();

    int writes = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t size; (size = read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < size; ++writes) {
            at +=
                static_cast<ssize_t>(sizeof(inotify_event) + reinterpret_cast<const inotify_event*>(buffer + at)->len);
        }
    }
    close(watch);
    EXPECT_EQ(writes, 1);
    Preferences::Open(folder / "prefs");
    EXPECT_EQ(Preferences::GetString(FogParameterControl::kWeatherKey), "Rain");
    EXPECT_EQ(Preferences::GetString(FogParameterControl::kWeatherStartKey), std::to_string(Util::GetTotalHours()));
    Preferences::Close();
}

TEST_F(CityWeather, TheLocalHourPicksThePlaceInTheDay) {
    const std::pair<int, float> cases[] = {{6, 0},    {7, 10},   {12, 20},  {17, 20},
                                           {18, 200}, {19, 210}, {23, 220}, {3, 220}};
    for (const auto& [hour, seconds] : cases) EXPECT_EQ(FogParameterControl::DayNightStart(hour), seconds) << hour;
}

TEST_F(CityWeather, DayAndNightHalvesGiveTheStrength) {
    const struct {
        float v, strength;
        bool day;
    } cases[] = {{0.25f, 0.5f, true}, {0.75f, 1, true}, {1.25f, 0.5f, false}, {1.9f, 0, false}};
    for (const auto& each : cases) {
        float strength = -1, euler = -1;
        bool day = !each.day;
        ASSERT_TRUE(weather->DayNightStrength(each.v, strength, day, euler));
        EXPECT_FLOAT_EQ(strength, each.strength) << each.v;
        EXPECT_EQ(day, each.day) << each.v;
    }
    float strength = 0.3f, euler = 0;
    bool day = true;
    for (const float beyond : {2.2f, 2.0f, -0.1f}) {
        EXPECT_FALSE(weather->DayNightStrength(beyond, strength, day, euler)) << beyond;
        EXPECT_EQ(strength, 0.3f);
    }

    // A record whose halves have no rise, or a reversed one, reaches full day and full night at once.
    for (const auto& [dayTime, nightTime] : {std::pair(0.0f, 1.0f), std::pair(-0.5f, 0.5f)}) {
        weather->showDayTime = dayTime;
        weather->showNightTime = nightTime;
        ASSERT_TRUE(weather->DayNightStrength(0.25f, strength, day, euler));
        EXPECT_EQ(strength, 1) << dayTime;
        ASSERT_TRUE(weather->DayNightStrength(1.25f, strength, day, euler));
        EXPECT_EQ(strength, 0) << nightTime;
    }
}

TEST_F(CityWeather, TheBlendMixesDayNightAndTheWeatherRecordOverTheClearOne) {
    weather->changeWeatherByType(WeatherType::Rain, 0.25f);  // half day
    weather->currentWeatherData = rain;
    weather->targetWeatherData = sunny;
    const struct {
        WeatherType type;
        float value;
        Color sky;
    } cases[] = {
        {WeatherType::Rain, 0, Color(0.5f, 0.5f, 0.75f)},       // the clear record alone
        {WeatherType::Rain, 1.5f, Color(0.25f, 0.25f, 0.25f)},  // counts as 1: the rain record alone
        {WeatherType::Rain, 0.5f, Color(0.375f, 0.375f, 0.5f)}, {WeatherType::Snow, 0.5f, Color(0.375f, 0.375f, 0.5f)},
        {WeatherType::Nothing, 0, Color(0.25f, 0.25f, 0.25f)},  // the current record alone
    };
    for (const auto& each : cases) {
        weather->SetFogParams(each.type, each.value);
        const Color sky = Shader::Globals().GetColor("_SkyTint");
        EXPECT_NEAR(sky.r, each.sky.r, 1e-5f) << each.value;
        EXPECT_NEAR(sky.b, each.sky.b, 1e-5f) << each.value;
    }
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_DayNightValue"), 0.5f);

    // A field without a night form is mixed by the weather alone.
    weather->controlWind = true;
    sunny->_TreeMoveFactor = 1;
    rain->_TreeMoveFactor = 3;
    weather->SetFogParams(WeatherType::Rain, 0.25f);
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_TreeMoveFactor"), 1.5f);

    weather->controlWind = false;
    weather->windFactor = 3;
    weather->SetFogParams(WeatherType::Snow, 1);
    EXPECT_EQ(Shader::Globals().GetFloat("_TreeMoveFactor"), 3);

    weather->currentWeatherData = nullptr;
    Shader::Globals().SetFloat("_DayNightValue", 7);
    weather->SetFogParams(WeatherType::Nothing, 0);
    EXPECT_EQ(Shader::Globals().GetFloat("_DayNightValue"), 7) << "nothing without both records";
}

// A week's seconds, as a float, step by a sixteenth of a second: more than a frame.
TEST_F(CityWeather, ADayAndItsStarsLeftRunningForAWeekKeepTheirPace) {
    weather->currentWeatherData = weather->targetWeatherData = sunny;
    weather->dayNightCurve =
        Curve({{0, 0.35f}, {0.3f, 0.9f}, {0.9f, 1.7f}, {1, 1.99f}}, WrapMode::Clamp, WrapMode::Loop);
    weather->dayNightAnimationLength = 600;
    weather->dayNightTimeEnable = true;
    weather->seaskyLight = SceneObject::Create("sun")->AddComponent<Light>();
    constexpr float kWeek = 7 * 86'400, kTurns = 5000 * 360;
    weather->dayNightTimeCount = kWeek + 100;
    weather->m_noiseMatrixRotation = kTurns;
    Time::BeginFrame(1.0 / 60);
    for (int frame = 0; frame < 600; ++frame) weather->SetFogParams(WeatherType::Nothing, 0);
    EXPECT_NEAR(weather->dayNightValue, weather->dayNightCurve.Evaluate(110.0f / 600), 1e-4f);
    EXPECT_LE(weather->dayNightTimeCount, 600);
    EXPECT_NEAR(weather->m_noiseMatrixRotation, sunny->starsScintillation * 10, 0.1f)
        << "degrees turned in 10 s, less the first frame";
    Time::Reset();
}

TEST_F(CityWeather, TheSunLightTurnsWithTheDayAndTheKeywordsFollowTheWeather) {
    const auto sun = SceneObject::Create("sun")->AddComponent<Light>();
    weather->seaskyLight = sun;
    sunny->nightLightRotation = {10, 0, 0};
    sunny->dayLightRotation = {50, 0, 0};
    weather->changeWeatherByType(WeatherType::Nothing, 0.5f);
    Scene::Step(0.1);
    EXPECT_NEAR(sun->GetTransform().EulerAngles().x, 30, 1e-3f) << "halfway through the day half";
    EXPECT_FALSE(Shader::IsKeywordEnabled("_EnableRain"));
    weather->changeWeatherByType(WeatherType::Snow, 1.5f);
    Scene::Step(0.1);
    EXPECT_TRUE(Shader::IsKeywordEnabled("_EnableSnow"));
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_SnowStr"), weather->_TimeLineSnowStr);
    EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_DayNightValue"), 0) << "1.5 ends the night's fall: full night";
    const float sunAngle = sun->GetTransform().EulerAngles().x;
    // A time of day that is no number is refused with the weather it came with; the city stays as it was.
    for (const float time : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        weather->changeWeatherByType(WeatherType::Rain, time);
        Scene::Step(0.1);
        EXPECT_EQ(weather->wType, WeatherType::Snow) << time;
        EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_DayNightValue"), 0) << time;
        EXPECT_EQ(sun->GetTransform().EulerAngles().x, sunAngle) << time;
    }
    Destroy(Handle<SceneObject>(weather->Owner()));
    Scene::Step(0.1);
    EXPECT_FALSE(Shader::IsKeywordEnabled("_EnableSnow"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("WV_CITY_WEATHER"));
}

// The sun's flare shows by day out of the rain, while the sun stands more than a degree and at most 90 degrees high.
TEST_F(CityWeather, TheSunFlareShowsOnlyByDayOutOfTheRainWithTheSunUp) {
    const auto sun = SceneObject::Create("sun");
    weather->seaskyLight = sun->AddComponent<Light>();
    weather->sunFlare = sun->AddComponent<LensFlare>();
    weather->currentWeatherData = rain;
    weather->targetWeatherData = sunny;
    weather->timeLineControl = true;
    const struct {
        float pitch, dayNight;
        WeatherType type;
        bool flare;
    } cases[] = {{45, 0.5f, WeatherType::Nothing, true}, {45, 0.5f, WeatherType::Snow, true},
                 {45, 0.5f, WeatherType::Rain, false},   {45, 1.5f, WeatherType::Nothing, false},
                 {1, 0.5f, WeatherType::Nothing, false}, {1.5f, 0.5f, WeatherType::Nothing, true},
                 {90, 0.5f, WeatherType::Nothing, true}, {-30, 0.5f, WeatherType::Nothing, false}};
    for (const auto& each : cases) {
        rain->dayLightRotation = rain->nightLightRotation = {each.pitch, 0, 0};
        weather->_TimeLinedayNight = each.dayNight;
        weather->SetFogParams(each.type, 1);
        EXPECT_EQ(weather->sunFlare->Enabled(), each.flare) << each.pitch << " " << each.dayNight;
    }
}

// Below High the city hides its sea fog. Hidden under another scene and shown again, the city searches for the fog by
// name, which finds only what shows: it used to lose the fog it had hidden itself, and High never brought it back.
TEST_F(CityWeather, TheSeaFogHiddenBelowHighComesBackAtHighAfterTheCityWasHidden) {
    const Handle<SceneObject> fog = SceneObject::Create("SeaFog", weather->GetTransform());
    weather->SetEnabled(false);
    weather->SetEnabled(true);  // the city shows, and finds its fog
    for (const QualityEnum quality : {QualityEnum::Middle, QualityEnum::High}) {
        DeviceQuality::Instance().SetCurrentQuality(quality);
        weather->Owner().SetActive(false);  // a scene laid over the city, then taken away
        weather->Owner().SetActive(true);
        Scene::Step(0.1);
        EXPECT_EQ(fog->ActiveSelf(), quality == QualityEnum::High) << ToString(quality);
    }
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
}

TEST_F(CityWeather, RainFollowsTheZoomUntilPinned) {
    const Handle<SceneObject> effect = SceneObject::Create("effect");
    const Handle<Transform> moving = SceneObject::Create("rain", effect->GetTransform())->GetTransform();
    const auto placement = effect->AddComponent<RainForCity>();
    placement->Init(WeatherType::Rain);
    EXPECT_TRUE(placement->Enabled());
    EXPECT_EQ(placement->EffectInfo().effectT, moving);
    placement->Freeze({1, 2, 3}, {0, 90, 0});
    Scene::Step(0.1);
    EXPECT_EQ(moving->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_FALSE(placement->IsFree());

    const auto snowless = SceneObject::Create("other")->AddComponent<RainForCity>();
    SceneObject::Create("rain", snowless->GetTransform());
    snowless->Init(WeatherType::Nothing);  // looks for "snow_01", not "rain"
    EXPECT_FALSE(snowless->Enabled());
}

// A timeline forces a weather and pins its effect in one go: the pin must hold on the effect that the weather then
// shows, and leave the template that the effects are made from as it was.
TEST_F(CityWeather, AnEffectPinnedInTheCallThatAsksForItsWeatherStaysPinned) {
    const Handle<SceneObject> eye = SceneObject::Create("eye");
    eye->AddComponent<Camera>();
    eye->SetTag(std::string(Camera::kMainTag));
    for (const WeatherType type : {WeatherType::Rain, WeatherType::Snow}) {
        const char* child = type == WeatherType::Rain ? "rain" : "snow_01";
        const Handle<SceneObject> prototype = SceneObject::CreatePrototype("effect");
        const Handle<Transform> templateChild = SceneObject::Create(child, prototype->GetTransform())->GetTransform();
        prototype->AddComponent<RainForCity>();
        const auto effect = std::make_shared<ObjectTemplate>(*prototype);
        (type == WeatherType::Rain ? weather->rainEffect : weather->snowEffect) = effect;

        weather->changeWeatherByType(WeatherType::Nothing, 0.5f);
        Scene::Step(0.1);
        weather->changeWeatherByType(type, 0.5f);
        const Handle<RainForCity> placement = weather->EffectOnCameraController();
        ASSERT_TRUE(placement) << child;
        placement->Freeze({1, 2, 3}, {0, 90, 0});
        Scene::Step(0.1);
        Scene::Step(0.1);
        const Handle<SceneObject> copy = type == WeatherType::Rain ? weather->rainEffectCopy : weather->snowEffectCopy;
        ASSERT_TRUE(copy) << child;
        const Handle<Transform> moving = copy->GetTransform().Find(child);
        ASSERT_TRUE(moving) << child;
        EXPECT_EQ(moving->LocalPosition(), Vector3(1, 2, 3)) << child << " stays where the timeline pinned it";
        EXPECT_FALSE(copy->GetComponent<RainForCity>()->IsFree()) << child;
        EXPECT_EQ(templateChild->LocalPosition(), Vector3(0)) << child << "'s template is left as it was";
        EXPECT_TRUE(prototype->GetComponent<RainForCity>()->IsFree()) << child;
    }
    // A hidden city makes none: nothing would take it away from the camera, which the scene shown instead draws with.
    weather->Owner().SetActive(false);
    weather->changeWeatherByType(WeatherType::Rain, 0.5f);
    EXPECT_FALSE(weather->EffectOnCameraController());
    EXPECT_FALSE(weather->rainEffectCopy);
}

// A curve or a timeline may give any strength; its particle budget stays a count that a particle system can hold.
TEST_F(CityWeather, AnyStrengthGivesABudgetOfParticlesThatIsACount) {
    const Handle<SceneObject> eye = SceneObject::Create("eye");
    eye->AddComponent<Camera>();
    eye->SetTag(std::string(Camera::kMainTag));
    constexpr float kHuge = 1e30f, kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr int kMost = std::numeric_limits<int>::max();
    const struct {
        float strength;
        int budget;
    } cases[] = {{0.5f, 10}, {kHuge, kMost}, {-kHuge, 0}, {-1, 0}, {kNaN, 0}, {1e9f, kMost}};
    for (const WeatherType type : {WeatherType::Rain, WeatherType::Snow}) {
        const bool rainy = type == WeatherType::Rain;
        const Handle<SceneObject> prototype = SceneObject::CreatePrototype("effect");
        SceneObject::Create(rainy ? "rain" : "snow_01", prototype->GetTransform())->AddComponent<ParticleSystem>();
        (rainy ? weather->rainEffect : weather->snowEffect) = std::make_shared<ObjectTemplate>(*prototype);
        for (const auto& [strength, budget] : cases) {
            (rainy ? weather->_TimeLineRainIntensity : weather->_TimeLineSnowStr) = strength;
            weather->changeWeatherByType(type, 0.5f);
            Scene::Step(0.1);
            const Handle<SceneObject> copy = rainy ? weather->rainEffectCopy : weather->snowEffectCopy;
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->GetComponentInChildren<ParticleSystem>()->maxParticles, budget) << strength;
        }
    }
}

// The snow's two poses lie more than a half turn apart as four-part rotations, so a blend that doesn't take the shorter
// way swings the snowfall round the far side while the player zooms.
TEST_F(CityWeather, TheEffectTurnsTheShortWayBetweenItsPosesAsTheZoomMoves) {
    const Handle<SceneObject> rig = SceneObject::Create("rig");
    rig->AddComponent<Camera>();
    rig->AddComponent<Pannix::TouchInputController>();
    const auto zoom = rig->AddComponent<Pannix::TouchCameraRig>();
    for (const WeatherType type : {WeatherType::Snow, WeatherType::Rain}) {
        const Handle<SceneObject> effect = SceneObject::Create("effect", rig->GetTransform());
        const char* child = type == WeatherType::Rain ? "rain" : "snow_01";
        const Handle<Transform> moving = SceneObject::Create(child, effect->GetTransform())->GetTransform();
        const auto placement = effect->AddComponent<RainForCity>();
        placement->Init(type);
        const WeatherEffectTransformInfo& poses = placement->EffectInfo();
        const float apart = Math::Angle(poses.nearQuaternion, poses.farQuaternion);
        for (const float progress : {0.25f, 0.5f, 0.75f}) {
            zoom->SetZoomProgress(progress);
            placement->OnUpdate();
            const Quaternion at = moving->LocalRotation();
            EXPECT_NEAR(Math::Angle(poses.nearQuaternion, at) + Math::Angle(at, poses.farQuaternion), apart, 0.5f)
                << child << " at " << progress << " lies off the arc between its poses";
        }
    }
}

// Rain and thunder draw as many particles as the device's quality affords: at a strength of one half, the quality's
// own factor. The sky flashes only while the thunder's second system has a bolt alive; clear weather puts it away.
TEST_F(CityWeather, RainAndThunderTakeTheirQualitysBudgetTheSecondBoltLightsAndClearSkiesEndThem) {
    const Handle<SceneObject> eye = SceneObject::Create("eye");
    eye->AddComponent<Camera>();
    eye->SetTag(std::string(Camera::kMainTag));
    const Handle<SceneObject> prototype = SceneObject::CreatePrototype("effect");
    SceneObject::Create("rain", prototype->GetTransform())->AddComponent<ParticleSystem>();
    weather->rainEffect = std::make_shared<ObjectTemplate>(*prototype);
    weather->thunderEffect = SceneObject::Create("thunder");
    const auto glow =
        SceneObject::Create("glow", weather->thunderEffect->GetTransform())->AddComponent<ParticleSystem>();
    const auto bolt =
        SceneObject::Create("bolt", weather->thunderEffect->GetTransform())->AddComponent<ParticleSystem>();
    weather->_TimeLineRainIntensity = 0.5f;
    weather->changeWeatherByType(WeatherType::Rain, 0.5f);
    const struct {
        QualityEnum quality;
        int rain, thunder;
    } cases[] = {{QualityEnum::Low, 10, 3},
                 {QualityEnum::Middle, 100, 5},
                 {QualityEnum::High, 300, 10},
                 {QualityEnum::Perfect, 500, 20}};
    for (const auto& each : cases) {
        DeviceQuality::Instance().SetCurrentQuality(each.quality);
        Scene::Step(0.1);
        ASSERT_TRUE(weather->rainEffectCopy);
        EXPECT_EQ(weather->rainEffectCopy->GetComponentInChildren<ParticleSystem>()->maxParticles, each.rain)
            << ToString(each.quality);
        EXPECT_EQ(glow->maxParticles, each.thunder) << ToString(each.quality);
        EXPECT_EQ(bolt->maxParticles, each.thunder) << ToString(each.quality);
    }
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);

    const Particle alive;
    glow->SetParticles({&alive, 1});
    Scene::Step(0.1);
    EXPECT_EQ(Shader::Globals().GetFloat("_LightningBool"), 0) << "the glow alone";
    bolt->SetParticles({&alive, 1});
    Scene::Step(0.1);
    EXPECT_EQ(Shader::Globals().GetFloat("_LightningBool"), 1) << "a bolt";
    weather->changeWeatherByType(WeatherType::Nothing, 0.5f);
    Scene::Step(0.1);
    EXPECT_FALSE(weather->thunderEffect->ActiveSelf()) << "the storm is over";
}

// Snow weighs its record by twice its strength, rain by the wetness of the ground, not by how hard it falls.
TEST_F(CityWeather, EachWeatherWeighsItsRecordByItsOwnMeasure) {
    const struct {
        WeatherType type;
        float snowStrength;
        Vector4 rainValues;
    } cases[] = {{WeatherType::Snow, 0.25f, {}}, {WeatherType::Rain, 0, {1, 0.5f, 0, 0}}};
    for (const auto& each : cases) {
        weather->_TimeLineSnowStr = each.snowStrength;
        // A timeline's rain, which falls as hard as these say also where the city has no ripple map.
        weather->_TimeLineRainIntensity = each.rainValues.x;
        weather->_TimeLineWetLevel = each.rainValues.y;
        weather->changeWeatherByType(each.type, 0.25f);
        Scene::Step(0.1);
        const Color sky = Shader::Globals().GetColor("_SkyTint");
        EXPECT_NEAR(sky.r, 0.375f, 1e-5f) << static_cast<int>(each.type) << ": halfway from the clear record";
        EXPECT_NEAR(sky.b, 0.5f, 1e-5f) << static_cast<int>(each.type);
    }
}

// The disc in the sky is the sun's by day and the moon's by night. A day that is not running stands at the middle of
// its curve.
TEST_F(CityWeather, TheSkyShowsTheSunByDayTheMoonByNightAndAStoppedDayItsMiddle) {
    weather->seaskyLight = SceneObject::Create("sun")->AddComponent<Light>();
    weather->currentWeatherData = weather->targetWeatherData = sunny;
    weather->timeLineControl = true;
    const struct {
        float dayNight;
        Vector4 size;
        float intensity;
    } cases[] = {{0.5f, {1, 1, 0, 0}, 0.63f}, {1.5f, {12, 7, 0, 0}, 0.29f}};
    for (const auto& each : cases) {
        weather->_TimeLinedayNight = each.dayNight;
        weather->SetFogParams(WeatherType::Nothing, 0);
        EXPECT_EQ(Shader::Globals().GetVector("_SMSize"), each.size) << each.dayNight;
        EXPECT_FLOAT_EQ(Shader::Globals().GetFloat("_SMDiskIntensity"), each.intensity) << each.dayNight;
    }

    weather->timeLineControl = false;
    weather->dayNightTimeEnable = false;
    weather->dayNightTimeCount = 42;
    weather->dayNightCurve = Curve::Linear(0, 0, 1, 1.5f);
    weather->SetFogParams(WeatherType::Nothing, 0);
    EXPECT_FLOAT_EQ(weather->dayNightValue, 0.75f);
    EXPECT_EQ(weather->dayNightTimeCount, 0.5f);
}

// The scripts reach the weather through the city, which marks it as theirs before handing the time of day on: a time
// that is no number must leave the city's day running, at every quality, as the weather's own refusal says.
TEST(CityWeatherInTheGame, AScriptsTimeOfDayThatIsNoNumberLeavesTheDayRunning) {
    Testing::TestClient client;
    client.EnterGame();
    const Handle<SceneManager> scenes = SceneManager::Instance();
    scenes->SwitchScene(SceneType::MainCity);
    ASSERT_TRUE(client.RunUntil([&] { return MainCityMgr::IsCurrentScene() && !scenes->curScene->isLoading; }));
    const Handle<Transform> base = MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode");
    ASSERT_TRUE(base);
    const auto weather = SceneObject::Create("weather", base)->AddComponent<FogParameterControl>();
    for (const QualityEnum quality : {QualityEnum::High, QualityEnum::Middle}) {
        DeviceQuality::Instance().SetCurrentQuality(quality);
        const Testing::LogCapture log;
        client.Lua().DoString("GameFramework.Tool.LuaHelper.ChangeCityWeather(2, 0 / 0)");
        client.Frames(2);
        EXPECT_FALSE(weather->timeLineControl) << ToString(quality) << ": the day keeps its own course";
        EXPECT_EQ(weather->wType, WeatherType::Nothing) << ToString(quality);
        EXPECT_TRUE(log.Errors().empty()) << ToString(quality) << ": nor is a snowfall read for it below High";
    }
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
}

// The city outlives a login. A weather and time of day that a timeline of one game forced are that game's: the next
// game's city runs its own day again, as a city entered for the first time does.
TEST(CityWeatherInTheGame, ATimelinesWeatherEndsWithItsGame) {
    Testing::TestClient client;
    client.EnterGame();
    const Handle<SceneManager> scenes = SceneManager::Instance();
    const auto enterCity = [&] {
        scenes->SwitchScene(SceneType::MainCity);
        return client.RunUntil([&] { return MainCityMgr::IsCurrentScene() && !scenes->curScene->isLoading; });
    };
    ASSERT_TRUE(enterCity());
    const Handle<Transform> base = MainCityMgr::Instance()->cityRoot->GetTransform().Find("baseNode");
    ASSERT_TRUE(base);
    const auto weather = SceneObject::Create("weather", base)->AddComponent<FogParameterControl>();
    weather->sunnyData = weather->snowData = std::make_shared<TAWeatherData>();
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::High);
    client.Lua().DoString("GameFramework.Tool.LuaHelper.ChangeCityWeather(2, 0.3)");
    client.Frames(2);
    ASSERT_TRUE(weather->timeLineControl);
    ASSERT_EQ(weather->wType, WeatherType::Snow);

    client.Lua().DoString("GameFramework.Tool.LuaHelper.ReturnLogin()");
    client.Frames(10);
    client.EnterGame();
    ASSERT_TRUE(enterCity());
    client.Frames(2);
    ASSERT_TRUE(weather);
    EXPECT_FALSE(weather->timeLineControl) << "the day runs on its own course again";
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);
}

// A sound package that lacks the weather's state refuses it. The city asks for the state in every frame, and posted
// its weather's events and wrote the refusal to the log 30 times a second for as long as it showed. It tells once what
// is missing, and takes the state, with its events, as soon as a bank that has it is loaded.
TEST(CityWeatherInTheGame, AStateThatTheBanksLackIsToldOnceAndTakenOnceABankHasIt) {
    Settings::Set("sound.output", "capture");
    Log::SetEnabled(true);
    const Testing::LogCapture log;
    Testing::TestClient client;
    const auto ship = [&](const std::string& name, const SoundBank& bank) {
        File::Write(client.Package() / "assets/Patches" / (name + ".bnk"), bank.Write());
    };
    SoundBank weather;
    weather.groups = {{"City_Weather", false, {"Normal", "Rain", "Snow"}}};
    Testing::AddTone(weather, "Ambience_City_Weather_Play", 440, 1, true);
    weather.events.push_back(
        {"Ambience_City_Weather_Stop", {{SoundBank::Action::Kind::Stop, "Ambience_City_Weather_Play"}}});
    for (const char* name : {"Init", "Setting", "Login"}) ship(name, SoundBank());
    ship("Weather", weather);
    Melvane::AudioInitSettings::Instance()->Initialize();
    const auto city = SceneObject::Create("weather")->AddComponent<FogParameterControl>();
    city->sunnyData = std::make_shared<TAWeatherData>();

    client.Frames(30);
    EXPECT_EQ(log.Count("City_Weather / Normal"), 1) << "the refusal, once";
    EXPECT_EQ(log.Count("Ambience_City_Weather_Stop"), 1) << "nor are the events posted again";
    EXPECT_EQ(log.Count("Ambience_City_Weather_Play"), 1);
    EXPECT_EQ(Melvane::AudioManager::GetState("City_Weather"), "");

    Melvane::AudioManager::LoadBank("Weather");
    client.Frames(30);
    EXPECT_EQ(Melvane::AudioManager::GetState("City_Weather"), "Normal");
    EXPECT_EQ(Melvane::Sound().PlayingCount("Ambience_City_Weather_Play"), 1) << "the weather's sound, once";
    EXPECT_EQ(log.Errors().size(), 3u) << "and nothing more to tell";
}

// A change of weather stops the ambience of the weather that it leaves before the state changes: the stop's own sound
// is the leaving weather's. The ambience hears the time of day itself, not the light that it gives, and snow twice its
// strength.
TEST(CityWeatherInTheGame, TheAmbienceStopsInTheWeatherItLeavesAndHearsTheTimeOfDay) {
    Settings::Set("sound.output", "capture");
    Testing::TestClient client;
    constexpr int kLeaving = 500, kArriving = 700, kAmbience = 440, kSnowfall = 900;
    SoundBank weather;
    weather.groups = {{"City_Weather", false, {"Normal", "Rain", "Snow"}}};
    weather.parameters = {{"Day_Night", 0}, {"Snow_Intensity", 0}};
    Testing::AddTone(weather, "Ambience_City_Weather_Play", kAmbience, 1, true).controls = {
        {"Day_Night", {}, {{0, 0}, {2, 1}}}};
    Testing::AddTone(weather, "Snowfall", kSnowfall, 1, true).controls = {{"Snow_Intensity", {}, {{0, 0}, {2, 1}}}};
    SoundBank::Sound& stop = Testing::AddTone(weather, "Ambience_City_Weather_Stop", kLeaving, 1, false);
    stop.variants.insert(stop.variants.begin(),
                         {{{"City_Weather", "Rain"}}, {static_cast<uint32_t>(weather.clips.size())}});
    weather.clips.emplace_back().file = Testing::ToneFile(kArriving, 1);
    for (const char* name : {"Init", "Setting", "Login"}) {
        File::Write(client.Package() / "assets/Patches" / (std::string(name) + ".bnk"), SoundBank().Write());
    }
    File::Write(client.Package() / "assets/Patches/Weather.bnk", weather.Write());
    Melvane::AudioInitSettings::Instance()->Initialize();
    Melvane::AudioManager::LoadBank("Weather");
    const auto city = SceneObject::Create("weather")->AddComponent<FogParameterControl>();
    city->sunnyData = city->rainData = city->snowData = std::make_shared<TAWeatherData>();
    client.Frames(2);
    ASSERT_EQ(Melvane::AudioManager::GetState("City_Weather"), "Normal");
    Melvane::Sound().StopAll();

    city->changeWeatherByType(WeatherType::Rain, 1.5f);  // full night
    const Testing::Recording heard = Testing::Record(0.3, [&](float) { client.Frames(1); });
    EXPECT_EQ(Melvane::AudioManager::GetState("City_Weather"), "Rain");
    EXPECT_TRUE(heard.Has(kLeaving) && !heard.Has(kArriving)) << "stopped in the clear weather";
    EXPECT_NEAR(heard.Level(kAmbience), 0.75f, 0.08f);

    // Snow sounds as hard as twice its strength.
    city->_TimeLineSnowStr = 0.5f;
    city->changeWeatherByType(WeatherType::Snow, 1.5f);
    Melvane::AudioManager::PlaySound("Snowfall");
    EXPECT_NEAR(Testing::Record(0.3, [&](float) { client.Frames(1); }).Level(kSnowfall), 0.5f, 0.06f);
}

using WetGround = Testing::DrawingTest;

// Wet ground glints where the rings of the ripple map tilt it. A map that could not be made (no ripple texture, or a
// ripple shader that the driver refuses) left one that read as tilted everywhere: the whole city shone.
TEST_F(WetGround, GroundWithoutARippleMapIsWetButDoesNotShine) {
    const auto upward = Mesh::Quad()->Clone();
    for (Vector3& normal : upward->Edit().normals) normal = {0, 1, 0};
    Add(upward, Paint(Testing::kWhite * 0.5f, "Scenery/Instanced"));
    const auto light = SceneObject::Create("Sun")->AddComponent<Light>();
    light->GetTransform().SetForward({0, -1, 0});
    PropertyBlock& globals = Shader::Globals();
    globals.SetFloat("_DayNightValue", 1);
    globals.SetVector("_RainAnimateValues", {1, 1, 0, 0});
    Shader::EnableKeyword("WV_CITY_WEATHER");
    Shader::EnableKeyword("_EnableRain");
    const auto flat = ImageTexture::Solid({0.5f, 0.5f, 1, 1});
    globals.SetTexture("_RippleNormal", flat);
    Frame();
    const Color wet = At(0, 0);

    globals.SetTexture("_RippleNormal", nullptr);
    Frame();
    EXPECT_TRUE(Testing::Looks(At(0, 0), wet, 0.01f)) << "no map: no rings";

    const auto weather = SceneObject::Create("weather")->AddComponent<FogParameterControl>();
    weather->rainIntensity = weather->wetLevel = Curve::Linear(0, 1, 1, 1);  // as wet as above
    weather->_RippleTexture = Texture::White();
    weather->rippleMat = Material::Create(Testing::Unsupported());
    weather->GenerateRainMap();
    Frame();
    EXPECT_TRUE(Testing::Looks(At(0, 0), wet, 0.01f)) << "a map that its shader could not draw";
    Shader::DisableKeyword("WV_CITY_WEATHER");
    Shader::DisableKeyword("_EnableRain");
}

// A device whose driver refuses the ripple shader, or a city that has no ripple texture, has no rings on its wet
// ground, but it still rains: the rain's strength, its wet level and the budget of its drops come from the curves all
// the same.
TEST_F(WetGround, RainWithoutARippleMapStillFalls) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "a ripple shader that the driver refuses" : "no ripple texture");
        const auto weather = SceneObject::Create("weather")->AddComponent<FogParameterControl>();
        weather->sunnyData = weather->rainData = std::make_shared<TAWeatherData>();
        weather->rainIntensity = Curve::Linear(0, 0.75f, 1, 0.75f);
        weather->wetLevel = Curve::Linear(0, 0.5f, 1, 0.5f);
        if (refused) {
            weather->_RippleTexture = Texture::White();
            weather->rippleMat = Material::Create(Testing::Unsupported());
        } else {
            weather->rippleMat = Material::Create("Engine/Unlit");
        }
        const Handle<SceneObject> drops = SceneObject::Create("drops");
        const auto particles = drops->AddComponent<ParticleSystem>();
        weather->rainEffectCopy = drops;
        Shader::Globals().SetTexture("_RippleNormal", nullptr);
        weather->SetWeatherRain();
        EXPECT_FLOAT_EQ(weather->_RainAnimateValues.x, 0.75f);
        EXPECT_FLOAT_EQ(weather->_RainAnimateValues.y, 0.5f);
        EXPECT_EQ(Shader::Globals().GetVector("_RainAnimateValues"), weather->_RainAnimateValues);
        EXPECT_EQ(particles->maxParticles, 15) << "0.75 x 10 x 2, with no quality chosen";
        EXPECT_FALSE(Shader::Globals().GetTexture("_RippleNormal")) << "no map that could not be drawn";
        Destroy(Handle<SceneObject>(weather->Owner()));
    }
    Shader::DisableKeyword("_EnableRain");
}

// The ripple map's shader is the shader registry's, as every effect's is: the copy that the package's shader bundle
// gave it, not whichever copy of that name some other bundle made since.
TEST_F(WetGround, TheRippleMapDrawsWithTheShaderThatTheRegistryHolds) {
    const std::string text =
        "#pragma shader \"Weather/GenerateRippleNormal\"\n#pragma pass\n#include \"engine/Fullscreen.glsl\"\n"
        "#ifdef FRAGMENT\nvoid main() { o_Color = vec4(0.5, 0.5, 1.0, 1.0); }\n#endif\n";
    const auto packaged = Shader::Create(text);
    Hzn::Framework::Managers::ShaderMgr::BuildCache({packaged});
    const auto later = Shader::Create(text);

    const auto weather = SceneObject::Create("weather")->AddComponent<FogParameterControl>();
    weather->_RippleTexture = Texture::White();
    weather->GenerateRainMap();
    ASSERT_TRUE(weather->rippleMat);
    EXPECT_EQ(weather->rippleMat->GetShader(), packaged);
}

// Seconds of rain or snow drive their curves, which a studio may make repeat: a float of a week's seconds takes no
// frame's time at all, and the rain and snow would have stood still.
TEST_F(WetGround, RainAndSnowLeftRunningForAWeekFollowTheirRepeatingCurves) {
    const auto weather = SceneObject::Create("weather")->AddComponent<FogParameterControl>();
    weather->sunnyData = weather->rainData = weather->snowData = std::make_shared<TAWeatherData>();
    weather->_RippleTexture = Texture::White();
    Curve sawtooth = Curve::Linear(0, 0, 1, 1);
    sawtooth.SetWrapAfter(WrapMode::Loop);
    weather->rainIntensity = weather->snowStrCurve = sawtooth;
    weather->rainAnimationLength = weather->snowAnimationLength = 100;
    // Ten seconds into the 6049th turn of each curve; then two seconds more.
    constexpr double kWeekAndTen = 7 * 86'400 + 10;
    Time::BeginFrame(1.0 / 60);
    weather->rainTimeCount = kWeekAndTen;
    for (int frame = 0; frame < 120; ++frame) weather->SetWeatherRain();
    EXPECT_NEAR(weather->_RainAnimateValues.x, 0.12f, 1e-3f);
    weather->snowTimeCount = kWeekAndTen;
    for (int frame = 0; frame < 120; ++frame) weather->SetWeatherSnow();
    EXPECT_NEAR(weather->_SnowStr, 0.12f, 1e-3f);
    Time::Reset();
}

}  // namespace
}  // namespace GameFramework
