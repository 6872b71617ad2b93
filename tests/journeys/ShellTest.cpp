#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/camera/CameraController.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/platform/photos/PictureDownload.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/resources/manager/UIResCollector.h"
#include "client/ui/loading/LoadingWin.h"
#include "client/ui/loading/TransitionWin.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/shell/GLoaderExtensions.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/display/Picture.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/display/TextDisplay.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Gauge.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/gui/widgets/Window.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Engine;
using namespace Testing;

class ShellTest : public testing::Test {
protected:
    ShellTest() { game.LogIn(); }

    static UIManager& Ui() { return *UIManager::Instance(); }
    void Frames(int count) { game.GetPilot().Frames(count); }
    Action Note(std::string text) {
        return [this, text] { notes += text + (OpenBox() ? " under the box;" : ";"); };
    }
    void Press(Key key) {
        game.GetPilot().Press(key);
        Frames(2);
    }
    /// Presses `key` over a box of two buttons, whose answers are "ok" and "cancel", and then over a box of one, whose
    /// answer is "only": what the two answered.
    std::string AnswersOfTwoBoxesTo(Key key) {
        Ui().GetMessageBox()->PopMessageBox("", "two", "OK", "No", Note("ok"), Note("cancel"));
        Press(key);
        Ui().GetMessageBox()->PopMessageBox("", "one", "OK", Note("only"));
        Press(key);
        return notes;
    }

    Driver::Game game{SampleGame()};
    std::string notes;
};

TEST(Layout, ATallScreenGetsBarsAndAWideOneASafeZone) {
    Driver::Game game(SampleGame(1170, 540));
    game.ReachLogin();
    Gui::Root& root = Gui::Root::Instance();
    EXPECT_EQ(UIManager::SafetyZone(), 1625);
    EXPECT_NEAR(root.Width(), 1625, 1);
    SavePicture(game, "wide");

    Screen::SetResolution(1024, 768);
    game.GetPilot().Frames(3);
    EXPECT_EQ(root.Height(), 750);
    EXPECT_NEAR(UIManager::Instance()->ScreenAdaptationOffsetY, 125, 1);
    EXPECT_TRUE(root.GetChild("TopItem") && root.GetChild("DownItem"));
    EXPECT_EQ(UIManager::GetLogin().GetWindow()->ContentPane()->Size(), root.Size());
    SavePicture(game, "tall");

    Screen::SetResolution(640, 360);
    game.GetPilot().Frames(3);
    EXPECT_FALSE(root.GetChild("TopItem"));
    EXPECT_EQ(UIManager::Instance()->ScreenAdaptationOffsetY, 0);
}

// The sample's HUD fits a tall screen as it does a wide one: every button of the bar whole on the screen, and the
// notice clear of the player's card and the gear, in the top bar where there is room for it and under the card where
// not.
TEST(Layout, TheSamplesHudFitsATallScreenAndAWideOne) {
    Driver::Game game(SampleGame(360, 640));
    game.LogIn();
    game.Visit("city");
    game.RunScript(R"(
        GameEvent.OnEvent("notice", "Where the notice stands")
        function Fits(where, inBar)
            local hud = Gui.Root.Instance:GetChild("Hud")
            local card, gear, band = hud:GetChild("card"), hud:GetChild("settings"), hud:GetChild("noticeBand")
            local places = hud:GetChild("places")
            assert(places.childCount == 6, where .. ": " .. places.childCount .. " buttons")
            for n = 0, places.childCount - 1 do
                local button = places:GetChildAt(n)
                local left = places.x + button.x
                assert(left >= 0 and left + button.width <= hud.width, where .. ": button " .. n .. " at " .. left)
                local title = button:GetChild("title")
                assert(title.textSize.x <= title.width, where .. ": " .. title.text .. " cut short")
            end
            local function Apart(a, b)
                return a.x + a.width <= b.x or b.x + b.width <= a.x or a.y + a.height <= b.y or b.y + b.height <= a.y
            end
            assert(Apart(band, card) and Apart(band, gear), where .. ": the notice over the card or the gear")
            assert(band.x >= 0 and band.x + band.width <= hud.width, where .. ": the notice past the screen's side")
            assert((band.y < card.y + card.height) == inBar, where .. ": the notice at " .. band.y)
        end
        Driver.Frames(2)
        Fits("tall", false))");
    SavePicture(game, "hud-tall");
    Screen::SetResolution(640, 360);
    game.GetPilot().Frames(3);
    game.RunScript(R"(Fits("wide", true))");
    Screen::SetResolution(360, 640);
    game.GetPilot().Frames(3);
    game.RunScript(R"(Fits("tall again", false))");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The player's card gives a long name one line, made smaller to fit it, rather than a word alone on a second line that
// crowds the season under it: three times as long as a short name, it is drawn no taller than half the card's row.
TEST(Layout, ALongNameTakesOneLineOfThePlayersCard) {
    Driver::Game game(SampleGame());
    game.LogIn();
    game.RunScript(R"(
        local player = Gui.Root.Instance:GetChild("Hud"):GetChild("player")
        player.text = "Warden Maximilian Alexandros of"
        Driver.Frames(1)
        local size = player.textSize
        assert(size.x <= player.width + 0.5, "the name runs past the card: " .. size.x)
        assert(size.y <= player.height / 2 + 2, "the name takes two lines: " .. size.y .. " of " .. player.height))");

    // The longest name that the login takes, of the widest letters, is made no smaller than can be read: what does not
    // fit then ends in an ellipsis.
    const auto player = Gui::Root::Instance().GetChild<Gui::Component>("Hud")->GetChild<Gui::TextField>("player");
    ASSERT_TRUE(player);
    player->SetText(std::string(24, 'W'));
    const Gui::TextLayout& shown = player->GetTextDisplay().Layout();
    ASSERT_FALSE(shown.Runs().empty());
    EXPECT_GE(shown.Runs().front().format.size, 14);
    EXPECT_EQ(shown.Runs().back().text, "\u2026");
    EXPECT_LE(shown.Size().x, player->Width());
    EXPECT_EQ(game.TakeProblems(), "");
}

/// Nearly every pixel of the screen's middle row shows something: not the black of a scene that is not drawn.
void ExpectTheMiddleRowLit() {
    const Image picture = Screen::ReadPixels();
    int lit = 0;
    for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t* pixel = &picture.pixels[4 * (static_cast<size_t>(picture.height / 2) * picture.width + x)];
        lit += pixel[0] + pixel[1] + pixel[2] > 60;
    }
    EXPECT_GT(lit, picture.width * 9 / 10) << "of " << picture.width << " pixels across the middle";
}

// A client that starts on a tall screen shows a dialog's frozen picture of the scene as a wide one does: the scene
// stops drawing behind the dialog, and the screen must not go black there.
TEST(Layout, ADialogsPictureShowsOnAScreenThatStartedTall) {
    Driver::Game game(SampleGame(360, 640));
    game.LogIn();
    game.Visit("dialog-blur");
    game.GetPilot().Frames(5);
    SavePicture(game, "dialog-tall");
    // The middle row, where the city's band lies under the dialog.
    ExpectTheMiddleRowLit();
    EXPECT_EQ(game.TakeProblems(), "");
}

// A game that ends with a dialog open, as when the player is put out or the connection fails behind it, closes no
// dialog: the scene's camera must draw again in the next game, not leave it the frozen picture of the last one (or,
// since the return makes the graphics context anew, an empty one).
TEST(Layout, ADialogsFrozenPictureEndsWithTheGameThatOpenedIt) {
    Driver::Game game(SampleGame());
    game.LogIn();
    game.Visit("city");
    game.RunScript("LuaHelper.OpenBlurWhenOpenDialogue() Driver.Frames(5)");
    LoginProcess::ReturnLogin(false);
    game.LogIn();
    game.Visit("city");
    game.GetPilot().Frames(5);
    SavePicture(game, "city-after-dialog");
    const CameraController& cameras = CameraController::Instance();
    ASSERT_TRUE(cameras.mainCamera());
    EXPECT_TRUE(cameras.mainCamera()->Enabled());
    EXPECT_FALSE(cameras.mainCamera()->TargetTexture());
    EXPECT_FALSE(cameras.sceneCameraRTMode->renderTexture());
    ExpectTheMiddleRowLit();
    EXPECT_EQ(game.TakeProblems(), "");
}

// A tall screen's root is as wide as the design is high: the settings keep clear of its sides, and every choice's word
// fits its button on one line, in English and in Thai, in the city and with the world map's eight weathers, four to a
// row, where "Sandstorm" broke after its eighth letter, and none is made so small to fit that it no longer reads.
TEST(Layout, TheSettingsFitATallScreenInEveryLanguage) {
    Driver::Game game(SampleGame(180, 320));
    for (const char* language : {"en", "th"}) {
        if (std::string_view(language) != "en") {
            LuaManager::Instance()->DoString(
                fmt::format("GameFramework.Data.LanguageManager.ResourcesInstance:LoadNextLanguage('{}')", language));
            game.WaitFor("the login scene", [&] { return !game.IsInGame() && !LuaManager::IsRunning(); });
        }
        game.LogIn();
        for (const char* stop : {"city", "world"}) {
            SCOPED_TRACE(fmt::format("{} in {}", stop, language));
            game.Visit(stop);
            game.Tap(*Gui::Root::Instance().GetChild<Gui::Component>("Hud")->GetChild("settings"));
            game.RunScript(R"(
            Driver.Frames(5)
            local root, pane = Gui.Root.Instance
            for n = 0, root.childCount - 1 do
                local window = root:GetChildAt(n)
                local ok, content = pcall(function() return window.contentPane end)
                if ok and content and content:GetChild("rows") then pane = window end
            end
            assert(pane, "no settings")
            local margin = root.width * 0.02
            assert(pane.x >= margin and pane.x + pane.width <= root.width - margin,
                   "the settings span " .. pane.x .. " to " .. pane.x + pane.width .. " of " .. root.width)
            local rows = pane.contentPane:GetChild("rows")
            for r = 0, rows.childCount - 1 do
                local choices = rows:GetChildAt(r):GetChild("choices")
                for c = 0, choices.childCount - 1 do
                    local title = choices:GetChildAt(c):GetChild("title")
                    assert(title.textSize.x <= title.width, title.text .. " cut short")
                    assert(#title.lineStarts == 1, title.text .. " on " .. #title.lineStarts .. " lines")
                    local whole = Gui.TextField.New()
                    whole.format, whole.text = title.format, title.text
                    assert(title.textSize.x >= 0.75 * whole.textSize.x,
                           string.format("%s shrunk to %.2f of its size", title.text, title.textSize.x / whole.textSize.x))
                end
            end)");
            LuaManager::Instance()->DoString("require('Hud.Settings').Close()");
        }
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(ShellTest, AQualityChangeLaysTheRootOutAgainASecondLater) {
    Gui::Root& root = Gui::Root::Instance();
    const Vector2 laidOut = root.Size();
    root.SetSize({100, 100});
    DeviceQuality::Instance().ChangeQuality(DeviceQuality::Instance().GetCurrentQuality());
    Frames(15);
    EXPECT_EQ(root.Size(), Vector2(100, 100));
    Frames(30);
    EXPECT_EQ(root.Size(), laidOut);
}

TEST_F(ShellTest, ABoxPoppedAgainRunsOnlyItsLatestCallbackOnceItHasGone) {
    Ui().GetMessageBox()->PopMessageBox("", "first", "OK", Note("stale"));
    Ui().GetMessageBox()->PopMessageBox("", "second", "OK", "No", {}, Note("cancel"));
    EXPECT_EQ(AwaitBox(game), "second");
    TapInBox(game, "button_ok");
    TapInBox(game, "PanelBg.btnClose");
    EXPECT_EQ(notes, "cancel;");
}

TEST_F(ShellTest, TheBackKeyAnswersABoxAsItsCrossOrItsOnlyButtonWould) {
    EXPECT_EQ(AnswersOfTwoBoxesTo(Key::Escape), "cancel;only;");
    EXPECT_FALSE(OpenBox());

    // Before there is a scene, the quit question must not take the place of an open one.
    const auto scene = std::exchange(SceneManager::Instance()->curScene, nullptr);
    Ui().GetMessageBox()->PopMessageBox("", "early", "OK", "No", Note("early ok"), Note("early cancel"));
    Press(Key::Escape);
    SceneManager::Instance()->curScene = scene;
    EXPECT_EQ(notes, "cancel;only;early cancel;");
    EXPECT_FALSE(OpenBox());
}

// Return gives the answer that a box lights, its first button, so that a player on a keyboard gets past the first
// question; the settings' question takes it as its OK. A text field that has the keys keeps Return for itself.
TEST_F(ShellTest, ReturnAnswersABoxAndTheSettingsQuestionAsTheirOk) {
    const auto enter = [&] { Press(Key::Return); };
    EXPECT_EQ(AnswersOfTwoBoxesTo(Key::Return), "ok;only;");
    EXPECT_FALSE(OpenBox());

    const auto field = std::make_shared<Gui::TextInput>();
    Gui::Root::Instance().AddChild(field);
    Gui::Stage::Instance().SetFocus(field);
    Ui().GetMessageBox()->PopMessageBox("", "typing", "OK", "No", Note("typed ok"), Note("typed cancel"));
    enter();
    EXPECT_EQ(notes, "ok;only;");
    EXPECT_TRUE(OpenBox());
    Gui::Stage::Instance().SetFocus(nullptr);
    field->Dispose();
    enter();
    EXPECT_EQ(notes, "ok;only;typed ok;");

    game.RunScript(R"(
        Settings = require "Hud.Settings"
        Answers = ""
        Settings.Open()
        Settings.Confirm("?", function() Answers = Answers .. "yes;" end, function() Answers = Answers .. "no;" end)
        Driver.Frames(2))");
    enter();
    game.RunScript(R"(assert(Answers == "yes;" and Settings.asking.isDisposed, Answers)
                      Settings.Close())");
    EXPECT_EQ(game.TakeProblems(), "");
}

// The game's scripts take the back key for what the player opened, the last first: the question, the settings, the lord
// on show. With nothing of theirs up it leaves the player where they are.
TEST_F(ShellTest, TheBackKeyTakesBackTheGamesOwnWindowsOneAtATimeAndThenTheLord) {
    const auto back = [&] { Press(Key::Escape); };
    game.RunScript(R"(
        Settings = require "Hud.Settings"
        function SettingsUp()
            for i = 0, Gui.Root.Instance.childCount - 1 do
                local pane = Gui.Root.Instance:GetChildAt(i).contentPane
                if pane and pane:GetChild("rows") then return true end
            end
            return false
        end
        Start, Answers = Scenes.current.name, ""
        Settings.Open()
        Settings.Confirm("?", function() Answers = Answers .. "yes;" end, function() Answers = Answers .. "no;" end)
        Driver.Frames(2))");
    back();
    game.RunScript(R"(assert(Answers == "no;" and Settings.asking.isDisposed and SettingsUp(), Answers))");
    back();
    game.RunScript(R"(
        assert(Answers == "no;" and not SettingsUp(), "the settings are still up")
        Displays.Show("lord")
        Driver.Until(function() return Displays.lord end, "the lord"))");
    back();
    game.RunScript(R"(
        Driver.Until(function() return not Displays.lord and Scenes.current.name == Start and Driver.IsInGame() end,
            "the way back")
        Driver.Frames(5))");
    back();
    game.RunScript(R"(assert(Scenes.current.name == Start and Answers == "no;" and Driver.IsInGame()))");
    EXPECT_FALSE(OpenBox());
    EXPECT_EQ(game.TakeProblems(), "");
}

// The settings' cross only hides their window: the next press of the back key goes to what lies under them.
TEST_F(ShellTest, TheBackKeyAfterTheSettingsCrossTakesBackTheLord) {
    game.RunScript(R"(
        Settings = require "Hud.Settings"
        Start = Scenes.current.name
        Displays.Show("lord")
        Driver.Until(function() return Displays.lord end, "the lord")
        Settings.Open()
        Driver.Frames(2)
        local window
        for i = 0, Gui.Root.Instance.childCount - 1 do
            local pane = Gui.Root.Instance:GetChildAt(i).contentPane
            if pane and pane:GetChild("rows") then window = Gui.Root.Instance:GetChildAt(i) end
        end
        local cross = window.contentPane:GetChild("closeButton")
        local at = cross:LocalToGlobal(Vector2.New(cross.width / 2, cross.height / 2))
        Driver.Tap(at.x, Gui.Stage.Instance.size.y - at.y)
        Driver.Frames(5)
        assert(not window.isShowing and Displays.lord, "the cross left the settings up"))");
    Press(Key::Escape);
    game.RunScript(R"(
        Driver.Until(function() return not Displays.lord and Scenes.current.name == Start and Driver.IsInGame() end,
            "the way back"))");
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(ShellTest, TheLoadingBarHoldsAtNinetyUntilItIsStopped) {
    const auto screen = Ui().StartLoading(1, "", Note("covered"), false);
    screen->SetBackGround({"Prefabs/Effect/UI/LoadingMarches"});
    screen->SetLoadingTitle({"Scout before you march."});
    EXPECT_EQ(notes, "");
    Frames(30);
    EXPECT_EQ(Ui().GetLoading()->GetWindow()->ContentPane()->GetChild<Gui::Gauge>("n5")->GetValue(), 90);
    SavePicture(game, "loading");
    Ui().StopLoading(Note("first"));
    Ui().StopLoading(Note("second"));
    Frames(1);
    EXPECT_EQ(notes, "covered;");
    Frames(1);
    EXPECT_EQ(notes, "covered;first;second;");
    EXPECT_FALSE(Ui().GetLoading()->GetWindow());

    // Its package goes after its grace time, and comes back on demand.
    UIResCollector::Instance()->SetCollectTime(1);
    Frames(25);
    EXPECT_TRUE(Gui::Package::GetByName("Loading"));
    Frames(10);
    EXPECT_FALSE(Gui::Package::GetByName("Loading"));
    EXPECT_TRUE(Gui::Package::CreateObjectFromUrl("ui://loading1Loading_transfer"));
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(ShellTest, EachScreenKnowsItsKindAndAnUnknownOneCoversNothing) {
    for (const int type : {1, 2, 7}) {
        const auto screen = Ui().StartLoading(type, "Transition", Note("covered"), true);
        EXPECT_EQ(static_cast<int>(screen->type), type);
        Ui().StopLoading({});
        Frames(30);
    }
    EXPECT_EQ(notes, "covered;covered;covered;");
}

TEST_F(ShellTest, ATransitionThatFinishesByItselfStaysClosed) {
    Ui().StartLoading(2, "Transition", {}, false);
    Frames(5);
    SavePicture(game, "transition");
    Ui().StopLoading({});

    Ui().StartLoading(2, "Transition", Note("covered"), true)->SetBackGround({"Art/Loading/landscape"});
    EXPECT_FALSE(Ui().GeTransitionWin()->GetWindow());
    Ui().StopLoading(Note("ended"));
    EXPECT_EQ(notes, "covered;ended;");
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(ShellTest, AScreenThatAnotherTakesThePlaceOfEndsAndItsCallersHearOfIt) {
    int ended = 0;
    EventDispatch::Instance().AddEvent(EventConst::EVENT_LOADING_UI_COMPLETE, [&] { ++ended; });

    // A script's transition left open when a scene switch covers the screen.
    Ui().StartLoading(2, "Transition", Note("transition covered"), false);
    Ui().StartLoading(1, "", Note("loading covered"), false);
    EXPECT_FALSE(Ui().GeTransitionWin()->GetWindow());
    EXPECT_EQ(ended, 1);
    Frames(2);
    SavePicture(game, "transition replaced");
    Ui().StopLoading(Note("scene shown"));
    Frames(20);
    EXPECT_FALSE(Ui().IsCovered());
    SavePicture(game, "transition and loading gone");
    Ui().StopLoading(Note("script out"));
    EXPECT_EQ(notes, "transition covered;loading covered;scene shown;script out;");
    EXPECT_EQ(ended, 2);

    // A loading screen that goes before its first frame still lets its switch go on, and its stop reaches the new one.
    notes.clear();
    Ui().StartLoading(1, "", Note("switch goes on"), false);
    Ui().StartLoading(2, "Transition", Note("transition covered"), false);
    EXPECT_FALSE(Ui().GetLoading()->GetWindow());
    Frames(2);
    EXPECT_EQ(notes, "switch goes on;transition covered;");
    Ui().StopLoading(Note("uncovered"));
    EXPECT_FALSE(Ui().IsCovered());
    EXPECT_FALSE(Ui().GeTransitionWin()->GetWindow());
    EXPECT_EQ(notes, "switch goes on;transition covered;uncovered;");
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A caller whose callback fails is told of; the screen goes on with its halves, and the others who wait hear. Before,
// a transition that was to finish by itself stayed over the screen for good, and the end of a loading screen reached
// neither the callers after it nor the scene that waits for the screen to be gone.
TEST_F(ShellTest, ACallbackOfALoadingScreenThatFailsLeavesTheScreenToFinishAndTheOthersToHear) {
    int ended = 0;
    EventDispatch::Instance().AddEvent(EventConst::EVENT_LOADING_UI_COMPLETE, [&] { ++ended; });
    const Action fails = [] { throw std::runtime_error("the callback fails"); };

    Ui().StartLoading(2, "Transition", fails, true);
    Frames(30);
    EXPECT_FALSE(Ui().GeTransitionWin()->GetWindow());
    EXPECT_EQ(ended, 1);

    Ui().StartLoading(1, "", {}, false);
    Frames(2);
    Ui().StopLoading(fails);
    Ui().StopLoading(Note("second"));
    Frames(30);
    EXPECT_EQ(notes, "second;");
    EXPECT_EQ(ended, 2);
    EXPECT_NE(game.TakeProblems().find("the callback fails"), std::string::npos);
}

TEST_F(ShellTest, LoadersShareOneRequestAndTheTextureGoesWithTheLast) {
    // The picture outlives the host, whose threads may still be answering while the test ends.
    const std::string png(AsText(Image{1, 1, {1, 2, 3, 255}}.EncodePng()));
    StandIns::HttpServer host;
    host.Route("/face", [&](const StandIns::HttpRequest&) { return StandIns::HttpResponse::Text(png); });
    host.Start();

    for (const std::string& url : {host.Url("/face"), std::string("Art/Loading/landscape")}) {
        const auto first = std::make_shared<GLoaderExtensions>(), second = std::make_shared<GLoaderExtensions>();
        first->SetUrl(url);
        second->SetUrl(url);
        game.WaitFor(url, [&] { return second->GetPicture() != nullptr; });
        const auto picture = first->GetPicture();
        EXPECT_EQ(picture, second->GetPicture());
        first->Dispose();
        EXPECT_FALSE(picture->IsDestroyed());
        second->SetUrl({});
        EXPECT_TRUE(picture->IsDestroyed());
    }
    EXPECT_EQ(host.Requests().size(), 1u);

    for (const std::string& url : {host.Url("/missing?a=1"), std::string("Art/Missing")}) {
        const auto loader = std::make_shared<GLoaderExtensions>();
        loader->SetUrl(url);
        game.WaitFor(url, [&] { return loader->HasFailed(); });
    }
    EXPECT_EQ(host.Requests().size(), 8u);
    EXPECT_TRUE(host.Requests().back().target.starts_with("/missing?a=1&"));
}

TEST_F(ShellTest, ADownloadThatGoesSilentOrRunsOnFailsEachAttempt) {
    // The picture outlives the host, whose threads may still be answering while the test ends.
    const std::string png(AsText(Image{1, 1, {1, 2, 3, 255}}.EncodePng()));
    StandIns::HttpServer host;
    host.Route("/silent", [&](const StandIns::HttpRequest&) { return StandIns::HttpResponse::Text(png); });
    host.AddFault({.kind = StandIns::HttpFault::Kind::Stall, .pathContains = "/silent"});
    host.Route("/endless", [&](const StandIns::HttpRequest&) {
        return StandIns::HttpResponse::Text(png + std::string(PictureDownload::kLargestPicture, '\0'));
    });
    host.Start();
    GLoaderExtensions::SetSilenceLimit(0.2f);

    // Every attempt ends, so the URL is given up after the last and its loaders are told, not kept waiting.
    for (const std::string& url : {host.Url("/silent"), host.Url("/endless")}) {
        const auto loader = std::make_shared<GLoaderExtensions>();
        loader->SetUrl(url);
        game.WaitFor(
            url, [&] { return loader->HasFailed(); }, /*realSeconds=*/60);
        EXPECT_EQ(loader->GetPicture(), nullptr) << url;
    }
    EXPECT_EQ(host.Requests().size(), 14u);
    GLoaderExtensions::SetSilenceLimit(30);
}

TEST_F(ShellTest, ALoaderReadsOnlyTheClientsOwnFiles) {
    namespace fs = std::filesystem;
    const std::string png(AsText(Image{1, 1, {1, 2, 3, 255}}.EncodePng()));
    const fs::path own = Device::PersistentFolder() + "/Pictures";
    const TemporaryFolder outside;
    File::Write(own / "face.png", png);
    File::Write(outside.Path() / "face.png", png);
    fs::create_symlink(outside.Path() / "face.png", own / "link.png");

    for (const auto& [url, shows] : std::vector<std::pair<std::string, bool>>{
             {"file://" + (own / "face.png").string(), true},
             {"file://" + (own / "face%2Epng").string(), true},
             {"file://" + (outside.Path() / "face.png").string(), false},
             {"file://" + (own / fs::relative(outside.Path(), own)).string() + "/face.png", false},
             {"file://" + (own / "link.png").string(), false},
             {"file://localhost" + (own / "face.png").string(), false}}) {
        const auto loader = std::make_shared<GLoaderExtensions>();
        loader->SetUrl(url);
        game.WaitFor(url, [&] { return loader->HasFailed() || loader->GetPicture() != nullptr; });
        EXPECT_EQ(loader->GetPicture() != nullptr, shows) << url;
        loader->Dispose();
    }

    // A folder on the way that becomes a link once the address has been checked is refused, not followed.
    File::Write(own / "swapped" / "face.png", png);
    const auto loader = std::make_shared<GLoaderExtensions>();
    loader->SetUrl("file://" + (own / "swapped" / "face.png").string());
    fs::rename(own / "swapped", own / "kept");
    fs::create_directory_symlink(outside.Path(), own / "swapped");
    game.WaitFor("the swapped folder", [&] { return loader->HasFailed() || loader->GetPicture() != nullptr; });
    EXPECT_TRUE(loader->HasFailed());
}

}  // namespace
}  // namespace GameFramework
