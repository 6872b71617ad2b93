#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "client/audio/BankManager.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/lua/LuaManager.h"
#include "client/network/protocol/Messages.h"
#include "client/resources/update/TipStrings.h"
#include "client/ui/login/LoginProcess.h"
#include "client/ui/login/LoginView.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/widgets/Button.h"
#include "engine/system/Device.h"
#include "engine/system/Input.h"
#include "engine/system/Preferences.h"
#include "engine/system/Screen.h"
#include "engine/system/Window.h"
#include "tests/support/common/Folders.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/journey/Journey.h"
#include "tools/pack/release/Release.h"

namespace GameFramework {
namespace {

using namespace Testing;
using Hzn::Framework::TipStrings;

class LoginTest : public testing::Test {
protected:
    std::shared_ptr<Engine::Gui::Widget> Part(const char* name) {
        return LoginView::Instance().GetWindow()->ContentPane()->GetChild(name);
    }

    void Start() {
        Part("inputUseID")->SetText("ada");
        game.Tap(*Part("button_enter"));
    }

    Driver::Game game{SampleGame()};
    StandIns::GameServer& server = game.GetServices().game;
};

// A return to login that checks for an update checks whatever the scripts do on hearing of the return: a handler that
// fails would leave the player on the login screen with no check to come.
TEST_F(LoginTest, AReturnWhoseNewsAScriptFailsToHearStillChecksForAnUpdate) {
    game.LogIn();
    game.Expect("the return fails");
    LuaManager::Instance()->DoString(
        "GameEvent.On(89, function() error('the return fails') end) LuaHelper.ReturnLoginAndCheckAndUpdate()");
    game.WaitFor(
        "the login scene", [] { return !LuaManager::IsRunning(); }, 60);
    game.WaitFor(
        "the check's new scripts", [] { return LuaManager::IsRunning(); }, 60);
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(LoginTest, AFreshInstallUpdatesAndLogsInTwiceWithNewKeysAndScripts) {
    game.LogIn();
    game.RunScript("assert(require('Season.Season').name == 'Harvest') Marker = true");
    game.GetPilot().Seconds(4);
    const Engine::Bytes firstKey = server.Received().back().frameKey;

    LoginProcess::ReturnLogin(false);
    game.LogIn();
    game.RunScript("assert(Marker == nil)");
    game.WaitFor("a ping",
                 [&] { return server.Received().back().connection == 2 && server.Received().back().index > 0; });
    EXPECT_FALSE(firstKey.empty());
    EXPECT_NE(server.Received().back().frameKey, firstKey);
    EXPECT_EQ(AppConfigManager::Instance().serverList.size(), 1u);
    EXPECT_EQ(game.TakeProblems(), "");
}

// The graphics driver keeps memory for each context that only the context's end gives back (a software one, the work
// of every frame that it ran behind by), so the return makes the context anew, and the login screen draws in the new
// one as it did in the first. Where no new one can be had, the old one draws on, and the log says so once.
TEST_F(LoginTest, AReturnToLoginMakesTheGraphicsContextAnewAndTheLoginScreenDrawsAsBefore) {
    static int closings = 0;
    Engine::Window::Closing().Add([] { ++closings; });
    game.ReachLogin();
    const Engine::Image first = Engine::Screen::ReadPixels();
    // The backdrop is a video, whose frame at the moment of the picture follows the machine's pace: on a busy one its
    // clouds stand a little elsewhere, a few levels off. A picture drawn black, stale or in garbage is far more off.
    constexpr int kVideosDrift = 32;
    const auto differing = [&first](const Engine::Image& again) {
        size_t differ = 0;
        for (size_t at = 0; at < first.pixels.size(); at += 4) {
            for (size_t channel = 0; channel < 3; ++channel) {
                if (std::abs(first.pixels[at + channel] - again.pixels[at + channel]) > kVideosDrift) {
                    ++differ;
                    break;
                }
            }
        }
        return differ;
    };
    constexpr std::string_view kRefused = "No new graphics context could be made";
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "renewed");
        game.LogIn();
        game.Visit("city");
        const int before = closings;
        const LogCapture log;
        if (refused) Engine::Window::RefuseContexts(1);
        LoginProcess::ReturnLogin(false);
        game.ReachLogin();
        EXPECT_EQ(closings, before + (refused ? 0 : 1));
        EXPECT_EQ(log.Count(kRefused), refused ? 1 : 0);
        const Engine::Image again = Engine::Screen::ReadPixels();
        ASSERT_EQ(again.pixels.size(), first.pixels.size());
        EXPECT_LT(differing(again), first.pixels.size() / 4 / 100) << "of " << first.pixels.size() / 4 << " pixels";
    }
    game.LogIn();
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(LoginTest, WithoutTheVersionServiceThereIsABoxWhoseRetryWorks) {
    game.GetServices().versions.Stop();
    AwaitBox(game);
    game.GetServices().versions.Start();
    TapInBox(game, "button_ok");
    game.LogIn();
}

TEST_F(LoginTest, EachRefusalSaysWhyAndLetsThePlayerTryAgain) {
    game.ReachLogin();
    game.Tap(*Part("button_enter"));
    // In the player's words, as every other box of the login.
    EXPECT_EQ(AwaitBox(game), "Type a name and choose a server");
    EXPECT_EQ(OpenBox()->GetChild("title")->Text(), "Notice");
    EXPECT_EQ(OpenBox()->GetChild("button_ok")->Text(), "OK");
    TapInBox(game, "button_ok");

    auto& tips = TipStrings::Instance();
    const std::pair<StandIns::GameConduct, std::string> cases[] = {
        {{.refuseWith = 2}, tips.strServerMaintainTip()},
        {{.omitPlayerInfo = true}, tips.strServerBusy()},
        {{.zeroServerKey = true}, tips.strServerState_default()},
        {{.mute = true}, tips.strServerNoResponse()}};
    const Testing::LogCapture log;
    for (const auto& [conduct, text] : cases) {
        server.SetConduct(conduct);
        const float started = Engine::Time::Now();
        Start();
        EXPECT_EQ(AwaitBox(game), text);
        if (conduct.zeroServerKey) SavePicture(game, "zero-server-key");
        EXPECT_EQ(Engine::Time::Now() - started >= 10, conduct.mute);
        EXPECT_FALSE(LuaManager::IsRunning());
        TapInBox(game, "button_ok");
    }
    EXPECT_TRUE(log.Contains("loginResponse.result fail WORLD_CLOSE"));
    server.SetConduct({});
    game.LogIn();
}

TEST_F(LoginTest, OnlyAServerWhoseNameHoldsTheSavedOneIsChosen) {
    game.ReachLogin();
    for (const auto& [saved, chosen] :
         {std::pair{"Elsewhere", ""}, std::pair{"Western", StandIns::GameServer::kName}}) {
        Engine::Preferences::SetString("ServerID", saved);
        LoginView::Instance().Show(LoginViewState::Login);
        game.GetPilot().Frames(2);
        EXPECT_EQ(Part("serverName")->Text(), chosen) << saved;
    }
}

// A kill between two writes of the file would pre-fill the next start with this user and the last one's server.
TEST_F(LoginTest, ADevelopmentLoginSavesItsUserAndServerInOneWrite) {
    game.ReachLogin();
    const auto guide = std::dynamic_pointer_cast<Engine::Gui::Button>(Part("check_guide"));
    ASSERT_TRUE(guide);
    Engine::Preferences::SetInt("check_guide_key", guide->Selected());
    Engine::Preferences::SetStrings({{"UserID", "grace"}, {"ServerID", "Elsewhere"}});

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, Engine::Device::PersistentFolder().c_str(), IN_CREATE), 0);
    Start();
    // Each write makes a draft of its own name beside the file, so no two of their events merge.
    int written = 0;
    alignas(inotify_event) std::array<char, 4096> events{};
    for (ssize_t length; (length = read(watch, events.data(), events.size())) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto& event = *reinterpret_cast<const inotify_event*>(events.data() + at);
            written += event.len > 0 && std::string_view(event.name).starts_with("preferences.txt.");
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    close(watch);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(Engine::Preferences::GetString("UserID"), "ada");
    EXPECT_EQ(Engine::Preferences::GetString("ServerID"), StandIns::GameServer::kName);
}

// A development login that chose the stand-in server while it was listed as "Stand-in" finds it chosen still.
TEST(LoginServerList, AChoiceSavedUnderTheStandInsFormerNameStillChoosesIt) {
    const Engine::TemporaryFolder data;
    Engine::Preferences::Open(data.Path() / "preferences.txt");
    Engine::Preferences::SetString("ServerID", "Stand-in");
    Engine::Preferences::Close();
    Driver::GameOptions options = SampleGame(320, 180);
    options.application.dataFolder = data.Path();
    Driver::Game game(options);
    game.LogIn();
    EXPECT_EQ(Engine::Preferences::GetString("ServerID"), StandIns::GameServer::kName);
    EXPECT_EQ(game.TakeProblems(), "");
}

// On a tall screen the version line stands in the bottom corner, where it does on a wide one, over the shade along the
// screen's bottom.
TEST(LoginLayout, TheVersionLineStandsInTheBottomCornerOfATallScreen) {
    Driver::Game game(SampleGame(180, 320));
    game.ReachLogin();
    const auto pane = LoginView::Instance().GetWindow()->ContentPane();
    for (const char* name : {"appVersion", "inputBg"}) {
        const auto part = pane->GetChild(name);
        ASSERT_TRUE(part) << name;
        EXPECT_NEAR(part->Y() + part->Height(), pane->Height(), 50)
            << name << " ends at " << part->Y() + part->Height() << " of " << pane->Height();
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// Until the login's film is ready, and before the update, the still backdrop is all there is behind the login; it is
// scaled to its holder's height, which on a tall screen must be the screen's and not the design's.
TEST(LoginLayout, TheBackdropCoversATallScreenFromTopToBottom) {
    Driver::Game game(SampleGame(180, 320));
    float covered = 0;
    float whole = 0;
    game.OnQuestion.Add([&] {
        const auto pane = LoginView::Instance().GetWindow()->ContentPane();
        const auto holder = pane->GetChild("loginbackground");
        covered = holder->Y() <= 0 ? holder->Y() + holder->Height() : 0;
        whole = pane->Height();
    });
    game.ReachLogin();
    ASSERT_GT(whole, 0) << "the update asked nothing";
    EXPECT_GE(covered, whole);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A tall screen's window is as wide as the design is high: the update's line and bar keep clear of its edges there,
// as on a wide one, in a phone's shapes as well as the window's.
TEST(LoginLayout, TheUpdatesLineAndBarKeepClearOfTheEdgesOfEveryShape) {
    for (const auto [width, height] : std::array<std::pair<int, int>, 3>{{{180, 320}, {108, 234}, {234, 108}}}) {
        Driver::Game game(SampleGame(width, height));
        bool seen = false;
        game.OnQuestion.Add([&] {
            if (std::exchange(seen, true)) return;
            const auto pane = LoginView::Instance().GetWindow()->ContentPane();
            const float margin = pane->Width() * 0.05f;
            for (const char* name : {"updata_progress", "updata_content"}) {
                const auto part = pane->GetChild(name);
                ASSERT_TRUE(part) << name;
                EXPECT_GE(part->X(), margin) << name << " at " << width << "x" << height;
                EXPECT_LE(part->X() + part->Width(), pane->Width() - margin)
                    << name << " at " << width << "x" << height << " ends at " << part->X() + part->Width() << " of "
                    << pane->Width();
            }
        });
        game.ReachLogin();
        EXPECT_TRUE(seen) << "the update asked nothing at " << width << "x" << height;
        EXPECT_EQ(game.TakeProblems(), "");
    }
}

TEST_F(LoginTest, ReturnInTheNameFieldPlaysAsTheButtonDoes) {
    game.ReachLogin();
    game.Tap(*Part("inputUseID"));
    game.GetPilot().Type("ada");
    game.GetPilot().Press(Engine::Key::Return);
    game.WaitFor(
        "the game server", [&] { return server.AcceptedConnections() == 1; }, 60);
}

// The keyboard alone logs in: Tab gives the name field the keyboard, the name is typed there, and Return plays. With a
// box over the login screen, Tab leaves the field alone.
TEST_F(LoginTest, TabTakesTheKeyboardToTheNameFieldSoThatTheKeysAloneLogIn) {
    game.ReachLogin();
    UIManager::Instance()->GetMessageBox()->PopMessageBox("", "a word", "OK", [] {});
    game.GetPilot().Frames(2);
    game.GetPilot().Press(Engine::Key::Tab);
    game.GetPilot().Type("bo");
    EXPECT_EQ(Part("inputUseID")->Text(), "");
    game.GetPilot().Press(Engine::Key::Return);
    game.GetPilot().Frames(2);
    game.GetPilot().Press(Engine::Key::Tab);
    game.GetPilot().Type("ada");
    EXPECT_EQ(Part("inputUseID")->Text(), "ada");
    game.GetPilot().Press(Engine::Key::Return);
    game.WaitFor(
        "the game server", [&] { return server.AcceptedConnections() == 1; }, 60);
}

// A window's keyboard sends each letter as a text event of its own, after its key's press; typed fast, many of them
// come in one frame, and a doubled letter's second press must wait a frame for its key to be up again. A Thai name with
// its vowels and tone marks, and a Latin one with a doubled letter, reach the field whole at every pace, and the card.
TEST_F(LoginTest, ANameTypedLetterByLetterArrivesWholeAtEveryPace) {
    namespace Inject = Engine::Input::Inject;
    const std::string name = "สมชายใจดี่ Anna";
    std::vector<std::string> letters;
    for (size_t at = 0; at < name.size();) {
        const size_t from = at;
        Engine::Text::NextCodePoint(name, at);
        letters.push_back(name.substr(from, at - from));
    }
    const auto keyOf = [](const std::string& letter) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])));
        if (c >= 'a' && c <= 'z') return static_cast<Engine::Key>(static_cast<int>(Engine::Key::A) + (c - 'a'));
        return c == ' ' ? Engine::Key::Space : Engine::Key::None;
    };
    game.ReachLogin();
    for (const size_t perFrame : {size_t{1}, size_t{4}, letters.size()}) {
        SCOPED_TRACE(perFrame);
        game.Tap(*Part("inputUseID"));
        Part("inputUseID")->SetText("");
        for (size_t i = 0; i < letters.size(); ++i) {
            const Engine::Key key = keyOf(letters[i]);
            Inject::KeyDown(key);
            Inject::Text(letters[i]);
            Inject::KeyUp(key);
            if ((i + 1) % perFrame == 0) game.GetPilot().Frames(1);
        }
        game.GetPilot().Frames(letters.size() + 2);
        EXPECT_EQ(Part("inputUseID")->Text(), name);
    }
    game.GetPilot().Press(Engine::Key::Return);
    game.WaitFor(
        "the city", [&] { return game.IsInGame(); }, 60);
    game.RunScript(
        "local shown = Gui.Root.Instance:GetChild('Hud'):GetChild('player').text "
        "assert(shown == '" +
        name + "', shown)");
    EXPECT_EQ(game.TakeProblems(), "");
}

// Return answers a box over the login screen, and does no more: the screen under it does not play on the same press.
TEST_F(LoginTest, AReturnThatAnswersABoxOverTheLoginScreenDoesNotPlayToo) {
    game.ReachLogin();
    Part("inputUseID")->SetText("ada");
    bool answered = false;
    UIManager::Instance()->GetMessageBox()->PopMessageBox("", "a word", "OK", [&] { answered = true; });
    game.GetPilot().Frames(2);
    game.GetPilot().Press(Engine::Key::Return);
    game.GetPilot().Seconds(2);
    EXPECT_TRUE(answered);
    EXPECT_EQ(server.AcceptedConnections(), 0);
    game.GetPilot().Press(Engine::Key::Return);
    game.WaitFor(
        "the game server", [&] { return server.AcceptedConnections() == 1; }, 60);
}

// The field keeps the keyboard while the waiting sheet covers the button: a second Return, as an impatient player
// presses it, must not start the game a second time over the first one's connection.
TEST_F(LoginTest, ASecondReturnWhileTheLoginRunsStartsNoSecondLogin) {
    game.ReachLogin();
    game.Tap(*Part("inputUseID"));
    game.GetPilot().Type("ada");
    game.GetPilot().Press(Engine::Key::Return);
    game.GetPilot().Press(Engine::Key::Return);
    game.WaitFor(
        "the city", [&] { return game.IsInGame(); }, 60);
    game.GetPilot().Seconds(3);
    EXPECT_TRUE(game.IsInGame());
    EXPECT_EQ(server.AcceptedConnections(), 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

// A tick of "Skip the prologue" takes the keyboard from the name field; Return still plays, and once only.
TEST_F(LoginTest, ReturnAfterTickingTheBoxBesideTheNamePlaysOnce) {
    game.ReachLogin();
    game.Tap(*Part("inputUseID"));
    game.GetPilot().Type("ada");
    game.Tap(*Part("check_guide"));
    game.GetPilot().Press(Engine::Key::Return);
    game.GetPilot().Press(Engine::Key::Return);
    game.WaitFor(
        "the city", [&] { return game.IsInGame(); }, 60);
    game.GetPilot().Seconds(3);
    EXPECT_EQ(server.AcceptedConnections(), 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

TEST_F(LoginTest, AKickEndsInABoxAndOnTheLoginScreen) {
    game.LogIn();
    server.Kick(static_cast<int>(Messages::ChannelExpireEnum::KICKED_BY_SERVER_CLOSED));
    AwaitBox(game);
    SavePicture(game, "kicked");
    TapInBox(game, "button_ok");
    game.ReachLogin();
    EXPECT_EQ(GameManager::Instance()->LoginState(), LOGIN_STATE::UNLOGIN);
    EXPECT_EQ(server.AcceptedConnections(), 1);
}

// Entering the game takes a hold on the sound banks of the init data, and the return to login gives it back. A login
// that the server refuses ends its game at the login screen with no such return: each refusal held the banks once more,
// and after a few the return to login no longer let them go.
TEST_F(LoginTest, RefusedLoginsLeaveTheGamesSoundBanksHeldOnceAndTheReturnLetsThemGo) {
    const auto holds = [](const std::string& bank) {
        const auto& banks = Melvane::BankManager::LoadedBankList();
        return banks.contains(bank) ? banks.at(bank) : 0;
    };
    const std::array<std::string, 3> banks{"Music", "Weather", "Voice"};
    game.ReachLogin();
    for (int login = 0; login < 3; ++login) {
        SCOPED_TRACE(login);
        server.SetConduct({.refuseWith = 2});
        for (int refusal = 0; refusal < 2; ++refusal) {
            Start();
            AwaitBox(game);
            TapInBox(game, "button_ok");
        }
        server.SetConduct({});
        game.LogIn();
        for (const std::string& bank : banks) EXPECT_EQ(holds(bank), 1) << bank;
        LoginProcess::ReturnLogin(false);
        game.ReachLogin();
        game.GetPilot().Seconds(1);
        for (const std::string& bank : banks) EXPECT_EQ(holds(bank), 0) << bank;
    }
    EXPECT_EQ(game.TakeProblems(), "");
}

// Whether the login window draws its backdrop before the login video hides it depends on how soon the video comes. Once
// drawn, the picture was held through the whole of the next scene: the window goes as the login scene is left, in the
// frame that the clean-up after it began in, and the clean-up swept before that frame had freed what it destroyed.
TEST_F(LoginTest, TheLoginBackdropsPictureGoesWithTheCleanUpAfterTheLogin) {
    game.ReachLogin();
    const std::weak_ptr<Engine::Texture> picture = Engine::BuiltInResources::Load<Engine::Texture>("loginBg/landscape");
    ASSERT_FALSE(picture.expired());
    // As a video that comes late leaves it.
    LoginView::Instance().HideBgTexture(true);
    game.GetPilot().Frames(1);
    LoginView::Instance().HideBgTexture(false);
    game.LogIn();
    game.GetPilot().Frames(3);
    const std::shared_ptr<Engine::Texture> held = picture.lock();
    EXPECT_TRUE(!held || held->IsDestroyed());
}

/// The sample's release, laid out again in `folder`, with the package's copy of a bundle overwritten in place as a
/// damaged disk would leave it: same size, wrong bytes. Gives the release and the bundle's file name.
std::pair<std::filesystem::path, std::string> ReleaseWithDamagedBundle(const Engine::TemporaryFolder& folder,
                                                                       const std::string& bundleName) {
    namespace fs = std::filesystem;
    const fs::path sample = BuildFolder() / "sample";
    const Pack::Release original(sample / "release");
    const fs::path release = folder / "sample/release";
    fs::create_directories(release);
    fs::create_directory_symlink(sample / "generated", folder / "sample/generated");
    fs::create_directory_symlink(original.PatchFolderPath(), release / "patch");
    fs::copy_file(sample / "release/release.txt", release / "release.txt");

    std::string md5;
    const std::string list = "version" + original.LatestVersion();
    for (const std::string& line :
         Engine::Text::Split(Engine::File::ReadText(original.PatchFolderPath() / list).value(), '\n')) {
        const auto fields = Engine::Text::Split(line, '\t');
        if (fields.size() > 1 && fields[0] == bundleName) md5 = fields[1];
    }
    std::string zip = Engine::File::ReadText(original.Package(Engine::DeviceProfile::Android)).value();
    constexpr std::size_t kLocalHeader = 30;
    const std::string entry = "assets/Patches/" + md5;
    std::size_t header = std::string::npos;
    for (std::size_t at = zip.find(entry); at != std::string::npos; at = zip.find(entry, at + 1)) {
        if (at >= kLocalHeader && zip.compare(at - kLocalHeader, 4, "PK\x03\x04") == 0) header = at - kLocalHeader;
    }
    if (md5.empty() || header == std::string::npos) throw std::runtime_error("the package lacks " + bundleName);
    const auto field = [&](std::size_t at) {
        return std::size_t{static_cast<unsigned char>(zip[header + at])} |
               std::size_t{static_cast<unsigned char>(zip[header + at + 1])} << 8;
    };
    const std::size_t data = header + kLocalHeader + field(26) + field(28);
    std::fill_n(zip.begin() + static_cast<std::ptrdiff_t>(data), field(18) | field(20) << 16, 'x');
    Engine::File::Write(release / "marchland.apk", zip);
    return {release, md5};
}

// The dependency index says what every bundle needs: without it no read is served, and the loading screen would stay.
TEST(DamagedPackage, AnUnreadableDependencyIndexIsFetchedAgainAfterTheRepairBox) {
    const Engine::TemporaryFolder folder;
    Driver::GameOptions options = SampleGame();
    const auto [release, md5] = ReleaseWithDamagedBundle(folder, "allassetdependentbundlename");
    options.release = release;
    Driver::Game game{options};
    const auto asked = [&] {
        const auto requests = game.GetServices().patches.Requests();
        return std::ranges::count_if(requests, [&](const auto& request) { return request.path.ends_with(md5); });
    };
    game.Expect("allassetdependentbundlename");
    game.Expect("Cannot load a bundle");
    AwaitBox(game);  // The download of the patch
    TapInBox(game, "button_ok");
    EXPECT_EQ(AwaitBox(game), TipStrings::Instance().strErrorCheckAndRepair());
    SavePicture(game, "damaged-index-box");
    EXPECT_EQ(asked(), 0);
    TapInBox(game, "button_ok");
    game.LogIn();
    EXPECT_EQ(asked(), 1);
    SavePicture(game, "damaged-index-repaired");
    game.RunScript("assert(require('Season.Season').name == 'Harvest')");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
