/*
 * Checks what the lighting components write into state that outlives them: the current Lighting,
 * the shader globals, and the lightmap slots and materials of renderers. A test builds its
 * objects, lets the component act through a scene step, an activation or a direct call, and then
 * reads that state back. The fixture clears the scene and the lighting after each test. Shader
 * globals are not cleared by name, so a test reads only those that its own calls have just
 * published.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/InstancingData.h"
#include "client/render/posteffects/CameraFilterBase.h"
#include "client/render/shadows/ConmmanderLightController.h"
#include "client/render/shadows/CopyTreeShadow.h"
#include "client/render/shadows/EnvironmentLight.h"
#include "client/render/shadows/FourPointLightsControl.h"
#include "client/render/shadows/LightingSettings.h"
#include "client/render/shadows/LightmapInfo.h"
#include "client/render/shadows/MeshRenderBaked.h"
#include "client/render/shadows/RzShadowCaster.h"
#include "client/render/shadows/ShadowProjectorHelper.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/common/GameClock.h"

namespace GameFramework {
namespace {

using namespace Engine;

class LightingRecordsTest : public testing::Test {
protected:
    // Neither the device quality nor the game clock is named here, so a test that changes one of
    // them puts it back itself, as the quality and the week-long tests do at their ends.
    ~LightingRecordsTest() override {
        Scene::Reset();
        Lighting::Current() = {};
    }
    // Runs one frame of 1/30 s. The tests rely on a component added before the call having done
    // its work by the time it returns.
    static void Step() { Scene::Step(1.0 / 30); }
    /// A spot light of the given cone that reaches 5 units.
    static Handle<Light> SpotLight(float angle) {
        const auto light = SceneObject::Create("light")->AddComponent<Light>();
        light->SetType(LightType::Spot);
        light->SetSpotAngle(angle);
        // The attenuation tests depend on this range: 5 * 5 = 25 is the last place of
        // _WLightAtten, and 25 / 25 = 1 the third.
        light->SetRange(5);
        return light;
    }
};

TEST_F(LightingRecordsTest, LightmapSlotsAreFoundOrAppendedOnce) {
    Lighting& lighting = Lighting::Current();
    const auto colour = ImageTexture::Solid(Color::White()), direction = ImageTexture::Solid(Color::Black());
    // Slot 0 holds another white texture. That the lights below land in slot 1 shows that slots
    // are matched by the texture object and not by how it looks.
    lighting.lightmaps = {ImageTexture::Solid(Color::White())};
    const auto place = [&](std::shared_ptr<Texture> ownColour, std::shared_ptr<Texture> ownDirection) {
        const auto object = SceneObject::Create("lit");
        // The object stays inactive until its record is filled in, because activation is what
        // applies the record. No step runs in this test, so fields set after activation would come
        // too late.
        object->SetActive(false);
        const auto renderer = object->AddComponent<MeshRenderer>();
        const auto info = object->AddComponent<LightmapInfo>();
        info->m_LightmapColor = std::move(ownColour);
        info->m_LightmapDir = std::move(ownDirection);
        info->m_LightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0};
        object->SetActive(true);
        return renderer;
    };
    const auto first = place(colour, direction);
    const auto second = place(colour, direction);
    // Slot 0 was taken, so the first object's pair is appended as slot 1 and the list grows to
    // two.
    EXPECT_EQ(first->LightmapIndex(), 1);
    EXPECT_EQ(second->LightmapIndex(), 1) << "the second finds the first's slot";
    EXPECT_EQ(lighting.lightmaps.size(), 2u);
    EXPECT_EQ(second->LightmapScaleOffset(), Vector4(0.5f, 0.5f, 0.25f, 0));
    // With the direction unset only the colour decides, and that is found in slot 1.
    const auto colourOnly = place(colour, nullptr);
    EXPECT_EQ(colourOnly->LightmapIndex(), 1) << "a texture left unset matches any";
}

TEST_F(LightingRecordsTest, BakedRecordsSkipWhatIsMissing) {
    const auto object = SceneObject::Create("baked");
    object->SetActive(false);
    const auto renderer = SceneObject::Create("mesh")->AddComponent<MeshRenderer>();
    const auto baked = object->AddComponent<MeshRenderBaked>();
    // The missing renderer comes first on purpose: if the loop stopped there instead of skipping
    // it, the second record would never reach its renderer, which sits on another object.
    baked->meshRenderLitMapInfos = {{nullptr, 3, Vector4(1)}, {renderer, 2, {1, 1, 0.5f, 0}}};
    object->SetActive(true);
    Step();
    EXPECT_EQ(renderer->LightmapIndex(), 2);
    EXPECT_EQ(renderer->LightmapScaleOffset(), Vector4(1, 1, 0.5f, 0));
}

// A template of a baked skinned object carries what its bake used, and a copy keeps it.
TEST_F(LightingRecordsTest, ABakedSkinnedObjectKeepsItsBakeTimeData) {
    const auto prototype = SceneObject::CreatePrototype("skinned");
    const auto baked = prototype->AddComponent<SkinedMeshRendererBaked>();
    baked->mesh = Mesh::Quad();
    baked->mtl = Material::Create("Engine/Unlit");
    const auto copy = prototype->Instantiate()->GetComponent<SkinedMeshRendererBaked>();
    // Stops the test here if the copy lacks the component, since the lines below go through the
    // handle.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->mesh, baked->mesh);
    EXPECT_EQ(copy->mtl, baked->mtl);
}

// A scene's template gives these components what their content carries, under the names that the content uses; a name
// that the component does not know fails the whole template.
TEST_F(LightingRecordsTest, TemplatesMayGiveEveryFieldThatTheContentCarries) {
    const auto object = SceneObject::Create("authored");
    const auto baked = object->AddComponent<SkinedMeshRendererBaked>();
    const auto lights = object->AddComponent<ImageEffects::ConmmanderLightController>();
    const auto gaussian = object->AddComponent<GaussianFilter>();
    const auto tiltShift = object->AddComponent<TiltShift>();
    // Each component is paired with the exact spellings its content uses, odd ones included.
    // Renaming a field in the component without keeping the old name for templates makes the
    // lookup below fail.
    const std::vector<std::pair<Component*, std::vector<std::string>>> cases{
        {baked.Get(), {"scaleOffset", "lightmapIndex", "smr", "bones", "mesh", "mtl", "meshFilter", "meshRender"}},
        {lights.Get(),
         {"Main_Light", "Main_Light_Transform", "Second_Light", "Second_Light_Transform", "_lightingAmbient"}},
        {gaussian.Get(), {"layerWithoutBlur", "nIterations", "lod"}},
        {tiltShift.Get(), {"layerWithoutBlur", "OffsetPos", "BlurFactor", "Area", "Samples"}},
    };
    for (const auto& [component, names] : cases) {
        const Fields fields = Fields::Of(*component);
        for (const std::string& name : names) EXPECT_TRUE(fields.Find(name)) << name;
    }
    // Finding a name does not prove that a value gets through, so one field is also assigned from
    // a record, the form a template supplies, and read back through the filter's accessor.
    Fields::Of(*gaussian).Assign(Value::Record{{"layerWithoutBlur", Value(9)}});
    EXPECT_EQ(gaussian->layerWithoutBlur(), 9) << "a layer's index, as the filter reads it";
}

TEST_F(LightingRecordsTest, FogOffLeavesTheOtherFogSettings) {
    Lighting::Current().fogColor = Color(0.1f, 0.2f, 0.3f, 1);
    Lighting::Current().fogEnd = 77;
    const auto settings = SceneObject::Create("lighting")->AddComponent<LightingSettings>();
    // The fog switch is left at its default, which is off. The ambient colour must still be taken
    // over, while the end distance of 5 must not replace the 77 set above.
    settings->m_LightingInfo = MyLightingInfo{.ambientColor = Color(0.3f, 0.3f, 0.3f, 1), .fogEndDistance = 5};
    Step();
    EXPECT_FALSE(Lighting::Current().fog);
    EXPECT_EQ(Lighting::Current().ambient, Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(Lighting::Current().fogEnd, 77);
    EXPECT_EQ(Lighting::Current().fogColor, Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(LightingRecordsTest, TheProjectorWeakensAsItRises) {
    const auto object = SceneObject::Create("projector");
    object->AddComponent<Projector>()->SetMaterial(Material::Create("Engine/Projector"));
    const auto helper = object->AddComponent<ShadowProjectorHelper>();
    // The expected values follow 8 / (height - 2), held between 1 and 8. Height 4 gives 8 / 2 = 4,
    // height 3 gives 8 / 1 = 8, and height 10 gives 8 / 8 = 1. Heights 30 and -5 lie beyond the
    // band and show the two limits.
    for (const auto& [height, factor] :
         {std::pair{2.0f, 8.0f}, {10.0f, 1.0f}, {4.0f, 4.0f}, {30.0f, 1.0f}, {-5.0f, 8.0f}, {3.0f, 8.0f}}) {
        object->GetTransform().SetPosition({0, height, 0});
        Step();
        // Despite its name, m_curHeight holds the computed factor and not the height; the same
        // number must reach the projector's material.
        EXPECT_FLOAT_EQ(helper->m_curHeight, factor) << height;
        EXPECT_FLOAT_EQ(object->GetComponent<Projector>()->GetMaterial()->GetFloat("_ShadowWeakFactor"), factor);
    }

    // Heights set the wrong way round, or equal, leave no band: whole above the lowest, weakest at or below it.
    for (const float highest : {1.0f, 2.0f}) {
        const auto reversed = SceneObject::Create("reversed");
        reversed->AddComponent<Projector>()->SetMaterial(Material::Create("Engine/Projector"));
        const auto odd = reversed->AddComponent<ShadowProjectorHelper>();
        // The lowest height keeps its default of 2, so a highest of 1 is the reversed case and 2
        // the equal one.
        odd->m_maxHeight = highest;
        for (const auto& [height, factor] : {std::pair{5.0f, 1.0f}, {1.0f, 8.0f}}) {
            reversed->GetTransform().SetPosition({0, height, 0});
            Step();
            EXPECT_FLOAT_EQ(odd->m_curHeight, factor) << highest << " " << height;
        }
    }

    // Exactly at the lowest height it is weakest, however narrow the band.
    const auto narrow = SceneObject::Create("narrow");
    narrow->AddComponent<Projector>()->SetMaterial(Material::Create("Engine/Projector"));
    const auto thin = narrow->AddComponent<ShadowProjectorHelper>();
    // The band runs only from 2 to 2.5 and the object sits right on its lower edge, where the
    // distance above the lowest height is 0. The result must be the limit of 8, not the outcome of
    // a division by 0.
    thin->m_maxHeight = 2.5f;
    narrow->GetTransform().SetPosition({0, 2, 0});
    Step();
    EXPECT_FLOAT_EQ(thin->m_curHeight, 8);
}

TEST_F(LightingRecordsTest, EngineShadowsFollowTheQuality) {
    constexpr int kLow = RzShadowCaster::kLowResolution, kHigh = RzShadowCaster::kHighResolution;
    for (const auto& [quality, shadows, resolution] : {std::tuple{QualityEnum::None, ShadowQuality::HardOnly, kLow},
                                                       {QualityEnum::Low, ShadowQuality::HardOnly, kLow},
                                                       {QualityEnum::Middle, ShadowQuality::HardOnly, kLow},
                                                       {QualityEnum::High, ShadowQuality::All, kHigh},
                                                       {QualityEnum::Perfect, ShadowQuality::All, kHigh}}) {
        // Clears what the round before set. High and Perfect expect the same values, so without
        // this the second would pass even if the call did nothing.
        Lighting::Current() = {};
        DeviceQuality::Instance().SetCurrentQuality(quality);
        // Takes no argument and reads the level from DeviceQuality, so the level has to be set
        // before this call.
        RzShadowCaster::ChangeShadowQuality();
        EXPECT_EQ(Lighting::Current().shadows, shadows) << static_cast<int>(quality);
        EXPECT_EQ(Lighting::Current().shadowResolution, resolution) << static_cast<int>(quality);
        EXPECT_EQ(Lighting::Current().shadowDistance, 10);
    }
    // The level lives in a singleton that outlasts the test, so it is put back for those that
    // follow.
    DeviceQuality::Instance().SetCurrentQuality(QualityEnum::None);

    // The caster keeps its light's shadows soft, whatever set them since.
    const auto sun = SceneObject::Create("sun");
    const auto light = sun->AddComponent<Light>();
    light->SetShadows(LightShadows::Hard);
    // The source is the object that carries the light, not the light itself; the caster has to
    // find the component on it.
    SceneObject::Create("caster")->AddComponent<RzShadowCaster>()->m_LightSource = sun;
    Step();
    EXPECT_EQ(light->Shadows(), LightShadows::Soft);
}

// The tool copies every shown object below it but those named as it is, and a second copy replaces the first; the
// copies then take the tool's turn, offsets, colour and material.
TEST_F(LightingRecordsTest, ShadowCopiesLeaveOutTheToolsNameAndReplaceTheLastOnes) {
    const auto tool = SceneObject::Create("trees");
    // The quarter turn makes world and local rotation differ, so the check on the copy's rotation
    // can tell which of the two the tool sets.
    tool->GetTransform().SetLocalPose({1, 0, 0}, Math::FromEuler(0, 90, 0), Vector3(1));
    const auto oak = SceneObject::Create("oak", tool->GetTransform());
    oak->GetTransform().SetLocalPosition({2, 0, 0});
    oak->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Engine/Unlit"));
    oak->AddComponent<InstancingData>();
    // Two children that must be left out: one shares the tool's name, the other is hidden.
    SceneObject::Create("trees", tool->GetTransform());
    SceneObject::Create("pine", tool->GetTransform())->SetActive(false);
    const auto copier = tool->AddComponent<CopyTreeShadow>();
    copier->CopyTree();
    ASSERT_EQ(copier->treeShodowObjects.size(), 1u) << "the oak alone";
    const Handle<SceneObject> first = copier->treeShodowObjects[0];
    EXPECT_EQ(first->GetTransform().Parent().Get(), &tool->GetTransform());
    // The first copy is itself a shown child of the tool. Unless it is removed before the children
    // are gathered, it would be copied along with the oak and the count would be 2.
    copier->CopyTree();
    EXPECT_FALSE(first) << "the first copy is gone";
    ASSERT_EQ(copier->treeShodowObjects.size(), 1u);

    copier->eulerAngle = {30, 0, 0};
    copier->positionOffest = {0, 0.1f, 0};
    copier->scaleOffest = {0.5f, 0, 0};
    copier->showColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    copier->shadowMaterial = Material::Create("Engine/Projector");
    copier->CopyTreeData();
    // Fetched again from the list, because the handle taken earlier refers to a copy that has been
    // destroyed.
    const Handle<SceneObject> copy = copier->treeShodowObjects[0];
    const Transform& placed = copy->GetTransform();
    EXPECT_TRUE(Math::Approximately(placed.Rotation(), Math::FromEuler(30, 0, 0))) << "turned in the world";
    const Vector3 offset = placed.Position() - oak->GetTransform().Position();
    EXPECT_NEAR(glm::length(offset - Vector3(0, 0.1f, 0)), 0, 1e-5f);
    // The scale offset is added, not multiplied: 1 + 0.5 = 1.5 on x, and 1 + 0 = 1 on the other
    // axes.
    EXPECT_EQ(placed.LocalScale(), Vector3(1.5f, 1, 1));
    EXPECT_EQ(copy->GetComponent<InstancingData>()->color, copier->showColor);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->SharedMaterial(), copier->shadowMaterial);

    copier->DestroyTreeData();
    EXPECT_TRUE(copier->treeShodowObjects.empty());
    EXPECT_FALSE(copy);
}

TEST_F(LightingRecordsTest, TheMainLightReachesTheGlobals) {
    const EnvironmentLight environment;
    const auto light = SpotLight(0);
    // With an angle of 0 both cosines are 1, so the falloff's divisor, their difference, is 0.
    environment.UpdateMainLight(&*light, {1, 2, 3, 4});
    PropertyBlock& globals = Shader::Globals();
    EXPECT_EQ(globals.GetVector("_WLightAtten"), Vector4(1, 1, 1, 25)) << "a cone of 0 gets 1, not a division by 0";
    EXPECT_TRUE(Shader::IsKeywordEnabled(EnvironmentLight::M_SPOT_LIGHT));

    // The same light changes its type, so the spot keyword switched on by the call above has to be
    // switched off again and not merely left alone.
    light->SetType(LightType::Directional);
    environment.UpdateMainLight(&*light, {1, 2, 3, 4});
    EXPECT_EQ(globals.GetVector("_WLightAtten"), Vector4(-1, 1, 0, 0));
    EXPECT_EQ(globals.GetVector("_WSpotDirection"), Vector4(0, 0, 1, 0));
    EXPECT_FALSE(Shader::IsKeywordEnabled(EnvironmentLight::M_SPOT_LIGHT));

    // A disabled light counts as none: its colour goes out as black with 1 in the fourth place,
    // while the exposure passed beside it is still published.
    light->SetEnabled(false);
    environment.UpdateMainLight(&*light, {5, 6, 7, 8});
    EXPECT_EQ(globals.GetVector("_ExposureIBL"), Vector4(5, 6, 7, 8)) << "also without a light";
    EXPECT_EQ(globals.GetVector("_WLightColor"), Vector4(0, 0, 0, 1));

    // Without an argument the built-in coefficients are loaded and the ambient keyword comes on.
    // That has to happen first, so that the zero coefficients below are seen to turn it off.
    environment.Initial();
    EXPECT_EQ(globals.GetVector("_SH8"), Vector4(0.0047f, 0.00016f, -0.0057f, 0));
    EXPECT_TRUE(Shader::IsKeywordEnabled(EnvironmentLight::M_SH_AMBIENT));
    environment.Initial(EnvironmentLight::Coefficients{});
    EXPECT_FALSE(Shader::IsKeywordEnabled(EnvironmentLight::M_SH_AMBIENT)) << "no light in them";
}

// A spot light's cone falls off between the cosines of half and a quarter of its angle; its colour is scaled by its
// intensity, which also comes alone in the fourth place.
TEST_F(LightingRecordsTest, ASpotLightsConeAndIntensityReachTheGlobals) {
    const EnvironmentLight environment;
    const auto light = SpotLight(60);
    light->SetColor(Color(1, 0.5f, 0.25f));
    light->SetIntensity(2);
    environment.UpdateMainLight(&*light, {1, 1, 1, 1});
    PropertyBlock& globals = Shader::Globals();
    // For 60 degrees these are cos 30 = 0.866 and cos 15 = 0.966, so the second place holds 1 /
    // 0.0999, about 10.01. Dividing by so small a difference magnifies rounding about a
    // hundredfold, hence the looser tolerance on that place.
    const float half = std::cos(glm::radians(30.0f)), quarter = std::cos(glm::radians(15.0f));
    const Vector4 atten = globals.GetVector("_WLightAtten");
    EXPECT_NEAR(atten.x, half, 1e-5f);
    EXPECT_NEAR(atten.y, 1 / (quarter - half), 1e-3f);
    EXPECT_NEAR(atten.z, 1, 1e-5f) << "25 over the range squared";
    EXPECT_EQ(atten.w, 25);
    // The colour (1, 0.5, 0.25) times the intensity 2 gives (2, 1, 0.5), followed by the 2 alone.
    EXPECT_EQ(globals.GetVector("_WLightColor"), Vector4(2, 1, 0.5f, 2));
}

TEST_F(LightingRecordsTest, EachPointLightPublishesItsOwnPosition) {
    const auto control = SceneObject::Create("lights")->AddComponent<FourPointLightsControl>();
    for (int index = 0; index < 3; ++index) {
        const auto light = SceneObject::Create("point")->AddComponent<Light>();
        light->SetType(LightType::Point);
        light->GetTransform().SetPosition({static_cast<float>(index * 10), 0, 0});
        control->pointLights.push_back(light);
    }
    // Two flat curves, of 1 and of 2, for three lights. A curve's value is added to its light's x
    // and z, so the second light moves from (10, 0, 0) to (12, 0, 2). The third has no curve and
    // must publish its plain position.
    control->animationCurvesPos = {Curve::Linear(0, 1, 1, 1), Curve::Linear(0, 2, 1, 2)};
    Step();
    EXPECT_EQ(Shader::Globals().GetInt("_MPointLightPosCount"), 3);
    const auto positions = Shader::Globals().GetVectorArray("_MPointLightPos");
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_LT(glm::distance(Vector3(positions[1]), Vector3(12, 0, 2)), 1e-4f);
    EXPECT_LT(glm::distance(Vector3(positions[2]), Vector3(20, 0, 0)), 1e-4f) << "not the light before it";
}

// The lights' curves run on the game's seconds, which a float of a week's steps by a sixteenth of a second: three
// frames in four stood still.
TEST_F(LightingRecordsTest, PointLightCurvesRunSmoothlyInAGameLeftOpenForAWeek) {
    // A week is 604800 s. Between 2^19 and 2^20 neighbouring floats lie 1/16 s apart, almost four
    // frames of 1/60 s, so the curve time has to be worked out in something finer than a float of
    // the whole clock.
    Testing::RunGameClockTo(7 * 86'400);
    const auto control = SceneObject::Create("lights")->AddComponent<FourPointLightsControl>();
    const auto light = SceneObject::Create("point")->AddComponent<Light>();
    light->SetType(LightType::Point);
    control->pointLights.push_back(light);
    Curve flicker = Curve::Linear(0, 0, 1, 1);
    // The keys end at 1 s and the clock is far past that, so the curve has to loop to go on
    // changing.
    flicker.SetWrapAfter(WrapMode::Loop);
    control->animationCurvesStr = {flicker};
    // Gives the light an intensity from the curve before the first comparison, so that the loop
    // compares one curve value with the next.
    Scene::Step(1.0 / 60);
    int still = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const float before = light->Intensity();
        Scene::Step(1.0 / 60);
        // Exact equality is meant: a frame counts as still only if the intensity did not change at
        // all.
        still += light->Intensity() == before;
    }
    EXPECT_EQ(still, 0) << "frames of 1/60 s in which the light stood still";
    // The clock is shared, and later tests would otherwise start a week in. The expectation above
    // does not end the test when it fails, so this line is still reached.
    Time::Reset();
}

}  // namespace
}  // namespace GameFramework
