#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/AvatarBloom.h"
#include "client/render/posteffects/CameraFilterBase.h"
#include "client/render/posteffects/MotionBlur.h"
#include "client/render/posteffects/RapidBlurEffect.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "client/render/posteffects/SceneCameraRTMode.h"
#include "client/render/posteffects/SunBlur.h"
#include "client/render/weather/BrightnessSaturationAndContrast.h"
#include "client/render/weather/ScreenSpaceCloudShadow.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/EmbeddedShaders.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/scene/Scene.h"
#include "engine/system/Device.h"
#include "engine/system/Screen.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"

namespace GameFramework {
namespace {

using namespace Engine;
using ImageEffects::RzPostEffects;
using Testing::Looks;

/// A bright square in the middle of a black picture, 64 pixels across.
class PostEffectsTest : public Testing::DrawingTest {
protected:
    PostEffectsTest() { AddQuad(Paint(Testing::kWhite), {}, 0.5f); }

    Handle<RzPostEffects> AddUber() {
        const auto effects = camera->Owner().AddComponent<RzPostEffects>();
        effects->m_UberShader = Hzn::Framework::Managers::ShaderMgr::Find("ImageEffect/RzPostEffects");
        return effects;
    }

    static float Brightness(const Color& color) { return color.r + color.g + color.b; }
};

TEST_F(PostEffectsTest, BloomHaloesWhatIsBrighterThanTheThreshold) {
    Frame();
    const float plainEdge = Brightness(At(0.4f, 0));
    ASSERT_TRUE(Looks(At(0.4f, 0), Testing::kBlack));

    const auto effects = AddUber();
    effects->m_BloomThreshold = 0.25f;
    effects->m_BloomIntensity = 1.5f;
    Frame();
    SavePicture("bloom");
    EXPECT_GT(Brightness(At(0.4f, 0)), plainEdge + 0.1f) << "just outside the square";
    EXPECT_TRUE(Looks(At(0.95f, 0.95f), Testing::kBlack)) << "far from it";
    EXPECT_TRUE(Looks(At(0, 0), Testing::kWhite));

    effects->m_BloomThreshold = 1.5f;
    Frame();
    EXPECT_TRUE(Looks(At(0.4f, 0), Testing::kBlack)) << "nothing is bright enough";

    effects->m_EnableBloom = false;
    effects->m_BloomThreshold = 0.25f;
    Frame();
    EXPECT_TRUE(Looks(At(0.4f, 0), Testing::kBlack)) << "no bloom leaves the last one's texture behind";
}

TEST_F(PostEffectsTest, TheTemporaryPoolStopsGrowingAfterTheFirstFrame) {
    const auto effects = AddUber();
    effects->m_EnableDOF = true;
    camera->Owner().AddComponent<RapidBlurEffect>()->SetBlur(2, 1, 3);
    Frame();
    const size_t first = RenderTexture::TemporaryCount();
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(RenderTexture::TemporaryCount(), first);
}

TEST_F(PostEffectsTest, AScaledPictureStillFillsTheViewport) {
    const auto effects = AddUber();
    effects->m_EnableBloom = false;
    effects->SetScale(0.5f);
    Frame();
    EXPECT_TRUE(Looks(At(0.2f, 0.2f), Testing::kWhite));
    EXPECT_TRUE(Looks(At(-0.2f, -0.2f), Testing::kWhite));
    EXPECT_TRUE(Looks(At(0.8f, 0.8f), Testing::kBlack));
    EXPECT_EQ(camera->Viewport(), (Rect{0, 0, 1, 1}));
}

/// The viewport that its camera draws the scene into, as the camera's image effects find it.
struct DrawnViewport : Behaviour, CameraHooks {
    void OnPostRender() override { seen = Owner().GetComponent<Camera>()->Viewport(); }
    std::optional<Rect> seen;
};

// Outside the city each effect's scale shrinks the viewport that the scene is drawn into, and the picture then fills
// the whole of it again; but the uber effect leaves the scaling to a grading beside it, whatever their scales.
TEST_F(PostEffectsTest, AnEffectsScaleShrinksTheSceneItDrawsUnlessTheGradingSitsBeside) {
    const struct {
        std::optional<float> grading, uber;
        Rect drawn;
    } cases[] = {{0.5f, {}, {0, 0, 0.5f, 0.5f}}, {{}, 0.5f, {0, 0, 0.5f, 0.5f}}, {1.0f, 0.5f, {0, 0, 1, 1}}};
    for (const auto& each : cases) {
        const Handle<SceneObject> eye = camera->Owner();
        const auto after = each.grading ? eye->AddComponent<AfterEffectControl>() : Handle<AfterEffectControl>();
        const auto uber = each.uber ? AddUber() : Handle<RzPostEffects>();
        if (uber) uber->m_EnableBloom = false;
        Frame();  // the uber effect takes its scale from the quality at its start
        if (after) after->SetScale(*each.grading);
        if (uber) uber->SetScale(*each.uber);
        const auto drawn = eye->AddComponent<DrawnViewport>();
        Frame();
        Frame();
        ASSERT_TRUE(drawn->seen);
        EXPECT_EQ(*drawn->seen, each.drawn) << each.grading.value_or(0) << " " << each.uber.value_or(0);
        EXPECT_EQ(camera->Viewport(), (Rect{0, 0, 1, 1}));
        DestroyNow(drawn);
        if (after) DestroyNow(after);
        if (uber) DestroyNow(uber);
    }
}

TEST_F(PostEffectsTest, TwoScaledEffectsOnOneCameraLeaveItsViewportWhole) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    const auto after = camera->Owner().AddComponent<AfterEffectControl>();
    after->SetVignetteIntensity({0, 0});
    after->Set_vColorAdjustParam({1, 1, 0, 0});
    const auto bloom = camera->Owner().AddComponent<AvatarBloom>();
    Frame();
    after->SetScale(0.5f);
    bloom->SetScale(0.5f);
    for (int frame = 0; frame < 4; ++frame) Frame();
    SavePicture("two-scales");
    EXPECT_EQ(camera->Viewport(), (Rect{0, 0, 1, 1}));
    EXPECT_TRUE(Looks(At(0.2f, 0.2f), Testing::kWhite, 0.1f));
    EXPECT_TRUE(Looks(At(-0.2f, -0.2f), Testing::kWhite, 0.1f));
    EXPECT_TRUE(Looks(At(0.8f, 0.8f), Testing::kBlack, 0.1f));
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

// A scaled picture of less than a pixel is drawn by no camera, so no effect gives its viewport back that frame: the
// next frame must not shrink what was already shrunk, and a screen that grows again finds the viewport as it was.
TEST_F(PostEffectsTest, AViewportShrunkToNoPixelIsGivenBackAllTheSame) {
    const auto effects = AddUber();
    effects->m_EnableBloom = false;
    Frame();
    effects->SetScale(0.25f);
    const Rect strip{0, 0, 1, 1.0f / 64};  // a pixel tall, as on a screen one pixel tall
    camera->SetViewport(strip);
    for (int frame = 0; frame < 4; ++frame) Frame();
    effects->SetScale(1);
    Frame();
    EXPECT_EQ(camera->Viewport(), strip);
    camera->SetViewport({0, 0, 1, 1});
    effects->SetScale(0.5f);
    Frame();
    EXPECT_EQ(camera->Viewport(), (Rect{0, 0, 1, 1}));
    EXPECT_TRUE(Looks(At(0.2f, 0.2f), Testing::kWhite));
}

TEST_F(PostEffectsTest, ScalesAreClampedToATenthAndOne) {
    const auto effects = AddUber();
    for (const auto& [given, stored] : {std::pair{0.05f, 0.1f}, {2.0f, 1.0f}, {0.0f, 0.1f}, {0.67f, 0.67f}}) {
        effects->SetScale(given);
        EXPECT_FLOAT_EQ(effects->Scale(), stored) << given;
    }
}

// A spread that is no number reaches every texel's offset, and the picture behind the dialogs becomes one flat colour.
TEST_F(PostEffectsTest, ABlurSpreadThatIsNoNumberIsRefusedAndTheSettingsStay) {
    Testing::LogCapture log;
    const auto blur = camera->Owner().AddComponent<RapidBlurEffect>();
    blur->SetBlur(1, 2, 4);
    Frame();
    const Color middle = At(0, 0), edge = At(0.3f, 0);
    ASSERT_GT(Brightness(middle), 0.1f);
    for (const float spread : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()}) {
        blur->SetBlur(3, spread, 1);
        EXPECT_EQ(blur->DownSampleNum, 1) << spread;
        EXPECT_EQ(blur->BlurSpreadSize, 2) << spread;
        EXPECT_EQ(blur->BlurIterations, 4) << spread;
        Frame();
        EXPECT_TRUE(Looks(At(0, 0), middle)) << spread << ": the square's middle";
        EXPECT_TRUE(Looks(At(0.3f, 0), edge)) << spread << ": its blurred edge";
    }
    EXPECT_EQ(log.Count("no spread"), 3);
}

TEST_F(PostEffectsTest, ABlurOfAnyShiftCountLeavesAPictureAndSpreadsEdges) {
    const auto blur = camera->Owner().AddComponent<RapidBlurEffect>();
    blur->SetBlur(1, 2, 4);
    Frame();
    SavePicture("rapid-blur");
    const float edge = Brightness(At(0.3f, 0));
    EXPECT_GT(edge, 0.1f);
    EXPECT_LT(Brightness(At(0, 0)), 3);

    blur->SetBlur(40, 2, 1);  // a script's count beyond any size
    Frame();
    EXPECT_GT(Brightness(At(0.9f, 0.9f)), 0.01f) << "one texel of the average fills the screen";

    // A script's iterations are bounded as the Gaussian filter's are.
    for (const auto& [given, kept] : {std::pair{1'000'000, 10}, {-3, 0}, {7, 7}}) {
        blur->SetBlur(1, 2, given);
        EXPECT_EQ(blur->BlurIterations, kept) << given;
    }

    // So are those that the content gives the component, which draws with them until a script sets its own.
    blur->BlurIterations = 3;
    Frame();
    const int threeDraws = Graphics::LastFrame().draws;
    blur->BlurIterations = 5'000;
    Frame();
    EXPECT_LE(Graphics::LastFrame().draws, threeDraws + 2 * (GaussianFilter::kMaxIterations - 3));
}

// A dialog's blur halves once, spreads by two over four iterations, and leaves no settings behind once closed.
TEST_F(PostEffectsTest, ADialogsBlurHasItsOwnSettingsAndClosingClearsThem) {
    const auto blur = camera->Owner().AddComponent<RapidBlurEffect>();
    blur->OpenBlur();
    EXPECT_EQ(std::tuple(blur->DownSampleNum, blur->BlurSpreadSize, blur->BlurIterations), std::tuple(1, 2.0f, 4));
    blur->CloseBlur();
    EXPECT_EQ(std::tuple(blur->DownSampleNum, blur->BlurSpreadSize, blur->BlurIterations), std::tuple(0, 0.0f, 0));
}

TEST_F(PostEffectsTest, TheShowBloomFollowsTheQuality) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
    const auto bloom = camera->Owner().AddComponent<AvatarBloom>();
    bloom->Threshold = 0.5f;
    Frame();
    EXPECT_FALSE(bloom->Enabled()) << "off at Low";
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    EXPECT_TRUE(bloom->Enabled());
    EXPECT_TRUE(bloom->needScale);
    Frame();
    EXPECT_TRUE(Looks(At(0.4f, 0), Testing::kBlack)) << "Middle only scales";
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    EXPECT_FALSE(bloom->needScale);
    EXPECT_EQ(bloom->Scale(), 1);
    Frame();
    SavePicture("avatar-bloom");
    EXPECT_GT(Brightness(At(0.4f, 0)), 0.1f) << "High blooms";
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

TEST_F(PostEffectsTest, TheGaussianFilterHalvesAsAskedAndCopiesUntilItsMaterialArrives) {
    const auto material = Material::Create("Misc/Gaussian");
    const auto source = RenderTexture::GetTemporary({64, 64});
    const auto full = GaussianFilter::DownSample(source, 0, *material);
    EXPECT_EQ(full->Width(), 64) << "no halving blurs at full size";
    const auto quarter = GaussianFilter::DownSample(source, 2, *material);
    EXPECT_EQ(quarter->Width(), 16);
    Frame();
    const int drawn = Draws();
    const auto pixel = GaussianFilter::DownSample(source, 1000, *material);
    Frame();
    EXPECT_EQ(pixel->Width(), 1);
    EXPECT_LE(Draws(), drawn + 7) << "a copy and six halvings reach one pixel";
    for (const auto& texture : {source, full, quarter, pixel}) RenderTexture::ReleaseTemporary(texture);

    camera->Owner().AddComponent<GaussianFilter>();
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), Testing::kWhite)) << "without its material it copies";
}

TEST_F(PostEffectsTest, MotionBlurSmearsOnlyWhileTheCameraMoves) {
    const auto square = AddQuad(Paint(Testing::kRed), {0.6f, 0.6f, -1}, 0.3f);
    camera->Owner().AddComponent<MotionBlur>();
    Frame();
    square->GetTransform().SetPosition({-0.6f, -0.6f, -1});
    Frame();
    EXPECT_TRUE(Looks(At(0.6f, 0.6f), Testing::kBlack)) << "at rest, a moved thing leaves no trail";

    camera->GetTransform().SetPosition({0.5f, 0, -10});
    Frame();
    EXPECT_GT(At(-0.6f, -0.6f).r, 0.2f) << "a fading square where the camera last saw it";
    EXPECT_LT(At(-0.6f, -0.6f).r, 0.9f);

    // A device without image effects shows the picture plain, as every other effect leaves it there.
    Device::Overrides().supportsImageEffects = false;
    camera->GetTransform().SetPosition({0, 0, -10});
    Frame();
    Frame();
    camera->GetTransform().SetPosition({0.5f, 0, -10});
    Frame();
    Device::Overrides().supportsImageEffects.reset();
    EXPECT_TRUE(Looks(At(-0.6f, -0.6f), Testing::kBlack)) << "no trail";
}

// Depth of field blurs what lies away from the focus both ways, here the black round the square, which takes the
// square's glow; its focus is its distance as a fraction of the clip range.
TEST_F(PostEffectsTest, DepthOfFieldBlursTheBackgroundBothWays) {
    camera->SetNearClip(1);
    camera->SetFarClip(101);
    const auto effects = AddUber();
    effects->m_EnableBloom = false;
    effects->m_EnableDOF = true;
    effects->m_FocalDistance = 11;
    effects->m_NearBlurScale = 0.2f;
    Frame();
    SavePicture("depth-of-field");
    const auto material = effects->GetUberMaterial();
    EXPECT_FLOAT_EQ(material->GetFloat("_focalDistance"), 0.1f);
    EXPECT_FLOAT_EQ(material->GetFloat("_nearBlurScale"), 0.2f);
    EXPECT_FLOAT_EQ(material->GetFloat("_farBlurScale"), 0.6f);
    EXPECT_GT(Brightness(At(0.34f, 0)), 0.1f) << "beside the square";
    EXPECT_GT(Brightness(At(0, 0.34f)), 0.1f) << "above it";
}

// The overlay's settings reach the composite: its keyword, the texture untransformed, and its strength.
TEST_F(PostEffectsTest, TheOverlayReachesTheCompositeWithItsStrength) {
    const auto effects = AddUber();
    effects->m_EnableOverLayer = true;
    effects->overLayerIntensity = 0.45f;
    effects->Prepare();
    const auto material = effects->GetUberMaterial();
    EXPECT_TRUE(material->IsKeywordEnabled("_OVERLAYER"));
    EXPECT_FALSE(material->IsKeywordEnabled("_NO_OVERLAYER"));
    EXPECT_EQ(material->GetVector("_UV_Transform"), Vector4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_OverLayIntensity"), 0.45f);
    effects->m_EnableOverLayer = false;
    effects->Prepare();
    EXPECT_FALSE(material->IsKeywordEnabled("_OVERLAYER"));
    EXPECT_TRUE(material->IsKeywordEnabled("_NO_OVERLAYER"));
}

class FullHdTest : public Testing::DrawingTest {
protected:
    FullHdTest() : DrawingTest(1920, 1080) { AddQuad(Paint(Testing::kWhite), {}, 0.5f); }
};

// The composite reads each pixel's own texel where the picture has the size that it draws, also in a band of the
// screen; shrunk, it still stretches the picture smoothly over the viewport (above).
TEST_F(FullHdTest, TheCompositeHandsEachPixelOnAsItWas) {
    auto noise = std::make_shared<ImageTexture>(480, 270);
    noise->SetFilter(TextureFilter::Point);
    uint32_t state = 12345;
    const auto next = [&] { return static_cast<float>((state = state * 1664525u + 1013904223u) >> 24) / 255; };
    for (int y = 0; y < noise->Height(); ++y) {
        for (int x = 0; x < noise->Width(); ++x) noise->SetPixel(x, y, {next(), next(), next(), 1});
    }
    const auto paint = Paint(Testing::kWhite);
    paint->SetTexture("_MainTex", noise);
    AddQuad(paint, {0, 0, -1}, 2);
    const auto uber = camera->Owner().AddComponent<RzPostEffects>();
    uber->m_UberShader = Hzn::Framework::Managers::ShaderMgr::Find("ImageEffect/RzPostEffects");
    uber->m_EnableBloom = false;
    // Drawn into a texture of its own either way, as the screen's back buffer takes its rows the other way round.
    camera->SetForcesIntermediate(true);
    for (const Rect viewport : {Rect{0, 0, 1, 1}, Rect{0, 0.125f, 1, 0.75f}}) {
        camera->SetViewport(viewport);
        uber->SetEnabled(false);
        Frame();
        const Image plain = picture;
        uber->SetEnabled(true);
        Frame();
        int differ = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) differ += picture.At(x, y) != plain.At(x, y);
        }
        EXPECT_EQ(differ, 0) << "pixels in a viewport from " << viewport.y;
    }
}

TEST_F(FullHdTest, AtMiddleTheShowRendersSmallAndFillsTheScreen) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    const auto bloom = camera->Owner().AddComponent<AvatarBloom>();
    Frame();
    EXPECT_NEAR(bloom->Scale(), 1280.0f / 1920, 1e-5f);
    // The square spans a quarter of the height, and at 16:9 a seventh of the width, on either side of the middle.
    EXPECT_TRUE(Looks(At(0.12f, 0.2f), Testing::kWhite));
    EXPECT_TRUE(Looks(At(-0.12f, -0.2f), Testing::kWhite));
    EXPECT_TRUE(Looks(At(0.2f, 0.3f), Testing::kBlack));
    EXPECT_EQ(camera->Viewport(), (Rect{0, 0, 1, 1}));
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

// The show's bloom at Middle takes its size from the screen's width. A dialog's close gives it the size of the screen
// as it is then: turned behind the dialog, the screen is not the one whose size the capture kept. The grading's size is
// the resolution setting's, which no turn changes, and comes back as it was kept.
TEST_F(FullHdTest, ADialogsCloseGivesTheShowsBloomTheSizeOfTheScreenAsItIsThen) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
    const auto bloom = camera->Owner().AddComponent<AvatarBloom>();
    Frame();
    ASSERT_NEAR(bloom->Scale(), 1280.0f / 1920, 1e-5f);
    SceneCameraRTMode mode;
    const auto behindADialog = [&](const std::function<void()>& meanwhile) {
        mode.SetRenderCamera(camera);
        mode.SwitchToBGMode();
        meanwhile();
        mode.SwitchToNormalMode();
        Frame();
    };
    behindADialog([] {});
    EXPECT_NEAR(bloom->Scale(), 1280.0f / 1920, 1e-5f) << "the same screen has its size back";
    behindADialog([&] {
        Screen::SetResolution(1080, 1920);
        mode.FollowScreen();
        Frame();
    });
    EXPECT_EQ(bloom->Scale(), 1) << "1280 pixels or more across the turned screen";

    const auto grading = SceneObject::Create("Main")->AddComponent<AfterEffectControl>();
    const auto main = grading->Owner().AddComponent<Camera>();
    grading->SetScale(0.67f);
    mode.SetRenderCamera(main);
    mode.SwitchToBGMode();
    Screen::SetResolution(1920, 1080);
    mode.FollowScreen();
    mode.SwitchToNormalMode();
    EXPECT_FLOAT_EQ(grading->Scale(), 0.67f);
    grading->Owner().Destroy();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

// At Middle the uber effect draws at most 1280 pixels wide; at any other level at full size. It is decided at start.
TEST_F(FullHdTest, TheUberEffectDrawsSmallerAtMiddleOnly) {
    for (const auto& [quality, scale] :
         {std::pair{QualityEnum::Middle, 1280.0f / 1920}, {QualityEnum::High, 1.0f}, {QualityEnum::Low, 1.0f}}) {
        DeviceQuality::Instance().ChangeQuality(quality);
        const auto effects = camera->Owner().AddComponent<RzPostEffects>();
        Frame();
        EXPECT_NEAR(effects->Scale(), scale, 1e-5f) << static_cast<int>(quality);
        DestroyNow(effects);
    }
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

/// A picture of 100 x 60 pixels, whose bright square the blooms halo.
class BloomSizesTest : public Testing::DrawingTest {
protected:
    BloomSizesTest() : DrawingTest(100, 60) { AddQuad(Paint(Testing::kWhite), {}, 0.5f); }
};

// Each bloom works at its fractions of the picture, and its shader's last pass reads the parameters that its settings
// give: the uber effect at a half, a quarter and an eighth, with four times its offset, and the show's bloom at a half,
// two eighths and two sixteenths, with its threshold last.
TEST_F(BloomSizesTest, EachBloomWorksAtItsFractionsWithItsOwnParameters) {
    const auto uber = camera->Owner().AddComponent<RzPostEffects>();
    uber->m_UberShader = Hzn::Framework::Managers::ShaderMgr::Find("ImageEffect/RzPostEffects");
    uber->m_BloomOffset = 1.5f;
    uber->m_BloomStep = 2;
    uber->m_BloomThreshold = 0.3f;
    uber->m_BloomIntensity = 1.2f;
    Frame();
    EXPECT_TRUE(PoolHolds({{50, 30}, {25, 15}, {12, 7}}));
    EXPECT_FALSE(PoolHolds({{12, 7}, {12, 7}})) << "one eighth";
    EXPECT_EQ(uber->GetUberMaterial()->GetVector("_BloomParams"), (Vector4{6, 2, 0.3f, 1.2f}));
    DestroyNow(uber);
    RenderTexture::DropTemporaries();

    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    const auto bloom = camera->Owner().AddComponent<AvatarBloom>();
    bloom->Threshold = 0.6f;
    Frame();
    EXPECT_TRUE(PoolHolds({{50, 30}, {12, 7}, {12, 7}, {6, 3}, {6, 3}}));
    EXPECT_FALSE(PoolHolds({{25, 15}}));
    EXPECT_EQ(AvatarBloom::BloomMaterial()->GetVector("_Parameter"), (Vector4{0.85f, 3, 0.85f, 0.6f}));
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

class OddSizeTest : public Testing::DrawingTest {
protected:
    OddSizeTest() : DrawingTest(65, 33) {}
};

Color Grey(float value) {
    return {value, value, value};
}

/// A blur whose every pass paints the spread it is given, over `scale`, and nothing of its source.
std::shared_ptr<Shader> SpreadProbe(int scale) {
    std::string pass = R"(
#pragma pass
#include "engine/Fullscreen.glsl"
#ifdef FRAGMENT
uniform float _DownSampleValue;
void main() { o_Color = vec4(vec3(_DownSampleValue / SCALE.0), 1.0); }
#endif
)";
    pass.replace(pass.find("SCALE"), 5, std::to_string(scale));
    return Shader::Create("#pragma shader \"Test/SpreadProbe" + std::to_string(scale) + "\"\n" + pass + pass + pass);
}

// The first pass spreads by the spread over the halvings' factor, each iteration by one more; the blur works at the
// halved size. The first blur made is the one that the scripts reach.
TEST_F(PostEffectsTest, ABlurHalvesAsAskedAndSpreadsEachIterationOneFurther) {
    const auto blur = camera->Owner().AddComponent<RapidBlurEffect>();
    blur->CurShader = SpreadProbe(8);
    SceneObject::Create("another")->AddComponent<RapidBlurEffect>();
    EXPECT_EQ(RapidBlurEffect::Instance(), blur);
    const struct {
        int halvings;
        float spread;
        int iterations;
        float lastSpread;
        int size;
    } cases[] = {
        {1, 2, 0, 1, 32}, {1, 2, 4, 1 + 3, 32}, {2, 4, 2, 1 + 1, 16}, {0, 0.5f, 1, 0.5f, 64}, {0, 0, 0, 0, 64}};
    for (const auto& each : cases) {
        RenderTexture::DropTemporaries();
        blur->SetBlur(each.halvings, each.spread, each.iterations);
        Frame();
        EXPECT_TRUE(Looks(At(0.5f, 0.5f), Grey(each.lastSpread / 8))) << each.halvings << each.iterations;
        EXPECT_TRUE(PoolHolds({{each.size, each.size}})) << each.halvings << " halvings";
    }

    // Switched off, it lets its material go, and the next one is made of the shader that it has then.
    blur->SetBlur(1, 2, 0);
    blur->SetEnabled(false);
    blur->CurShader = SpreadProbe(4);
    blur->SetEnabled(true);
    Frame();
    EXPECT_TRUE(Looks(At(0.5f, 0.5f), Grey(0.25f)));
}

// Its blur centre moves by half the offset, and it works at half the picture's size, rounded down.
TEST_F(OddSizeTest, ATiltShiftCentresOnHalfItsOffsetAndBlursAtHalfSize) {
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    const auto tilt = camera->Owner().AddComponent<TiltShift>();
    tilt->OffsetPos = {0.4f, -0.2f};
    Frame();
    ASSERT_TRUE(tilt->Enabled() && tilt->Xmaterial);
    EXPECT_EQ(tilt->Xmaterial->GetVector("_blurCenter"), Vector4(0.7f, 0.4f, 0, 0));
    EXPECT_TRUE(PoolHolds({{32, 16}, {32, 16}}));
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

// However many iterations the content asks for, at most ten run, and none below zero.
TEST_F(PostEffectsTest, TheGaussianFilterRunsAtMostTenIterations) {
    const auto material = Material::Create("Misc/Gaussian");
    const auto source = RenderTexture::GetTemporary({16, 16}), target = RenderTexture::GetTemporary({16, 16});
    const auto blits = [&](int iterations) {
        Frame();
        const int before = Draws();
        GaussianFilter::Blur(source, target, iterations, *material);
        Frame();
        return Draws() - before;
    };
    const int none = blits(0), ten = blits(10);
    EXPECT_EQ(ten, none + 20) << "two passes an iteration";
    EXPECT_EQ(blits(12), ten);
    EXPECT_EQ(blits(-3), none);

    source->SetFilter(TextureFilter::Point);
    RenderTexture::ReleaseTemporary(GaussianFilter::DownSample(source, 0, *material));
    EXPECT_EQ(source->Filter(), TextureFilter::Bilinear) << "the source is read smoothly";
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(target);
}

TEST(AfterEffectControlTest, PushesAGlobalOnlyWhenTheValueChanges) {
    const auto object = SceneObject::Create("Camera");
    const auto after = object->AddComponent<AfterEffectControl>();
    PropertyBlock& globals = Shader::Globals();
    EXPECT_EQ(globals.GetVector("_vColorAdjustParam"), Vector4(1, 1.1f, 0.08f, 0)) << "the enable pushes all";
    EXPECT_EQ(globals.GetVector("_VignetteIntensity"), Vector4(1, 1, 0, 0));
    EXPECT_EQ(globals.GetFloat("_Temperature"), 0);

    globals.SetFloat("_fGradualStart", 7);
    after->Set_fGradualStart(after->_fGradualStart());
    EXPECT_EQ(globals.GetFloat("_fGradualStart"), 7) << "another writer's value stays";
    after->Set_fGradualStart(0.5f);
    EXPECT_EQ(globals.GetFloat("_fGradualStart"), 0.5f);

    after->SetTemperature(0.3f);
    EXPECT_FLOAT_EQ(globals.GetFloat("_Temperature"), 0.3f) << "pushed without the white balance too";
    after->SetEnabled(false);
    after->SetEnabled(true);
    EXPECT_EQ(globals.GetFloat("_Temperature"), 0) << "an enable without white balance clears it";
    object->Destroy();
}

// Each setter pushes its global only when its value changes, and an enable pushes every value again, each to its own
// global: the white balance's only while it is on, and 0 otherwise.
TEST(AfterEffectControlTest, EachValueReachesItsOwnGlobal) {
    const auto object = SceneObject::Create("Camera");
    AfterEffectControl& after = *object->AddComponent<AfterEffectControl>();
    PropertyBlock& globals = Shader::Globals();
    const Vector4 junk(9, 8, 7, 6);
    // Each property's setter, given a value made from n, and the field as its global holds it in `size` numbers.
    const struct {
        std::string_view global;
        int size;
        std::function<void(float)> set;
        std::function<Vector4()> field;
    } cases[] = {
        {"_GradualColor", 4,
         [&](float n) {
             after.SetGradualColor({n, 0.1f, 0.2f, 1});
         },
         [&] { return after.GradualColor().ToVector(); }},
        {"_fGradualStart", 1, [&](float n) { after.Set_fGradualStart(n); },
         [&] { return Vector4(after._fGradualStart()); }},
        {"_fGradualEnd", 1, [&](float n) { after.Set_fGradualEnd(n); }, [&] { return Vector4(after._fGradualEnd()); }},
        {"_fGradualExp", 1, [&](float n) { after.Set_fGradualExp(n); }, [&] { return Vector4(after._fGradualExp()); }},
        {"_vColorAdjustParam", 4,
         [&](float n) {
             after.Set_vColorAdjustParam({n, 1, 0.1f, 0});
         },
         [&] { return after._vColorAdjustParam(); }},
        {"_VignetteIntensity", 4,
         [&](float n) {
             after.SetVignetteIntensity({n, 0.5f});
         },
         [&] { return Vector4(after.VignetteIntensity(), 0, 0); }},
        {"_VignetteOffest", 4,
         [&](float n) {
             after.SetVignetteOffest({0.5f, n});
         },
         [&] { return Vector4(after.VignetteOffest(), 0, 0); }},
        {"_VignetteColor", 4,
         [&](float n) {
             after.SetVignetteColor({0.1f, n, 0, 1});
         },
         [&] { return after.VignetteColor().ToVector(); }},
        {"_Temperature", 1, [&](float n) { after.SetTemperature(n); }, [&] { return Vector4(after.Temperature()); }},
        {"_Tint", 1, [&](float n) { after.SetTint(n); }, [&] { return Vector4(after.Tint()); }},
    };
    const auto holds = [&](std::string_view global, int size, const Vector4& value) {
        const Vector4 pushed = globals.GetVector(global);
        for (int n = 0; n < size; ++n)
            if (std::abs(pushed[n] - value[n]) > 1e-6f) return false;
        return true;
    };
    float n = 0.2f;
    for (const auto& each : cases) {
        each.set(n += 0.05f);
        EXPECT_TRUE(holds(each.global, each.size, each.field())) << each.global << " is pushed";
        globals.SetVector(each.global, junk);
        each.set(n);
        EXPECT_TRUE(holds(each.global, each.size, junk)) << each.global << " is not pushed again";
    }
    for (const bool balanced : {false, true}) {
        after.enableWhiteBalance = balanced;
        for (const auto& each : cases) globals.SetVector(each.global, junk);
        after.SetEnabled(false);
        after.SetEnabled(true);
        for (const auto& each : cases) {
            const bool balance = each.global == "_Temperature" || each.global == "_Tint";
            EXPECT_TRUE(holds(each.global, each.size, balance && !balanced ? Vector4(0) : each.field()))
                << each.global << (balanced ? " balanced" : "");
        }
    }
    object->Destroy();
}

/// The grading of one colour, step by step as the values describe it, at a point of the picture from 0 to 1.
Vector3 Graded(Vector3 color, Vector2 uv) {
    const Vector3 luma(0.299f, 0.587f, 0.114f), gradual(0.2f, 0.6f, 0.4f), vignette(0.3f, 0, 0);
    const float band = Math::Clamp01((uv.y - 0.1f) / (0.9f - 0.1f));
    color = glm::mix(color, gradual, std::pow(band, 2.0f) * 0.8f);
    const float grey = glm::dot(color, luma);
    color = glm::mix(Vector3(grey * 1.2f), color * 1.2f, 0.7f);
    color = (color - 0.5f) * 1.3f + 0.5f;
    const Vector2 away = (uv - 0.5f) * 2.0f / Vector2(1, 0.5f);
    color =
        glm::mix(color, vignette, Math::Clamp01(std::pow(Math::Clamp01(glm::dot(away, away) * 0.25f), 1.5f) * 0.8f));
    color = glm::mix(color, Vector3(glm::dot(color, luma)), 0.25f);
    color *= Vector3(1 + 0.05f + 0.01f, 1 - 0.02f, 1 - 0.05f + 0.01f);
    return glm::clamp(color, 0.0f, 1.0f);
}

/// The grading that `Graded` works out, on the camera.
Handle<AfterEffectControl> AddGrading(Camera& camera) {
    const auto after = camera.Owner().AddComponent<AfterEffectControl>();
    after->enableWhiteBalance = true;
    after->SetEnabled(false);
    after->SetEnabled(true);
    after->SetGradualColor({0.2f, 0.6f, 0.4f, 0.8f});
    after->Set_fGradualStart(0.1f);
    after->Set_fGradualEnd(0.9f);
    after->Set_fGradualExp(2);
    after->Set_vColorAdjustParam({1.2f, 0.7f, 0.3f, 0});
    after->SetVignetteIntensity({0.8f, 1});
    after->SetVignetteOffest({1, 0.5f});
    after->SetVignetteColor({0.3f, 0, 0, 1});
    after->SetTemperature(0.5f);
    after->SetTint(0.2f);
    after->grayLerp = 0.25f;
    return after;
}

/// Checks the picture that `at` reads, from (-1, -1) to (1, 1), against `Graded` of the bright square.
template <class ColorAt>
void ExpectGraded(const ColorAt& at) {
    for (const Vector2 point : {Vector2(0, 0), Vector2(-0.2f, 0.2f), Vector2(0.9f, 0.9f), Vector2(-0.9f, -0.6f),
                                Vector2(0.6f, -0.95f), Vector2(0.1f, 0.7f)}) {
        const bool inSquare = std::abs(point.x) < 0.24f && std::abs(point.y) < 0.24f;
        // The middle of the pixel that `at` reads.
        const Vector2 uv = (glm::floor((point + 1.0f) / 2.0f * 64.0f) + 0.5f) / 64.0f;
        const Vector3 expected = Graded(Vector3(inSquare ? 1.0f : 0.0f), uv);
        EXPECT_TRUE(Looks(at(point.x, point.y), {expected.r, expected.g, expected.b})) << point.x << ", " << point.y;
    }
}

TEST_F(PostEffectsTest, TheGradingBlendsAdjustsVignettesGreysAndBalancesEachPixel) {
    const auto after = AddGrading(*camera);
    Frame();
    SavePicture("grading");
    ExpectGraded([this](float x, float y) { return At(x, y); });

    // Each pixel is graded from itself alone, so over the picture in place, unless the picture is drawn smaller first.
    if (!Gpu::ReadsPixelsWhereDrawn()) return;
    RenderTexture::DropTemporaries();
    Frame();
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0u) << "no picture of its own";
    after->SetScale(0.5f);
    Frame();
    EXPECT_GT(RenderTexture::TemporaryCount(), 0u);
}

TEST_F(PostEffectsTest, TheUberEffectGradesInItsCompositeWhereTheGradingComesNext) {
    const auto uber = AddUber();
    uber->m_EnableBloom = false;
    const auto after = AddGrading(*camera);
    Frame();
    ExpectGraded([this](float x, float y) { return At(x, y); });
    const long fused = Graphics::LastFrame().triangles;
    // The composite draws where the grading would have drawn, which then is not called to copy the picture on.
    EXPECT_EQ(Graphics::LastFrame().copies, 0);
    RenderTexture::DropTemporaries();
    Frame();
    EXPECT_EQ(RenderTexture::TemporaryCount(), 1u) << "the camera's picture alone";

    // Drawn apart, the grading's pass covers the screen once more.
    after->SetScale(0.5f);
    Frame();
    EXPECT_EQ(Graphics::LastFrame().triangles, fused + 1);
    after->SetScale(1);
    after->SetEnabled(false);
    Frame();
    EXPECT_EQ(Graphics::LastFrame().triangles, fused) << "the uber effect alone";
}

TEST_F(PostEffectsTest, AGradientWhoseEndLiesBelowItsStartRunsDownTheScreen) {
    const auto after = camera->Owner().AddComponent<AfterEffectControl>();
    after->SetGradualColor({0.2f, 0.6f, 0.4f, 1});
    after->Set_fGradualExp(1);
    after->SetVignetteIntensity({0, 0});
    const auto picture = [&](float start, float end) {
        after->Set_fGradualStart(start);
        after->Set_fGradualEnd(end);
        Frame();
        std::vector<Color> column;
        for (const float y : {-0.95f, -0.6f, -0.3f, 0.3f, 0.6f, 0.95f}) column.push_back(At(-0.6f, y));
        return column;
    };
    // The picture is the same upside down, so a band from 0.9 down to 0.1 is the band from 0.1 up to 0.9, turned over.
    std::vector<Color> down = picture(0.9f, 0.1f);
    SavePicture("gradient-down");
    const std::vector<Color> up = picture(0.1f, 0.9f);
    std::ranges::reverse(down);
    for (size_t row = 0; row < up.size(); ++row) EXPECT_TRUE(Looks(down[row], up[row])) << row;
    EXPECT_FALSE(Looks(up.front(), up.back())) << "the band shows";
}

TEST_F(PostEffectsTest, EffectsWhoseShaderTheDeviceCantRunLeaveThePictureAsItIs) {
    const auto shader = Testing::Unsupported();
    ASSERT_FALSE(shader->IsSupported());
    // The grading is given its shader before it is first enabled, as a template gives it; its own would tint the
    // black round the square.
    camera->Owner().SetActive(false);
    const auto grading = camera->Owner().AddComponent<AfterEffectControl>();
    grading->afterEffectShader = shader;
    camera->Owner().SetActive(true);
    const auto sandstorm = camera->Owner().AddComponent<Werther::BrightnessSaturationAndContrast>();
    sandstorm->briSatConMaterial = Material::Create(shader);
    const auto blur = camera->Owner().AddComponent<RapidBlurEffect>();
    blur->CurShader = shader;
    blur->SetBlur(2, 1, 3);
    Frame();
    EXPECT_TRUE(Looks(At(0, 0), Testing::kWhite)) << "drawn, not left black";
    EXPECT_TRUE(Looks(At(0.4f, 0), Testing::kBlack)) << "copied, not blurred";
    EXPECT_TRUE(sandstorm->Enabled() && blur->Enabled());
    EXPECT_EQ(grading->InPlaceMaterial(), nullptr) << "nor graded in place";
}

/// The uber effect's shader as a stricter driver may take it: the branch that goes on after `anchor` does not compile.
std::shared_ptr<Shader> UberRefusing(const std::string& name, const std::string& anchor) {
    std::string text;
    for (const EmbeddedShader& file : EmbeddedShaders())
        if (file.path.ends_with("RzPostEffects.shader")) text = file.text;
    text.replace(text.find("\"ImageEffect/RzPostEffects\""), 27, '"' + name + '"');
    text.insert(text.find(anchor) + anchor.size(), "    color = noSuchValue;\n");
    return Shader::Create(text);
}

/// Its overlay branch does not compile.
std::shared_ptr<Shader> UberWithoutOverlay() {
    return UberRefusing("Test/UberWithoutOverlay", "#ifdef _OVERLAYER\n");
}

// The shader compiles as the start finds it, so the effect runs; the variant that the overlay asks for does not. The
// composite then drew nothing, and the screen kept the last picture for good: here the square that comes later never
// showed.
TEST_F(PostEffectsTest, AVariantThatTheDriverRefusesLeavesTheSceneShowingAsItIsNow) {
    Testing::LogCapture log;
    const auto effects = AddUber();
    effects->m_UberShader = UberWithoutOverlay();
    ASSERT_TRUE(effects->m_UberShader->IsSupported());
    effects->m_EnableBloom = false;
    Frame();
    effects->m_EnableOverLayer = true;
    AddQuad(Paint(Testing::kRed), {0.7f, 0.7f, 0}, 0.3f);
    for (int frame = 0; frame < 3; ++frame) Frame();
    SavePicture("refused-variant");
    EXPECT_TRUE(Looks(At(0, 0), Testing::kWhite));
    EXPECT_TRUE(Looks(At(0.7f, 0.7f), Testing::kRed)) << "the scene as it is now, not the last picture";
    EXPECT_EQ(log.Errors().size(), 1u) << "one line, not one a frame";
}

// A composite that would grade the picture too, refused by the driver, copies the picture plainly: the grading then
// grades it in its own pass. Before, the grading took it as graded and only copied it on, so the picture lost its
// grading with the bloom.
TEST_F(PostEffectsTest, AGradedCompositeThatTheDriverRefusesLeavesTheGradingToItsOwnPass) {
    Testing::LogCapture log;
    const auto uber = AddUber();
    uber->m_UberShader = UberRefusing("Test/UberWithoutGrading", "the bytes that this pass would have left it.\n");
    ASSERT_TRUE(uber->m_UberShader->IsSupported());
    uber->m_EnableBloom = false;
    AddGrading(*camera);
    for (int frame = 0; frame < 2; ++frame) Frame();
    ExpectGraded([this](float x, float y) { return At(x, y); });
    EXPECT_EQ(log.Errors().size(), 1u) << "the refused variant, once";
}

TEST_F(PostEffectsTest, ADeviceWithoutImageEffectsSwitchesThemOffAndShowsThePicturePlain) {
    Device::Overrides().supportsImageEffects = false;
    const auto effects = AddUber();
    effects->m_BloomThreshold = 0.25f;
    effects->m_BloomIntensity = 1.5f;
    const auto blur = camera->Owner().AddComponent<RapidBlurEffect>();
    blur->SetBlur(2, 1, 3);
    const auto sandstorm = camera->Owner().AddComponent<Werther::BrightnessSaturationAndContrast>();
    const auto bloom = camera->Owner().AddComponent<AvatarBloom>();
    Frame();
    EXPECT_FALSE(effects->Enabled());
    EXPECT_FALSE(blur->Enabled());
    EXPECT_FALSE(sandstorm->Enabled());
    EXPECT_FALSE(bloom->Enabled());
    EXPECT_TRUE(Looks(At(0, 0), Testing::kWhite));
    EXPECT_TRUE(Looks(At(0.4f, 0), Testing::kBlack)) << "no bloom, no blur";
    Device::Overrides().supportsImageEffects.reset();
}

// What switches an effect on again where the device runs none: the city's switch at Perfect, the city at High, a
// script's blur, a rise of quality and the world map shown again. Each effect then used to draw all the same.
TEST_F(PostEffectsTest, ADeviceWithoutImageEffectsShowsThePicturePlainWhateverSwitchesThemOnAgain) {
    const auto light = SceneObject::Create("Directional light Real");
    light->GetTransform().SetForward({0, 0, -1});  // the sun straight ahead, behind the square
    DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
    const auto samples = [this] {
        std::vector<Color> colours;
        for (const Vector2 at : {Vector2(0, 0), Vector2(0.3f, 0), Vector2(0.4f, 0), Vector2(0.9f, 0.9f)})
            colours.push_back(At(at.x, at.y));
        return colours;
    };
    Frame();
    const std::vector<Color> plain = samples();
    const struct {
        const char* name;
        std::function<Handle<Behaviour>()> add;
        std::function<void(Behaviour&)> switchOn;
    } cases[] = {
        {"the city's bloom",
         [this]() -> Handle<Behaviour> {
             const auto effects = AddUber();
             effects->m_BloomThreshold = 0.25f;
             effects->m_BloomIntensity = 1.5f;
             return effects;
         },
         [](Behaviour& effect) { effect.SetEnabled(true); }},
        {"the grading",
         [this]() -> Handle<Behaviour> {
             const auto after = camera->Owner().AddComponent<AfterEffectControl>();
             after->SetVignetteColor({0.3f, 0, 0, 1});
             return after;
         },
         [](Behaviour& effect) { effect.SetEnabled(true); }},
        {"a script's blur", [this]() -> Handle<Behaviour> { return camera->Owner().AddComponent<RapidBlurEffect>(); },
         [](Behaviour& effect) {
             effect.SetEnabled(true);
             static_cast<RapidBlurEffect&>(effect).SetBlur(1, 2, 4);
         }},
        {"the sun's shafts",
         [this]() -> Handle<Behaviour> {
             const auto shafts = camera->Owner().AddComponent<SunBlur>();
             shafts->resolution = SunBlur::Resolution::Middle;
             shafts->threshhold = 0.5f;
             shafts->sunShaftBlurRadius = 6;
             return shafts;
         },
         [](Behaviour&) {
             DeviceQuality::Instance().ChangeQuality(QualityEnum::Middle);
             DeviceQuality::Instance().ChangeQuality(QualityEnum::High);
         }},
        {"the sandstorm's glass",
         [this]() -> Handle<Behaviour> {
             const auto glass = camera->Owner().AddComponent<Werther::BrightnessSaturationAndContrast>();
             glass->briSatConMaterial =
                 Material::Create(Hzn::Framework::Managers::ShaderMgr::Find("Hidden/ImageGlass"));
             return glass;
         },
         [](Behaviour& effect) { effect.SetEnabled(true); }},
    };
    for (const auto& each : cases) {
        Device::Overrides().supportsImageEffects = false;
        const Handle<Behaviour> effect = each.add();
        Frame();
        each.switchOn(*effect);
        Frame();
        Frame();
        EXPECT_EQ(samples(), plain) << each.name;
        Device::Overrides().supportsImageEffects.reset();
        each.switchOn(*effect);
        Frame();
        Frame();
        EXPECT_NE(samples(), plain) << each.name << " draws where the device runs it";
        effect->DestroyNow();
    }
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Low);
}

TEST_F(PostEffectsTest, ACloudShadowDrawsOnlyWhereItsShaderAndDepthTexturesRun) {
    struct Case {
        bool imageEffects;
        bool depthTextures;
        bool shaderRuns;
        bool draws;
    };
    for (const Case& c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, true, false},
                          Case{true, true, false, false}}) {
        Device::Overrides().supportsImageEffects = c.imageEffects;
        Device::Overrides().supportsDepthTextures = c.depthTextures;
        const auto quad = AddQuad(c.shaderRuns ? Paint(Testing::kBlack) : Material::Create(Testing::Unsupported()));
        const auto shadow = quad->Owner().AddComponent<Werther::ScreenSpaceCloudShadow>();
        shadow->SetShader();
        EXPECT_EQ(shadow->Enabled(), c.draws) << c.imageEffects << c.depthTextures << c.shaderRuns;
        EXPECT_EQ(quad->Enabled(), c.draws);
        quad->Owner().Destroy();
    }
    Device::Overrides().supportsImageEffects.reset();
    Device::Overrides().supportsDepthTextures.reset();
}

TEST(SceneCameraRTModeTest, CapturesAtFullScaleAndGivesTheScaleBack) {
    SceneCameraRTMode mode;
    mode.SwitchToBGMode();
    EXPECT_FALSE(mode.renderTexture()) << "no camera, nothing";

    const auto object = SceneObject::Create("Camera");
    const auto camera = object->AddComponent<Camera>();
    const auto after = object->AddComponent<AfterEffectControl>();
    const auto uber = object->AddComponent<RzPostEffects>();
    after->SetScale(0.67f);
    mode.SetRenderCamera(camera);
    mode.SwitchToBGMode();
    EXPECT_TRUE(mode.renderTexture());
    EXPECT_EQ(camera->TargetTexture(), mode.renderTexture());
    EXPECT_EQ(mode.renderTexture()->Name(), "MainRT");
    EXPECT_TRUE(mode.renderTexture()->Description().srgb);
    EXPECT_EQ(after->Scale(), 1);
    EXPECT_EQ(uber->Scale(), 1);

    camera->SetEnabled(false);
    mode.SwitchToNormalMode();
    EXPECT_TRUE(camera->Enabled());
    EXPECT_FLOAT_EQ(after->Scale(), 0.67f);
    EXPECT_FLOAT_EQ(uber->Scale(), 0.67f) << "one saved scale for all three";
    EXPECT_FALSE(mode.renderCamera());
    EXPECT_FALSE(camera->TargetTexture());

    // A capture at full scale gives nothing back: what the last one kept is gone.
    after->SetScale(1);
    uber->SetScale(1);
    mode.SetRenderCamera(camera);
    mode.SwitchToBGMode();
    mode.SwitchToNormalMode();
    EXPECT_EQ(after->Scale(), 1);
    EXPECT_EQ(uber->Scale(), 1);
    object->Destroy();
}

// The picture is drawn with a depth buffer and the quality's anti-aliasing, into the camera named last; none is no
// camera, and the one named before draws to the screen again.
TEST(SceneCameraRTModeTest, TheBackgroundTakesTheQualitysSamplesAndTheLastCamera) {
    SceneCameraRTMode mode;
    const auto first = SceneObject::Create("Camera")->AddComponent<Camera>();
    const auto second = SceneObject::Create("Other")->AddComponent<Camera>();
    mode.SetRenderCamera(first);
    mode.SetRenderCamera(nullptr);
    EXPECT_EQ(mode.renderCamera(), first) << "none is ignored";
    for (const auto& [antiAliasing, samples] : {std::pair{4, 4}, {0, 1}}) {
        Lighting::Current().antiAliasing = antiAliasing;
        mode.SwitchToBGMode();
        ASSERT_TRUE(mode.renderTexture());
        EXPECT_EQ(mode.renderTexture()->Description().samples, samples) << antiAliasing;
        EXPECT_GT(mode.renderTexture()->Description().depthBits, 0);
    }
    mode.SetRenderCamera(second);
    EXPECT_FALSE(first->TargetTexture());
    EXPECT_EQ(second->TargetTexture(), mode.renderTexture());
    mode.SwitchToNormalMode();
    Lighting::Current() = {};
    Scene::Reset();
}

}  // namespace
}  // namespace GameFramework
