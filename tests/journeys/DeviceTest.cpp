/*
 * Plays through what a device does around the game: films and their skip, the way to the
 * background and back, the turn of the screen, the escape key, quality grades, the log overlay and
 * crash uploads. Most tests use a fixture that owns a 960 by 540 game and its pilot; those that
 * need another screen or a data folder prepared beforehand build their own. The film tests read
 * one shared VideoPlayer and the overlay window of CgView. A film that hides the game sets the
 * main camera's culling mask to 0, so that mask is how they tell whether the game shows.
 */
#include <array>
#include <string_view>

#include <gtest/gtest.h>

#include "client/framework/boot/GameManager.h"
#include "client/framework/scriptapi/LuaHelperUI.h"
#include "client/platform/console/LogOverlay.h"
#include "client/platform/device/DeviceAgent.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/quality/DeviceQualityVOLoader.h"
#include "client/platform/video/CgView.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/render/posteffects/AfterEffectControl.h"
#include "client/render/posteffects/RzPostEffects.h"
#include "client/resources/update/TipStrings.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/login/LoginView.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Application.h"
#include "engine/system/Image.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;
namespace LuaHelper = Tool::LuaHelper;

// Dereferences the current DeviceVideo without a check, so a game must have come as far as its
// login screen first.
VideoPlayer& Player() {
    return *DeviceVideo::Current()->GetComponent<VideoPlayer>();
}

// Looks the widget up anew on each call. A test that keeps only a reference to the result relies
// on the overlay's pane to hold the widget.
std::shared_ptr<Gui::Widget> Overlay(const char* path) {
    return CgView::Instance().GetWindow()->ContentPane()->GetChild(path);
}

class DeviceTest : public testing::Test {
protected:
    // Waits for a film that is playing, so the time of one that has stopped does not count. It
    // returns on the first frame at or past the mark, not exactly on it, and checks that follow
    // need some slack.
    void PlayTo(double seconds) {
        game.WaitFor("the video", [&] { return Player().IsPlaying() && Player().CurrentTime() >= seconds; });
    }

    Driver::Game game{SampleGame(960, 540)};
    // Declared after `game`, since members are initialised in this order and the pilot belongs to
    // the game.
    Driver::Pilot& pilot = game.GetPilot();
};

// Goes from the looping login film through a login into the opening, skips that by its button and
// then looks for leftovers in the city. The conduct is set before the login, as in each test here
// that expects an opening.
TEST_F(DeviceTest, TheLoginVideoLoopsAndTheOpeningHasSubtitlesAndCanBeSkipped) {
    game.GetServices().game.SetConduct({.inGuide = false});
    game.ReachLogin();
    PlayTo(3);
    EXPECT_TRUE(Player().Looping());
    SavePicture(game, "login-video");
    pilot.Press(Key::Escape);
    EXPECT_EQ(AwaitBox(game), Hzn::Framework::TipStrings::Instance().strQuit());
    // The second press closes the box that the first one opened.
    pilot.Press(Key::Escape);
    EXPECT_FALSE(OpenBox());

    // Kept from before the opening, to be compared once the skip has given the screen back.
    const auto stageMask = Gui::StageCamera::Main()->CullingMask();
    const auto login = LoginView::Instance().GetWindow()->ContentPane();
    login->GetChild("inputUseID")->SetText("ada");
    game.Tap(*login->GetChild("button_enter"));
    game.WaitFor("the opening", [] { return CgView::Instance().IsShowing(); });
    // Swaps the scripts' report for one that keeps its arguments in Report. It has to be in place
    // before the skip, which is what sends the report.
    game.RunScript("function Network.RecordPlotVideo(...) Report = {...} end");
    PlayTo(1.5);
    const std::string firstLine = Overlay("txt.n1")->Text();
    SavePicture(game, "opening-1");
    // While the opening plays, Escape does not bring up the box that it brought up on the login
    // screen.
    pilot.Press(Key::Escape);
    EXPECT_FALSE(OpenBox());
    PlayTo(6.5);
    SavePicture(game, "opening-2");
    EXPECT_NE(firstLine, "");
    EXPECT_NE(Overlay("txt.n1")->Text(), firstLine);
    EXPECT_EQ(Camera::Main()->CullingMask(), 0u);

    const Gui::Widget& skip = *Overlay("btn_skip");
    // The skip's centre and its four corners, one unit inside the edge. They are worked out before
    // the tap, while the bar still stands, and used again in the city.
    const std::array<Vector2, 5> onSkip{
        skip.LocalToGlobal(skip.Size() / 2.0f), skip.LocalToGlobal({1, 1}), skip.LocalToGlobal({skip.Size().x - 1, 1}),
        skip.LocalToGlobal(skip.Size() - 1.0f), skip.LocalToGlobal({1, skip.Size().y - 1})};
    game.Tap(skip);
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_NE(Camera::Main()->CullingMask(), 0u);
    EXPECT_EQ(Gui::StageCamera::Main()->CullingMask(), stageMask);
    // The third argument is above 6 because the film had been played to 6.5 seconds before the
    // skip.
    game.RunScript("assert(Report[1] == 100001 and Report[2] == 2 and Report[3] > 6)");

    // A click meant for the skip that comes as the city shows, or a second one, finds nothing of the bar over the
    // game there: the gear's dialog would cover the city that the player has just reached.
    game.Visit("city");
    const auto hud = Gui::Root::Instance().GetChild("Hud");
    ASSERT_TRUE(hud);
    for (const Vector2& point : onSkip) {
        const auto hit = Gui::Stage::Instance().ObjectAt(point);
        // Climbs from what was hit to the root, so a hit on any part within the bar counts. Where
        // nothing is hit, the loop does not run.
        for (const Gui::DisplayObject* up = hit.get(); up; up = up->Parent()) {
            EXPECT_NE(up, hud->Display().get()) << "the bar's " << (hit->Owner() ? hit->Owner()->Name() : "?")
                                                << " lies under the skip at " << point.x << ", " << point.y;
        }
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

/// The band across the middle of the screen that the film playing fills, from the screen's top.
struct FilmBand {
    float top = 0;
    float bottom = 0;
};

// Works out where a film as wide as the screen lies when it is centred by height. On a screen of
// 720 by 1280, a film of 1920 by 1080 would be 405 high, with its top at 437.5 and its bottom at
// 842.5.
FilmBand PlayingFilmsBand() {
    const VideoInfo& film = Player().Info();
    EXPECT_GT(film.width, 0);
    const float height =
        static_cast<float>(Screen::Width()) * static_cast<float>(film.height) / static_cast<float>(film.width);
    const float top = (static_cast<float>(Screen::Height()) - height) / 2;
    return {top, top + height};
}

/// What ends at `foot` stands over the foot of the band: within it, and in its lower third.
void ExpectOverTheFoot(float foot, const FilmBand& band, std::string_view what) {
    EXPECT_LE(foot, band.bottom) << what << ": beneath the film";
    // For a band from 437.5 to 842.5, the foot has to lie below 707.5 and may touch 842.5. The y
    // axis points down here.
    EXPECT_GT(foot, band.bottom - (band.bottom - band.top) / 3) << what << ": high over the film";
}

// On a tall phone the opening's subtitles wrap within the screen, clear of the skip in the film's corner beside them.
// The film shows whole, in a band across the middle as the scenes after it do there: covering the screen, it would show
// its middle third, and the keep that its words speak of would stand off the screen.
TEST(DeviceTall, TheOpeningShowsWholeAndItsSubtitlesWrapClearOfTheSkip) {
    Driver::Game game(SampleGame(720, 1280));
    game.GetServices().game.SetConduct({.inGuide = false});
    game.ReachLogin();
    const auto login = LoginView::Instance().GetWindow()->ContentPane();
    login->GetChild("inputUseID")->SetText("ada");
    game.Tap(*login->GetChild("button_enter"));
    game.WaitFor("the opening's first line", [] {
        return CgView::Instance().IsShowing() && Player().IsPlaying() && !Overlay("txt.n1")->Text().empty();
    });
    SavePicture(game, "opening-tall");
    const Image shown = Screen::ReadPixels();
    // Adds up red, green and blue, 0 to 765, in the middle column. The image's rows count from the
    // bottom, so 100 from the top of 1280 rows is row 1179.
    const auto brightness = [&](int fromTop) {
        const Image::Pixel pixel = shown.At(shown.width / 2, shown.height - 1 - fromTop);
        return pixel[0] + pixel[1] + pixel[2];
    };
    EXPECT_LT(brightness(100), 30) << "the film covers the screen above its band";
    EXPECT_GT(brightness(shown.height / 2), 100) << "no film in the middle of the screen";
    const auto& line = dynamic_cast<const Gui::TextField&>(*Overlay("txt.n1"));
    const Gui::Widget& skip = *Overlay("btn_skip");
    // The text is centred in its field, so its own edges come from the spare width: 400 units of
    // text in a field of 600 run from 100 to 500. The field's edges alone would say nothing about
    // the words.
    const Vector2 from = line.LocalToGlobal({(line.Size().x - line.TextSize().x) / 2, 0});
    const Vector2 to = line.LocalToGlobal({(line.Size().x + line.TextSize().x) / 2, line.Size().y});
    const Vector2 skipFrom = skip.LocalToGlobal({0, 0});
    EXPECT_GE(from.x, 0) << line.Text();
    EXPECT_LT(to.x, skipFrom.x) << line.Text() << " runs under the skip";
    EXPECT_GT(line.TextSize().y, 0);
    // The words stand over the foot of the film, as they do where it covers the screen, not at the screen's foot.
    const FilmBand band = PlayingFilmsBand();
    ExpectOverTheFoot(to.y, band, "the subtitles");
    // The text's height is in GUI units and `to` in screen pixels, so it is scaled before the two
    // are compared.
    EXPECT_GE(to.y - line.TextSize().y * Gui::Root::Instance().ContentScaleFactor(), band.top);
    // The skip stands in the film's corner beside them, not in the screen's, far beneath the film.
    ExpectOverTheFoot(skip.LocalToGlobal(skip.Size()).y, band, "the skip");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A film without subtitles shows in the same band, and its skip stands over the band's foot as the opening's does. A
// tap on it ends the film, and the building that stands under it in the city hears nothing of that tap: only one
// that comes once the city shows.
TEST(DeviceTall, AFilmWithoutSubtitlesHasItsSkipOverItsFootAndItsTapReachesNothingBeneath) {
    Driver::Game game(SampleGame(720, 1280));
    game.LogIn();
    game.Visit("city");
    // Counts the clicks that the city's scripts hear, so the test can tell a tap that got through
    // from one that was held back.
    game.RunScript("CityTaps = 0 GameEvent.On(Event.CITY_SCENE_CLICK, function() CityTaps = CityTaps + 1 end)");
    LuaHelper::PlayVideo(DeviceVideo::KELVO, static_cast<int>(JumpMode::ShowJumpBtn), {});
    game.WaitFor("the film", [] { return CgView::Instance().IsShowing() && Player().IsPlaying(); });
    const Gui::Widget& skip = *Overlay("btn_skip");
    ASSERT_TRUE(skip.IsShown());
    ExpectOverTheFoot(skip.LocalToGlobal(skip.Size()).y, PlayingFilmsBand(), "the skip");

    // Saved before the skip goes, so that the second tap lands on the very same place.
    const Vector2 onSkip = skip.LocalToGlobal(skip.Size() / 2.0f);
    game.Tap(skip);
    EXPECT_FALSE(Player().IsPlaying());
    // Gives a tap that arrives late the time to reach the city before the count is read.
    game.GetPilot().Seconds(1);
    game.RunScript("assert(CityTaps == 0, 'the city heard the skip')");
    game.GetPilot().Tap(Driver::Pilot::FromTop(onSkip.x, onSkip.y));
    game.GetPilot().Frames(2);
    // Shows that a building does stand there; without this, the count of 0 above would prove
    // nothing.
    game.RunScript("assert(CityTaps == 1, 'no building stands under the skip')");
    EXPECT_EQ(game.TakeProblems(), "");
}

// A film that is missing completes at once and its callback starts the fading one, so Steps
// records the order of the whole chain. The button beneath counts the taps that reach the game.
TEST_F(DeviceTest, PlotVideosFadeChainKeepTouchesFromTheGameAndCompleteOnce) {
    game.LogIn();
    int clicks = 0;
    const auto button = std::make_shared<Gui::Component>();
    button->SetOpaque(true);
    button->SetSize({200, 200});
    button->OnClick().Add([&] { ++clicks; });
    Gui::Root::Instance().AddChild(button);

    game.RunScript(R"(
        Steps = ""
        local helper = GameFramework.Tool.LuaHelper
        local function Step(name) Steps = Steps .. name end
        helper.PlayVideo("video/missing.mp4", 2, function()
            Step("missing ")
            helper.PlayFadeoutVideo("video/kelvo.mp4", 0.5, function() Step("fade ") end, function()
                Step("done")
                helper.DestroyCGComponent()
            end)
        end, 0))");
    game.Tap(*button);
    PlayTo(2.25);
    // A fade of 0.5 seconds that is half done at 2.25 runs from 2.0 to 2.5. At an even rate the
    // tolerance of 0.05 allows 0.025 seconds either way, for the frame on which the wait ends.
    EXPECT_NEAR(Player().Alpha(), 0.5, 0.05);
    EXPECT_EQ(Camera::Main()->CullingMask(), 0u);
    EXPECT_EQ(Overlay("txt.n1")->Text(), "");
    SavePicture(game, "video-fading");
    game.WaitFor("its end", [] { return !DeviceVideo::Current()->HidesGame(); });
    // The chain has already ended, so this late jump must not run a callback again; a step run
    // twice would show in Steps.
    LuaHelper::JumpLoginCG();
    game.RunScript("assert(Steps == 'missing fade done', Steps)");
    game.Tap(*button);
    // The first tap fell on the film and the second on the button.
    EXPECT_EQ(clicks, 1);

    LuaHelper::PlayVideo(DeviceVideo::GUIDE_CG, static_cast<int>(JumpMode::ClickShowJumpBtn), {});
    PlayTo(0.1);
    for (int tap = 0; tap < 2; ++tap) {
        pilot.Tap({300, 300});
        pilot.Seconds(2);
    }
    // About two seconds after the second tap and four after the first, the skip is still hidden.
    // The next check, 1.2 seconds later, finds it shown.
    EXPECT_FALSE(Overlay("btn_skip")->IsShown());
    pilot.Seconds(1.2);
    EXPECT_TRUE(Overlay("btn_skip")->IsShown());
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(DeviceTest, AFirstLoginSkipsTheOpeningIntoTheGame) {
    game.GetServices().game.SetConduct({.inGuide = false});
    game.ReachLogin();
    int overlays = 0;
    // Adds 1 for a film that starts while the overlay shows, and 0 for another, such as the login
    // screen's own.
    Player().Started.Add([&] { overlays += CgView::Instance().IsShowing(); });
    game.LogIn();
    EXPECT_EQ(overlays, 1);
    EXPECT_FALSE(DeviceVideo::Current()->isPlaying());
    EXPECT_NE(Camera::Main()->CullingMask(), 0u);
    SavePicture(game, "after-opening");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The login screen's box skips the opening of a first login, and is remembered; the opening waits for a login without
// it, and once seen is not shown again to that player, though another who logs in on the same device sees it.
TEST_F(DeviceTest, TheSkipBoxGoesStraightIntoTheGameAndTheOpeningWaitsForALoginWithout) {
    game.GetServices().game.SetConduct({.inGuide = false});
    game.ReachLogin();
    int openings = 0;
    Player().Started.Add([&] { openings += CgView::Instance().IsShowing(); });
    // Looked up at each use, because the login screen is left and reached again in between.
    const auto box = [] {
        return LoginView::Instance().GetWindow()->ContentPane()->GetChild<Gui::Button>("check_guide");
    };
    ASSERT_TRUE(box()->IsShown());
    game.Tap(*box());
    ASSERT_TRUE(box()->Selected());
    game.LogIn();
    EXPECT_EQ(openings, 0);

    LoginProcess::ReturnLogin(false);
    game.ReachLogin();
    EXPECT_TRUE(box()->Selected()) << "the box was not remembered";
    // A second tap clears the box that was remembered, so this login gets the opening.
    game.Tap(*box());
    game.LogIn();
    EXPECT_EQ(openings, 1);

    LoginProcess::ReturnLogin(false);
    game.LogIn();
    // The same player again with the box clear: the count stays at 1, so it is the opening already
    // seen that keeps it away.
    EXPECT_EQ(openings, 1) << "the opening came again";

    LoginProcess::ReturnLogin(false);
    game.ReachLogin();
    LoginView::Instance().GetWindow()->ContentPane()->GetChild("inputUseID")->SetText("bea");
    game.LogIn();
    EXPECT_EQ(openings, 2) << "a second player on the device never saw the opening";
    EXPECT_EQ(game.TakeProblems(), "");
}

// Sends the game to the background twice: once with a film playing, which must hold and go on, and
// once after its skip, when the return must not start it again.
TEST_F(DeviceTest, AVideoHoldsInTheBackgroundAndAClosedOneStaysClosed) {
    game.LogIn();
    int completions = 0;
    LuaHelper::PlayVideo(DeviceVideo::KELVO, static_cast<int>(JumpMode::ShowJumpBtn), {[&] { ++completions; }});
    PlayTo(0.5);

    Scene::NotifyPause(true);
    const double pausedAt = Player().CurrentTime();
    pilot.Seconds(1);
    // Exactly equal, as the film may not move at all while it is held, although the pilot goes on
    // running frames.
    EXPECT_EQ(Player().CurrentTime(), pausedAt);
    EXPECT_FALSE(DeviceVideo::Current()->isPlaying());
    // The game stays hidden behind the held film, though isPlaying() says false.
    EXPECT_EQ(Camera::Main()->CullingMask(), 0u);
    Scene::NotifyPause(false);
    PlayTo(pausedAt + 0.5);

    game.Tap(*Overlay("btn_skip"));
    EXPECT_EQ(completions, 1);
    Scene::NotifyPause(true);
    Scene::NotifyPause(false);
    pilot.Seconds(1);
    EXPECT_FALSE(DeviceVideo::Current()->isPlaying());
    EXPECT_NE(Camera::Main()->CullingMask(), 0u);
    // Still 1: the second trip to the background did not complete the film again.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

// Each return from the background takes a pixel off the screen's width for a moment, which makes the device build its
// back buffer anew; returns in quick succession take no more off, and the screen comes back to its own size.
TEST_F(DeviceTest, ReturnsFromTheBackgroundInQuickSuccessionLeaveTheScreenItsSize) {
    game.LogIn();
    game.Visit("city");
    const int width = Screen::Width(), height = Screen::Height();
    for (int away = 0; away < 5; ++away) {
        Application::Current()->SetPaused(true);
        pilot.Frames(2);
        Application::Current()->SetPaused(false);
        pilot.Frames(3);
        // From a width of 960 it is 959 in each round. If each return took its pixel from the
        // width it found, the fifth would leave 955.
        EXPECT_EQ(Screen::Width(), width - 1) << away;
    }
    pilot.Seconds(1);
    EXPECT_EQ(Screen::Width(), width);
    EXPECT_EQ(Screen::Height(), height);
    EXPECT_EQ(game.TakeProblems(), "");
}

// Scripts pause the game with a time scale of 0; the screen's own size comes back all the same, on the frames' time.
TEST_F(DeviceTest, AReturnFromTheBackgroundGivesTheScreenItsSizeBackWhileTheGameIsPaused) {
    game.LogIn();
    const int width = Screen::Width();
    game.RunScript("LuaHelper.SetTimeScale(0)");
    Application::Current()->SetPaused(true);
    pilot.Frames(2);
    Application::Current()->SetPaused(false);
    pilot.Frames(3);
    EXPECT_EQ(Screen::Width(), width - 1);
    // With a time scale of 0, a wait counted in the game's scaled time would never end, and the
    // width would stay a pixel short.
    pilot.Seconds(1);
    EXPECT_EQ(Screen::Width(), width);
    game.RunScript("LuaHelper.SetTimeScale(1)");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Leaves for the login screen while the game stands in portrait. The turn back takes a while, and
// the return has to wait for it.
TEST_F(DeviceTest, ReturningToLoginFromPortraitTurnsTheScreenBackFirst) {
    using enum ScreenOrientation;
    game.LogIn();
    bool turned = false;
    ScreenOrientationTool::ScreenOrientationChange(Portrait, [&] { turned = true; });
    game.WaitFor("portrait", [&] { return turned; });
    ASSERT_LT(Screen::Width(), Screen::Height());

    LoginProcess::ReturnLogin(false);
    // Right after the call the player still counts as logged in, because the turn comes first.
    EXPECT_EQ(GameManager::Instance()->LoginState(), LOGIN_STATE::LOGINED);
    game.WaitFor("the login screen", [] { return LoginView::Instance().IsShowing(); });
    EXPECT_EQ(ScreenOrientationTool::CurrentOrientation(), LandscapeLeft);
    EXPECT_GT(Screen::Width(), Screen::Height());
    SavePicture(game, "login-after-portrait");
    game.LogIn();
    EXPECT_EQ(game.TakeProblems(), "");
}

// The second film starts inside the end callback of the first. If it took the effects as it found
// them, already off, for the camera's own, it would give back \"false false\" at its end.
TEST_F(DeviceTest, AVideoStartedFromAnothersEndGivesBackTheCamerasEffects) {
    game.LogIn();
    const Handle<Camera> camera = Camera::Main();
    const auto effects = [&] {
        return fmt::format("{} {}", camera->GetComponent<ImageEffects::RzPostEffects>()->Enabled(),
                           camera->GetComponent<AfterEffectControl>()->Enabled());
    };
    // At the top quality the city itself has both effects on, so what the video gives back is the city's own.
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    // Lets the new grade reach the camera before its effects are noted.
    pilot.Frames(1);
    const std::string before = effects();
    ASSERT_EQ(before, "true true");

    bool chained = false;
    LuaHelper::PlayVideo(DeviceVideo::KELVO, static_cast<int>(JumpMode::ShowJumpBtn), {[&] {
                             LuaHelper::PlayVideo(DeviceVideo::FIRST_CHARGE, static_cast<int>(JumpMode::ShowJumpBtn),
                                                  {[&] { chained = true; }});
                         }});
    PlayTo(0.2);
    EXPECT_EQ(effects(), "false false");
    game.Tap(*Overlay("btn_skip"));
    // The tap ended the first film and started the second from its callback, so this waits for the
    // second one's time.
    PlayTo(0.2);
    EXPECT_EQ(effects(), "false false");
    game.Tap(*Overlay("btn_skip"));
    EXPECT_TRUE(chained);
    EXPECT_EQ(effects(), before);
    EXPECT_EQ(game.TakeProblems(), "");
}

// Calls the agent's two handlers by hand. The agent is disabled meanwhile, so that its own updates
// do not answer the same key press first.
TEST_F(DeviceTest, TheDesktopsEscapeClosesABoxButNeverAsksToQuit) {
    game.ReachLogin();
    const Handle<DeviceAgent> agent = DeviceAgent::Instance();
    agent->SetEnabled(false);
    // The release is injected with no frame after it, so a handler called next still sees the
    // input as that one frame left it.
    const auto pressEscape = [&] {
        Input::Inject::KeyDown(Key::Escape);
        pilot.Frames(1);
        Input::Inject::KeyUp(Key::Escape);
    };

    pressEscape();
    // With no box open there is nothing to close, and none may appear.
    agent->OnWindowsEscape();
    pilot.Frames(2);
    EXPECT_FALSE(OpenBox());

    pressEscape();
    agent->OnAndroidBackspace();
    EXPECT_EQ(AwaitBox(game), Hzn::Framework::TipStrings::Instance().strQuit());
    pressEscape();
    // The quit box is open this time, and the same handler closes it.
    agent->OnWindowsEscape();
    pilot.Frames(2);
    EXPECT_FALSE(OpenBox());
    agent->SetEnabled(true);
}

TEST_F(DeviceTest, AnObjectAskedForAgainWhileItLoadsArrivesOnce) {
    game.ReachLogin();
    const auto loader = SceneObject::Create("loader")->AddComponent<DeviceQualityVOLoader>();
    // The grades are bits of a mask: 1 + 4 = 5 takes in Low and High and leaves out Middle and
    // Perfect.
    loader->qualityResInfos = {{/*Low and High*/ 1 + 4, "Prefabs/Effect/UI/LoadingMarches"}};
    DeviceQuality& quality = DeviceQuality::Instance();
    quality.ChangeQuality(QualityEnum::Middle);
    pilot.Frames(1);
    // All three changes fall within one frame: the object is asked for, dropped and asked for
    // again before it has loaded. Two loads that both arrived would leave two children.
    for (const auto level : {QualityEnum::Low, QualityEnum::Middle, QualityEnum::High}) quality.ChangeQuality(level);
    game.WaitFor("the object", [&] { return loader->GetTransform().ChildCount() > 0; });
    // Time for a second copy to arrive, if one were still on its way.
    pilot.Frames(5);
    EXPECT_EQ(loader->GetTransform().ChildCount(), 1);
    quality.ChangeQuality(QualityEnum::Perfect);
    pilot.Frames(1);
    EXPECT_EQ(loader->GetTransform().ChildCount(), 0);
}

TEST_F(DeviceTest, TheLogShowsOverTheGameWhileItsSwitchIsOn) {
    game.ReachLogin();
    const auto console = LogOverlay::FindOrCreate();
    // Logged before the overlay is opened, so the overlay has to collect lines while it is hidden.
    Log::Warning("The well is dry");
    pilot.Press(Key::F12);
    pilot.Frames(1);
    SavePicture(game, "log-overlay");
    EXPECT_NE(console->ShownText().find("The well is dry"), std::string::npos);
    console->SetEnabled(false);
    pilot.Press(Key::F12);
    EXPECT_EQ(console->ShownText(), "");
}

// Sends two lines with stray spaces, one with a command and no arguments, the other with more
// words than go out: neither \"x\" nor \"extra\" is in the expected bytes.
TEST_F(DeviceTest, AnOperatorsCommandGoesOutWordByWord) {
    game.LogIn();
    game.Expect("GM command is null!!!");
    game.RunScript(R"(for _, line in ipairs {" /gm ", " x  gold 5 extra "} do
                          GameFramework.Tool.LuaHelper.OnSendGMCommand(line)
                      end)");
    std::string body;
    game.WaitFor("the command", [&] {
        // A pass that finds no such message adds nothing, and the first that finds one ends the
        // wait, so no message is added twice.
        for (const auto& message : game.GetServices().game.Received()) {
            if (message.id == 121) body += AsText(message.body);
        }
        return !body.empty();
    });
    using namespace std::string_view_literals;
    // The expected text has zero bytes in it, so it is a string_view literal, which knows its
    // length; a plain C string would end at the first of them. In \\0015 the escape takes three
    // digits, and the 5 is a character of its own.
    EXPECT_EQ(body, "\n\3/gm\22\0\32\4gold\42\0015"sv);
}

TEST(DeviceCrashTest, UnderTheLauncherACrashFileGoesUpAtTheStartAndIsDeleted) {
    const TemporaryFolder data;
    // Written before the game is built, since the upload happens at its start. The file's name is
    // split at its underscores into account, system time and time stamp, and its content becomes
    // the log.
    File::Write(data / "GameCrash/ada_noon_12", "It fell over.");
    Driver::GameOptions options = SampleGame();
    options.mode = Driver::LoginMode::Launcher;
    options.application.dataFolder = data / ".";
    Driver::Game game(options);
    game.LogIn();
    const auto& service = game.GetServices().crashLogs;
    EXPECT_TRUE(service.Url().starts_with("https://"));
    game.WaitFor(
        "the upload", [&] { return !service.Requests().empty(); }, 20);
    EXPECT_EQ(service.Requests().front().body, "account=ada|system_time=noon|time_stamp=12|log=It fell over.|");
    // Waits for the whole folder to go, not just the file. The count that follows shows that the
    // file was sent once.
    game.WaitFor(
        "the file's removal once it was taken", [&] { return !exists(data / "GameCrash"); }, 20);
    EXPECT_EQ(service.Requests().size(), 1u);
}

// Runs two games in turn over one data folder. The first changes its grade and saves another, and
// the second must start with the saved one.
TEST(DeviceGradeTest, ASavedGradeWinsAfterARestart) {
    const TemporaryFolder data;
    Driver::GameOptions options = SampleGame(2400, 1080);
    options.application.dataFolder = data / "data";
    options.application.graphics = false;
    {
        // The inner block ends this game before the second one is built over the same data.
        Driver::Game game(options);
        game.LogIn();
        game.RunScript(
            "GameFramework.Tool.LuaHelper.ChangeQuality(3) GameFramework.Tool.LuaHelper.SetDeviceQuality(0)");
        game.GetPilot().Frames(1);
        // Saving grade 0 does not resize the running game. The height follows the width: 1080 *
        // 2048 / 2400 = 921.6, rounded to 922.
        EXPECT_EQ(Vector2Int(Screen::Width(), Screen::Height()), Vector2Int(2048, 922));
    }
    Driver::Game game(options);
    game.ReachLogin();
    EXPECT_EQ(DeviceQuality::Instance().GetCurrentQuality(), QualityEnum::Low);
    // The saved grade now sets the size: 1080 * 1280 / 2400 = 576.
    EXPECT_EQ(Vector2Int(Screen::Width(), Screen::Height()), Vector2Int(1280, 576));
}

}  // namespace
}  // namespace GameFramework
