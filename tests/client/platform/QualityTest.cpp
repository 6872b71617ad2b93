/*
 * Changes the quality level through the DeviceQuality singleton and checks what follows from it:
 * shader keywords and detail, shadows, screen size, and which scene roots are shown. Listeners run
 * in the middle of a change, after the keywords and shadows are set and before the shader detail
 * is. A new screen size is read after Screen::BeginFrame, so the tests begin a frame between
 * changing a level and looking at the screen. One test instead checks how a device gets its first
 * grade from a saved value, a table of GPUs or its hardware.
 */
#include <gtest/gtest.h>

#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/quality/QualitySet.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/platform/quality/RzDeviceGradingConfig.h"
#include "client/platform/quality/RzDevicesGrading.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Device.h"
#include "engine/system/Preferences.h"
#include "engine/system/Screen.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework {
namespace {

using namespace Engine;
using enum QualityEnum;

class QualityTest : public testing::Test {
protected:
    Testing::TestClient client;
    // Declared after the client, so the singleton is first asked for here once the client has been
    // built.
    DeviceQuality& quality = DeviceQuality::Instance();
};

TEST_F(QualityTest, ListenersSeeTheNewKeywordsButTheOldLodAndNoValueThatIsNoLevel) {
    // Starting from Perfect makes Low, the first level below, a real change. The listener is
    // registered afterwards and so does not hear this one.
    quality.ChangeQuality(Perfect);
    std::string heard;
    quality.RegisterAction([&](QualityEnum level) {
        heard += ToString(level);
        for (const char* keyword : {"High", "Middle", "Normal", "NoNormal"}) {
            if (Shader::IsKeywordEnabled(keyword)) heard += fmt::format("+{}", keyword);
        }
        if (Graphics::KeepsStillPictures()) heard += " keeps still pictures";
        heard += fmt::format(" shadows {} lod {}; ", int(Lighting::Current().shadows), Shader::GlobalMaximumLod());
    });
    // Six changes give four calls, as None and 7 are not passed on. The detail heard is that of
    // the level before: Low hears Perfect's 1000, High hears Low's 300, and Middle hears High's
    // 1000.
    for (const QualityEnum level : {Low, High, None, Middle, Perfect, QualityEnum(7)}) quality.ChangeQuality(level);

    EXPECT_EQ(heard,
              "Low+Middle+NoNormal keeps still pictures shadows 0 lod 1000; High+High+NoNormal shadows 0 lod 300; "
              "Middle+Middle+NoNormal shadows 1 lod 1000; Perfect+High+Normal shadows 2 lod 1000; ");
    // The value 7 reached no listener but is still stored as the current level.
    EXPECT_EQ(ToString(quality.GetCurrentQuality()), "7");
}

// A listener that fails is told of; those after it still hear, and the level is applied to its end. Before, the rest
// heard nothing, the level's shader detail was never set, and the failure reached whoever changed the level.
TEST_F(QualityTest, AListenerThatFailsLeavesTheOthersToHearAndTheLevelApplied) {
    const Testing::LogCapture log;
    quality.ChangeQuality(Low);
    std::vector<QualityEnum> heard;
    quality.RegisterAction([](QualityEnum) { throw std::runtime_error("the first listener fails"); });
    quality.RegisterAction([&](QualityEnum level) { heard.push_back(level); });
    EXPECT_NO_THROW(quality.ChangeQuality(High));
    EXPECT_EQ(heard, std::vector<QualityEnum>{High});
    EXPECT_EQ(Shader::GlobalMaximumLod(), 1000) << "Low's is 300";
    EXPECT_EQ(log.Count("the first listener fails"), 1);
}

TEST_F(QualityTest, EachLevelCapsTheScreen) {
    const struct {
        Vector2Int device;
        QualityEnum level;
        Vector2Int screen;
        float zoomRate;
    } cases[] = {{{2400, 1080}, Low, {1280, 576}, 0.5333f}, {{2400, 1080}, Middle, {1920, 864}, 0.6667f},
                 {{2400, 1080}, High, {1920, 864}, 0.8f},   {{2400, 1080}, Perfect, {2048, 922}, 0.8533f},
                 {{1600, 900}, Middle, {1600, 900}, 0.8f},  {{1024, 768}, Middle, {1024, 768}, 1}};
    // The longer side is capped and the other follows: for Perfect, 1080 * 2048 / 2400 = 921.6,
    // rounded to 922. A screen below the cap keeps its size. The zoom rate is not simply the new
    // width over the old, since Middle and High both give 1920 by 864 but rates of 0.6667 and 0.8.
    for (const auto& [device, level, screen, zoomRate] : cases) {
        // The device's size must be set before InitResolutionMode, and the frame begun after
        // ChangeQuality, or the screen would not yet show the level's size.
        Screen::Reset(device.x, device.y);
        ResolutionSetMode mode;
        mode.InitResolutionMode();
        quality.ChangeQuality(level);
        Screen::BeginFrame();
        EXPECT_EQ(Vector2Int(Screen::Width(), Screen::Height()), screen) << ToString(level);
        EXPECT_NEAR(mode.ZoomRate(), zoomRate, 1e-4);
    }

    const auto camera = SceneObject::Create("camera")->AddComponent<Camera>();
    // The screen is still the 1024 by 768 of the last case. The view leaves equal bars above and
    // below it: 0.1252 + 0.7496 + 0.1252 = 1.
    ResolutionSetMode::SetCameraViewPortRect(camera);
    EXPECT_NEAR(camera->Viewport().y, 0.1252, 1e-4);
    EXPECT_NEAR(camera->Viewport().height, 0.7496, 1e-4);
}

// A phone that started upright and was turned for the world map keeps its turn through a change of level, and takes
// the caps as a screen of that shape does; turned upright again, it gets its first size back. Before, every level
// after the turn stood the picture upright under a GUI laid out for the turn.
TEST_F(QualityTest, ALevelChosenAfterTheScreenTurnedKeepsTheTurn) {
    Screen::Reset(1080, 2400);
    ResolutionSetMode mode;
    // Initialised while the screen is still upright, so the first size the mode knows is 1080 by
    // 2400 and the turn comes as a later change.
    mode.InitResolutionMode();
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Screen::BeginFrame();
    ASSERT_EQ(Vector2Int(Screen::Width(), Screen::Height()), Vector2Int(2400, 1080));
    const struct {
        ScreenOrientation held;
        QualityEnum level;
        Vector2Int screen;
    } cases[] = {{ScreenOrientation::LandscapeLeft, Low, {1280, 576}},
                 {ScreenOrientation::LandscapeRight, Middle, {1920, 864}},
                 {ScreenOrientation::LandscapeLeft, Perfect, {2048, 922}},
                 {ScreenOrientation::Portrait, Middle, {1080, 2400}}};
    // Two frames are begun in each case: the first turns the screen, so that the level is chosen
    // with the new shape in place, and the second brings in the level's size. Low gives 1080 *
    // 1280 / 2400 = 576.
    for (const auto& [held, level, screen] : cases) {
        Screen::SetOrientation(held);
        Screen::BeginFrame();
        quality.ChangeQuality(level);
        Screen::BeginFrame();
        EXPECT_EQ(Vector2Int(Screen::Width(), Screen::Height()), screen) << ToString(level);
    }
}

TEST_F(QualityTest, ASavedGradeBeatsTheTableWhichBeatsTheHardware) {
    // Each call builds a new grading object with its own table. The -9 is no grade, so it would
    // show that Init never called back.
    const auto grade = [](const char* gpu, int megahertz, int megabytes) {
        Device::Overrides().gpuName = gpu;
        Device::Overrides().processorCount = 8;
        Device::Overrides().processorMegahertz = megahertz;
        Device::Overrides().memoryMegabytes = megabytes;
        const auto grading = SceneObject::Create("grading")->AddComponent<RzDevicesGrading>();
        grading->m_deviceGradingConfig = std::make_shared<RzDeviceGradingConfig>();
        // "KNOWN" finds the rows written "known" and gets 2, not the first row's 0. "Capital" does
        // not find its own row, because the device's name is put in lower case and the table's is
        // not; its grade of 1 comes from the hardware.
        grading->m_deviceGradingConfig->m_listGPUInfo = {{1, "known", 0}, {2, "known", 2}, {3, "Capital", 2}};
        int answer = -9;
        grading->Init([&](RzDevicesGrading::DeviceGrade given) { answer = static_cast<int>(given); }, {});
        return answer;
    };
    client.Boot();
    EXPECT_EQ(grade("Capital", 2400, 4096), 1);
    EXPECT_EQ(grade("other", 2400, 6144), 3);
    EXPECT_EQ(grade("other", 0, 6144), 0);
    EXPECT_EQ(grade("KNOWN", 2400, 6144), 2);
    // A saved value is given back as it stands, even 7, ahead of the 2 from the table.
    Preferences::SetInt(RzDevicesGrading::DevicesGradingLevelKey, 7);
    EXPECT_EQ(grade("KNOWN", 2400, 6144), 7);
}

TEST_F(QualityTest, ARootSharedByTwoLevelsShowsAtBoth) {
    const auto set = SceneObject::Create("set")->AddComponent<QualitySet>();
    const auto shared = SceneObject::Create("shared");
    // One object serves as the root of both levels, so hiding the roots of the levels not chosen
    // must not undo showing the chosen one.
    set->LowRoot = set->PerfectRoot = shared->GetTransform();
    client.Frames(1);
    for (const QualityEnum level : {Low, Middle, Perfect}) {
        quality.ChangeQuality(level);
        EXPECT_EQ(shared->ActiveSelf(), level != Middle);
    }
    // A living set would hide the object at Middle. Once destroyed it no longer answers to a
    // change, so the object stays shown as Perfect left it.
    set->DestroyNow();
    quality.ChangeQuality(Middle);
    EXPECT_TRUE(shared->ActiveSelf());
}

}  // namespace
}  // namespace GameFramework
